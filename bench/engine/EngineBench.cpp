// Engine kernels on one second of audio in memory: FFT, resampler, SOLA,
// phase vocoder, channel conversion, and WAV writing and reading.
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/common/BenchTiming.h"
#include "engine/AudioCopy.h"
#include "engine/PhaseVocoder.h"
#include "engine/RealFft.h"
#include "engine/RealFftFloat.h"
#include "engine/Resampler.h"
#include "engine/SolaStretch.h"

namespace {

// TestSignal makes this many frames, so a buffer lasts exactly one second, and RunJob reports the
// same number as items per iteration.
const int kRate = 44100;

// One second of a two-tone signal in 16-bit steps, left-aligned.
std::vector<int32_t> TestSignal(int channels) {
    std::vector<int32_t> out;
    for (int i = 0; i < kRate; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The two tones can reach 12000 + 6000 = 18000 at most, inside the 16-bit limit of 32767,
        // so the signal needs no clipping.
        const int v = static_cast<int>(12000 * std::sin(2 * 3.14159265358979 * 440 * t) +
                                       6000 * std::sin(2 * 3.14159265358979 * 1375 * t));
        // The shift is done on the unsigned value because left-shifting a negative int is
        // undefined before C++20; -1 becomes 0xFFFF0000. Each channel of a frame gets the same
        // value.
        for (int c = 0; c < channels; ++c) out.push_back(static_cast<int32_t>(static_cast<uint32_t>(v) << 16));
    }
    return out;
}

// With samples given, the object is a source over them; with null it is an empty destination. The
// caller closes the result.
AudioObject* Memory(float rate, int channels, std::vector<int32_t>* samples) {
    AudioFormat* format = AudioFormatNew();
    AudioFormatSet(format, rate, 4, 2, channels);
    // The length is passed in frames, so the interleaved sample count is divided by the channels:
    // 88200 stereo samples are 44100 frames.
    AudioObject* o = samples ? AudioObjectFromBuffer(format, samples->data(), static_cast<int>(samples->size()) / channels)
                             : AudioObjectNewMemory(format, nullptr, 0);
    AudioFormatFree(format);
    return o;
}

// Runs job(source, destination) over fresh objects each iteration; the
// object set-up is not timed.
template <typename Job>
void RunJob(benchmark::State& state, int inChannels, float outRate, int outChannels, Job job) {
    // Built once, outside the loop; it outlives the source object of each iteration.
    std::vector<int32_t> signal = TestSignal(inChannels);
    for (auto _ : state) {
        state.PauseTiming();
        AudioObject* src = Memory(kRate, inChannels, &signal);
        AudioObject* dst = Memory(outRate, outChannels, nullptr);
        state.ResumeTiming();
        benchmark::DoNotOptimize(job(src, dst));
        state.PauseTiming();
        AudioObjectClose(src);
        AudioObjectClose(dst);
        state.ResumeTiming();
    }
    // The count follows the input, not the output: a job that resamples to 48000 Hz still counts
    // 44100 items, which keeps rates comparable between jobs.
    state.SetItemsProcessed(state.iterations() * kRate);  // source frames
}

void BM_FftRoundTrip(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    FftPlan* plan = FftCreate(n);
    std::vector<double> data(n);
    for (int i = 0; i < n; ++i) data[i] = std::sin(i * 0.1);
    for (auto _ : state) {
        // Both transforms work in place, so an iteration starts from what the previous one left in
        // data, and no copy is timed.
        FftForwardReal(data.data(), plan);
        FftInverseReal(data.data(), plan);
        benchmark::ClobberMemory();
    }
    FftDestroy(plan);
    // Items are points, not transforms, so the rates of different lengths can be compared.
    state.SetItemsProcessed(state.iterations() * n);
}
// 1024 and 4096 are powers of two; 862 is 2 x 431 with 431 prime, a length that doesn't split into
// small factors.
BENCHMARK(BM_FftRoundTrip)->Arg(1024)->Arg(4096)->Arg(862)->Unit(benchmark::kMicrosecond);

// The single-precision transform of the vocoder's synthesis side (864: the
// synthesis length of a 1024-point pitch shift up three semitones).
void BM_FftFloatRoundTrip(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    FftFloatPlan* plan = FftFloatCreate(n);
    std::vector<float> data(n);
    for (int i = 0; i < n; ++i) data[i] = static_cast<float>(std::sin(i * 0.1));
    for (auto _ : state) {
        FftFloatForwardReal(data.data(), plan);
        FftFloatInverseReal(data.data(), plan);
        benchmark::ClobberMemory();
    }
    FftFloatDestroy(plan);
    state.SetItemsProcessed(state.iterations() * n);
}
// Unlike the prime-heavy 862 above, 864 is 2^5 x 3^3 and splits into small factors only.
BENCHMARK(BM_FftFloatRoundTrip)->Arg(1024)->Arg(4096)->Arg(864)->Unit(benchmark::kMicrosecond);

void BM_Resample44To48Stereo(benchmark::State& state) {
    // The target rate is given twice, in the destination's format and in the resampler call;
    // change both together.
    RunJob(state, 2, 48000, 2, [](AudioObject* s, AudioObject* d) {
        return ResampleAudioObject(s, d, 1.0f, 1.0f, 48000.0f, 1.0f, nullptr);
    });
}
BENCHMARK(BM_Resample44To48Stereo)->Unit(benchmark::kMillisecond);

void BM_Resample44To22Stereo(benchmark::State& state) {
    // Exactly half the source rate, a 2:1 reduction, where the 48000 Hz case has the ratio
    // 160:147.
    RunJob(state, 2, 22050, 2, [](AudioObject* s, AudioObject* d) {
        return ResampleAudioObject(s, d, 1.0f, 1.0f, 22050.0f, 1.0f, nullptr);
    });
}
BENCHMARK(BM_Resample44To22Stereo)->Unit(benchmark::kMillisecond);

// Argument: 1 correlation search, 0 peak search.
void BM_SolaShortenStereo(benchmark::State& state) {
    const int correlation = static_cast<int>(state.range(0));
    RunJob(state, 2, kRate, 2, [correlation](AudioObject* s, AudioObject* d) {
        // A factor below 1 shortens: one second comes out as about 0.8 seconds.
        return SolaTimeStretch(s, d, 0.8f, correlation);
    });
}
BENCHMARK(BM_SolaShortenStereo)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Argument: FFT length.
void BM_PhaseVocoderPitchUp3Mono(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    RunJob(state, 1, kRate, 1, [n](AudioObject* s, AudioObject* d) {
        // Three semitones up is a pitch factor of 2^(3/12), about 1.189, with the time factor held
        // at 1. The values are matched to the fields by position, so their order matters.
        PhaseVocoderParams params = {s, d, std::pow(2.0, 3.0 / 12.0), 1.0, n, 2};
        return PhaseVocoder(params);
    });
}
BENCHMARK(BM_PhaseVocoderPitchUp3Mono)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);

void BM_PhaseVocoderStretchMono(benchmark::State& state) {
    RunJob(state, 1, kRate, 1, [](AudioObject* s, AudioObject* d) {
        // The reverse of the pitch case: pitch stays at 1 and time is 1.25, so 44100 frames become
        // about 55125.
        PhaseVocoderParams params = {s, d, 1.0, 1.25, 1024, 2};
        return PhaseVocoder(params);
    });
}
BENCHMARK(BM_PhaseVocoderStretchMono)->Unit(benchmark::kMillisecond);

void BM_CopyStereoToMono(benchmark::State& state) {
    // Source and destination differ in channel count alone, so the copy has no rate to convert.
    RunJob(state, 2, kRate, 1, [](AudioObject* s, AudioObject* d) { return AudioObjectCopy(s, d); });
}
BENCHMARK(BM_CopyStereoToMono)->Unit(benchmark::kMillisecond);

// Argument: file kind (2 WAV, 1 AIFF). One second of 16-bit stereo.
void BM_FileWriteRead(benchmark::State& state) {
    const SoundFileKind kind = static_cast<SoundFileKind>(state.range(0));
    const char* path = kind == SoundKindWav ? "engine_bench.wav" : "engine_bench.aiff";
    std::vector<int32_t> signal = TestSignal(2);
    std::vector<int32_t> back(signal.size());
    AudioFormat* format = AudioFormatNew();
    AudioFormatSet(format, kRate, 2, 2, 2);
    for (auto _ : state) {
        // Creating, opening and closing the file are timed along with the transfer, and each
        // iteration uses the same path again.
        AudioObject* out = AudioObjectCreateFile(format, path, kind);
        int written = 0, read = 0;
        // The count here is samples over both channels, 88200, not frames as in Memory.
        AudioObjectWrite(out, signal.data(), static_cast<int>(signal.size()), &written);
        // Closed before the path is opened again, so that the read meets a finished file.
        AudioObjectClose(out);
        AudioObject* in = AudioObjectOpenRead(path);
        AudioObjectRead(in, back.data(), static_cast<int>(back.size()), &read);
        AudioObjectClose(in);
        benchmark::DoNotOptimize(read);
    }
    AudioFormatFree(format);
    std::remove(path);
    // 88200 samples of two bytes, counted once for the write and once for the read: 352800 bytes
    // per iteration.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(signal.size()) * 2 * 2);
}
BENCHMARK(BM_FileWriteRead)->Arg(SoundKindWav)->Arg(SoundKindAiff)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
