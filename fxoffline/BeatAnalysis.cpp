// Beat analysis of a mono sample at 44,100 values per second: an averaged
// envelope, its strongest peaks (two per second at most), their onsets, and
// the tempo of each bar on a fixed 95 BPM grid; plus the raw dumps of the
// envelope and of the first and second differences.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fxoffline/DSPRenderer.h"
#include "fxoffline/RenderFeedback.h"

namespace {
constexpr long long kRate = 44100;
constexpr long long kPeakReach = 440;     // a peak stands above the envelope this far around it
constexpr long long kPeakSpacing = 4409;  // peaks closer than this are one peak
constexpr long long kOnsetSearch = 2205;  // how far back from a peak its onset lies
constexpr long long kOnsetTolerance = 880;  // 20 ms around a bar line
constexpr int kBars = 26;
constexpr double kGridTempo = 95.0;

struct Peak {
    int value = 0;
    long long position = 0;
};

std::vector<int> Envelope(const short* x, long long n, int window)
{
    const int w = window > 0 ? window : 1;
    std::vector<int> ring(static_cast<size_t>(w), 0);
    std::vector<int> env(static_cast<size_t>(n));
    long long sum = 0;
    for (long long i = 0; i < n; ++i) {
        int& slot = ring[static_cast<size_t>(i % w)];
        sum += std::abs(static_cast<int>(x[i])) - slot;
        slot = std::abs(static_cast<int>(x[i]));
        env[static_cast<size_t>(i)] = static_cast<int>(sum / w);
    }
    return env;
}

// The highest peaks in descending order of value, one per stretch of
// kPeakSpacing values.
std::vector<Peak> PeakTable(const std::vector<int>& env)
{
    const long long n = static_cast<long long>(env.size());
    std::vector<Peak> slots(static_cast<size_t>(n * 2 / kRate));
    long long current = -1;  // slot of the current peak
    long long last = -1;     // position of the last accepted peak
    for (long long p = kPeakReach; p <= n - kPeakReach - 1; ++p) {
        const int v = env[static_cast<size_t>(p)];
        if (!(v >= env[static_cast<size_t>(p - kPeakReach)] && env[static_cast<size_t>(p + kPeakReach)] < v))
            continue;
        if (last < 0 || p - last > kPeakSpacing) {
            size_t s = 0;
            while (s < slots.size() && slots[s].value >= v)
                ++s;
            if (s == slots.size())
                continue;
            slots.insert(slots.begin() + static_cast<long>(s), Peak{v, p});
            slots.pop_back();
            current = static_cast<long long>(s);
            last = p;
        } else if (current >= 0 && v > slots[static_cast<size_t>(current)].value) {
            slots[static_cast<size_t>(current)] = Peak{v, p};
            last = p;
        }
    }
    return slots;
}

long long Onset(const std::vector<int>& env, long long position)
{
    long long best = position;
    const long long stop = position - kOnsetSearch > 0 ? position - kOnsetSearch : 0;
    for (long long q = position - 1; q >= stop; --q)
        if (env[static_cast<size_t>(q)] < env[static_cast<size_t>(best)])
            best = q;
    return best;
}

void BarTempos(const std::vector<int>& env, double tempos[kBars])
{
    std::vector<long long> onsets;
    for (const Peak& peak : PeakTable(env))
        onsets.push_back(Onset(env, peak.position));
    for (int j = 0; j < kBars; ++j)
        tempos[j] = kGridTempo;
    long long prev = 0;
    for (int j = 1; j < kBars; ++j) {
        const long long line = static_cast<long long>(j * 240.0 / kGridTempo * kRate);
        const long long* nearest = nullptr;
        for (const long long& onset : onsets)
            if (!nearest || std::llabs(onset - line) < std::llabs(*nearest - line))
                nearest = &onset;
        // An onset on the line (and after the last one) measures the bar.
        if (nearest && std::llabs(*nearest - line) <= kOnsetTolerance && *nearest > prev) {
            tempos[j - 1] = 240.0 / (static_cast<double>(*nearest - prev) / kRate);
            prev = *nearest;
        } else {
            if (j > 1)
                tempos[j - 1] = tempos[j - 2];
            prev += static_cast<long long>(10584000.0 / tempos[j - 1]);
        }
    }
}

}  // namespace

void DetectBarTempos(const short* values, DWORD n, int window, double tempos[26])
{
    BarTempos(Envelope(values, n, window), tempos);
}

int DetectBeats(const short* values, DWORD n, int window)
{
    const std::vector<int> env = Envelope(values, n, window);
    double tempos[kBars];
    BarTempos(env, tempos);
    std::string report = "Tempo: ";
    for (double tempo : tempos) {
        char text[32];
        std::snprintf(text, sizeof text, "%6.2f, ", tempo);
        report += text;
    }
    CurrentRenderFeedback().ShowText(report.c_str());
    std::vector<short> dump(env.size());
    for (size_t i = 0; i < env.size(); ++i)
        dump[i] = Clamp16(env[i]);
    return WriteRawFile("amplitude.raw", dump.data(), n);
}

int DumpDifferences(const short* values, DWORD n)
{
    std::vector<short> first(n > 1 ? n - 1 : 0);
    for (size_t i = 0; i < first.size(); ++i)
        first[i] = static_cast<short>(values[i + 1] - values[i]);
    WriteRawFile("first.raw", first.data(), static_cast<DWORD>(first.size()));
    std::vector<short> second(first.size() > 2 ? first.size() - 2 : 0);
    for (size_t j = 0; j < second.size(); ++j)
        second[j] = static_cast<short>(first[j + 2] - first[j]);
    return WriteRawFile("second.raw", second.data(), static_cast<DWORD>(second.size()));
}

int WriteRawFile(const char* path, const short* values, DWORD n)
{
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return 0;
    const bool written = std::fwrite(values, sizeof(short), n, file) == n;
    return std::fclose(file) == 0 && written ? 1 : 0;
}
