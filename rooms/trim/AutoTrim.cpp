/*
 * Finds the part of a take between its first loud window and the quiet after its last one, then
 * fades, levels and writes that part. AutoTrimRecording loads the whole take into one buffer,
 * which FindTrimRegion only reads and the fade and level helpers change in place. Region positions
 * are indexes into that buffer and count single interleaved values, not frames. Without a
 * destination only the average level is worked out.
 */
#include "rooms/trim/AutoTrim.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "engine/AudioObject.h"
#include "util/LevelMath.h"

namespace {

constexpr double kFullScale32 = 2147483647.0;
constexpr int kFadeSamples = 100;
constexpr int kCeiling24 = 8388607;

int SecondsToSamples(double rate, double seconds)
{
    const double samples = rate * seconds;
    // Written as a negated test so that NaN also gives 0, along with zero and negative lengths.
    if (!(samples > 0.0)) return 0;
    return samples < 2147483647.0 ? static_cast<int>(samples) : 2147483647;
}

// A triangle of w weights scaled to a mean of 1.
std::vector<double> TriangleWeights(int w)
{
    std::vector<double> weights(static_cast<size_t>(w));
    double sum = 0.0;
    for (int i = 0; i < w; ++i) {
        // For w = 4 the weights are 0, 1, 2, 1, whose mean is already 1; for w = 2 they are 0, 1
        // and scale to 0, 2.
        weights[i] = i < w / 2 ? i : w - i;
        sum += weights[i];
    }
    const double mean = sum / w;
    if (mean > 0.0)
        for (double& weight : weights) weight /= mean;
    return weights;
}

// Dividing by the sum of squared weights cancels the triangle's own gain, so a constant signal
// measures as its plain level relative to full scale. An empty range gives 0.
double WindowRms(const int* samples, int first, int last, const std::vector<double>& weights)
{
    double sum = 0.0, weightSquares = 0.0;
    for (int i = first, k = 0; i <= last && k < static_cast<int>(weights.size()); ++i, ++k) {
        const double weighted = weights[k] * samples[i] / kFullScale32;
        sum += weighted * weighted;
        weightSquares += weights[k] * weights[k];
    }
    return std::sqrt(weightSquares > 0.0 ? sum / weightSquares : sum);
}

// A roll shorter than 100 samples shortens the fade to fit inside it; a zero or longer roll uses
// 100.
int FadeLength(int roll) { return roll > 0 && roll < kFadeSamples ? roll : kFadeSamples; }

void FadeIn(int* samples, int start, int end, int fade)
{
    for (int k = 0; k < fade && start + k < end; ++k)
        samples[start + k] = static_cast<int>(static_cast<double>(samples[start + k]) * k / fade);
}

// Sample end itself (the first one not kept) takes the zero factor.
void FadeOut(int* samples, int count, int start, int end, int fade)
{
    // Runs backwards from end, so the last kept sample is scaled by 1/fade. The bounds check skips
    // the write when end equals count.
    for (int k = 0; k < fade && start < end - k; ++k)
        if (end - k < count) samples[end - k] = static_cast<int>(static_cast<double>(samples[end - k]) * k / fade);
}

// Scales the kept samples by gain on a 24-bit scale, bending peaks under full scale.
void ApplyLevel(int* samples, int count, double gain)
{
    // Drops the low 8 bits to bring samples to the 24-bit range that the limiter's ceiling is
    // given in; the loop after the limiter shifts them back.
    for (int i = 0; i < count; ++i) samples[i] >>= 8;
    SoftLimitParams limit{static_cast<float>(gain), 0, kCeiling24, 0, 0};
    SoftLimit(&limit, samples, count);
    // Shifted as unsigned because shifting a negative int left is undefined before C++20.
    for (int i = 0; i < count; ++i) samples[i] = static_cast<int>(static_cast<unsigned>(samples[i]) << 8);
}

}  // namespace

TrimRegion FindTrimRegion(const int* samples, int n, int channels, double rate, const AutoTrimSettings& settings)
{
    // At least 2, so that the half window h is at least 1 and the loop below advances.
    const int w = std::max(2, SecondsToSamples(rate, settings.windowSeconds));
    const int h = w / 2;
    const int pre = SecondsToSamples(rate, settings.preRollSeconds);
    const int post = SecondsToSamples(rate, settings.postRollSeconds);
    const std::vector<double> weights = TriangleWeights(w);

    int start = 0, end = 0, length = n;
    bool looking = true, inSound = false;
    double levelSum = 0.0;
    int loudWindows = 0;
    // Windows overlap by half, and the bound keeps each one inside the buffer. A take no longer
    // than two half windows is not measured at all and is kept whole. The 64-bit counter cannot
    // overflow when h is added.
    for (long long m = h; m < static_cast<long long>(n) - h; m += h) {
        const int centre = static_cast<int>(m);
        const int first = std::min(std::max(0, centre - h), n - 1);
        const double rms = WindowRms(samples, first, centre + h - 1, weights);
        if (looking && rms > settings.threshold) {
            start = std::max(0, centre - pre);
            length = n - start;
            looking = false;
            inSound = true;
        }
        // This end is provisional, since a later loud window sets inSound again and the pause
        // stays in the region. With pre 20 and post 30, a first loud centre at 300 and a quiet one
        // at 400 give 280 to 430; sound at 600 and quiet at 650 move the end to 680.
        if (inSound && rms <= settings.threshold) {
            end = static_cast<int>(std::min<long long>(static_cast<long long>(centre) + post, n - 1));
            length = end - start;
            inSound = false;
        }
        if (rms > settings.threshold) {
            levelSum += rms;
            ++loudWindows;
            inSound = true;
            length = n - start;
        }
    }
    if (inSound) length = n - 1 - start;

    TrimRegion region{};
    region.average = loudWindows > 0 ? levelSum / loudWindows : 0.0;
    region.soundFound = !looking;
    region.endsQuiet = !inSound && !looking;
    // With no loud window nothing is trimmed, so a silent take comes back whole.
    if (looking) {
        region.start = 0;
        region.length = n;
        return region;
    }
    // The region starts on a frame and holds whole frames, so the channels
    // keep their places.
    const int step = std::max(1, channels);
    // The end is fixed before start moves down to a frame, so the rounding does not shift it. With
    // two channels, start 281 and length 150 end at 431; start becomes 280 and the length 151, cut
    // to 150.
    const int endExclusive = start + std::max(0, length);
    region.start = start - start % step;
    region.length = endExclusive - region.start;
    region.length -= region.length % step;
    return region;
}

int AutoTrimRecording(AudioObject* source, AudioObject* destination, const AutoTrimSettings& settings,
                      double* average)
{
    const int n = std::max(0, static_cast<int>(AudioObjectGetLength(source)));
    // One element is allocated even for an empty take, and a failed allocation returns null for
    // the check below instead of throwing.
    int* samples = new (std::nothrow) int[static_cast<size_t>(std::max(n, 1))];
    if (!samples) return 2;
    int read = 0;
    const AudioError status = AudioObjectRead(source, reinterpret_cast<int32_t*>(samples), n, &read);
    if (status != 0) {
        delete[] samples;
        return status;
    }
    const TrimRegion region = FindTrimRegion(samples, n, AudioObjectGetChannels(source),
                                             AudioObjectGetRate(source), settings);
    if (average) *average = region.average;

    int result = 0;
    if (destination) {
        const double rate = AudioObjectGetRate(source);
        const int end = region.start + region.length;
        if (region.soundFound)
            FadeIn(samples, region.start, end, FadeLength(SecondsToSamples(rate, settings.preRollSeconds)));
        if (region.endsQuiet)
            FadeOut(samples, n, region.start, end, FadeLength(SecondsToSamples(rate, settings.postRollSeconds)));
        // Only raises: an average of 0.05 with target 0.2 gives a gain of 4, while a louder take
        // gets 1.0. ApplyLevel runs either way, so the limiter and the 24-bit reduction apply to
        // both.
        const bool raise = region.soundFound && region.average > 0.0 && settings.target > 0.0 &&
                           region.average < settings.target;
        ApplyLevel(samples + region.start, region.length, raise ? settings.target / region.average : 1.0);
        int written = 0;
        result = AudioObjectWrite(destination, reinterpret_cast<int32_t*>(samples + region.start), region.length,
                                  &written);
        // The destination is finished only after a successful write, and its status then becomes
        // the result.
        if (result == 0) result = AudioObjectFinishWrite(destination);
    }
    delete[] samples;
    return result;
}
