#pragma once
// Verifies the FX Studio's graphics files against what its screen needs:
// the room file (DSP) holds items 2 to 86 and the pictures file (fx) items 2
// to 155, each a valid BMP of the file's depth on one colour table (8 bits);
// the room's background is full-screen, its unkeyed items hold no key
// pixel, each control's images share a rectangle (keyed ones their mask),
// its hit areas are disjoint; every picture fits the picture place.
#include "Bmp.h"

#include <string>
#include <vector>

namespace skin {

enum class SkinFamily { Main, FxRoom, FxPictures };

// By the file's base name: "DSP..." and "fx..." (any case); anything else is the main skin.
SkinFamily FamilyFromFileName(const std::string& path);

std::vector<std::string> CheckFxFile(const Bytes& file, SkinFamily family, int depth = 0);

}  // namespace skin
