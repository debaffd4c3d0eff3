#pragma once
// The SWEV pool: where the effect slots take their processor state from.
#include <cstddef>

#include "mfc/WinTypes.h"

class CVGlobal;

extern CVGlobal g_SWEVPool;
// The size the application reserves the SWEV pool at (0 when the effects
// take their state from the heap); the bank reserves it again at this size
// whenever it empties the pool.
extern DWORD g_SWEVPoolSize;

// Zeroed memory for one state object from the pool, or from the heap while
// the pool has no memory reserved; null when neither can give it.
void* FxPoolAlloc(CVGlobal* pool, size_t bytes);
// Total byte size of the pool.
LONG FxPoolTotalBytes(const CVGlobal* pool);
// Frees the pool (and the heap pieces handed out in its place) and
// reserves it again at g_SWEVPoolSize. Every state object from it is gone.
void FxPoolRenew(CVGlobal* pool);
