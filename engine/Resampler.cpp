// Polyphase sinc resampler.
#include "engine/Resampler.h"

#include <cmath>

#include "common/MathConstants.h"
#include "engine/AudioPosition.h"
#include "engine/SampleBlockWriter.h"
#include "engine/SoundFormat.h"

namespace {

const float kBeta = 6.8f;
const int kRingFrames = 1024;
const int kRingMask = kRingFrames - 1;
const int kRefillFrames = 512;
const int kPhaseOne = ResamplePhases * 65536;  // 0x780000
const int kMaxTapsPerSide = 250;  // the taps must fit in half a ring

// Modified Bessel function of order 0, summed in single precision.
float BesselI0(float x) {
    float sum = 1.0f, u = 1.0f;
    for (int k = 1; k <= 25; ++k) {
        u = u * (x / 2.0f) / static_cast<float>(k);
        const float u2 = u * u;
        sum += u2;
        if (u2 < sum * 1e-8f) break;
    }
    return sum;
}

// Product of a 16.16 coefficient and a sample. Formed in 64 bits so that a
// gain above 1 cannot wrap the product; below that the result is the same as
// a 32-bit product.
inline int Mul16(int a, int b) {
    return static_cast<int>((static_cast<int64_t>(a) * b) >> 16);
}

// Integer and fraction parts each scaled and truncated toward zero.
int ToFixed(float v) {
    const int whole = static_cast<int>(v);
    const float fraction = v - static_cast<float>(whole);
    return whole * 65536 + static_cast<int>(fraction * 65536.0f);
}

int ClampSample(int v, int* clips) {
    if (v > 32767) {
        ++*clips;
        return 32767;
    }
    if (v < -32767) {
        ++*clips;
        return -32767;
    }
    return v;
}

// Input rings holding the source frames around the current one. Frame f
// lives at slot f mod 1024; frames before the start and after the end are 0.
struct InputRings {
    AudioObject* src;
    int channels;        // channels of the source (1 or 2 are filtered)
    float gain;
    int* ring[2];
    int32_t* block;      // one refill's raw samples
    int loaded;          // frames stored so far (the next frame to load)
    bool ended;
};

AudioError ReadBlock(InputRings& in, int samples, int* got) {
    *got = 0;
    while (*got < samples && !in.ended) {
        int read = 0;
        const AudioError status = AudioObjectRead(in.src, in.block + *got, samples - *got, &read);
        if (status != AudioOk) return status;
        if (read == 0) in.ended = true;
        *got += read;
    }
    return AudioOk;
}

// Loads the next 512 frames into the rings (zeros past the source's end).
AudioError Refill(InputRings& in) {
    int got = 0;
    const AudioError status = ReadBlock(in, kRefillFrames * in.channels, &got);
    if (status != AudioOk) return status;
    const int frames = got / in.channels;
    for (int f = 0; f < kRefillFrames; ++f) {
        const int slot = (in.loaded + f) & kRingMask;
        for (int c = 0; c < in.channels && c < 2; ++c) {
            const int v = f < frames ? (in.block[f * in.channels + c] >> 16) : 0;
            in.ring[c][slot] = static_cast<int>(static_cast<float>(v) * in.gain);
        }
    }
    in.loaded += kRefillFrames;
    return AudioOk;
}

AudioError Put(SampleBlockWriter& out, int value) {
    return SampleBlockPut(out, static_cast<int32_t>(static_cast<unsigned>(value) << 16));
}

// Filter sizes for a phase step: Lx, length n and taps per side hz. False
// when the taps would not fit in the rings (down-conversion by more than
// about 50) or the length is not positive.
bool FilterSizes(float lengthFactor, float step, int* lx, int* n, int* hz) {
    if (!(step > 0.0f) || !(lengthFactor > 0.0f) || step > 120.0f * 1000.0f) return false;
    const int lp = static_cast<int>(step);
    *lx = lp > ResamplePhases ? lp : ResamplePhases;
    *n = static_cast<int>(static_cast<float>(*lx) * lengthFactor * 10.0f + 1.0f);
    *hz = (*n / 2 - ResamplePhases) / ResamplePhases;
    return *n >= 1 && *hz <= kMaxTapsPerSide;
}

}  // namespace

ResampleFilter* ResampleFilterNew(float lengthFactor, float cutoff, float step) {
    int lx = 0, n = 0, hz = 0;
    if (!FilterSizes(lengthFactor, step, &lx, &n, &hz)) return nullptr;
    const int half = (n - 1) / 2;
    // The loops read indices up to 120 (hz + 1) + 1 on each side; entries
    // past the windowed sinc are zero.
    int span = ResamplePhases * (hz + 1) + 1;
    if (span < half + 1) span = half + 1;

    ResampleFilter* filter = static_cast<ResampleFilter*>(AudioCalloc(1, sizeof(ResampleFilter)));
    float* taps = static_cast<float*>(AudioCalloc(static_cast<size_t>(half) + 1, sizeof(float)));
    if (filter) filter->table = static_cast<int*>(AudioCalloc(2 * static_cast<size_t>(span) + 1, sizeof(int)));
    if (!filter || !taps || !filter->table) {
        AudioFree(taps);
        ResampleFilterFree(filter);
        return nullptr;
    }
    filter->span = span;
    filter->half = half;
    filter->tapsPerSide = hz;
    filter->lx = lx;

    // Kaiser window times the sinc; the entry at +-half stays 0.
    const float i0Beta = BesselI0(kBeta);
    const float edge = static_cast<float>(n - 1) * static_cast<float>(n - 1);
    taps[0] = 1.0f;
    for (int i = 1; i < half; ++i) {
        const float w = BesselI0(kBeta * std::sqrt(1.0f - 4.0f * static_cast<float>(i) * i / edge)) / i0Beta;
        const float x = static_cast<float>(kPi) * static_cast<float>(i);
        taps[i] = w * std::sin(cutoff * x / static_cast<float>(lx)) * static_cast<float>(lx) / x;
    }
    // Normalise by the taps at 119, 239, ... (one phase away from the centre).
    float sum = taps[0];
    for (int i = ResamplePhases - 1; i <= half; i += ResamplePhases) sum += 2.0f * taps[i];
    const float scale = 1.0f / sum;
    int* centre = filter->table + span;
    for (int i = 0; i <= half; ++i) {
        const int fixed = ToFixed(taps[i] * scale);
        centre[i] = fixed;
        centre[-i] = fixed;
    }
    AudioFree(taps);
    return filter;
}

void ResampleFilterFree(ResampleFilter* filter) {
    if (!filter) return;
    AudioFree(filter->table);
    AudioFree(filter);
}

AudioError ResampleAudioObject(AudioObject* src, AudioObject* dst, float lengthFactor, float cutoff,
                               float newRate, float gain, int* clipCount) {
    if (!src || !dst) return AudioCallerError;
    int clipsDummy = 0;
    int* clips = clipCount ? clipCount : &clipsDummy;
    *clips = 0;
    const int srcChannels = src->format->channels;
    const int dstChannels = dst->format->channels;
    if (srcChannels < 1 || srcChannels > 2 || dstChannels < 1 || !(newRate > 0.0f)) return AudioCallerError;

    const float step = 120.0f * src->format->rate / newRate;
    int lx = 0, n = 0, hz = 0;
    // The ratio is checked before any conversion to int: a huge step must
    // be refused, not converted out of range.
    if (!FilterSizes(lengthFactor, step, &lx, &n, &hz) || !(step * 65536.0 < 2147483648.0)) return AudioCallerError;
    const int lp = static_cast<int>(step);
    const bool integerPath = static_cast<float>(lp) == step;
    const int stepFixed = static_cast<int>(step * 65536.0f);
    if (stepFixed <= 0) return AudioCallerError;

    ResampleFilter* filter = ResampleFilterNew(lengthFactor, cutoff, step);
    if (!filter) return AudioOutOfMemory;
    InputRings in = {};
    in.src = src;
    in.channels = srcChannels;
    in.gain = gain;
    in.ring[0] = static_cast<int*>(AudioCalloc(kRingFrames, sizeof(int)));
    in.ring[1] = static_cast<int*>(AudioCalloc(kRingFrames, sizeof(int)));
    in.block = static_cast<int32_t*>(AudioMalloc(sizeof(int32_t) * kRefillFrames * srcChannels));
    SampleBlockWriter* out = SampleBlockWriterNew(dst);
    AudioError status = AudioOk;
    if (!in.ring[0] || !in.ring[1] || !in.block || !out) status = AudioOutOfMemory;

    const int* table = filter->table + filter->span;
    const long long totalFrames = srcChannels > 0 ? src->length / srcChannels : 0;
    long long consumed = 0;
    int phase = 0;  // 0..119 on the integer path, 16.16 below 0x780000 otherwise

    while (status == AudioOk && consumed < totalFrames) {
        // Keep the frames the taps read (current + 1 - hz .. current + hz + 2) loaded.
        while (status == AudioOk && in.loaded <= consumed + hz + 2) status = Refill(in);
        if (status != AudioOk) break;

        int value[2] = {0, 0};
        const int base = static_cast<int>(consumed & kRingMask) + 1;
        for (int m = -hz; m <= hz + 1; ++m) {
            int coefficient;
            if (integerPath) {
                coefficient = table[ResamplePhases * m - phase];
            } else {
                // Interpolate between the two table entries around 120 m - phase.
                const int index = ResamplePhases * m - (phase >> 16);
                const int fraction = phase & 0xFFFF;
                coefficient = table[index] + Mul16(fraction, table[index - 1] - table[index]);
            }
            const int slot = (base + m) & kRingMask;
            value[0] += Mul16(coefficient, in.ring[0][slot]);
            if (srcChannels == 2) value[1] += Mul16(coefficient, in.ring[1][slot]);
        }

        if (srcChannels == dstChannels) {
            for (int c = 0; c < srcChannels && status == AudioOk; ++c) status = Put(*out, ClampSample(value[c], clips));
        } else if (srcChannels == 2) {
            status = Put(*out, ClampSample((value[0] + value[1]) >> 1, clips));
        } else {
            const int v = ClampSample(value[0], clips);
            for (int c = 0; c < dstChannels && status == AudioOk; ++c) status = Put(*out, v);
        }
        if (status != AudioOk) break;

        const long long before = consumed;
        if (integerPath) {
            phase += lp;
            while (phase >= ResamplePhases) {
                phase -= ResamplePhases;
                ++consumed;
            }
        } else {
            phase += stepFixed;
            while (phase >= kPhaseOne) {
                phase -= kPhaseOne;
                ++consumed;
            }
        }
        if (dst->progress && consumed != before && consumed % 1000 == 0) {
            dst->progress(static_cast<float>(consumed) / static_cast<float>(totalFrames), 0);
        }
        if (dst->abort) break;
    }
    if (out && status == AudioOk) status = SampleBlockFlush(*out);

    AudioFree(out);
    AudioFree(in.block);
    AudioFree(in.ring[0]);
    AudioFree(in.ring[1]);
    ResampleFilterFree(filter);
    return status;
}

AudioError AudioObjectResampleTo(AudioObject* src, AudioObject* dst, float rate) {
    if (!dst) return AudioNotImplemented;
    if (!src) return AudioCallerError;
    const bool readable = src->type == AudioMemoryRead || src->type == AudioFileRead;
    const bool writable = (dst->type == AudioMemoryWrite && dst->buffer) || dst->type == AudioFileWrite;
    if (!readable || !writable) return AudioCallerError;
    AudioObjectSeekFrame(src, 0);
    dst->length = 0;
    const AudioError status = ResampleAudioObject(src, dst, 1.0f, 1.0f, rate, 1.0f, nullptr);
    if (status != AudioOk) return status;
    if (dst->handler && dst->handler->stopWrite) dst->handler->stopWrite(dst);
    return AudioOk;
}
