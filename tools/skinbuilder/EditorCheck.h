#pragma once
// Verifies that an Editing Studio graphics file (editor8.kdf, editor16.kdf,
// editor24.kdf) keeps the contract with the studio's Editing Studio: items 1
// to 78 valid BMPs of the file's depth, one colour table with the static
// colours in 8-bit files, the colour key only in keyed items, the background
// full-screen, up and down pictures of a control alike, block strips at
// least 512 x 8, lamps, knob and strips drawn at explicit places placed at
// (0, 0), a zoom slider its knob travels inside, controls apart from each
// other and from the room's displays, everything inside 640 x 480.
#include "Bmp.h"

#include <string>
#include <vector>

namespace skin {

std::vector<std::string> CheckEditorSkin(const Bytes& file, int depth = 0);

// True for a name such as "editor8.kdf".
bool IsEditorFileName(const std::string& path);

}  // namespace skin
