// The SWEV pool and the heap pieces that stand in for it while it has no
// memory reserved (those are remembered, so emptying the pool frees them
// too instead of losing them).
#include "mixer/RealTimeDSPPool.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "mixer/VGlobal.h"

DWORD g_SWEVPoolSize = 0;

namespace {

// Heap pieces handed out in place of pool memory; freed with the pool, or
// at the end of the program like the pool itself.
struct HeapPieceList {
    std::vector<void*> pieces;
    void FreeAll() {
        for (void* piece : pieces) std::free(piece);
        pieces.clear();
    }
    ~HeapPieceList() { FreeAll(); }
};

HeapPieceList& HeapPieces() {
    static HeapPieceList list;
    return list;
}

}  // namespace

void* FxPoolAlloc(CVGlobal* pool, size_t bytes) {
    if (!pool || bytes == 0 || bytes > 0x7FFFFFFF) return nullptr;
    if (pool->GetNumBytes() == 0) {
        void* memory = std::calloc(1, bytes);
        if (memory) HeapPieces().pieces.push_back(memory);
        return memory;
    }
    void* memory = pool->VAlloc(static_cast<DWORD>(bytes));
    if (memory) std::memset(memory, 0, bytes);
    return memory;
}

LONG FxPoolTotalBytes(const CVGlobal* pool) { return pool ? static_cast<LONG>(pool->GetNumBytes()) : 0; }

void FxPoolRenew(CVGlobal* pool) {
    if (!pool) return;
    if (pool == &g_SWEVPool) HeapPieces().FreeAll();
    pool->FreeMemoryPool();
    pool->SetQuiet(TRUE);
    pool->ReserveMemoryPool(g_SWEVPoolSize);
}
