#pragma once
// Where the XY pad draws its ball and its two crossing ellipses, for a
// position (0..1 on each axis) and the active or idle look. Pad coordinates:
// (0, 0) is the pad's top-left corner. No window calls.

struct XYRect {
    int left, top, right, bottom;
    bool operator==(const XYRect& other) const
    {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
};

struct XYPadPicture {
    XYRect horizontal;  // the ellipse opened by the vertical position
    XYRect vertical;    // the ellipse opened by the horizontal position
    int ballX, ballY;   // top-left of the ball bitmap
};

// Idle: the ball in the middle and both ellipses closed to a crosshair.
XYPadPicture LayOutXYPad(int padWidth, int padHeight, int ballWidth, int ballHeight, bool active, float x,
                         float y);

// A screen coordinate as a position along an axis of the given extent:
// 0 for a coordinate of 0 (or below) or an empty extent, capped at 1.
float XYPadFraction(int coordinate, int extent);
