// velmaro-dsp: runs one engine job on sound files, for timing against other
// tools (bench/compare.sh).
//   velmaro-dsp resample IN OUT RATE
//   velmaro-dsp stretch IN OUT FACTOR [peak]      output lasts FACTOR times as long
//   velmaro-dsp pitch IN OUT SEMITONES [FFT] [THREADS]
//   velmaro-dsp convert IN OUT                     kind from OUT's extension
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
                 "       velmaro-dsp convert IN OUT\n");
    return 2;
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
    } else if (std::strcmp(job, "convert") == 0 && argc == 4) {
        status = dspjobs::Convert(in, out);
    } else {
        return Usage();
    }
    return status == AudioOk ? 0 : 1;
}
