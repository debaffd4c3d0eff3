// The banner builder: draws the upload wizard's banner pictures (24-bit
// bitmaps, magenta where transparent) and its icon into a folder.
//
//   bannerbuilder <folder>
#include "Banners.h"
#include "Bmp.h"
#include "IconFile.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Written beside the target and renamed over it, so a failed run never
// leaves a broken file.
bool WriteFile(const std::string& path, const skin::Bytes& bytes) {
    const std::string temp = path + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
        if (!out) return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bannerbuilder <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    const bool ok = WriteFile(folder + "/KorvelRadioBanner.bmp", skin::EncodeBmp(banner::DrawRadioBanner(), 24, nullptr)) &&
                    WriteFile(folder + "/MyHarbrelBanner.bmp", skin::EncodeBmp(banner::DrawHarbrelBanner(), 24, nullptr)) &&
                    WriteFile(folder + "/Farsend.ico", banner::EncodeIcon(banner::DrawIcon()));
    if (!ok) std::fprintf(stderr, "bannerbuilder: cannot write into %s\n", folder.c_str());
    return ok ? 0 : 1;
}
