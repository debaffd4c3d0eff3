#pragma once
// The skin data file container: a 40-byte header ("KVDF" at offset 4,
// directory offset at 12, entry count at 16), 40-byte directory entries
// (size, two reserved words, offset, placement x and y, a 16-byte name) and
// the items, each a whole BMP image.
#include "Bmp.h"

#include <string>
#include <vector>

namespace skin {

struct KdfItem {
    std::string name;
    int x = 0, y = 0;
    Bytes bmp;
};

// Items directly after the directory, in item order, 4-byte aligned.
Bytes WriteKdf(const std::vector<KdfItem>& items);

// Reads a container; items whose bytes lie outside the file are left empty
// and named in `problems`. False when the header or directory is unusable.
bool ReadKdf(const Bytes& file, std::vector<KdfItem>& items, std::vector<std::string>& problems);

// Writes `bytes` to `path` through a temporary file, so that a failed write
// leaves any earlier file as it was.
bool WriteFileSafely(const std::string& path, const Bytes& bytes, std::string& error);
bool ReadWholeFile(const std::string& path, Bytes& bytes);

}  // namespace skin
