#pragma once
// The preview pictures of the personal page's colour schemes, which the
// wizard's colour-scheme page shows: a small drawing of a page in each
// scheme's colours. Outside the page's rounded corners the pictures hold
// the classic button-face colour, which the page draws as transparent.
#include "Canvas.h"

#include <vector>

namespace banner {

constexpr int kPreviewWidth = 352;
constexpr int kPreviewHeight = 160;
constexpr skin::Rgb kButtonFace{192, 192, 192};

struct SchemePreview {
    const char* file;  // in "Korvel Online\My Harbrel\"
    skin::Canvas picture;
};

std::vector<SchemePreview> DrawSchemePreviews();
// The list buttons' arrows, 16 x 16, pointing up or down.
skin::Canvas DrawArrowIcon(bool up);

}  // namespace banner
