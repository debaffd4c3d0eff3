// The track-information block: the input as a scrambled block decoded and
// parsed, and as a plain text parsed.
//
// Input: any bytes.
#include <cstdint>

#include "model/TrackInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CString bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    CTrackInfo scrambled("fuzz.trk");
    scrambled.trailerText = bytes;
    CTrackInfo::DecodeTrailer(scrambled.trailerText);
    scrambled.Parse();
    CTrackInfo plain("fuzz.trk");
    plain.trailerText = bytes;
    plain.Parse();
    // The two readings may differ; comparing them is part of the work, and
    // the entry's result is 0 as libFuzzer and the replay test expect.
    (void)plain.Equals(scrambled);
    return 0;
}
