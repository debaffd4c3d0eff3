#pragma once
// Where a help bubble goes and how big it is, from measured text sizes and
// the screen: free of any window so that the rules are tested directly.

struct BubbleSize {
    int cx = 0, cy = 0;
};

struct BubbleRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// A bubble with a help entry: the title and, 12 pixels to its right, the
// note (4 pixels wider than measured) above the text, with an 8-pixel margin.
BubbleSize BubbleSizeForEntry(BubbleSize title, BubbleSize note, BubbleSize text);
// A bubble with the short text only: a 4-pixel margin and one more column.
BubbleSize BubbleSizeForText(BubbleSize text);

struct BubblePlaceInput {
    BubbleSize size;
    // The anchor sprite (placement and width), in layout coordinates.
    bool hasAnchor = false;
    int anchorX = 0, anchorY = 0, anchorWidth = 0;
    int originX = 0, originY = 0;
    // The cursor in screen coordinates, when known.
    bool hasCursor = false;
    int cursorX = 0, cursorY = 0;
    int screenWidth = 640, screenHeight = 480;
};

// The bubble's rectangle: its left edge above the anchor's middle and its
// bottom on the anchor's top (or up and right of the cursor), kept on the
// screen and off the cursor.
BubbleRect PlaceBubble(const BubblePlaceInput& in);
