// The banner builder: draws the upload wizard's banner pictures (24-bit
// bitmaps, magenta where transparent), its icons, and the colour-scheme
// previews (in the folder's "schemes" folder, which must exist) into a
// folder.
//
//   bannerbuilder <folder>
#include "Banners.h"
#include "Bmp.h"
#include "IconFile.h"
#include "SchemePreviews.h"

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
    bool ok = WriteFile(folder + "/KorvelRadioBanner.bmp", skin::EncodeBmp(banner::DrawRadioBanner(), 24, nullptr)) &&
                    WriteFile(folder + "/MyHarbrelBanner.bmp", skin::EncodeBmp(banner::DrawHarbrelBanner(), 24, nullptr)) &&
                    WriteFile(folder + "/Farsend.ico", banner::EncodeIcon(banner::DrawIcon()));
    ok = ok && WriteFile(folder + "/MoveUp.ico", banner::EncodeIcon(banner::DrawArrowIcon(true))) &&
         WriteFile(folder + "/MoveDown.ico", banner::EncodeIcon(banner::DrawArrowIcon(false)));
    // The colour-scheme previews go into a folder of their own.
    for (const banner::SchemePreview& preview : banner::DrawSchemePreviews())
        ok = ok && WriteFile(folder + "/schemes/" + preview.file, skin::EncodeBmp(preview.picture, 24, nullptr));
    if (!ok) std::fprintf(stderr, "bannerbuilder: cannot write into %s\n", folder.c_str());
    return ok ? 0 : 1;
}
