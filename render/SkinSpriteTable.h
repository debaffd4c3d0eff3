#pragma once
// The order in which the renderer makes its sprites from the skin's items,
// and which of them are blitted with the colour key. Free of the Windows API
// so that the host build tests it against the skin builder's manifest.
#include <vector>

namespace songui {

// Item 3 (the start picture), items 8 to 490, then the backgrounds 2, 4, 5, 6, 7.
const std::vector<int>& SpriteCreationOrder();
// Whether the sprite of skin item `item` is drawn with the colour key.
bool IsKeyedSkinItem(int item);
// The key of every keyed sprite after an 8-bit splash has set the palette
// (the palette index of magenta).
constexpr unsigned kPaletteMagenta = 253;

}  // namespace songui
