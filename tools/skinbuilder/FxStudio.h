#pragma once
// The FX Studio's two graphics files: the room (drivers\DSP<depth>.kdf,
// items 2 to 86) and its effect pictures (drivers\fx<depth>.kdf, items 2 to
// 155, drawn at the picture place of the room). Item 1 of each is a
// placeholder the studio never reads.
#include "Items.h"

#include <vector>

namespace skin {

// items[n - 1] is item n.
std::vector<Item> BuildFxStudioRoom();
std::vector<Item> BuildFxPictures();

}  // namespace skin
