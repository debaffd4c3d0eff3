#pragma once
// Pool blocks for the pattern streams, players and long MIDI messages.
// Each block remembers the pool it came from, so it goes back there even
// when a track has made its own pool current in the meantime. Objects of a
// pool that has been freed whole are never deleted: they died with it.
#include <cstddef>

// A block of the current pool (g_pCurrentPool); null when it has no room.
void* TakePoolBlock(size_t bytes) noexcept;
// Gives a block back to its pool; null is ignored.
void ReturnPoolBlock(void* block) noexcept;

// Gives a class allocation operators over pool blocks.
#define DECLARE_POOL_BLOCK_OPERATORS()                                                 \
    static void* operator new(size_t bytes) noexcept { return TakePoolBlock(bytes); } \
    static void operator delete(void* block) noexcept { ReturnPoolBlock(block); }
