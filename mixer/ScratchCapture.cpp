// Filling the scratch buffers: from the mixer's scratch rings (the sound
// that just played on a side), from a track's sample, or from a sound file.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "mixer/EffectChain.h"
#include "mixer/ScratchController.h"
#include "model/Sample.h"
#include "model/Trk.h"

namespace {

constexpr LONG kCaptureFade = 1024;  // samples faded in and out at a capture's ends
constexpr LONG kCutFade = 440;       // samples faded out where a long sound is cut

SHORT Saturate(double value)
{
    return static_cast<SHORT>(std::clamp(value, -32768.0, 32767.0));
}

// The sample's sound as 16-bit samples, at most `limit` of them.
LONG CopyPcm(const CSample& sample, SHORT* out, LONG limit)
{
    const BYTE* data = sample.GetData();
    if (!data)
        return 0;
    if (sample.GetBits() == 16) {
        // The data size is in bytes, so it is halved to count samples; the smaller of that and the
        // limit keeps the copy inside the output buffer.
        const LONG count = static_cast<LONG>(std::min<DWORD>(sample.GetDataSize() / 2, DWORD(limit)));
        std::memcpy(out, data, static_cast<size_t>(count) * 2);
        return count;
    }
    const LONG count = static_cast<LONG>(std::min<DWORD>(sample.GetDataSize(), DWORD(limit)));
    const bool isUnsigned = sample.GetHeaderDword(SampleBlock::kUnsigned) == 0x8000;
    // Eight-bit sound is centred on zero and then scaled by 256: unsigned 128 becomes 0, 0 becomes
    // -32768 and 255 becomes 32512.
    for (LONG i = 0; i < count; ++i)
        out[i] = static_cast<SHORT>((isUnsigned ? int(data[i]) - 128 : int(static_cast<signed char>(data[i]))) * 256);
    return count;
}

}  // namespace

// Splits the side's ring into the two forward buffers, fades the ends, finds the loudest sample,
// applies the gain and mirrors the result. It rewrites buffers that voices may read, so
// StartScratch kills the deck's voices before this runs.
void CScratchController::CaptureRing(int deck)
{
    // In these modes the deck plays a track's sample or its default sound, so the capture set and
    // m_loudest stay as they are.
    if (!m_ready || m_settings.useTrackSample || m_decks[deck].usesDefaultSound)
        return;
    const LONG n = m_samples;
    SHORT* staging = m_staging[deck];
    (deck == 0 ? MixerGetLeftScratchBuffer : MixerGetRightScratchBuffer)(staging, 2 * n);
    SHORT* left = Buffer(deck, kForwardLeft, false);
    SHORT* right = Buffer(deck, kForwardRight, false);
    LONG largest = 0;
    m_loudest = 0;
    for (LONG i = 0; i < n; ++i) {
        // Both fades multiply, because in a buffer shorter than 2048 samples they overlap. Sample
        // 512 of a long buffer is halved, and the last one is scaled to 1/1024.
        double fade = 1.0;
        if (i < kCaptureFade)
            fade *= double(i) / kCaptureFade;
        if (i >= n - kCaptureFade)
            fade *= 1.0 - double(i - (n - kCaptureFade)) / kCaptureFade;
        left[i] = static_cast<SHORT>(staging[2 * i] * fade);
        right[i] = static_cast<SHORT>(staging[2 * i + 1] * fade);
        // Widened before abs, since the magnitude of -32768 does not fit a SHORT.
        const LONG magnitude = std::max(std::abs(LONG(left[i])), std::abs(LONG(right[i])));
        // The strict comparison keeps the first of equal peaks, and silence leaves index 0.
        // StartIndex begins here in start mode 3.
        if (magnitude > largest) {
            largest = magnitude;
            m_loudest = i;
        }
    }
    const double gain = m_settings.captureGain;
    // A capture gain of exactly 1.0 means normalise, 0.0 leaves the sound as captured, and other
    // values are plain factors.
    if (gain == 1.0 && largest > 0) {
        double g = 32767.0 / largest;
        // Only a boost is held back by a tenth: a peak of 8192 ends near 29490, while a peak of
        // 32768 is just brought down to 32767.
        if (g > 1.0)
            g *= 0.9;
        for (LONG i = 0; i < n; ++i) {
            left[i] = Saturate(left[i] * g);
            if (!m_settings.monoOutput)
                right[i] = Saturate(right[i] * g);
        }
    } else if (gain != 0.0 && gain != 1.0) {
        for (LONG i = 0; i < n; ++i) {
            left[i] = Saturate(left[i] * gain);
            right[i] = Saturate(right[i] * gain);
        }
    }
    // Mirrored last, so the reversed buffers carry the same fades and gain.
    ReverseInto(deck, false);
}

int CScratchController::FillSet(int deck, bool defaults, const CSample* sample)
{
    if (!sample || !m_ready)
        return 0;
    const LONG n = m_samples;
    // Cleared first, so a sound shorter than the buffer is followed by silence instead of the
    // previous sound.
    for (int b = 0; b < 4; ++b)
        std::memset(Buffer(deck, b, defaults), 0, static_cast<size_t>(m_bytes));
    SHORT* left = Buffer(deck, kForwardLeft, defaults);
    SHORT* right = Buffer(deck, kForwardRight, defaults);
    const LONG length = CopyPcm(*sample, left, n);
    const CSample* partner = sample->m_stereo ? sample->m_pPartner : nullptr;
    // The partner is limited to the left channel's length; if it is shorter, the rest of the right
    // channel stays silent.
    if (partner)
        CopyPcm(*partner, right, length);
    else
        std::memcpy(right, left, static_cast<size_t>(length) * 2);
    const bool truncated = sample->GetSampleCount() > DWORD(n);
    if (truncated) {
        // A fade where the sound is cut, so the loop does not click.
        for (LONG i = 0; i < kCutFade && i < length; ++i) {
            // Counted back from the end: the last sample becomes 0, and the one 220 before it is
            // halved.
            const double g = double(i) / kCutFade;
            left[length - 1 - i] = static_cast<SHORT>(left[length - 1 - i] * g);
            right[length - 1 - i] = static_cast<SHORT>(right[length - 1 - i] * g);
        }
    }
    SHORT* reversedLeft = Buffer(deck, kReversedLeft, defaults);
    SHORT* reversedRight = Buffer(deck, kReversedRight, defaults);
    // The whole buffer is mirrored, trailing silence included, so a short sound played in reverse
    // begins with that silence.
    for (LONG i = 0; i < n; ++i) {
        reversedLeft[i] = left[n - 1 - i];
        reversedRight[i] = m_settings.monoOutput ? reversedLeft[i] : right[n - 1 - i];
    }
    return 1;
}

int CScratchController::FillFromSample(int deck, const CSample* sample)
{
    return FillSet(DeckIndex(deck), false, sample);
}

int CScratchController::FillSoundBuffers(int deck, const CSample* sample)
{
    return FillSet(DeckIndex(deck), true, sample);
}

int CScratchController::LoadScratchSound(SHORT deck, const char* path, float tempo)
{
    // Any deck other than 1 means the left side here, unlike DeckIndex, which maps negative decks
    // to 1.
    const int side = deck == 1 ? 1 : 0;
    if (!path)
        return 0;
    // Tracks come from the current pool, which may have no room.
    std::unique_ptr<CTrk> track(new CTrk);
    if (!track || track->CreateFromWaveAtTempo(path, tempo, 0) != 0)
        return 0;
    // The sound is copied into the buffers, so the temporary track can go at return. The result is
    // 0 if the buffers are not ready.
    return FillSoundBuffers(side, track->GetSample(0));
}
