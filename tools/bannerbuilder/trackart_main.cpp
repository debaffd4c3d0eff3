// The track loading art builder: draws the studio's track loading icons and
// usage pictures into a folder.
//
//   trackartbuilder <folder>
#include "Bmp.h"
#include "IconFile.h"
#include "TrackLoadingArt.h"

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
        std::fprintf(stderr, "usage: trackartbuilder <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = WriteFile(folder + "/PreviewPlay.ico", banner::EncodeIcon(banner::DrawPlayIcon())) &&
              WriteFile(folder + "/PreviewStop.ico", banner::EncodeIcon(banner::DrawStopIcon())) &&
              WriteFile(folder + "/PreviewPlaying.ico", banner::EncodeIcon(banner::DrawPlayingIcon())) &&
              WriteFile(folder + "/Copyright.ico", banner::EncodeIcon(banner::DrawCopyrightIcon()));
    const char* usage[3] = {"UsagePersonal.bmp", "UsageLimited.bmp", "UsageProduction.bmp"};
    for (int kind = 0; kind < 3; ++kind)
        ok = ok && WriteFile(folder + "/" + usage[kind], skin::EncodeBmp(banner::DrawUsagePicture(kind), 24, nullptr));
    if (!ok) std::fprintf(stderr, "trackartbuilder: cannot write into %s\n", folder.c_str());
    return ok ? 0 : 1;
}
