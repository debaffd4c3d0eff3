#pragma once
// Small synthesis parts for the demo sounds: a seeded noise source,
// oscillators, envelopes, a state-variable filter and a stereo mix buffer
// that is scaled to a fixed peak at the end.
#include <cmath>
#include <cstdint>
#include <vector>

#include "DemoSounds.h"

namespace content {

constexpr double kPi = 3.14159265358979323846;

// xorshift32: the same numbers everywhere, unlike the standard library's
// distributions.
class Noise {
public:
    explicit Noise(uint32_t seed) : m_state(seed ? seed : 1) {}
    // -1..1
    double Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<double>(m_state) / 2147483648.0 - 1.0;
    }

private:
    uint32_t m_state;
};

// A two-pole state-variable filter (Chamberlin form).
class Svf {
public:
    struct Out {
        double low, band, high;
    };
    Out Step(double input, double cutoffHz, double q)
    {
        const double f = 2.0 * std::sin(kPi * std::fmin(cutoffHz, kRate / 6.0) / kRate);
        const double damping = 1.0 / q;
        m_low += f * m_band;
        const double high = input - m_low - damping * m_band;
        m_band += f * high;
        return {m_low, m_band, high};
    }

private:
    double m_low = 0, m_band = 0;
};

// Frequency of a MIDI key number.
inline double KeyHz(int key) { return 440.0 * std::pow(2.0, (key - 69) / 12.0); }

// A naive saw (-1..1) at a phase in cycles.
inline double Saw(double phase) { return 2.0 * (phase - std::floor(phase)) - 1.0; }
inline double Square(double phase, double width = 0.5) { return phase - std::floor(phase) < width ? 1.0 : -1.0; }

// Attack then exponential decay, time in seconds.
inline double Hit(double t, double attack, double decay)
{
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// A stereo buffer of doubles, mixed into, then made 16-bit at a peak.
class Mix {
public:
    explicit Mix(int frames) : m_left(frames), m_right(frames) {}
    int Frames() const { return static_cast<int>(m_left.size()); }
    // pan 0 left .. 1 right, equal power.
    void Add(int frame, double value, double pan = 0.5)
    {
        if (frame < 0 || frame >= Frames()) return;
        m_left[frame] += value * std::cos(pan * kPi / 2);
        m_right[frame] += value * std::sin(pan * kPi / 2);
    }
    void AddStereo(int frame, double left, double right)
    {
        if (frame < 0 || frame >= Frames()) return;
        m_left[frame] += left;
        m_right[frame] += right;
    }
    double Left(int frame) const { return m_left[frame]; }
    double Right(int frame) const { return m_right[frame]; }
    // Scaled so the loudest sample reaches peak (0..1 of full scale).
    StereoPcm ToPcm(double peak) const;

private:
    std::vector<double> m_left, m_right;
};

}  // namespace content
