/*
 * Draws the small button icons and the usage pictures from plain shapes. Each picture starts on a
 * fully clear canvas, so whatever is not painted stays transparent.
 */
#include "TrackLoadingArt.h"

namespace banner {

namespace {

using skin::Canvas;
using skin::Rgb;

Canvas ClearCanvas(int size) {
    Canvas canvas(size, size);
    canvas.ClearAll();
    return canvas;
}

}  // namespace

skin::Canvas DrawPlayIcon() {
    Canvas canvas = ClearCanvas(16);
    for (int column = 0; column < 9; ++column) {
        // Half the column's height shrinks from 6 at the left to 6 - 48 / 9 = 1 at the right, all
        // in whole numbers, which leaves a blunt tip.
        const int half = 6 - (column * 6) / 9;
        canvas.VLine(4 + column, 8 - half, 8 + half, Rgb{20, 140, 40});
    }
    return canvas;
}

skin::Canvas DrawStopIcon() {
    Canvas canvas = ClearCanvas(16);
    canvas.Fill(skin::RectAt(4, 4, 9, 9), Rgb{40, 40, 40});
    return canvas;
}

skin::Canvas DrawPlayingIcon() {
    Canvas canvas = ClearCanvas(16);
    canvas.Fill(skin::RectAt(4, 3, 3, 11), Rgb{20, 140, 40});
    canvas.Fill(skin::RectAt(9, 3, 3, 11), Rgb{20, 140, 40});
    return canvas;
}

skin::Canvas DrawCopyrightIcon() {
    Canvas canvas = ClearCanvas(16);
    const Rgb ink{30, 30, 120};
    canvas.Ring(7.5, 7.5, 5.8, 7.2, ink);
    // The C: a ring with its right side cut away.
    Canvas letter = ClearCanvas(16);
    letter.Ring(7.5, 7.5, 2.2, 3.6, ink);
    // The letter's outer edge is at 7.5 + 3.6 = 11.1, so a cut from x = 9 to 12 opens its right
    // side.
    letter.ClearRect(skin::RectAt(9, 6, 4, 4));
    canvas.Paste(letter, 0, 0);
    return canvas;
}

skin::Canvas DrawUsagePicture(int kind) {
    // Clear pixels are written as the magenta colour key.
    Canvas canvas = ClearCanvas(32);
    const Rgb colours[3] = {{40, 110, 200}, {220, 150, 20}, {30, 150, 60}};
    // A kind outside 0 to 2 takes the first colour, and the last branch below gives it the
    // matching person.
    const Rgb colour = colours[kind < 0 || kind > 2 ? 0 : kind];
    canvas.Disc(15.5, 15.5, 14.5, colour);
    canvas.Ring(15.5, 15.5, 12.5, 14.5, skin::Scale(colour, 0.6));
    // A mark per kind: one person, a half-filled bar, a full bar.
    const Rgb white{255, 255, 255};
    if (kind == 1) {
        canvas.Fill(skin::RectAt(8, 13, 16, 6), skin::Scale(colour, 0.6));
        // White covers 8 of the bar's 16 pixels, half of it.
        canvas.Fill(skin::RectAt(8, 13, 8, 6), white);
    } else if (kind == 2) {
        canvas.Fill(skin::RectAt(8, 13, 16, 6), white);
    } else {
        canvas.Disc(15.5, 10.5, 3.5, white);
        canvas.Fill(skin::RectAt(10, 16, 12, 8), white);
    }
    return canvas;
}

}  // namespace banner
