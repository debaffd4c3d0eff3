#pragma once
// The Editing Studio's graphics file (drivers\editor8.kdf and its 16 and
// 24-bit forms): items 1 to 78 with the room's background, its 23 buttons,
// help and quit, the timeline's block strips, lane, mute and solo lamps, the
// ruler cell, the marker flag and the zoom slider.
#include "Items.h"

#include <vector>

namespace skin {

constexpr int kEditorItemCount = 78;

// items[n - 1] is item n.
std::vector<Item> BuildEditorItems();

}  // namespace skin
