// velmaro-dsp: runs one engine job on sound files, for timing against other
// tools (bench/compare.sh).
//   velmaro-dsp resample IN OUT RATE
//   velmaro-dsp stretch IN OUT FACTOR [peak]      output lasts FACTOR times as long
//   velmaro-dsp pitch IN OUT SEMITONES [FFT] [THREADS]
//   velmaro-dsp vstretch IN OUT FACTOR [FFT]        vocoder time stretch
//   velmaro-dsp convert IN OUT                     kind from OUT's extension
//   velmaro-dsp lowpass|bandpass|highpass IN OUT HZ
//   velmaro-dsp echo|echo-plain IN OUT DELAY WET FEEDBACK
//   velmaro-dsp flange|reverb IN OUT               the effects' defaults
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/engine/DspJobs.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: velmaro-dsp resample IN OUT RATE\n"
                 "       velmaro-dsp stretch IN OUT FACTOR [peak]\n"
                 "       velmaro-dsp pitch IN OUT SEMITONES [FFT] [THREADS]\n"
                 "       velmaro-dsp vstretch IN OUT FACTOR [FFT]\n"
                 "       velmaro-dsp convert IN OUT\n"
                 "       velmaro-dsp lowpass|bandpass|highpass IN OUT HZ\n"
                 "       velmaro-dsp echo|echo-plain IN OUT DELAY WET FEEDBACK\n"
                 "       velmaro-dsp flange|reverb IN OUT\n");
    return 2;
}

// The filter design a job names, or -1.
int FilterDesign(const char* job) {
    if (std::strcmp(job, "lowpass") == 0) return 0;
    if (std::strcmp(job, "bandpass") == 0) return 1;
    if (std::strcmp(job, "highpass") == 0) return 2;
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return Usage();
    const char* job = argv[1];
    const char* in = argv[2];
    const char* out = argv[3];
    AudioError status;
    if (std::strcmp(job, "resample") == 0 && argc == 5) {
        status = dspjobs::Resample(in, out, static_cast<float>(std::atof(argv[4])));
    } else if (std::strcmp(job, "stretch") == 0 && (argc == 5 || argc == 6)) {
        const bool correlation = !(argc == 6 && std::strcmp(argv[5], "peak") == 0);
        status = dspjobs::Stretch(in, out, static_cast<float>(std::atof(argv[4])), correlation);
    } else if (std::strcmp(job, "pitch") == 0 && argc >= 5 && argc <= 7) {
        const int fft = argc >= 6 ? std::atoi(argv[5]) : 1024;
        const int threads = argc >= 7 ? std::atoi(argv[6]) : 1;
        status = dspjobs::Pitch(in, out, std::atof(argv[4]), fft, threads);
    } else if (std::strcmp(job, "vstretch") == 0 && (argc == 5 || argc == 6)) {
        const int fft = argc == 6 ? std::atoi(argv[5]) : 1024;
        status = dspjobs::Vocoder(in, out, 1.0, std::atof(argv[4]), fft, 1);
    } else if (std::strcmp(job, "convert") == 0 && argc == 4) {
        status = dspjobs::Convert(in, out);
    } else if (FilterDesign(job) >= 0 && argc == 5) {
        status = dspjobs::Filter(in, out, FilterDesign(job), static_cast<float>(std::atof(argv[4])));
    } else if ((std::strcmp(job, "echo") == 0 || std::strcmp(job, "echo-plain") == 0) && argc == 7) {
        const float delay = static_cast<float>(std::atof(argv[4]));
        const float wet = static_cast<float>(std::atof(argv[5]));
        const float feedback = static_cast<float>(std::atof(argv[6]));
        status = std::strcmp(job, "echo") == 0 ? dspjobs::Echo(in, out, delay, wet, feedback)
                                               : dspjobs::EchoPlain(in, out, delay, wet, feedback);
    } else if (std::strcmp(job, "flange") == 0 && argc == 4) {
        status = dspjobs::Flange(in, out);
    } else if (std::strcmp(job, "reverb") == 0 && argc == 4) {
        status = dspjobs::Reverb(in, out);
    } else {
        return Usage();
    }
    return status == AudioOk ? 0 : 1;
}
