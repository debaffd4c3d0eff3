#pragma once
// Helpers of the effect tests: memory objects over 32-bit samples and a
// runner that feeds a stream to a processor block by block.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/AudioObject.h"

namespace fxtest {

typedef std::function<AudioError(AudioObject* src, AudioObject* dst)> BlockProcess;

// A 32-bit signed format; the caller frees it with AudioFormatFree.
AudioFormat* MakeFormat(int channels, float rate = 44100.0f);

// Feeds the interleaved stream to process in blocks of blockFrames frames
// (the last one may be shorter) through a readable memory object and a
// growing memory object, and returns everything written. Every call must
// return 0.
std::vector<int32_t> RunInBlocks(const std::vector<int32_t>& input, int channels, int blockFrames,
                                 const BlockProcess& process, float rate = 44100.0f);

// One call over the whole input; returns the status and fills output.
AudioError RunOnce(const std::vector<int32_t>& input, int channels, const BlockProcess& process,
                   std::vector<int32_t>* output, float rate = 44100.0f);

// Left-aligned 32-bit noise of the given 16-bit peak.
std::vector<int32_t> Noise(int samples, int peak16, unsigned seed);

// Left-aligned 32-bit value of a working-range sample and back.
inline int32_t FromWorking(int32_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v) << 8); }
inline int32_t ToWorking(int32_t v) { return v >> 8; }

}  // namespace fxtest
