// The two block taps beside the effect chain: the data fork (blocks handed
// to a callback in batches) and the scratch rings (the last blocks of each
// bus, read back by the scratch controller).
#include "mixer/EffectChainState.h"

#include <cstdlib>
#include <cstring>

namespace {

// Engaged and disengaged on the user-interface thread, filled by the block
// path: the buffer is freed only once no block can be writing it.
struct DataFork {
    SharedWord<short> engaged;
    LONG blocks = 0;
    void* user = nullptr;
    MixerDataForkCallback callback = nullptr;
    unsigned char* buffer = nullptr;
    LONG index = 0;   // blocks written; as wide as the block count
} g_Fork;

// Made, disengaged and freed on the user-interface thread, filled by the
// block path: `enabled` and `engaged` are published last and withdrawn
// first, and the rings are freed (or read back) only once no block can be
// copying into them.
struct ScratchRings {
    SharedWord<short> enabled;
    SharedWord<short> engaged;
    int length = 0;   // blocks
    short* left = nullptr;
    short* right = nullptr;
    short leftIndex = 0;
    short rightIndex = 0;
} g_Rings;

void CopyToRing(bool leftSide, const short* block) {
    if (!block) return;
    FxBeginBlock();
    if (g_Rings.enabled.Acquire() && g_Rings.engaged.Acquire()) {
        short* ring = leftSide ? g_Rings.left : g_Rings.right;
        short& index = leftSide ? g_Rings.leftIndex : g_Rings.rightIndex;
        std::memcpy(ring + index * kFxBlockSamples, block, kFxBlockBytes);
        if (++index >= g_Rings.length) index = 0;
    }
    FxEndBlock();
}

// Oldest samples first: from the write index to the end, then from the
// ring's beginning up to the write index.
LONG ReadRing(const short* ring, short index, short* dst, LONG count) {
    if (!g_Rings.enabled.Acquire() || !ring || !dst || count <= 0) return count;
    const LONG start = index * kFxBlockSamples;
    const LONG avail = g_Rings.length * kFxBlockSamples - start;
    if (count < avail) {
        std::memcpy(dst, ring + start, count * sizeof(short));
        return count;
    }
    std::memcpy(dst, ring + start, avail * sizeof(short));
    if (index > 0) {
        const LONG rest = count - avail < start ? count - avail : start;
        std::memcpy(dst + avail, ring, rest * sizeof(short));
    }
    return count;
}

}  // namespace

short MIXERAPI MixerEngageDataFork(LONG blocks, void* user, MixerDataForkCallback callback) {
    if (blocks <= 0) return kFxErrorNoMemory;
    unsigned char* buffer = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(blocks) * kFxBlockBytes));
    if (!buffer) return kFxErrorNoMemory;
    MixerDisEngageDataFork();
    g_Fork.buffer = buffer;
    g_Fork.blocks = blocks;
    g_Fork.user = user;
    g_Fork.callback = callback;
    g_Fork.index = 0;
    g_Fork.engaged.Release(1);
    return 0;
}

void MIXERAPI MixerDisEngageDataFork(void) {
    g_Fork.engaged.Release(0);
    FxWaitForBlockEnd();
    std::free(g_Fork.buffer);
    g_Fork.buffer = nullptr;
    g_Fork.index = 0;
}

void MIXERAPI MixerCopyToDataFork(unsigned char* block) {
    if (!g_Fork.engaged.Acquire() || !block) return;
    std::memcpy(g_Fork.buffer + static_cast<size_t>(g_Fork.index) * kFxBlockBytes, block, kFxBlockBytes);
    if (++g_Fork.index >= g_Fork.blocks) {
        if (g_Fork.callback) g_Fork.callback(g_Fork.blocks, g_Fork.user, g_Fork.buffer);
        g_Fork.index = 0;
    }
}

short MIXERAPI MixerEnableScratchBuffer(short blocks) {
    MixerDisableScratchBuffer();
    if (blocks <= 0) return kFxErrorNoMemory;
    const size_t bytes = static_cast<size_t>(blocks) * kFxBlockBytes;
    // Zeroed: a scratch taken before the rings have filled reads silence.
    short* left = static_cast<short*>(std::calloc(bytes, 1));
    short* right = static_cast<short*>(std::calloc(bytes, 1));
    if (!left || !right) {
        std::free(left);
        std::free(right);
        return kFxErrorNoMemory;
    }
    g_Rings.left = left;
    g_Rings.right = right;
    g_Rings.length = blocks;
    g_Rings.leftIndex = g_Rings.rightIndex = 0;
    g_Rings.engaged.Release(1);
    g_Rings.enabled.Release(1);  // last: the block path may copy from now on
    return 0;
}

void MIXERAPI MixerDisableScratchBuffer(void) {
    if (!g_Rings.enabled.Acquire()) return;
    g_Rings.enabled.StoreSeqCst(0);
    g_Rings.engaged.StoreSeqCst(0);
    FxWaitForBlockEnd();  // a block copying into the rings has finished
    std::free(g_Rings.left);
    std::free(g_Rings.right);
    g_Rings.left = g_Rings.right = nullptr;
}

void MIXERAPI MixerEngageScratchBuffer(void) {
    if (g_Rings.enabled.Acquire()) g_Rings.engaged.Release(1);
}

// The rings stay as they are once this returns: a capture reads them whole.
void MIXERAPI MixerDisengageScratchBuffer(void) {
    if (!g_Rings.enabled.Acquire()) return;
    g_Rings.engaged.StoreSeqCst(0);
    FxWaitForBlockEnd();
}

void MIXERAPI MixerCopyToLeftScratchBuffer(short* block) { CopyToRing(true, block); }
void MIXERAPI MixerCopyToRightScratchBuffer(short* block) { CopyToRing(false, block); }

LONG MIXERAPI MixerGetLeftScratchBuffer(short* dst, LONG count) { return ReadRing(g_Rings.left, g_Rings.leftIndex, dst, count); }
LONG MIXERAPI MixerGetRightScratchBuffer(short* dst, LONG count) { return ReadRing(g_Rings.right, g_Rings.rightIndex, dst, count); }
