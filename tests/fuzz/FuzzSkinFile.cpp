// The skin data file: the container reader, each item as a sprite would
// take it (checked, then converted for every screen format), and the skin
// builder's own contract check.
//
// Input: a whole .kdf file.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "Check.h"
#include "FuzzScratch.h"
#include "render/BitmapImage.h"
#include "render/GraphicsDataFile.h"

namespace {

const std::string& ScratchPath() {
    static const std::string path = FuzzScratchFolder() + "/velmaro-fuzz-skin-" + std::to_string(getpid());
    return path;
}

// Converts an item onto small surfaces of each format (sized to the image,
// at most 64 x 64, so large items stay quick).
void ConvertEverywhere(const BYTE* item, DWORD size) {
    BitmapImageInfo info;
    if (!ParseBitmapImage(item, size, info)) return;
    static SkinPaletteEntry shared[256];
    SetStaticColors(shared);
    const LONG width = std::min<LONG>(info.width, 64), height = std::min<LONG>(info.height, 64);
    for (int depth : {8, 16, 24, 32}) {
        const LONG pitch = width * (depth / 8);
        std::vector<BYTE> surface((size_t)pitch * (size_t)height);
        ConvertBitmapRows(item, info, surface.data(), pitch, width, height, depth, depth == 16, shared);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* f = std::fopen(ScratchPath().c_str(), "wb");
    if (!f) return 0;
    const bool written = std::fwrite(data, 1, size, f) == size;
    std::fclose(f);
    if (!written) return 0;

    CGraphicsDataFile file;
    if (file.Open(ScratchPath().c_str()) && file.ReadDirectory()) {
        const UINT count = std::min<UINT>(file.GetItemCount(), 600);
        for (UINT n = 0; n <= count + 1; ++n) {
            GraphicsFileEntry entry{};
            file.GetEntry(n, entry);
            (void)file.GetItemName(n);
            if (const BYTE* item = file.GetItem(n)) ConvertEverywhere(item, file.GetItemSize(n));
            if (n % 2) file.ReleaseItem(n);
        }
        file.Close();
    }
    (void)skin::CheckSkin(skin::Bytes(data, data + size));
    return 0;
}
