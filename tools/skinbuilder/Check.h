#pragma once
// Verifies that a skin data file keeps the contract between the studio and
// its skins: every item a valid BMP of the file's depth, the 8-bit master
// palette, the colour key, shared rectangles and masks within each control,
// full-screen backgrounds, doors large enough to hover, disjoint hit areas
// and everything inside the 640 x 480 layout.
#include "Bmp.h"

#include <string>
#include <vector>

namespace skin {

// The problems found; empty when the skin passes. `depth` is the depth the
// file's name promises (8, 16 or 24), or 0 to take item 3's.
std::vector<std::string> CheckSkin(const Bytes& file, int depth = 0);

// The depth in a name such as "qen5_16.kdf", or 0.
int DepthFromFileName(const std::string& path);

}  // namespace skin
