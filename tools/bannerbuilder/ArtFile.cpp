/*
 * Puts the bytes in a side file, closes it by ending its scope, and then gives it the target's
 * name.
 */
#include "ArtFile.h"

#include <cstdio>
#include <fstream>

namespace banner {

bool WriteArtFile(const std::string& path, const skin::Bytes& bytes) {
    const std::string temp = path + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
        if (!out) return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

}  // namespace banner
