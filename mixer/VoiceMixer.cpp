// The voice table and the voice operations of the exported mixer API.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <thread>

#include "mixer/MixerApi.h"
#include "mixer/MixerState.h"
#include "mixer/VoiceLevels.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

MixerState g_MixerState;

void MixerWaitForPassEnd() noexcept
{
    const DWORD seen = g_MixerState.passes.LoadSeqCst();
    if (seen & 1) {
        while (g_MixerState.passes.LoadSeqCst() == seen)
            std::this_thread::yield();
    }
}

namespace {

MixerState& M = g_MixerState;

void FreeTables()
{
    delete[] M.voices;
    delete[] M.accumulators;
    M.voices = nullptr;
    M.accumulators = nullptr;
}

void SetVoiceStep(MixerVoice& voice, DWORD pitchStep)
{
    // 16.16 at 44,100 Hz; at 22,050 Hz a voice moves twice as far per frame.
    voice.stepInteger = static_cast<LONG>(pitchStep >> (15 + M.rateFlag));
    voice.stepFraction = static_cast<DWORD>(pitchStep << (17 - M.rateFlag));
}

// A handle of its own for each start, also when two threads start at once
// (0 is never a handle).
MixerVoiceHandle NextHandle()
{
    WORD last = M.handleCounter;
    for (;;) {
        const WORD next = last == 0xFFFF ? 1 : static_cast<WORD>(last + 1);
        if (M.handleCounter.CompareExchange(last, next))
            return next;
    }
}

// The first free voice, else the one with the oldest handle (the later one
// in table order on equal ages). `seenHandle` receives the voice's handle as
// it was chosen; `chosenFree` says whether it was chosen as a free voice.
MixerVoice& ChooseVoice(WORD& seenHandle, bool& chosenFree)
{
    chosenFree = true;
    for (LONG i = 0; i < M.voiceCount; ++i) {
        seenHandle = M.voices[i].handle.Acquire();
        if (M.voices[i].track.Acquire() == 0)
            return M.voices[i];
    }
    chosenFree = false;
    LONG oldest = 0;
    WORD oldestAge = 0;
    for (LONG i = 0; i < M.voiceCount; ++i) {
        const WORD handle = M.voices[i].handle.Acquire();
        const WORD age = static_cast<WORD>(M.handleCounter - handle);
        if (age >= oldestAge) {
            oldestAge = age;
            oldest = i;
            seenHandle = handle;
        }
    }
    return M.voices[oldest];
}

void EndClaim(MixerVoice& v)
{
    v.holder.Release(VOICE_FREE_TO_CLAIM);
}

// Takes a voice for rewriting: the voice ChooseVoice names, claimed against
// another starter and still the one chosen once claimed (another starter may
// have taken the free voice, or stolen the same old one, in between), then
// the end of any synthesis pass that may have looked at it before the claim
// (a pass lasts one block; the renderer itself never waits).
MixerVoice& ClaimForSetUp()
{
    for (;;) {
        WORD handle = 0;
        bool chosenFree = false;
        MixerVoice& v = ChooseVoice(handle, chosenFree);
        LONG expected = VOICE_FREE_TO_CLAIM;
        if (!v.holder.CompareExchange(expected, VOICE_SETTING_UP)) {
            std::this_thread::yield();
            continue;
        }
        // Each start gives its voice a new handle: the same one means no
        // start came in between. A start stores its handle before its track,
        // so a voice seen free may have been finishing another start's set-up
        // (new handle, no track yet): once claimed, a free voice must still be
        // free.
        if (v.handle != handle || (chosenFree && v.track.Acquire() != 0)) {
            EndClaim(v);
            continue;
        }
        MixerWaitForPassEnd();
        return v;
    }
}

void FillVoice(MixerVoice& v, const MixerPlayDescriptor& d)
{
    v.data = static_cast<const SHORT*>(d.data);
    v.channelGain = d.channelGain * MIXER_LEVEL_SCALE;
    v.sampleGain = d.sampleGain * MIXER_LEVEL_SCALE;
    v.pan = d.pan * MIXER_LEVEL_SCALE;
    UpdateVoiceSideLevels(v);
    InitVoiceEnvelope(v, d);
    const LONG level = v.envelope[ENV_LEVEL];
    v.leftGain = MixerLevelToGain(level + v.leftLevel);
    v.rightGain = MixerLevelToGain(level + v.rightLevel);
    SetVoiceStep(v, d.pitchStep);
    const LONG loopMode = d.loopMode & 0xFFFF;
    const bool oneShot = loopMode == MIXER_LOOP_NONE;
    v.loopMode = loopMode;
    v.fraction = 0;
    v.position = d.start;
    v.loopLength = d.loopEnd - d.loopStart;
    v.loopEndAddress = d.loopEnd;
    v.endAddress = d.end;
    v.currentEnd = oneShot ? d.end : d.loopEnd;
    v.oneShot = oneShot ? 1 : 0;
}

// Calls `action` for every live voice that the handle and track select
// (0 selects any). Error 1 when none matched, else 0.
template <typename Action>
void ForEachMatchingVoice(LONG handle, LONG track, Action action)
{
    const WORD wantHandle = static_cast<WORD>(handle);
    const WORD wantTrack = static_cast<WORD>(track);
    MixerSetError(MIXER_NO_VOICE_MATCHED);
    for (LONG i = 0; i < M.voiceCount; ++i) {
        MixerVoice& v = M.voices[i];
        const WORD voiceTrack = v.track.Acquire();
        if (voiceTrack == 0)
            continue;
        if (wantTrack != 0 && wantTrack != voiceTrack)
            continue;
        if (wantHandle != 0 && wantHandle != v.handle)
            continue;
        MixerSetError(MIXER_OK);
        if (!action(v))
            return;
    }
}

LONG Remaining(const MixerVoice& v)
{
    return v.endAddress - v.position;
}

template <typename Change>
void UpdateMatchingVoices(LONG handle, LONG track, Change change)
{
    if (!MixerCheckOpen())
        return;
    ForEachMatchingVoice(handle, track, [&](MixerVoice& v) {
        change(v);
        return true;
    });
}

// A query of the voices that match: answer(v, result) for each match until it
// returns false; result starts at 0, and stays 0 when the mixer is closed.
template <typename Answer>
LONG AnswerFromMatchingVoices(LONG handle, LONG track, Answer answer)
{
    if (!MixerCheckOpen())
        return 0;
    LONG result = 0;
    ForEachMatchingVoice(handle, track, [&](MixerVoice& v) { return answer(v, result); });
    return result;
}

LONG LowWordLevel(LONG value)
{
    return static_cast<SHORT>(value & 0xFFFF) * MIXER_LEVEL_SCALE;
}

}  // namespace

void MixerKillVoicesReading(const void* begin, const void* end) noexcept
{
    if (!M.voices)
        return;
    const auto from = reinterpret_cast<std::uintptr_t>(begin);
    const auto to = reinterpret_cast<std::uintptr_t>(end);
    for (LONG i = 0; i < M.voiceCount; ++i) {
        MixerVoice& v = M.voices[i];
        if (v.track.Acquire() == 0)
            continue;
        const SHORT* data = v.data;
        const auto at = reinterpret_cast<std::uintptr_t>(data);
        if (at >= from && at < to)
            v.track.Release(0);
    }
}

extern "C" {

LONG MIXERAPI MixerError()
{
    return M.lastError;
}

LONG MIXERAPI MixerActiveVoices()
{
    if (!MixerCheckOpen())
        return 0;
    LONG count = 0;
    for (LONG i = 0; i < M.voiceCount; ++i)
        count += M.voices[i].track.Acquire() != 0;
    MixerSetError(MIXER_OK);
    return count;
}

void MIXERAPI MixerOpen(LONG voices, LONG rate)
{
    if (M.open) {
        MixerSetError(MIXER_ALREADY_OPEN);
        return;
    }
    const LONG count = voices & 0xFF;
    if (count == 0) {
        MixerSetError(MIXER_NO_VOICES);
        return;
    }
    if (rate != 44100 && rate != 22050) {
        MixerSetError(MIXER_BAD_RATE);
        return;
    }
    M.rateFlag = rate == 44100 ? 1 : 0;
    M.blockBytes = rate == 44100 ? 256 : 128;
    M.framesPerBlock = rate == 44100 ? 64 : 32;
    M.sampleRate = rate;
    M.voices = new (std::nothrow) MixerVoice[count];
    M.accumulators = new (std::nothrow) LONG[2 * M.framesPerBlock]();
    if (!M.voices || !M.accumulators) {
        FreeTables();
        MixerSetError(MIXER_OUT_OF_MEMORY);
        return;
    }
    M.voiceCount = count;  // every voice starts free, envelope words zero
    M.handleCounter = 1;
    M.leftPeak = 0;
    M.rightPeak = 0;
    M.open = 1;
    MixerSetError(MIXER_OK);
}

void MIXERAPI MixerClose()
{
#ifdef _WIN32
    MixerCloseDS();  // the host build has no outputs
#endif
    if (M.open) {
        M.open = 0;
        FreeTables();
        M.voiceCount = 0;
    }
    M.leftPeak = 0;
    M.rightPeak = 0;
    MixerSetError(MIXER_OK);
}

void MIXERAPI MixerEnableMMX()
{
    if (!MixerCheckOpen())
        return;
    MixerSetError(MIXER_NO_MMX);
#if defined(__i386__) || defined(__x86_64__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) && (edx & (1u << 23))) {
        M.useMMX = 1;
        MixerSetError(MIXER_OK);
    }
#endif
}

void MIXERAPI MixerDisableMMX()
{
    if (!MixerCheckOpen())
        return;
    M.useMMX = 0;
    MixerSetError(MIXER_OK);
}

LONG MIXERAPI MixerLeftPeak()
{
    if (!MixerCheckOpen())
        return 0;
    MixerSetError(MIXER_OK);
    return M.leftPeak >> 6;
}

LONG MIXERAPI MixerRightPeak()
{
    if (!MixerCheckOpen())
        return 0;
    MixerSetError(MIXER_OK);
    return M.rightPeak >> 6;
}

void MIXERAPI MixerForceSetPeaks(LONG left, LONG right)
{
    // Stored times 64, bounded so that no value can overflow the word.
    auto scaled = [](LONG peak) {
        return static_cast<LONG>(std::clamp<int64_t>(int64_t(peak) * 64, INT32_MIN, INT32_MAX));
    };
    M.leftPeak = scaled(left);
    M.rightPeak = scaled(right);
}

MixerVoiceHandle MIXERAPI MixerPlaySample(const MixerPlayDescriptor* descriptor, LONG track)
{
    if (!MixerCheckOpen())
        return 0;
    // A missing descriptor or sample counts as a bad sample address.
    if (!descriptor || !descriptor->data ||
        (descriptor->kind == MIXER_SAMPLE_PCM16 &&
         (reinterpret_cast<UINT_PTR>(descriptor->data) & 1))) {
        MixerSetError(MIXER_ODD_SAMPLE_ADDRESS);
        return 0;
    }
    const MixerVoiceHandle handle = NextHandle();
    MixerVoice& voice = ClaimForSetUp();
    voice.track.Release(0);  // a stolen voice is no longer the old one for stops and queries
    FillVoice(voice, *descriptor);
    voice.handle = handle;
    voice.track.Release(static_cast<WORD>(track));  // last: the voice is live now
    EndClaim(voice);
    MixerSetError(MIXER_OK);
    return handle;
}

LONG MIXERAPI MixerStopSample(LONG handle, LONG track)
{
    return AnswerFromMatchingVoices(handle, track, [](MixerVoice& v, LONG& remaining) {
        v.envelope[ENV_STAGE] = ENV_STAGE_RELEASE;
        if (v.loopMode == MIXER_LOOP_UNTIL_STOP) {
            v.currentEnd = static_cast<LONG>(v.endAddress);
            v.oneShot.Release(1);  // last: the renderer reads the end from this word
        }
        remaining = Remaining(v);
        return true;
    });
}

LONG MIXERAPI MixerKillSample(LONG handle, LONG track)
{
    return AnswerFromMatchingVoices(handle, track, [](MixerVoice& v, LONG& remaining) {
        remaining = Remaining(v);
        v.track.Release(0);
        return true;
    });
}

LONG MIXERAPI MixerGetSamplePosition(LONG handle, LONG track)
{
    return AnswerFromMatchingVoices(handle, track, [](MixerVoice& v, LONG& position) {
        position = v.loopLength - Remaining(v);
        return false;  // the first match answers
    });
}

void MIXERAPI MixerUpdateSamplePitch(LONG handle, LONG track, DWORD step)
{
    UpdateMatchingVoices(handle, track, [&](MixerVoice& v) { SetVoiceStep(v, step); });
}

void MIXERAPI MixerUpdateSampleGainExt(LONG handle, LONG track, LONG gain)
{
    UpdateMatchingVoices(handle, track, [&](MixerVoice& v) {
        v.sampleGain = LowWordLevel(gain);
        UpdateVoiceSideLevels(v);
    });
}

void MIXERAPI MixerUpdateChannelGainExt(LONG handle, LONG track, LONG gain)
{
    UpdateMatchingVoices(handle, track, [&](MixerVoice& v) {
        v.channelGain = LowWordLevel(gain);
        UpdateVoiceSideLevels(v);
    });
}

void MIXERAPI MixerUpdateGainExtRatio(LONG handle, LONG track, double ratio)
{
    UpdateMatchingVoices(handle, track, [&](MixerVoice& v) {
        const double scaled = (v.sampleGain / MIXER_LEVEL_SCALE) * ratio;
        if (std::isnan(scaled))
            return;  // no meaningful gain: leave the voice as it is
        const double clamped = scaled < -32768.0 ? -32768.0 : (scaled > 0.0 ? 0.0 : scaled);
        v.sampleGain = static_cast<LONG>(clamped) * MIXER_LEVEL_SCALE;
        UpdateVoiceSideLevels(v);
    });
}

void MIXERAPI MixerUpdateSamplePanExt(LONG handle, LONG track, LONG pan)
{
    UpdateMatchingVoices(handle, track, [&](MixerVoice& v) {
        v.pan = LowWordLevel(pan);
        UpdateVoiceSideLevels(v);
    });
}

void MIXERAPI MixerSetMasterGain(double gain)
{
    M.masterGain = gain > 1.0 ? 1.0 : gain;
}

}  // extern "C"
