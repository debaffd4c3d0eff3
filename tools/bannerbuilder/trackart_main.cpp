// The track loading art builder: draws the studio's track loading icons and
// usage pictures into a folder.
//
//   trackartbuilder <folder>
#include "ArtFile.h"
#include "Bmp.h"
#include "IconFile.h"
#include "TrackLoadingArt.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    // argc counts the program name too. A wrong call returns 2, so a caller can tell it from a
    // failed write, which returns 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: trackartbuilder <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    // The && chain stops at the first file that fails, and the ones already written stay in the
    // folder.
    bool ok = banner::WriteArtFile(folder + "/PreviewPlay.ico", banner::EncodeIcon(banner::DrawPlayIcon())) &&
              banner::WriteArtFile(folder + "/PreviewStop.ico", banner::EncodeIcon(banner::DrawStopIcon())) &&
              banner::WriteArtFile(folder + "/PreviewPlaying.ico", banner::EncodeIcon(banner::DrawPlayingIcon())) &&
              banner::WriteArtFile(folder + "/Copyright.ico", banner::EncodeIcon(banner::DrawCopyrightIcon()));
    const char* usage[3] = {"UsagePersonal.bmp", "UsageLimited.bmp", "UsageProduction.bmp"};
    // kind both picks the name and is passed to DrawUsagePicture, so the names must stay in the
    // order of its kinds.
    for (int kind = 0; kind < 3; ++kind)
        ok = ok && banner::WriteArtFile(folder + "/" + usage[kind], skin::EncodeBmp(banner::DrawUsagePicture(kind), 24, nullptr));
    if (!ok) std::fprintf(stderr, "trackartbuilder: cannot write into %s\n", folder.c_str());
    return ok ? 0 : 1;
}
