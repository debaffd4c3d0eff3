// Pool blocks with a small header naming their pool.
#include "model/TrackPool.h"

#include "mixer/PoolSystem.h"
#include "mixer/VGlobal.h"

namespace {

// 16 bytes on every build, so the caller's part stays 16-byte aligned.
struct alignas(16) BlockHeader {
    CVGlobal* pool;
    BYTE* poolBase;  // the pool's memory when the block was taken; null = outside the pool
};
static_assert(sizeof(BlockHeader) == 16, "pool block header");

}  // namespace

void* TakePoolBlock(size_t bytes) noexcept
{
    CVGlobal* pool = g_pCurrentPool;
    if (!pool || bytes > 0xFFFFFFFFu - sizeof(BlockHeader))
        return nullptr;
    auto* header = static_cast<BlockHeader*>(pool->VAlloc(static_cast<DWORD>(bytes + sizeof(BlockHeader))));
    if (!header)
        return nullptr;
    header->pool = pool;
    header->poolBase = pool->GetFirstByte();
    return header + 1;
}

void ReturnPoolBlock(void* block) noexcept
{
    if (!block)
        return;
    BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
    if (!header->poolBase) {
        // The pool had no memory of its own and took the block from the system.
        GetPoolSystem().FreeAllocated(header);
    } else if (header->pool->GetFirstByte() == header->poolBase) {
        header->pool->VFree(header);
    }
}
