// Scratch pitch control: per-deck 16.16 pitch, bounded, gliding toward a
// target by a fixed step once per rendered block.
#include "mixer/ScratchPitch.h"

#include <algorithm>

#include "mixer/MixerApi.h"
#include "mixer/SharedWord.h"

WORD g_ScratchBaseTrack = MIXER_SCRATCH_TRACK_0;

namespace {

// Set from the user-interface thread and glided by whichever thread renders
// (the waveOut callback too): every word is shared, each read and written
// whole.
struct ScratchPitchState {
    SharedWord<LONG> minimum{4096};     // 0.0625
    SharedWord<LONG> maximum{131072};   // 2.0
    SharedWord<LONG> current[2] = {0, 0};
    SharedWord<LONG> target[2] = {65536, 65536};
    SharedWord<LONG> increment[2] = {0, 0};
};

ScratchPitchState S;

int DeckIndex(SHORT deck)
{
    return deck < 0 ? 0 : (deck > 1 ? 1 : deck);
}

// Small values keep even steps, larger ones multiples of 16; then bounded.
LONG RoundAndBound(LONG pitch)
{
    const DWORD raw = static_cast<DWORD>(pitch);
    const DWORD rounded = raw < 256 ? (raw & ~DWORD(1)) : (raw & ~DWORD(15));
    LONG value = static_cast<LONG>(rounded);
    const LONG minimum = S.minimum, maximum = S.maximum;
    if (value < minimum)
        value = minimum;
    if (value > maximum)
        value = maximum;
    return value;
}

void GlideDeck(int deck)
{
    const LONG increment = S.increment[deck];
    if (increment == 0)
        return;
    const LONG current = S.current[deck];
    const LONG target = S.target[deck];
    const int64_t next = int64_t(current) + increment;
    LONG pitch;
    if (increment < 0 && current > target)
        pitch = static_cast<LONG>(std::max<int64_t>(next, target));
    else if (increment > 0 && current < target)
        pitch = static_cast<LONG>(std::min<int64_t>(next, target));
    else {
        S.increment[deck] = 0;  // target reached
        return;
    }
    MixerSetScratchPitch(pitch, static_cast<SHORT>(deck));
    MixerUpdateSamplePitch(0, g_ScratchBaseTrack + deck, static_cast<DWORD>(S.current[deck]));
}

}  // namespace

void ResetScratchPitch() noexcept
{
    S.minimum = 4096;
    S.maximum = 131072;
    for (int d = 0; d < 2; ++d) {
        S.current[d] = 0;
        S.target[d] = 65536;
        S.increment[d] = 0;
    }
    g_ScratchBaseTrack = MIXER_SCRATCH_TRACK_0;
}

extern "C" {

void MIXERAPI MixerGetScratchMinMax(LONG* minimum, LONG* maximum)
{
    if (minimum)
        *minimum = S.minimum;
    if (maximum)
        *maximum = S.maximum;
}

void MIXERAPI MixerSetScratchMinMax(LONG minimum, LONG maximum)
{
    S.minimum = minimum;
    S.maximum = maximum;
}

void MIXERAPI MixerSetScratchPitchIncrement(LONG step, SHORT deck)
{
    S.increment[DeckIndex(deck)] = step & ~LONG(3);
}

// Any deck value other than 0 and 1 is bounded as in the setters, so a
// stray argument cannot read outside the two decks.
LONG MIXERAPI MixerGetScratchPitch(SHORT deck)
{
    return S.current[DeckIndex(deck)];
}

void MIXERAPI MixerSetScratchPitch(LONG pitch, SHORT deck)
{
    S.current[DeckIndex(deck)] = RoundAndBound(pitch);
}

void MIXERAPI MixerSetScratchPitchTarget(LONG pitch, SHORT deck)
{
    S.target[DeckIndex(deck)] = RoundAndBound(pitch);
}

void MIXERAPI MixerIncrementPitch()
{
    GlideDeck(0);
    GlideDeck(1);
}

}  // extern "C"
