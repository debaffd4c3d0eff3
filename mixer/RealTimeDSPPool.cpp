// The SWEV pool and the heap pieces that stand in for it while it has no
// memory reserved (those are remembered, so emptying the pool frees them
// too instead of losing them).
#include "mixer/RealTimeDSPPool.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "mixer/VGlobal.h"

CVGlobal g_SWEVPool;
DWORD g_SWEVPoolSize = 0;

namespace {

std::vector<void*>& HeapPieces() {
    static std::vector<void*> pieces;
    return pieces;
}

}  // namespace

void* FxPoolAlloc(CVGlobal* pool, size_t bytes) {
    if (!pool || bytes == 0 || bytes > 0x7FFFFFFF) return nullptr;
    if (pool->GetNumBytes() == 0) {
        void* memory = std::calloc(1, bytes);
        if (memory) HeapPieces().push_back(memory);
        return memory;
    }
    void* memory = pool->VAlloc(static_cast<DWORD>(bytes));
    if (memory) std::memset(memory, 0, bytes);
    return memory;
}

LONG FxPoolTotalBytes(const CVGlobal* pool) { return pool ? static_cast<LONG>(pool->GetNumBytes()) : 0; }

void FxPoolRenew(CVGlobal* pool) {
    if (!pool) return;
    if (pool == &g_SWEVPool) {
        for (void* piece : HeapPieces()) std::free(piece);
        HeapPieces().clear();
    }
    pool->FreeMemoryPool();
    pool->SetQuiet(TRUE);
    pool->ReserveMemoryPool(g_SWEVPoolSize);
}
