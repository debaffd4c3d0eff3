// Heap wrappers of the engine.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/AudioObject.h"

#if defined(__linux__)
#include <sys/mman.h>
#define VELMARO_HUGE_PAGES 1
#endif

namespace {

#if VELMARO_HUGE_PAGES
const size_t kHugePage = size_t(2) << 20;
const size_t kLargeBlock = size_t(4) << 20;

// The offline processors hold whole sources in one block; written for the
// first time page by page, such a block costs one page fault per 4 KB. Large
// blocks start on a huge-page boundary and ask for huge pages, one fault per
// 2 MB. Null when the block is small (or the aligned allocation fails), so
// that the caller takes the ordinary heap.
void* LargeBlock(size_t bytes)
{
    if (bytes < kLargeBlock || bytes > SIZE_MAX - kHugePage)
        return nullptr;
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* block = std::aligned_alloc(kHugePage, rounded);
    if (block)
        madvise(block, rounded, MADV_HUGEPAGE);  // advice only: a refusal changes nothing
    return block;
}
#else
void* LargeBlock(size_t)
{
    return nullptr;
}
#endif

}  // namespace

void* AudioMalloc(size_t bytes)
{
    void* block = LargeBlock(bytes);
    return block ? block : std::malloc(bytes);
}

void* AudioCalloc(size_t count, size_t size)
{
    if (size != 0 && count > SIZE_MAX / size)
        return nullptr;
    void* block = LargeBlock(count * size);
    if (!block)
        return std::calloc(count, size);
    std::memset(block, 0, count * size);
    return block;
}

void AudioFree(void* pointer)
{
    if (pointer)
        std::free(pointer);
}
