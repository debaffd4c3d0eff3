#pragma once
// The upload wizard's art: the Korvel Radio and My-Harbrel banner pictures
// (drawn on the transparent key, so the banner's black band shows around
// the lettering) and the program's icon.
#include "Canvas.h"

namespace banner {

// The banners' size in pixels: they sit 6 pixels inside the wizard's
// banner button, whose picture band is the picture's height plus 12.
constexpr int kWidth = 240;
constexpr int kHeight = 22;

skin::Canvas DrawRadioBanner();
skin::Canvas DrawHarbrelBanner();
// 32 x 32, fully opaque inside a disc, transparent outside.
skin::Canvas DrawIcon();

}  // namespace banner
