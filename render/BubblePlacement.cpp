/*
 * Computes a help bubble's size from measured texts, then its screen rectangle: a preferred spot,
 * pushed back inside the screen, then moved sideways off the cursor.
 */
#include "render/BubblePlacement.h"

#include <algorithm>

BubbleSize BubbleSizeForEntry(BubbleSize title, BubbleSize note, BubbleSize text)
{
    const int margin = 8;
    // With title 60x14, note 40x13 and text 200x42 the heading takes 116, so the text decides the
    // width: 216 by 75.
    const int heading = title.cx + 12 + note.cx + 4;
    BubbleSize size;
    size.cx = (heading < text.cx ? text.cx : heading) + 2 * margin;
    size.cy = std::max(title.cy, note.cy) + 3 + text.cy + 2 * margin;
    return size;
}

BubbleSize BubbleSizeForText(BubbleSize text)
{
    const int margin = 4;
    return {text.cx + 2 * margin + 1, text.cy + 2 * margin};
}

BubbleRect PlaceBubble(const BubblePlaceInput& in)
{
    const int width = in.size.cx, height = in.size.cy;
    int x, y;
    if (in.hasAnchor) {
        // An anchor at 100, 40 wide, with origin 0 puts the left edge at 120.
        x = in.originX + in.anchorX + in.anchorWidth / 2;
        y = in.originY + in.anchorY - height;
    } else if (in.hasCursor) {
        x = in.cursorX + 35;
        y = in.cursorY - 35;
    } else {
        x = (in.screenWidth - width) / 2;
        y = (in.screenHeight - height) / 2;
    }

    if (x + width > in.screenWidth)
        x = in.screenWidth - width;
    if (y < 0)
        y = 3;
    if (y + height > in.screenHeight)
        y = in.screenHeight - 3 - height;

    // A bubble under the pointer would hide what it explains: step aside.
    if (in.hasCursor) {
        const bool nearCursor = in.cursorX >= x - 24 && in.cursorX < x + width + 24 && in.cursorY >= y - 9 &&
                                in.cursorY < y + height + 9;
        if (nearCursor) {
            // With the cursor at 600 and a width of 120, 612 + 120 passes 640, so the bubble goes
            // left of it, to 468.
            x = in.cursorX + 12;
            if (x + width > in.screenWidth)
                x = in.cursorX - 12 - width;
        }
    }
    return {x, y, x + width, y + height};
}
