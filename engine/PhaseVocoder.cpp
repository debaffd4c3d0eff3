// Phase vocoder after the classic analysis/resynthesis scheme: each frame is
// folded so that its time falls on index 0, bins are turned into amplitude
// and instantaneous frequency, and resynthesis accumulates phase at the
// synthesis hop before overlap-adding the inverse transforms.
#include "engine/PhaseVocoder.h"

// The per-bin loops are written to vectorise; ask for it at every level.
#pragma GCC optimize("tree-vectorize")

#include <algorithm>
#include <climits>
#include <cmath>

#include "common/MathConstants.h"
#include "engine/FastTrig.h"
#include "engine/FastTrigPair.h"
#include "engine/PhaseVocoderBins.h"
#include "engine/RealFftFloat.h"
#include "engine/SampleBlockWriter.h"

namespace {


inline long long Mod(long long a, long long n) {
    const long long r = a % n;
    return r < 0 ? r + n : r;
}

// All working memory of one run; every array is freed by Release.
struct Vocoder {
    int N, M, L, D, I, NO, IO, Mf, Lf;
    double P, T, rate;
    bool precise;                          // double-precision phases throughout (the reference)
    double *anaWindow, *anaBase, *synWindow, *synBase;
    double *input, *output;                // rings of 4M and 4L
    double *anaSpectrum, *prevPhase;       // N + 2, N/2 + 1
    // The reference's synthesis spectrum and phases, in double precision.
    double *synSpectrum, *synPhase;        // NO + 2, NO/2 + 1 (phase kept in radians)
    double* binScratch;                    // phases, then deviations: max(N, NO)/2 + 1
    FftPlan *anaPlan, *synPlan;
    // The fast path's, in single precision.
    float* synFloat;                       // NO
    PvBinState bins;                       // NO/2 + 1 last analysis and synthesis phases
    FftFloatPlan* synFloatPlan;
    int32_t* inBlock;                      // raw samples of one read
    SampleBlockWriter* out;                // samples waiting to be written
};

void Release(Vocoder& v) {
    AudioFree(v.anaBase);
    AudioFree(v.synBase);
    AudioFree(v.input);
    AudioFree(v.output);
    AudioFree(v.anaSpectrum);
    AudioFree(v.prevPhase);
    AudioFree(v.synSpectrum);
    AudioFree(v.synPhase);
    AudioFree(v.binScratch);
    AudioFree(v.synFloat);
    AudioFree(v.bins.last);
    AudioFree(v.bins.phase);
    FftFloatDestroy(v.synFloatPlan);
    AudioFree(v.inBlock);
    AudioFree(v.out);
    FftDestroy(v.anaPlan);
    FftDestroy(v.synPlan);
}

// The single-precision synthesis spectrum, phases and plan of the fast path.
AudioError AllocateFloat(Vocoder& v) {
    const size_t bins = static_cast<size_t>(v.NO / 2 + 1);
    v.synFloat = static_cast<float*>(AudioCalloc(static_cast<size_t>(v.NO), sizeof(float)));
    v.bins.last = static_cast<float*>(AudioMalloc(bins * sizeof(float)));
    v.bins.phase = static_cast<uint32_t*>(AudioMalloc(bins * sizeof(uint32_t)));
    v.synFloatPlan = FftFloatCreate(v.NO);
    if (!v.synFloat || !v.bins.last || !v.bins.phase || !v.synFloatPlan) return AudioOutOfMemory;
    PvBinsStart(v.bins, v.NO);
    return AudioOk;
}

AudioError Allocate(Vocoder& v, AudioObject* dst) {
    double scale = 0.0;
    AudioError status = PvAnalysisWindow(&v.anaWindow, &v.anaBase, v.M, v.N, &scale, &v.Mf);
    if (status == AudioOk) status = PvSynthesisWindow(&v.synWindow, &v.synBase, v.L, v.IO, scale, &v.Lf);
    if (status == AudioOk) status = PvAllocDoubles(&v.input, 4 * v.M);
    if (status == AudioOk) status = PvAllocDoubles(&v.output, 4 * v.L);
    if (status == AudioOk) status = PvAllocSpectrum(&v.anaSpectrum, &v.prevPhase, &v.anaPlan, v.N);
    if (v.precise) {
        if (status == AudioOk) status = PvAllocSpectrum(&v.synSpectrum, &v.synPhase, &v.synPlan, v.NO);
        const int bins = (v.N > v.NO ? v.N : v.NO) / 2 + 1;
        if (status == AudioOk) status = PvAllocDoubles(&v.binScratch, bins);
    } else if (status == AudioOk) {
        status = AllocateFloat(v);
    }
    if (status != AudioOk) return status;
    v.inBlock = static_cast<int32_t*>(AudioMalloc(sizeof(int32_t) * (v.D > v.Mf ? v.D : v.Mf + 1)));
    v.out = SampleBlockWriterNew(dst);
    return v.inBlock && v.out ? AudioOk : AudioOutOfMemory;
}

AudioError PutSample(Vocoder& v, double value) {
    if (value > 1.0) value = 1.0;
    if (value < -1.0) value = -1.0;
    return SampleBlockPut(*v.out, static_cast<int32_t>(value * 2147483647.0));
}

// The two lanes of a swapped: loads and stores of bins counted down.
inline __m128d Swap(__m128d a) { return _mm_shuffle_pd(a, a, 1); }

// Bins 1..count: amplitude and phase from the real parts spectrum[i] and
// the imaginary parts spectrum[n - i], two at a time, each bin's numbers
// those of the scalar expressions in the tail.
void AmplitudesAndPhases(const double* spectrum, int n, double* amplitude, double* phase, int count) {
    int i = 1;
    for (; i + 1 <= count; i += 2) {
        const __m128d re = _mm_loadu_pd(spectrum + i), im = Swap(_mm_loadu_pd(spectrum + n - i - 1));
        _mm_storeu_pd(amplitude + i, _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(re, re), _mm_mul_pd(im, im))));
        _mm_storeu_pd(phase + i, fasttrig::Atan2Pair(im, re));
    }
    for (; i <= count; ++i) {
        const double re = spectrum[i], im = spectrum[n - i];
        amplitude[i] = std::sqrt(re * re + im * im);
        phase[i] = fasttrig::Atan2(im, re);
    }
}

// Bins 1..top: the frequency of each, hopFactor x its phase deviation off
// its centre, stored backwards from frequency[-1].
void Frequencies(const double* deviation, double* frequency, int top, double hopFactor, double binWidth) {
    int i = 1;
    for (; i + 1 <= top; i += 2) {
        const __m128d index = _mm_set_pd(i + 1, i);
        const __m128d f = _mm_add_pd(_mm_mul_pd(_mm_set1_pd(hopFactor), _mm_loadu_pd(deviation + i)),
                                     _mm_mul_pd(index, _mm_set1_pd(binWidth)));
        _mm_storeu_pd(frequency - i - 1, Swap(f));
    }
    for (; i <= top; ++i) frequency[-i] = hopFactor * deviation[i] + i * binWidth;
}

// Bins 0..last: each phase's step since the last frame, wrapped into
// -pi..pi; a silent bin keeps its last phase and has no deviation.
// deviation may be phase itself.
void PhaseDeviations(const double* amplitude, const double* phase, double* previous, double* deviation,
                     int last) {
    const __m128d pi = _mm_set1_pd(kPi), minusPi = _mm_set1_pd(-kPi), twoPi = _mm_set1_pd(kTwoPi);
    int i = 0;
    for (; i + 1 <= last; i += 2) {
        const __m128d now = _mm_loadu_pd(phase + i), before = _mm_loadu_pd(previous + i);
        const __m128d sounding = _mm_cmpneq_pd(_mm_loadu_pd(amplitude + i), _mm_setzero_pd());
        __m128d delta = _mm_sub_pd(now, before);
        _mm_storeu_pd(previous + i, fasttrig::Select(sounding, now, before));
        delta = fasttrig::Select(_mm_cmpgt_pd(delta, pi), _mm_sub_pd(delta, twoPi), delta);
        delta = fasttrig::Select(_mm_cmplt_pd(delta, minusPi), _mm_add_pd(delta, twoPi), delta);
        _mm_storeu_pd(deviation + i, _mm_and_pd(sounding, delta));
    }
    for (; i <= last; ++i) {
        const bool sounding = amplitude[i] != 0.0;
        double delta = phase[i] - previous[i];
        previous[i] = sounding ? phase[i] : previous[i];
        delta = delta > kPi ? delta - kTwoPi : delta;
        delta = delta < -kPi ? delta + kTwoPi : delta;
        deviation[i] = sounding ? delta : 0.0;
    }
}

// The windowed frame centred on time nI, folded so that its time falls on
// index 0 of frame[N].
void Fold(const Vocoder& v, long long nI, double* frame) {
    const int N = v.N, fourM = 4 * v.M;
    int s = static_cast<int>(Mod(nI - v.Mf, N));
    int r = static_cast<int>(Mod(nI - v.Mf, fourM));
    // In runs that neither ring wraps inside, in the order of j. The first
    // lap round the frame sets each point to 0 + w x (the sum keeps the sign
    // of a zero as adding into a cleared frame did), later laps add to it.
    int set = 0;
    for (int j = -v.Mf; j <= v.Mf;) {
        const int firstLap = set < N;
        const int run = std::min({v.Mf - j + 1, N - s, fourM - r, firstLap ? N - set : N});
        const double* w = v.anaWindow + j;
        const double* in = v.input + r;
        double* out = frame + s;
        if (firstLap) {
            for (int k = 0; k < run; ++k) out[k] = 0.0 + w[k] * in[k];
            set += run;
        } else {
            for (int k = 0; k < run; ++k) out[k] += w[k] * in[k];
        }
        j += run;
        s += run;
        r += run;
        if (s == N) s = 0;
        if (r == fourM) r = 0;
    }
    // Points of a window shorter than the frame that it never reached.
    for (; set < N; ++set) {
        frame[s] = 0.0;
        if (++s == N) s = 0;
    }
}

// Analysis of the frame centred on time nI into amplitude (index i) and
// frequency (index NO - i) in the synthesis spectrum.
void Analyse(Vocoder& v, long long nI) {
    const int N = v.N, NO = v.NO;
    double* spectrum = v.anaSpectrum;
    Fold(v, nI, spectrum);
    FftForwardReal(spectrum, v.anaPlan);

    double* syn = v.synSpectrum;
    const int last = N / 2 < NO / 2 ? N / 2 : NO / 2;
    const double hopFactor = (v.rate / v.D) / kTwoPi;
    const double binWidth = v.rate / N;
    // Amplitudes straight into the synthesis spectrum (the frequencies go
    // above NO/2, out of their way), phases into scratch.
    double* amplitude = syn;
    double* phase = v.binScratch;
    // Bins 0 and N/2 have no imaginary part.
    const int inner = last < N / 2 ? last : N / 2 - 1;
    AmplitudesAndPhases(spectrum, N, amplitude, phase, inner);
    for (int i : {0, N / 2}) {
        if (i > last) continue;
        amplitude[i] = std::sqrt(spectrum[i] * spectrum[i]);
        phase[i] = fasttrig::Atan2(0.0, spectrum[i]);
    }
    // A silent bin keeps its last phase and has no deviation.
    double* previous = v.prevPhase;
    double* deviation = v.binScratch;  // takes over from the phases, bin by bin
    PhaseDeviations(amplitude, phase, previous, deviation, last);
    const int top = last < NO / 2 - 1 ? last : NO / 2 - 1;
    Frequencies(deviation, syn + NO, top, hopFactor, binWidth);
    for (int i = N / 2 + 1; i <= NO / 2; ++i) {
        syn[i] = 0.0;
        if (i != NO / 2) syn[NO - i] = 0.0;
    }
}

// Resynthesis: advance each bin's phase by its frequency deviation over the
// synthesis hop, back to samples in the synthesis spectrum.
void Synthesise(Vocoder& v) {
    const int NO = v.NO;
    double* syn = v.synSpectrum;
    const double binWidth = v.rate / v.N;
    const double radiansPerHz = kTwoPi / (v.rate / v.I);
    // Each bin's phase advanced by its deviation, the amplitude turned to it
    // and divided by P where the pitch changes: two bins at a time, each
    // bin's numbers those of the scalar expressions in the tail.
    const bool divide = v.P != 1.0;
    // Multiplications by the reciprocals: within a unit in the last place of
    // the quotients, and no divisions in the loop.
    const double perP = 1.0 / v.P, perTurn = 1.0 / kTwoPi;
    const __m128d twoPi = _mm_set1_pd(kTwoPi), round = _mm_set1_pd(6755399441055744.0);
    // Bins i and i + 1: the advanced phases, kept.
    auto advance = [&](int i) {
        const __m128d index = _mm_set_pd(i + 1, i);
        const __m128d frequency = Swap(_mm_loadu_pd(syn + NO - i - 1));
        __m128d psi = _mm_add_pd(_mm_loadu_pd(v.synPhase + i),
                                 _mm_mul_pd(_mm_sub_pd(frequency, _mm_mul_pd(index, _mm_set1_pd(binWidth))),
                                            _mm_set1_pd(radiansPerHz)));
        const __m128d turns = _mm_sub_pd(_mm_add_pd(_mm_mul_pd(psi, _mm_set1_pd(perTurn)), round), round);
        psi = _mm_sub_pd(psi, _mm_mul_pd(twoPi, turns));  // keep the accumulated phase small
        _mm_storeu_pd(v.synPhase + i, psi);
        return psi;
    };
    // Bins i and i + 1: the amplitudes turned to their phases.
    auto turn = [&](int i, __m128d sine, __m128d cosine) {
        const __m128d a = _mm_loadu_pd(syn + i);
        __m128d re = _mm_mul_pd(a, cosine), im = _mm_mul_pd(a, sine);
        if (divide) {
            re = _mm_mul_pd(re, _mm_set1_pd(perP));
            im = _mm_mul_pd(im, _mm_set1_pd(perP));
        }
        _mm_storeu_pd(syn + i, re);
        _mm_storeu_pd(syn + NO - i - 1, Swap(im));
    };
    int i = 1;
    for (; i + 1 < NO / 2; i += 2) {
        __m128d sine, cosine;
        fasttrig::SinCosPair(advance(i), &sine, &cosine);
        turn(i, sine, cosine);
    }
    for (; i < NO / 2; ++i) {
        double psi = v.synPhase[i] + (syn[NO - i] - i * binWidth) * radiansPerHz;
        psi -= kTwoPi * fasttrig::RoundNearest(psi * perTurn);
        v.synPhase[i] = psi;
        double sine, cosine;
        fasttrig::SinCos(psi, &sine, &cosine);
        const double a = syn[i];
        syn[i] = divide ? a * cosine * perP : a * cosine;
        syn[NO - i] = divide ? a * sine * perP : a * sine;
    }
    // Bins 0 and NO/2 keep phase 0: a x cos 0.
    v.synPhase[0] = 0.0;
    v.synPhase[NO / 2] = 0.0;
    if (divide) {
        syn[0] *= perP;
        syn[NO / 2] *= perP;
    }
    FftInverseReal(syn, v.synPlan);
}

// The synthesis frame[NO], windowed, added into the output ring at time nO.
// Times before the start of the output are dropped, not folded onto the end
// of the ring.
template <typename Sample>
void OverlapAdd(Vocoder& v, long long nO, const Sample* frame) {
    const int NO = v.NO, fourL = 4 * v.L;
    int jStart = -v.Lf;
    if (nO + jStart < 0) jStart = static_cast<int>(-nO);
    int s = static_cast<int>(Mod(nO + jStart, NO));
    int o = static_cast<int>(Mod(nO + jStart, fourL));
    // In runs that neither ring wraps inside, in the order of j.
    for (int j = jStart; j <= v.Lf;) {
        const int run = std::min({v.Lf - j + 1, NO - s, fourL - o});
        const Sample* in = frame + s;
        const double* w = v.synWindow + j;
        double* out = v.output + o;
        for (int k = 0; k < run; ++k) out[k] += in[k] * w[k];
        j += run;
        s += run;
        o += run;
        if (s == NO) s = 0;
        if (o == fourL) o = 0;
    }
}

}  // namespace

void PvHamming(double* centre, int half) {
    centre[0] = 1.0;
    for (int i = 1; i <= half; ++i) {
        const double w = 0.54 + 0.46 * std::cos(kPi * i / half);
        centre[i] = w;
        centre[-i] = w;
    }
}

AudioError PvAllocDoubles(double** array, int count) {
    if (!array || count <= 0) return AudioCallerError;
    AudioFree(*array);
    *array = static_cast<double*>(AudioCalloc(static_cast<size_t>(count), sizeof(double)));
    return *array ? AudioOk : AudioOutOfMemory;
}

AudioError PvAllocSpectrum(double** spectrum, double** phases, FftPlan** plan, int n) {
    if (!spectrum || !phases || !plan || n < 2) return AudioCallerError;
    AudioError status = PvAllocDoubles(spectrum, n + 2);
    if (status == AudioOk) status = PvAllocDoubles(phases, n / 2 + 1);
    if (status != AudioOk) return status;
    FftDestroy(*plan);
    *plan = FftCreate(n);
    return *plan ? AudioOk : AudioOutOfMemory;
}

AudioError PvAnalysisWindow(double** window, double** base, int M, int N, double* scale, int* Mf) {
    *Mf = (M - 1) / 2;
    const AudioError status = PvAllocDoubles(base, M);
    if (status != AudioOk) return status;
    double* w = *base + *Mf;
    *window = w;
    PvHamming(w, *Mf);
    if (M > N) {
        for (int i = 1; i <= *Mf; ++i) {
            const double f = N * std::sin(kPi * i / N) / (kPi * i);
            w[i] *= f;
            w[-i] *= f;
        }
    }
    double sum = 0.0;
    for (int i = -*Mf; i <= *Mf; ++i) sum += w[i];
    *scale = 2.0 / sum;
    for (int i = -*Mf; i <= *Mf; ++i) w[i] *= *scale;
    return AudioOk;
}

AudioError PvSynthesisWindow(double** window, double** base, int L, int IO, double scale, int* Lf) {
    *Lf = (L - 1) / 2;
    const AudioError status = PvAllocDoubles(base, L);
    if (status != AudioOk) return status;
    double* w = *base + *Lf;
    *window = w;
    PvHamming(w, *Lf);
    for (int i = 1; i <= *Lf; ++i) {
        const double f = IO * std::sin(kPi * i / IO) / (kPi * i);
        w[i] *= f;
        w[-i] *= f;
    }
    for (int i = -*Lf; i <= *Lf; ++i) w[i] /= scale;
    return AudioOk;
}

AudioError PvSetup(int pass, int* D, int* I, int* N, int* M, int* L, int W, double* P, double* T) {
    if (!D || !I || !N || !M || !L || !P || !T) return AudioCallerError;
    if (*P != 1.0 && *T != 1.0) return AudioCallerError;
    if (*N % 2 != 0) *N += 1;
    if (*N < 4) return AudioCallerError;
    switch (W) {
        case 0: *M = 4 * *N - 1; break;
        case 1: *M = 2 * *N - 1; break;
        case 2: *M = *N - 1; break;
        case 3: *M = *N / 2 - 1; break;
        default: return AudioCallerError;
    }
    if (*M % 2 == 0) *M -= 1;
    *L = *M;
    const bool pitchShift = *P != 1.0;
    if (pitchShift) *T = *P;
    if (!(*T > 0.0)) return AudioCallerError;
    *D = *T > 1.0 ? static_cast<int>((*M + 1) / (8.0 * *T) + 0.5) : static_cast<int>((*M + 1) / 8 + 0.5);
    *I = static_cast<int>(*D * *T + 0.5);
    if (*D == 0 || *I == 0) return AudioCallerError;
    *T = static_cast<double>(*I) / *D;
    if (pitchShift) *P = *T;
    if (pass > 0) {
        *N = static_cast<int>(*N / *P);
        *L = *M;
        *I = *D;
        *P = 1.0;
        *T = 1.0;
    }
    return AudioOk;
}

void PvSynthesisSizes(int N, int I, double* P, int* NO, int* IO) {
    *NO = static_cast<int>(N / *P + 0.5);
    if (*NO % 2 != 0) *NO += 1;
    *P = static_cast<double>(N) / *NO;
    *IO = static_cast<int>(I / *P);
}

namespace {

// Sizes of a run from the caller's parameters; 4 when they make no run.
AudioError Configure(const PhaseVocoderParams& params, Vocoder& v) {
    v.N = params.fftLength;
    v.P = params.pitch;
    v.T = params.time;
    if (PvSetup(0, &v.D, &v.I, &v.N, &v.M, &v.L, params.window, &v.P, &v.T) != AudioOk) return AudioCallerError;
    if (!(v.P > 0.0) || !std::isfinite(v.P) || !std::isfinite(v.T)) return AudioCallerError;
    PvSynthesisSizes(v.N, v.I, &v.P, &v.NO, &v.IO);
    v.rate = params.source->format->rate;
    if (v.NO < 4 || v.IO < 1 || !(v.rate > 0.0)) return AudioCallerError;
    return AudioOk;
}

// Where a run stands: input and output times, the source's end once known,
// and the output ring's read position.
struct Run {
    double ratio;            // output samples per input sample
    long long nI, nO;        // times of the next analysis and synthesis frames
    long long end = 1000000000LL;
    bool endSet = false, sourceEnded = false, firstBlock = true;
    int Dd;                  // samples the next block reads
    long long Ii = 0;        // output samples complete after the next frame
    long long samplesRead = 0, written = 0, inTime = 0;
    int outRead = 0;
};

Run StartRun(const Vocoder& v) {
    Run run;
    run.ratio = v.T / v.P;
    run.nI = -static_cast<long long>(v.Mf / v.D) * v.D;
    run.nO = static_cast<long long>(run.ratio * static_cast<double>(run.nI));
    run.Dd = v.Mf % v.D + 1;
    return run;
}

// Reads the next block into the input ring, zeros after the source's end.
AudioError ReadBlock(Vocoder& v, Run& run, AudioObject* src) {
    const int fourM = 4 * v.M;
    const int blockLength = run.firstBlock ? run.Dd : v.D;
    run.firstBlock = false;
    AudioError status = AudioOk;
    int got = 0;
    while (!run.sourceEnded && got < run.Dd) {
        int read = 0;
        status = AudioObjectRead(src, v.inBlock + got, run.Dd - got, &read);
        if (status != AudioOk || read == 0) run.sourceEnded = true;
        got += read;
    }
    if (status != AudioOk) return status;
    run.Dd = got;
    run.samplesRead += got;
    int at = static_cast<int>(Mod(run.inTime, fourM));
    for (int k = 0; k < blockLength; ++k) {
        v.input[at] = k < got ? v.inBlock[k] / 2147483647.0 : 0.0;
        if (++at == fourM) at = 0;
    }
    run.inTime += blockLength;
    return AudioOk;
}

// Writes up to `count` finished samples from the output ring, never past
// the length the input read so far calls for.
AudioError EmitSamples(Vocoder& v, Run& run, long long count) {
    const int fourL = 4 * v.L;
    const long long limit = static_cast<long long>(run.ratio * static_cast<double>(run.samplesRead) + 0.5);
    AudioError status = AudioOk;
    for (long long k = 0; k < count && run.written <= limit && status == AudioOk; ++k) {
        status = PutSample(v, v.output[run.outRead]);
        v.output[run.outRead] = 0.0;
        if (++run.outRead == fourL) run.outRead = 0;
        ++run.written;
    }
    return status;
}

// After a frame: notes the source's end, sizes the next block and counts
// the output samples that the next frame will leave complete.
void PlanNextFrame(Vocoder& v, Run& run) {
    if (!run.endSet && run.nI > 0 && run.Dd < v.D) {
        run.end = run.nI + v.Mf + run.Dd - v.D;
        run.endSet = true;
    }
    run.nO += v.IO;
    if (run.end >= run.nI + v.Mf) {
        run.Dd = v.D;
    } else {
        const long long rest = run.end - (run.nI + v.Mf - v.D);
        run.Dd = rest > 0 ? static_cast<int>(rest) : 0;
    }
    if (run.nO > v.Lf + v.I) {
        run.Ii = v.I;
    } else if (run.nO > v.Lf) {
        run.Ii = run.nO - v.Lf;
    } else {
        run.Ii = 0;
        for (long long i = run.nO + v.Lf < 0 ? 0 : run.nO + v.Lf; i < 4 * v.L; ++i) v.output[i] = 0.0;
    }
}

}  // namespace

namespace {

// One frame: analysis at input time nI, resynthesis overlap-added at output
// time nO. The fast path goes from the analysis spectrum straight to the
// synthesis one in single precision; a bin's phase advances by I / D times
// its deviation (its frequency off the bin's centre over the synthesis hop).
void VocodeFrame(Vocoder& v, long long nI, long long nO) {
    if (v.precise) {
        Analyse(v, nI);
        Synthesise(v);
        OverlapAdd(v, nO, v.synSpectrum);
        return;
    }
    Fold(v, nI, v.anaSpectrum);
    FftForwardReal(v.anaSpectrum, v.anaPlan);
    PvBinsToSynthesis(v.anaSpectrum, v.N, v.synFloat, v.NO, v.bins, static_cast<double>(v.I) / v.D,
                      static_cast<float>(1.0 / v.P));
    FftFloatInverseReal(v.synFloat, v.synFloatPlan);
    OverlapAdd(v, nO, v.synFloat);
}

AudioError Vocode(PhaseVocoderParams params, bool precise) {
    AudioObject* src = params.source;
    AudioObject* dst = params.destination;
    if (!src || !dst || !src->format) return AudioCallerError;
    Vocoder v = {};
    v.precise = precise;
    if (Configure(params, v) != AudioOk) return AudioCallerError;

    AudioError status = Allocate(v, dst);
    Run run = StartRun(v);
    while (status == AudioOk && run.nI < run.end + v.Mf) {
        status = ReadBlock(v, run, src);
        if (status != AudioOk) break;
        VocodeFrame(v, run.nI, run.nO);
        run.nI += v.D;
        // The samples that no later frame will touch.
        status = EmitSamples(v, run, static_cast<long long>(static_cast<double>(run.Ii) / v.P));
        PlanNextFrame(v, run);
    }
    // What remains, up to the expected length.
    if (status == AudioOk) status = EmitSamples(v, run, LLONG_MAX);
    if (v.out) {
        const AudioError flushed = SampleBlockFlush(*v.out);
        if (status == AudioOk) status = flushed;
    }
    Release(v);
    AudioObjectFinishWrite(dst);
    return status;
}

}  // namespace

AudioError PhaseVocoder(PhaseVocoderParams params) { return Vocode(params, false); }

AudioError PhaseVocoderReference(PhaseVocoderParams params) { return Vocode(params, true); }
