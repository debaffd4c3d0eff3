#pragma once
// The studio's track loading art: the preview and copyright button icons
// and the three usage pictures (magenta where transparent).
#include "Canvas.h"

namespace banner {

skin::Canvas DrawPlayIcon();     // a green triangle
skin::Canvas DrawStopIcon();     // a dark square
skin::Canvas DrawPlayingIcon();  // two bars: playing, press to stop
skin::Canvas DrawCopyrightIcon();
// The usage pictures: kind 0 personal, 1 limited, 2 production.
skin::Canvas DrawUsagePicture(int kind);

}  // namespace banner
