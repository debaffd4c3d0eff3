#pragma once
// An icon file with one 32-bit image (colours with an alpha of 0 or 255
// from the canvas's transparency, and the matching AND mask).
#include "Bmp.h"

namespace banner {

skin::Bytes EncodeIcon(const skin::Canvas& art);

}  // namespace banner
