#pragma once
// The mixer's global state record and voice table, and the internal entry
// points shared by the voice mixer, the synthesis loops, the block renderer,
// the outputs and the effect chain.
#include "mixer/MixerTypes.h"
#include "mixer/SharedWord.h"

// Envelope words of a voice. The stage indexes a (rate, target) pair as words
// [stage] and [stage + 1]: 0 attack, 2 decay, 4 hold (rate 0), 5 release,
// 7 ended. Rates are signed; targets and the level are voice scale (x 32).
enum VoiceEnvelopeWord {
    ENV_ATTACK_RATE = 0,
    ENV_ATTACK_TARGET = 1,
    ENV_DECAY_RATE = 2,
    ENV_DECAY_TARGET = 3,
    ENV_HOLD_RATE = 4,
    ENV_RELEASE_RATE = 5,
    ENV_RELEASE_TARGET = 6,
    ENV_END_RATE = 7,
    ENV_STAGE = 8,
    ENV_LEVEL = 9,
    ENV_WORDS = 10,
};
constexpr LONG ENV_STAGE_ATTACK = 0;
constexpr LONG ENV_STAGE_DECAY = 2;
constexpr LONG ENV_STAGE_HOLD = 4;
constexpr LONG ENV_STAGE_RELEASE = 5;
constexpr LONG ENV_STAGE_ENDED = 7;

// Whether a starter is rewriting a voice record.
enum VoiceHolder : LONG {
    VOICE_FREE_TO_CLAIM = 0,
    VOICE_SETTING_UP = 2,
};

// One entry of the voice table. A voice is live exactly while its track is
// non-zero. A start (or steal) rewrites a record only while it holds the
// record's claim and no synthesis pass is running (MixerState's passes); a
// pass skips every record held for setting up. So a voice is never rendered
// half set up, nor written back after it changed hands, and the renderer
// never waits and takes no lock: per voice it only reads the claim word.
// Positions are sample indexes from `data` (the voice never reads at or
// past endAddress).
struct MixerVoice {
    SharedWord<LONG> holder;           // VoiceHolder
    SharedWord<WORD> track;            // 1..16 decks, 17/18 scratch decks; 0 = free
    SharedWord<MixerVoiceHandle> handle;
    SharedWord<const SHORT*> data;     // sample data
    SharedWord<LONG> loopMode;
    SharedWord<LONG> loopLength;       // loopEnd - loopStart
    SharedWord<LONG> loopEndAddress;
    SharedWord<LONG> endAddress;
    SharedWord<LONG> currentEnd;       // endAddress for one-shot voices, else loopEndAddress
    // 1: ends at endAddress; 0: wraps back by loopLength at loopEndAddress.
    // Stored last (release) by a stop, and the renderer takes the end from
    // this one word, so a stop can never be seen half made.
    SharedWord<LONG> oneShot;
    SharedWord<LONG> position;         // integer part of the play position
    SharedWord<DWORD> fraction;        // fractional part (32 bits)
    SharedWord<LONG> stepInteger;
    SharedWord<DWORD> stepFraction;
    SharedWord<LONG> channelGain;      // voice scale (x 32)
    SharedWord<LONG> sampleGain;
    SharedWord<LONG> pan;
    SharedWord<LONG> leftLevel;        // channel + sample + min(pan, 0), floored
    SharedWord<LONG> rightLevel;       // channel + sample - max(pan, 0), floored
    SharedWord<LONG> envelope[ENV_WORDS];
    SharedWord<WORD> leftGain;         // Q15 gains reached at the end of the last sub-block
    SharedWord<WORD> rightGain;
};

// The mixer's global state (one instance, g_MixerState).
struct MixerState {
    SharedWord<LONG> open;
    // Synthesis passes begun and ended, counted together: odd while a pass
    // runs over the voice table.
    SharedWord<DWORD> passes;
    SharedWord<LONG> lastError;
    SharedWord<WORD> handleCounter;    // the last handle given out (starters may race)
    SharedWord<LONG> leftPeak;         // peaks stored times 64
    SharedWord<LONG> rightPeak;
    LONG framesPerBlock = 0;           // 64 at 44,100 Hz, 32 at 22,050 Hz
    LONG blockBytes = 0;               // 256 or 128
    LONG sampleRate = 0;
    LONG rateFlag = 0;                 // 1 at 44,100 Hz, 0 at 22,050 Hz
    LONG voiceCount = 0;
    MixerVoice* voices = nullptr;
    LONG* accumulators = nullptr;      // 2 x framesPerBlock values
    LONG useMMX = 0;                   // selects the interpolating loops
    // Steady voices rendered a whole block at a time (1), or every voice
    // sub-block by sub-block (0: the reference the tests hold it to).
    LONG wholeBlocks = 1;
    double masterGain = 1.0;
};

extern MixerState g_MixerState;

// The mixer's last error, as MixerError reads it.
inline void MixerSetError(LONG code) noexcept
{
    g_MixerState.lastError = code;
}

// True while the mixer is open; otherwise the last error becomes 258.
inline bool MixerCheckOpen() noexcept
{
    if (g_MixerState.open)
        return true;
    MixerSetError(MIXER_NOT_OPEN);
    return false;
}

// Level-to-linear conversion: a voice-scale level (65536 per octave) to a Q15
// gain, 32767 at unity, 0 from 16 octaves down.
inline WORD MixerLevelToGain(LONG level) noexcept
{
    if (level >= 0)
        level = -1;  // a gain never exceeds unity
    const LONG exponent = level >> 16;
    if (exponent <= -16)
        return 0;
    const LONG mantissa = (level & 0xFFFF) | 0x10000;
    return static_cast<WORD>(mantissa >> (1 - exponent));
}

// Synthesis loops. The block's samples go to `first` for `firstBytes` bytes
// and to `second` for the rest of the block (a ring buffer's wrap point).
void SynthesizeVoices(SHORT* first, LONG firstBytes, SHORT* second) noexcept;
void SynthesizeVoicesMMX(SHORT* first, LONG firstBytes, SHORT* second) noexcept;
void SynthesizeBusVoices(SHORT* first, LONG firstBytes, SHORT* second, DWORD busMask,
                         WORD extraTrack) noexcept;
// SynthesizeVoicesMMX when useMMX is set, else SynthesizeVoices: the fill
// of the waveOut and ASIO outputs (no buses, faders or scratch rings).
void SynthesizeBlock(SHORT* first, LONG firstBytes, SHORT* second) noexcept;
// Mono (left side) renders of one track's voices.
void SynthesizeTrackVoices(SHORT* destination, LONG bytes, LONG ignored, WORD track) noexcept;
void SynthesizeTrackVoicesMMX(SHORT* destination, LONG bytes, LONG ignored, WORD track) noexcept;

// Waits out a synthesis pass that has begun (one block at most): after it
// no pass still reads a voice claimed or killed before the call. Never
// called by the renderer itself.
void MixerWaitForPassEnd() noexcept;
// Ends every voice that reads data in [begin, end), however it was started
// (a voice no caller kept a handle for too). Wait for the pass end before
// that data is freed.
void MixerKillVoicesReading(const void* begin, const void* end) noexcept;

// Two-bus block render: one finished block for DirectSound and export.
// Returns the effect chain's result.
int MixerRenderBlock(SHORT* destination) noexcept;
void StepLeftFader() noexcept;
void StepRightFader() noexcept;

// A bus fader: current and target gain and the per-block step.
struct BusFader {
    double current = 1.0;
    double target = 1.0;
    double step = 0.0;
};
// The faders of bus A (left) and bus B (right); they survive close and open.
extern BusFader g_LeftFader;
extern BusFader g_RightFader;
