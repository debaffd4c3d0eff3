// The banner builder: draws the upload wizard's banner pictures (24-bit
// bitmaps, magenta where transparent), its icons, and the colour-scheme
// previews (in the folder's "schemes" folder, which must exist) into a
// folder.
//
//   bannerbuilder <folder>
#include "Banners.h"
#include "ArtFile.h"
#include "Bmp.h"
#include "IconFile.h"
#include "SchemePreviews.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bannerbuilder <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = banner::WriteArtFile(folder + "/KorvelRadioBanner.bmp", skin::EncodeBmp(banner::DrawRadioBanner(), 24, nullptr)) &&
                    banner::WriteArtFile(folder + "/MyHarbrelBanner.bmp", skin::EncodeBmp(banner::DrawHarbrelBanner(), 24, nullptr)) &&
                    banner::WriteArtFile(folder + "/Farsend.ico", banner::EncodeIcon(banner::DrawIcon()));
    ok = ok && banner::WriteArtFile(folder + "/MoveUp.ico", banner::EncodeIcon(banner::DrawArrowIcon(true))) &&
         banner::WriteArtFile(folder + "/MoveDown.ico", banner::EncodeIcon(banner::DrawArrowIcon(false)));
    // The colour-scheme previews go into a folder of their own.
    for (const banner::SchemePreview& preview : banner::DrawSchemePreviews())
        ok = ok && banner::WriteArtFile(folder + "/schemes/" + preview.file, skin::EncodeBmp(preview.picture, 24, nullptr));
    if (!ok) std::fprintf(stderr, "bannerbuilder: cannot write into %s\n", folder.c_str());
    return ok ? 0 : 1;
}
