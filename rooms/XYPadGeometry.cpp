/*
 * Turns a pad size, a ball size and a 0..1 position into the rectangles and bitmap corner to draw,
 * and a cursor coordinate into such a position, with no state kept between calls.
 */
#include "rooms/XYPadGeometry.h"

#include <cmath>
#include <cstdlib>

namespace {

// trunc(extent * fraction) for a fraction the pad keeps in 0..1 (or -0.5..0.5).
int Scaled(int extent, double fraction) { return static_cast<int>(std::trunc(extent * fraction)); }

XYRect Inset(XYRect r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right - dx, r.bottom - dy}; }

}  // namespace

XYPadPicture LayOutXYPad(int padWidth, int padHeight, int ballWidth, int ballHeight, bool active, float x, float y)
{
    // The margin lets the ball overhang the inner area yet stay on the pad: a 16-pixel ball on a
    // 100-pixel pad gives 9..91, so its left edge runs from 1 to 83.
    const XYRect inner = Inset(Inset({0, 0, padWidth, padHeight}, 4, 4), ballWidth / 4 + 1, ballHeight / 4 + 1);
    const int width = inner.right - inner.left;
    const int height = inner.bottom - inner.top;
    XYPadPicture picture{};
    int dx = 1, dy = 1;
    if (active) {
        picture.ballX = inner.left + Scaled(width, x) - ballWidth / 2;
        picture.ballY = inner.top + Scaled(height, y) - ballHeight / 2;
        // Half the vertical ellipse's width: 0 at x 0.5, and half the inner width at either end.
        dx = std::abs(Scaled(width, 0.5 - x));
        dy = std::abs(Scaled(height, 0.5 - y));
    } else {
        picture.ballX = inner.left + width / 2 - ballWidth / 2;
        picture.ballY = inner.top + height / 2 - ballHeight / 2;
    }
    const int cx = (inner.left + inner.right) / 2;
    const int cy = (inner.top + inner.bottom) / 2;
    picture.horizontal = {inner.left, cy - dy, inner.right, cy + dy};
    picture.vertical = {cx - dx, inner.top, cx + dx, inner.bottom};
    return picture;
}

float XYPadFraction(int coordinate, int extent)
{
    // Leaving early on an empty extent also keeps the division below from dividing by zero.
    if (coordinate == 0 || extent <= 0) return 0.0f;
    const float fraction = static_cast<float>(coordinate) / static_cast<float>(extent);
    // A captured drag can leave the window on the left or the top.
    if (fraction < 0.0f) return 0.0f;
    return fraction > 1.0f ? 1.0f : fraction;
}
