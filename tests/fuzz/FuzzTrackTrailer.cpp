// The track-information trailer as the track browser and the shell
// extension find it: the block at the end of a file's last bytes, read from
// the file by path and from the bytes in memory, decoded and parsed.
//
// Input: a whole track file, or any file's tail.
#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzScratch.h"
#include "common/TrackInfoBlock.h"
#include "model/TrackInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = FuzzScratchPath("trailer");
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    const bool written = std::fwrite(data, 1, size, f) == size;
    std::fclose(f);
    if (!written) return 0;
    std::string byPath;
    uint16_t version = 0;
    ReadTrackInfoBlock(path.c_str(), byPath, &version, [] { return false; });
    std::string inMemory = FindTrackInfoBlock(data, size);
    if (inMemory.size() > kTrackInfoMaxScrambled) __builtin_trap();
    for (const std::string* block : {&byPath, &inMemory}) {
        CTrackInfo info("fuzz.trk");
        info.trailerText = CString(block->data(), static_cast<int>(block->size()));
        CTrackInfo::DecodeTrailer(info.trailerText);
        info.Parse();
    }
    return 0;
}
