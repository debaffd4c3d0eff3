// SOLA time stretch.
#include "engine/SolaStretch.h"

// The correlation sums are written to vectorise; ask for it at every level.
#pragma GCC optimize("tree-vectorize")

#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/MathConstants.h"
#include "engine/SampleBlockWriter.h"

namespace {

const int kReadBlockFrames = 512;

int SourceFrames(const AudioObject* src) {
    const int channels = src->format->channels;
    return channels > 0 ? src->length / channels : 0;
}


// One output sample in 16-bit units, faded over the last 100 frames,
// truncated and left-aligned.
AudioError PutSample(SampleBlockWriter& out, float value, int target, int written) {
    value *= SolaFadeGain(target, written);
    const int v = static_cast<int>(value);
    return SampleBlockPut(out, static_cast<int32_t>(static_cast<uint32_t>(v) << 16));
}

AudioError PutFrame(SampleBlockWriter& out, float left, float right, bool stereo, int target, int written) {
    AudioError status = PutSample(out, left, target, written);
    if (status == AudioOk && stereo) status = PutSample(out, right, target, written);
    return status;
}

}  // namespace

SolaSizes SolaSizesForRate(float rate) {
    SolaSizes s;
    s.window = static_cast<int>(0.02f * rate);
    s.search = static_cast<int>(0.02f * rate);
    s.hop = 4 * s.window;
    s.crossfadeStart = s.hop - s.window / 2;
    s.crossfadeEnd = s.hop + s.window / 2;
    return s;
}

namespace {

// Truncation of a non-negative double; -1 when it passes the int range.
int FramesOrNone(double frames) { return frames < 2147483648.0 ? static_cast<int>(frames) : -1; }

}  // namespace

int SolaBufferSize(const SolaSizes& s, float factor) {
    if (factor < 1.0f) return FramesOrNone(static_cast<double>(s.hop) / factor + 4.0 * s.search + s.window);
    return s.hop + 2 * s.search + s.window;
}

int SolaTargetFrames(int sourceFrames, float factor) {
    return FramesOrNone(static_cast<double>(sourceFrames) * static_cast<double>(factor) + 0.5);
}

float SolaFadeGain(int target, int written) {
    const int intoFade = written + 100 - target;
    return intoFade > 0 ? 1.0f - static_cast<float>(intoFade) / 100.0f : 1.0f;
}

int SolaBufferNew(SolaBuffer* buffer, int size, int stereo, AudioObject* src, int* framesRead) {
    buffer->size = size;
    buffer->fill = 0;
    buffer->left = static_cast<float*>(AudioCalloc(static_cast<size_t>(size), sizeof(float)));
    buffer->right = stereo ? static_cast<float*>(AudioCalloc(static_cast<size_t>(size), sizeof(float))) : nullptr;
    if (!buffer->left || (stereo && !buffer->right)) {
        std::printf("can't malloc buffer of size %d\n", size);
        SolaBufferFree(buffer);
        return 1;
    }
    return SolaBufferFill(buffer, stereo, src, framesRead);
}

void SolaBufferFree(SolaBuffer* buffer) {
    AudioFree(buffer->left);
    AudioFree(buffer->right);
    buffer->left = buffer->right = nullptr;
}

// Reads frames while the source has them (16-bit units: every sample width
// is taken to its top 16 bits), zeros after its end.
AudioError SolaBufferFill(SolaBuffer* buffer, int stereo, AudioObject* src, int* framesRead) {
    const int channels = stereo ? 2 : 1;
    const int width = src->format->channels;  // samples per source frame
    const int total = SourceFrames(src);
    int32_t block[kReadBlockFrames * 2];
    while (buffer->fill < buffer->size) {
        int want = buffer->size - buffer->fill;
        if (want > kReadBlockFrames) want = kReadBlockFrames;
        if (total - *framesRead < want) want = total - *framesRead;
        int frames = 0;
        if (want > 0 && width == channels) {
            int read = 0;
            const AudioError status = AudioObjectRead(src, block, want * channels, &read);
            if (status != AudioOk) return status;
            frames = read / channels;
            if (frames == 0) *framesRead = total;  // the source ended early
        }
        *framesRead += frames;
        for (int f = 0; f < frames; ++f) {
            buffer->left[buffer->fill + f] = static_cast<float>(block[f * channels] >> 16);
            if (stereo) buffer->right[buffer->fill + f] = static_cast<float>(block[f * channels + 1] >> 16);
        }
        if (frames == 0) {
            // Past the source's end: zeros (already there after a shift).
            for (int i = buffer->fill; i < buffer->size; ++i) {
                buffer->left[i] = 0.0f;
                if (stereo) buffer->right[i] = 0.0f;
            }
            buffer->fill = buffer->size;
            break;
        }
        buffer->fill += frames;
    }
    return AudioOk;
}

AudioError SolaBufferShift(SolaBuffer* buffer, int count, int stereo, AudioObject* src, int* framesRead) {
    if (count > buffer->size) count = buffer->size;
    if (count < 0) count = 0;
    const size_t kept = static_cast<size_t>(buffer->size - count);
    std::memmove(buffer->left, buffer->left + count, kept * sizeof(float));
    std::memset(buffer->left + kept, 0, static_cast<size_t>(count) * sizeof(float));
    if (stereo) {
        std::memmove(buffer->right, buffer->right + count, kept * sizeof(float));
        std::memset(buffer->right + kept, 0, static_cast<size_t>(count) * sizeof(float));
    }
    buffer->fill = buffer->fill > count ? buffer->fill - count : 0;
    return SolaBufferFill(buffer, stereo, src, framesRead);
}

float SolaDot(const float* a, const float* b, int length, int stride) {
    if (stride < 1) stride = 1;
    if (stride > 1) {
        float sum = 0.0f;
        for (int i = 0; i < length; i += stride) sum += a[i] * b[i];
        return sum;
    }
    // Eight running sums: the loop vectorises, still in single precision.
    float s[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    int i = 0;
    for (; i + 8 <= length; i += 8) {
        for (int k = 0; k < 8; ++k) s[k] += a[i + k] * b[i + k];
    }
    float sum = ((s[0] + s[1]) + (s[2] + s[3])) + ((s[4] + s[5]) + (s[6] + s[7]));
    for (; i < length; ++i) sum += a[i] * b[i];
    return sum;
}

int SolaSearchCorrelation(const SolaBuffer* buffer, int length, int direction, int pos, int start, int stride) {
    if (stride < 1) stride = 1;
    const float* left = buffer->left;
    int best = start;
    float bestValue = SolaDot(left + pos, left + start, length, stride);
    const int range = direction == 0 ? length / 2 : length;
    for (int k = 0; k < range; k += stride) {
        const float forward = SolaDot(left + pos, left + start + k, length, stride);
        if (forward > bestValue) {
            bestValue = forward;
            best = start + k;
        }
        if (direction == 0 && start - k >= 0) {
            const float backward = SolaDot(left + pos, left + start - k, length, stride);
            if (backward > bestValue) {
                bestValue = backward;
                best = start - k;
            }
        }
    }
    return best;
}

int SolaSearchPeak(const SolaBuffer* buffer, int length, int direction, int pos, int start) {
    const float* left = buffer->left;
    const int range = direction == 0 ? length / 2 : length;
    float peak = -1.0f;
    int here = pos;
    for (int k = 0; k < range; ++k) {
        if (direction == 0 && left[pos + k] > peak) {
            peak = left[pos + k];
            here = pos + k;
        }
        if (pos - k >= 0 && left[pos - k] > peak) {
            peak = left[pos - k];
            here = pos - k;
        }
    }
    peak = -1.0f;
    int there = start;
    for (int k = 0; k < range; ++k) {
        if (left[start + k] > peak) {
            peak = left[start + k];
            there = start + k;
        }
        if (direction == 0 && start - k >= 0 && left[start - k] > peak) {
            peak = left[start - k];
            there = start - k;
        }
    }
    // The candidate that puts the two peaks at the same place.
    return there - (here - pos);
}

float SolaCrossfade(float a, float b, float u, int linear) {
    if (!linear) u = (std::sin((u - 0.5f) * static_cast<float>(kPi)) + 1.0f) * 0.5f;
    return a * (1.0f - u) + b * u;
}

AudioError SolaTimeStretch(AudioObject* src, AudioObject* dst, float factor, int useCorrelation) {
    if (!src || !dst || !src->format || !(factor > 0.0f) || !std::isfinite(factor)) return AudioCallerError;
    const int channels = src->format->channels;
    if (channels != 1 && channels != 2) return AudioCallerError;
    const bool stereo = channels == 2;
    const SolaSizes s = SolaSizesForRate(src->format->rate);
    if (s.window < 2) return AudioCallerError;
    const int sourceFrames = SourceFrames(src);
    const int target = SolaTargetFrames(sourceFrames, factor);
    const int direction = factor < 1.0f ? 1 : 0;
    const int half = s.window / 2;
    const int size = SolaBufferSize(s, factor);
    if (target < 0 || size < 0) return AudioCallerError;

    SolaBuffer buffer = {};
    int framesRead = 0;
    SampleBlockWriter* out = SampleBlockWriterNew(dst);
    if (!out) return AudioOutOfMemory;
    AudioError status = SolaBufferNew(&buffer, size, stereo, src, &framesRead) == 0 ? AudioOk : AudioFailure;
    if (buffer.left == nullptr && status == AudioOk) status = AudioFailure;

    int pos = 0, written = 0;
    int drift = 0;  // how far the last splice point lay from the ideal one
    while (status == AudioOk && written < target) {
        // Direct part.
        while (pos < s.crossfadeStart && written < target && status == AudioOk) {
            status = PutFrame(*out, buffer.left[pos], stereo ? buffer.right[pos] : 0.0f, stereo, target, written);
            ++written;
            ++pos;
        }
        if (status != AudioOk || written >= target) break;

        // Splice point. The shift below is ideal + drift, and the drift is
        // measured from the ideal search start (ideal - N/2), so the shift
        // is always splice + N/2: the frame after the crossfade lands exactly
        // at pos. Measuring it from a start held inside the buffer (which
        // happens above a factor of 4, where the ideal point lies before the
        // buffer's start) would break that and jump at every join.
        const int ideal = static_cast<int>(static_cast<double>(s.hop) / factor - drift);
        const int idealStart = ideal - half;
        // Keep every candidate inside the buffer (a long run without jumps
        // can carry the drift past it).
        const int range = direction == 0 ? s.search / 2 : s.search;
        int searchStart = idealStart;
        if (searchStart > size - s.search - range) searchStart = size - s.search - range;
        if (searchStart < 0) searchStart = 0;
        int off = useCorrelation ? SolaSearchCorrelation(&buffer, s.search, direction, pos, searchStart, 1)
                                 : SolaSearchPeak(&buffer, s.search, direction, pos, searchStart);
        if (off < 0) off = 0;
        if (off + s.window > size) off = size - s.window;
        if (factor > 1.0f && (sourceFrames - framesRead) + (buffer.fill - off) > target - written) off = pos;
        drift = off - idealStart;

        // Crossfade into the splice point.
        const float span = static_cast<float>(s.crossfadeEnd - s.crossfadeStart);
        while (pos < s.crossfadeEnd && written < target && status == AudioOk) {
            const float u = static_cast<float>(pos - s.crossfadeStart) / span;
            const float l = SolaCrossfade(buffer.left[pos], buffer.left[off], u, 0);
            const float r = stereo ? SolaCrossfade(buffer.right[pos], buffer.right[off], u, 0) : 0.0f;
            status = PutFrame(*out, l, r, stereo, target, written);
            ++written;
            ++pos;
            ++off;
        }
        if (status != AudioOk || written >= target) break;

        // The frame after the crossfade lands at N/2.
        pos = half;
        status = SolaBufferShift(&buffer, ideal + drift, stereo, src, &framesRead);
    }
    const AudioError flushed = SampleBlockFlush(*out);
    if (status == AudioOk) status = flushed;
    AudioFree(out);
    SolaBufferFree(&buffer);
    AudioObjectFinishWrite(dst);
    return status;
}
