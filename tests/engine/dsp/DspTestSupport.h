#pragma once
// Memory audio objects for the signal-processing tests.
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "common/MathConstants.h"
#include "engine/AudioObject.h"
#include "engine/RealFft.h"

namespace dsptest {


// Owns a format of 32-bit signed samples.
inline AudioFormat* Format32(float rate, int channels) {
    AudioFormat* format = AudioFormatNew();
    AudioFormatSet(format, rate, 4, 2, channels);
    return format;
}

// A readable memory object over a copy of `samples` (32-bit, left-aligned).
struct Source {
    std::vector<int32_t> samples;
    AudioObject* object = nullptr;
    Source(std::vector<int32_t> data, float rate, int channels, int size = 4) : samples(std::move(data)) {
        AudioFormat* format = AudioFormatNew();
        AudioFormatSet(format, rate, size, 2, channels);
        object = AudioObjectFromBuffer(format, samples.data(), static_cast<int>(samples.size()) / channels);
        AudioFormatFree(format);
    }
    ~Source() { AudioObjectClose(object); }
};

// A growing memory object that collects what is written to it.
struct Sink {
    AudioObject* object = nullptr;
    Sink(float rate, int channels, int size = 4) {
        AudioFormat* format = AudioFormatNew();
        AudioFormatSet(format, rate, size, 2, channels);
        object = AudioObjectNewMemory(format, nullptr, 0);
        AudioFormatFree(format);
    }
    ~Sink() { AudioObjectClose(object); }
    std::vector<int32_t> Samples() const {
        std::vector<int32_t> out(static_cast<size_t>(AudioObjectGetLength(object)));
        const int32_t* buffer = AudioObjectGetBuffer(object);
        for (size_t i = 0; i < out.size(); ++i) out[i] = buffer[i];
        return out;
    }
};

// n values uniform in -1..1, the same for the same seed.
template <typename T>
std::vector<T> RandomValues(int n, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<T> dist(-1, 1);
    std::vector<T> x(n);
    for (T& v : x) v = dist(gen);
    return x;
}

// A sine of `frames` frames in 16-bit steps, left-aligned, on every channel.
inline std::vector<int32_t> Sine(double freq, double rate, int frames, double amplitude, int channels = 1) {
    std::vector<int32_t> out;
    out.reserve(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        const int v = static_cast<int>(std::lround(amplitude * 32767.0 * std::sin(2 * kPi * freq * i / rate)));
        for (int c = 0; c < channels; ++c) out.push_back(static_cast<int32_t>(static_cast<uint32_t>(v) << 16));
    }
    return out;
}

// One channel of interleaved samples as doubles in -1..1.
inline std::vector<double> Channel(const std::vector<int32_t>& samples, int channels, int channel) {
    std::vector<double> out;
    for (size_t i = channel; i < samples.size(); i += channels) out.push_back(samples[i] / 2147483648.0);
    return out;
}

// Least-squares fit of a sine at `freq` over x[from..to): amplitude and the
// residual's level relative to it in dB.
struct SineFit {
    double amplitude;
    double residualDb;
};
inline SineFit FitSine(const std::vector<double>& x, double freq, double rate, size_t from, size_t to) {
    double ss = 0, sc = 0, cc = 0, xs = 0, xc = 0;
    for (size_t i = from; i < to; ++i) {
        const double s = std::sin(2 * kPi * freq * i / rate), c = std::cos(2 * kPi * freq * i / rate);
        ss += s * s;
        sc += s * c;
        cc += c * c;
        xs += x[i] * s;
        xc += x[i] * c;
    }
    const double det = ss * cc - sc * sc;
    const double a = (xs * cc - xc * sc) / det, b = (xc * ss - xs * sc) / det;
    double err = 0;
    for (size_t i = from; i < to; ++i) {
        const double e = x[i] - a * std::sin(2 * kPi * freq * i / rate) - b * std::cos(2 * kPi * freq * i / rate);
        err += e * e;
    }
    const double amplitude = std::sqrt(a * a + b * b);
    const double rms = std::sqrt(err / static_cast<double>(to - from));
    return {amplitude, 20 * std::log10(rms / (amplitude / std::sqrt(2.0)))};
}

inline double Rms(const std::vector<double>& x, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += x[i] * x[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// Frequency of the strongest bin of a Hann-windowed 4096-point transform.
inline double DominantFrequency(const std::vector<double>& x, size_t from, double rate) {
    const int n = 4096;
    std::vector<double> frame(n);
    for (int i = 0; i < n; ++i) frame[i] = x[from + i] * (0.5 - 0.5 * std::cos(2 * kPi * i / n));
    FftPlan* plan = FftCreate(n);
    FftForwardReal(frame.data(), plan);
    FftDestroy(plan);
    int best = 1;
    double bestPower = 0;
    for (int k = 1; k < n / 2; ++k) {
        const double power = frame[k] * frame[k] + frame[n - k] * frame[n - k];
        if (power > bestPower) {
            bestPower = power;
            best = k;
        }
    }
    return best * rate / n;
}

}  // namespace dsptest
