#pragma once
// Real-time feedback echo: one delay line per channel, kept from block to
// block, with an optional decaying tail that plays out without input.
#include <cstddef>
#include <cstdint>

#include "engine/AudioObject.h"

struct EchoChannelLine {
    int32_t* samples;        // length entries, working range
    int32_t delayFrames;     // 0 .. length
    int32_t length;          // fixed at creation: rate x maximum delay frames
    int32_t readPosition;    // 0 .. length - 1
    int32_t writePosition;   // 0 .. length - 1
    int32_t smoothing[2];    // second-to-last and last delayed sample of the previous block
};

struct EchoState {
    float delay;             // seconds in force
    int16_t tailActive;
    int32_t tailPasses;
    int32_t currentPass;
    int32_t tailLength;      // frames
    float fadeLength;        // frames of the last pass's fade
    int32_t frameInPass;
    int32_t tailFramesProduced;
    EchoChannelLine* lines;  // one per channel
    int32_t channels;
    int32_t configured;      // 0 until the first block has set the delay
};

// Bytes of a state for the maximum delay, channels and rate, and of an
// existing state (0 for NULL). EchoStatePlace needs exactly the former.
int32_t EchoStateSizeFor(float maximumDelay, int16_t channels, int32_t rate);
int32_t EchoStateSize(const EchoState* state);

// Builds a zeroed state inside caller-owned memory (for example a pool) of
// at least EchoStateSizeFor bytes, aligned for pointers; NULL when it does
// not fit or the arguments are unusable. Such a state is never freed with
// EchoStateFree.
EchoState* EchoStatePlace(void* memory, size_t bytes, float maximumDelay, int16_t channels, float rate);

EchoState* EchoStateNew(AudioObject* src, float maximumDelay, int16_t channels);
void EchoStateReset(EchoState* state);
void EchoStateFree(EchoState* state);

// Tail length in frames: the smaller of rate x maximum seconds and the
// passes until the echo falls below the threshold times line 0's delay; 0
// without the tail flag or a state.
int32_t EchoTailFrames(AudioObject* src, EchoState* state, float feedback, int tail, float threshold,
                       float maximumSeconds);

// One block. With *state NULL the state is created and stored there. The
// delay is clamped to 0 .. maximum delay; scratch (or NULL) holds at least
// the source's length.
AudioError EchoEffectProcess(EchoState** state, AudioObject* src, AudioObject* dst, float wet, float feedback,
                             int tail, float tailThreshold, float tailMaximumSeconds, float delay,
                             float maximumDelay, int32_t* scratch);
