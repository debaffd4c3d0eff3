#pragma once
// The credits scroller's geometry: where the picture's window lies for its
// width and alignment, and how the picture climbs through it. Free of the
// Windows API so that the host build tests it.
#include "render/SongUILayout.h"

namespace credits {

enum Alignment : int { kAlignLeft = 1, kAlignCentre = 2 };  // any other value: right

// The area the picture scrolls in: the layout origin, the left and right
// bounds, the top and the height (layout coordinates).
struct ScrollArea {
    int offsetX = 0, offsetY = 0;
    int left = 0, right = 0, top = 0, height = 0;
};

// The scroll rectangle in window coordinates; a picture width of 0 (not
// known) keeps the bounds as they are.
songui::LayoutRect ScrollRect(const ScrollArea& area, int alignment, int pictureWidth);

// The picture's top starts this far above the rectangle's bottom.
constexpr int kStartAboveBottom = 56;
// Pixels climbed per 100 ms step.
constexpr int kStep = 2;

inline int StartPosition(int rectHeight) { return rectHeight - kStartAboveBottom; }
// One step up; once the picture has left through the top it enters again.
inline int NextPosition(int position, int pictureHeight, int rectHeight)
{
    position -= kStep;
    return position < -pictureHeight ? StartPosition(rectHeight) : position;
}

}  // namespace credits
