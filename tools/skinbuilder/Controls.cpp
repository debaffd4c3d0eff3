/*
 * Draws the skin's controls, each function returning one picture as a new Canvas. Most begin with
 * a copy of `back`, which sets the control's size and shows where nothing is painted over it, and
 * then paint from the bottom layer up. Rounded outlines are cleared last, because drawing would
 * make those pixels opaque again. What is cleared follows from the size, not from the frame or
 * state, so the frames of one control can share a mask. Nothing is kept between calls.
 */
#include "Controls.h"

#include "Font.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace skin::controls {

using namespace theme;
namespace w = widgets;

namespace {

constexpr double kPi = std::numbers::pi;

// Clears the corners of a rounded rectangle filling the canvas (hard edge).
void ClearCorners(Canvas& c, int radius) {
    int wd = c.Width(), ht = c.Height();
    for (int y = 0; y < ht; ++y)
        for (int x = 0; x < wd; ++x) {
            // The clamped point is the nearest corner centre; along the straight edges one offset
            // is 0, so nothing is cleared there. With radius 3, pixel (0, 0) measures against (3,
            // 3): 9 + 9 = 18 is over 9 and it is cleared, while (1, 1) gives 8 and stays.
            // std::clamp needs its low bound no higher than its high one, so each side must be at
            // least 2 * radius + 1.
            int cx = std::clamp(x, radius, wd - 1 - radius), cy = std::clamp(y, radius, ht - 1 - radius);
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > radius * radius) c.Clear(x, y);
        }
}

Rgb SetColour(LightSet set) {
    switch (set) {
    case LightSet::Held: return kGreen;
    case LightSet::Latched: return kAmber;
    case LightSet::Loaded: return {90, 150, 200};
    case LightSet::Transposed: return kViolet;
    case LightSet::HeldAlt: return kCyan;
    case LightSet::EmptySelected: return kWhite;
    case LightSet::Idle: break;
    }
    return {60, 64, 72};
}

}  // namespace

// The first fill covers the whole copy, so `back` gives little more than the size. index counts
// from 0 and the number drawn from 1. The set's colour is used only when lit; the unlit states
// have fixed shades, and a white frame or a small corner mark tells them apart.
Canvas TrackLight(const Canvas& back, int index, LightSet set) {
    Canvas c = back;
    Rect all{0, 0, c.Width(), c.Height()};
    bool lit = set == LightSet::Held || set == LightSet::Latched || set == LightSet::Transposed || set == LightSet::HeldAlt;
    Rgb colour = SetColour(set);
    c.Fill(all, {8, 9, 11});
    Rect face = all.Inset(1);
    if (lit) {
        c.VerticalGradient(face, Mix(colour, kWhite, 0.35), Scale(colour, 0.75));
    } else if (set == LightSet::Loaded) {
        c.VerticalGradient(face, {50, 60, 72}, {34, 40, 50});
    } else {
        c.VerticalGradient(face, {44, 48, 55}, {30, 33, 38});
    }
    c.Bevel(face, lit ? Mix(colour, kWhite, 0.7) : Rgb{80, 86, 96}, lit ? Scale(colour, 0.45) : Rgb{18, 20, 24});
    if (set == LightSet::EmptySelected) c.Frame(face.Inset(1), kWhite);
    if (set == LightSet::Loaded) c.Fill({face.right - 7, face.top + 3, face.right - 3, face.top + 6}, {120, 190, 255});
    TextStyle s = Label(lit ? Rgb{16, 18, 20} : set == LightSet::Idle ? Rgb{120, 126, 136} : kWhite);
    s.shadow = !lit;
    DrawTextIn(c, face, std::to_string(index + 1), s);
    ClearCorners(c, 3);
    return c;
}

Canvas PillLamp(const Canvas& back, Rgb colour, bool lit, bool keyed) {
    Canvas c = back;
    Rect all{0, 0, c.Width(), c.Height()};
    c.RoundedFill(all, c.Height() / 2, {6, 7, 9});
    // Inset by 1 with a radius smaller by 1, the lamp leaves the dark pill beneath showing as a
    // thin rim.
    c.RoundedGradient(all.Inset(1), c.Height() / 2 - 1, lit ? Mix(colour, kWhite, 0.5) : Scale(colour, 0.32),
                      lit ? colour : Scale(colour, 0.16));
    if (keyed) ClearCorners(c, c.Height() / 2);
    return c;
}

Canvas RoundLamp(const Canvas& back, Rgb colour, bool lit, bool keyed) {
    Canvas c = back;
    // Half the shorter side, so the lamp also fits an oblong patch: 40 x 30 gives r = 15 and a
    // lamp of radius 13.5.
    double r = std::min(c.Width(), c.Height()) / 2.0;
    w::Lamp(c, c.Width() / 2.0, c.Height() / 2.0, r - 1.5, colour, lit);
    if (keyed) c.ClearOutsideDisc(c.Width() / 2.0, c.Height() / 2.0, r);
    return c;
}

Canvas MeterLed(const Canvas& back, int led, bool lit) {
    Canvas c = back;
    Rgb colour = led == 0 ? kRed : led <= 2 ? kAmber : kGreen;
    w::Led(c, {0, 0, c.Width(), c.Height()}, colour, lit);
    return c;
}

Canvas PushButton(const Canvas& back, std::string_view label, w::ButtonState state, Rgb lit) {
    Canvas c = back;
    w::Button(c, {0, 0, c.Width(), c.Height()}, label, state, lit);
    return c;
}

Canvas SmallButton(const Canvas& back, std::string_view label, bool lit, Rgb litColour) {
    Canvas c = back;
    Rect all{0, 0, c.Width(), c.Height()};
    c.Fill(all, {8, 9, 11});
    Rect face = all.Inset(1);
    if (lit) {
        c.VerticalGradient(face, Scale(litColour, 0.55), Scale(litColour, 0.3));
        c.Bevel(face, Mix(litColour, kWhite, 0.4), Scale(litColour, 0.2));
    } else {
        c.VerticalGradient(face, {62, 67, 76}, {42, 46, 53});
        c.Bevel(face, {100, 106, 118}, {24, 26, 30});
    }
    TextStyle s = Label(lit ? kWhite : Rgb{190, 196, 206});
    s.shadowColour = lit ? Scale(litColour, 0.15) : Rgb{16, 17, 20};
    DrawTextIn(c, face, label, s);
    ClearCorners(c, 2);
    return c;
}

// litLamp runs from 1 to 4, and 0 lights none. Lamps count down the left column, then the right:
// lamp 2 is centred on (10.5, 40.5), lamp 3 on (Width - 10.5, 13.5).
Canvas BeatLamps(const Canvas& back, int litLamp) {
    Canvas c = back;
    c.ClearAll();
    const double xs[2] = {10.5, c.Width() - 10.5};
    for (int n = 0; n < 4; ++n) {
        double cx = xs[n / 2], cy = 13.5 + (n % 2) * 27;
        w::Lamp(c, cx, cy, 7, n == 0 ? kRed : kGreen, n + 1 == litLamp);
    }
    // One mask for all frames: exactly the four lamp discs.
    Canvas masked = back;
    masked.ClearAll();
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
            for (int n = 0; n < 4; ++n) {
                double cx = xs[n / 2], cy = 13.5 + (n % 2) * 27;
                if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= 8.5) {
                    // The lamps have radius 7 but the mask 8.5, so a pixel the lamp left clear
                    // takes the background and is opaque in each frame, whichever lamp is lit.
                    masked.Set(x, y, c.IsClear(x, y) ? back.At(x, y) : c.At(x, y));
                    break;
                }
            }
    return masked;
}

Canvas BarLamps(const Canvas& back, int litLamp) {
    Canvas c = back;
    c.ClearAll();
    for (int k = 1; k <= 8; ++k) {
        // Each LED is 6 high on a pitch of 8: k = 1 covers rows 1 to 6 and k = 8 rows 57 to 62,
        // with two rows between neighbours left transparent.
        Rect led = RectAt(0, 1 + (k - 1) * 8 - 0, c.Width(), 6);
        w::Led(c, led, k == 1 ? kRed : kAmber, k == litLamp);
    }
    return c;
}

Canvas Knob(const Canvas& back, int frame, int frames, Rgb arc) {
    Canvas c = back;
    double cx = c.Width() / 2.0, cy = c.Height() / 2.0, outer = c.Width() / 2.0;
    c.Disc(cx, cy, outer, {10, 11, 13});
    c.Ring(cx, cy, outer - 3.5, outer - 0.5, {36, 39, 45});
    // The first and last frames are the two ends of the travel, hence frames - 1. The test keeps a
    // single-frame knob from dividing by 0.
    double t = frames > 1 ? (double)frame / (frames - 1) : 0;
    // Angles grow clockwise because y points down. The travel starts at the lower left, 135
    // degrees, and sweeps 270 to the lower right: frame 10 of 21 has t = 0.5 and points straight
    // up.
    double start = kPi * 0.75, sweep = kPi * 1.5;
    int steps = 48;
    for (int i = 0; i <= steps * t; ++i) {
        double a = start + sweep * i / steps;
        c.Disc(cx + std::cos(a) * (outer - 2), cy + std::sin(a) * (outer - 2), 1.3, arc);
    }
    double a = start + sweep * t;
    c.Disc(cx + std::cos(a) * (outer - 2), cy + std::sin(a) * (outer - 2), 2.2, kWhite);
    c.ClearOutsideDisc(cx, cy, outer);
    // Has to follow the drawing, since the first disc paints the whole face; a band 3.5 pixels
    // wide remains.
    for (int y = 0; y < c.Height(); ++y)  // the value display shows through the middle
        for (int x = 0; x < c.Width(); ++x)
            if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) < outer - 3.5) c.Clear(x, y);
    return c;
}

Canvas TempoDial(const Canvas& back, int frame, int frames) {
    Canvas c = back;
    double cx = c.Width() / 2.0, cy = c.Height() / 2.0, r = c.Width() / 2.0;
    c.RadialDisc(cx - 4, cy - 5, r, {88, 94, 106}, {30, 33, 38});
    c.Ring(cx, cy, r - 2, r, {12, 13, 15});
    for (int i = 0; i < 24; ++i) {
        double a = 2 * kPi * i / 24;
        c.Line(cx + std::cos(a) * (r - 6), cy + std::sin(a) * (r - 6), cx + std::cos(a) * (r - 3), cy + std::sin(a) * (r - 3),
               1, {130, 138, 150});
    }
    c.RadialDisc(cx - 2, cy - 3, r - 9, {70, 76, 86}, {40, 44, 50});
    // A full turn has no end stops, so this divides by frames and not frames - 1. With 24 frames a
    // step is 15 degrees: frame 0 points up, frame 6 right, and frame 23 stops one step short of
    // frame 0.
    double a = -kPi / 2 + 2 * kPi * frame / frames;
    c.Line(cx + std::cos(a) * 4, cy + std::sin(a) * 4, cx + std::cos(a) * (r - 8), cy + std::sin(a) * (r - 8), 2.5, kAccent);
    c.Disc(cx, cy, 3, {20, 22, 26});
    c.ClearOutsideDisc(cx, cy, r);
    return c;
}

Canvas CrossfaderKnob(int kind) {
    Canvas c(20, 20);
    Rect cap{2, 0, 18, 20};
    c.RoundedGradient(cap, 3, {150, 156, 168}, {70, 76, 86});
    c.Bevel(cap.Inset(1), {196, 202, 212}, {40, 44, 50});
    for (int y = 4; y <= 15; y += 3) c.HLine(5, 15, y, {54, 58, 66});
    Rgb mark = kind == 3 ? kWhite : kind == 1 ? kAccent : kCyan;
    c.Fill({9, 2, 11, 18}, mark);
    // Kind 0 has its mark left of the centre line, 2 right of it and 1 across it; kind 3 has the
    // line alone.
    if (kind != 3) c.Fill(kind == 0 ? Rect{4, 8, 7, 12} : kind == 2 ? Rect{13, 8, 16, 12} : Rect{7, 8, 13, 12}, mark);
    // The same strips and corner pixels are cleared for each kind, which gives the one mask that
    // Check.cpp asks of items 309 to 312.
    c.ClearRect({0, 0, 2, 20});
    c.ClearRect({18, 0, 20, 20});
    for (int y : {0, 19})
        for (int x : {2, 17}) c.Clear(x, y);
    return c;
}

namespace {
// Seven segments of a 9 x 15 cell: a, b, c, d, e, f, g.
void Segment(Canvas& c, int cellX, int seg, Rgb colour) {
    // Segments span columns 1 to 8 and rows 1 to 13 of the cell, so column 0 keeps neighbouring
    // glyphs apart.
    int x = cellX + 1, y = 1;
    Rect r;
    switch (seg) {
    case 0: r = {x + 1, y, x + 6, y + 2}; break;
    case 1: r = {x + 6, y + 1, x + 8, y + 6}; break;
    case 2: r = {x + 6, y + 7, x + 8, y + 12}; break;
    case 3: r = {x + 1, y + 11, x + 6, y + 13}; break;
    case 4: r = {x - 1 + 1, y + 7, x + 2, y + 12}; break;
    case 5: r = {x, y + 1, x + 2, y + 6}; break;
    default: r = {x + 1, y + 5, x + 6, y + 7}; break;
    }
    c.Fill(r, colour);
}
}  // namespace

Canvas GlyphStrip() {
    // Segments lit per digit 0-9, then '-', then blank.
    const char* const kSegments[12] = {"abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg",
                                       "abcdfg", "g", ""};
    Canvas c(108, 15, kLcdFace);
    for (int cell = 0; cell < 12; ++cell) {
        // All seven segments go down dim and the lit ones over them, so even the blank cell shows
        // unlit segments. A letter's distance from 'a' is its segment number: 'g' gives 6, the
        // middle bar. Digit d starts at column 9 * d, the minus at 90 and the blank at 99.
        for (int s = 0; s < 7; ++s) Segment(c, cell * 9, s, {16, 40, 24});
        for (const char* p = kSegments[cell]; *p; ++p) Segment(c, cell * 9, *p - 'a', {80, 250, 110});
    }
    return c;
}

Canvas Turntable(const Canvas& back, int turntable, int frame) {
    Canvas c = back;
    double cx = c.Width() / 2.0, cy = c.Height() / 2.0, r = c.Width() / 2.0;
    c.Disc(cx, cy, r, {14, 15, 17});
    for (double g = r - 3; g > 10; g -= 2.5) c.Ring(cx, cy, g - 0.5, g, {30, 32, 36});
    Rgb label = turntable == 0 ? kAccent : kCyan;
    c.RadialDisc(cx - 2, cy - 2, 10, Mix(label, kWhite, 0.3), Scale(label, 0.7));
    // Frames 0 to 8 turn 40 degrees each. Frame 9 stands apart: it has the angle of frame 0, with
    // the line and rim dots in grey.
    double a = (frame == 9 ? 0 : frame * 2 * kPi / 9) - kPi / 2;
    c.Line(cx + std::cos(a) * 4, cy + std::sin(a) * 4, cx + std::cos(a) * 9, cy + std::sin(a) * 9, 2, {20, 20, 24});
    c.Line(cx + std::cos(a) * 12, cy + std::sin(a) * 12, cx + std::cos(a) * (r - 3), cy + std::sin(a) * (r - 3), 1.5,
           frame == 9 ? Rgb{140, 146, 156} : kWhite);
    // Strobe dots on the rim, moving with the platter.
    for (int i = 0; i < 12; ++i) {
        // The dots are 30 degrees apart while a frame turns 40, so the ring of dots appears to
        // advance by 10 degrees per frame.
        double d = a + i * 2 * kPi / 12;
        c.Disc(cx + std::cos(d) * (r - 1.5), cy + std::sin(d) * (r - 1.5), 1, frame == 9 ? Rgb{90, 96, 106} : Rgb{200, 206, 216});
    }
    c.Disc(cx, cy, 1.5, {200, 200, 210});
    c.ClearOutsideDisc(cx, cy, r);
    return c;
}

// door indexes both tables and must be 0 to 3. Widths follow the canvas but the rows are fixed, so
// the canvas needs a height of at least 156 to hold both lines of text.
Canvas Door(const Canvas& back, int door, bool pressed) {
    const char* const kNames[4] = {"REMIX", "RECORDING", "EDITING", "FX"};
    const Rgb kColours[4] = {kAccent, kRed, kCyan, kViolet};
    Canvas c = back;
    Rect all{0, 0, c.Width(), c.Height()};
    Rgb tint = kColours[door];
    c.RoundedGradient(all, 6, pressed ? Rgb{62, 68, 78} : Rgb{52, 57, 65}, pressed ? Rgb{36, 40, 46} : Rgb{30, 33, 38});
    c.Bevel(all.Inset(1), pressed ? tint : Rgb{104, 110, 122}, pressed ? Scale(tint, 0.5) : Rgb{16, 18, 21}, pressed ? 2 : 1);
    Rect icon{16, 16, c.Width() - 16, 112};
    c.Fill(icon, {14, 16, 19});
    c.Bevel(icon, kRecessDark, kRecessLight);
    Rgb ink = pressed ? Mix(tint, kWhite, 0.3) : tint;
    double mx = c.Width() / 2.0;
    switch (door) {
    case 0:  // two decks and a fader
        for (int t = 0; t < 2; ++t) {
            double x = mx + (t ? 26 : -26);
            c.Disc(x, 56, 22, {8, 9, 10});
            c.Ring(x, 56, 14, 20, Scale(ink, 0.5));
            c.Disc(x, 56, 6, ink);
        }
        c.Fill({(int)mx - 20, 92, (int)mx + 20, 96}, {60, 64, 72});
        c.Fill({(int)mx - 4, 88, (int)mx + 4, 100}, ink);
        break;
    case 1:  // microphone on its cradle
        // Only the lower arc of this ring survives: the next fill, in the icon's ground colour,
        // wipes it above row 62 before the microphone is drawn. The ring ends at 58 + 21 = 79,
        // where the stem starts.
        c.Ring(mx, 58, 18, 21, Scale(ink, 0.8));
        c.Fill({(int)mx - 30, 30, (int)mx + 30, 62}, {14, 16, 19});
        c.RoundedFill({(int)mx - 12, 30, (int)mx + 12, 74}, 11, ink);
        for (int y = 40; y < 70; y += 5) c.HLine((int)mx - 9, (int)mx + 9, y, Scale(ink, 0.5));
        c.Fill({(int)mx - 2, 79, (int)mx + 2, 96}, Scale(ink, 0.8));
        c.Fill({(int)mx - 14, 96, (int)mx + 14, 100}, Scale(ink, 0.8));
        break;
    case 2:  // timeline grid with blocks
        for (int row = 0; row < 4; ++row) {
            int y = 30 + row * 18;
            c.HLine(icon.left + 6, icon.right - 6, y + 14, {40, 44, 50});
            // The remainders scatter the blocks without a table: rows 0 to 3 start at 24, 53, 32
            // and 61, with lengths 30, 47, 34 and 51.
            int start = 24 + (row * 29) % 50, len = 30 + (row * 17) % 30;
            c.RoundedFill(RectAt(start, y + 2, len, 10), 2, row % 2 ? Scale(ink, 0.7) : ink);
        }
        c.VLine(70, 24, 104, kWhite);
        break;
    default:  // a waveform through an effect
        for (int i = 0; i < 48; ++i) {
            double x0 = icon.left + 8 + i * 2.0, x1 = x0 + 2;
            // y1 is computed for i + 1, so each piece ends where the next begins. The swing fades
            // from 26 to about 12 at the last point, as exp(-0.8) is about 0.45.
            double y0 = 64 + std::sin(i * 0.5) * 26 * std::exp(-i / 60.0), y1 = 64 + std::sin((i + 1) * 0.5) * 26 * std::exp(-(i + 1) / 60.0);
            c.Line(x0, y0, x1, y1, 2, ink);
        }
        break;
    }
    TextStyle s = Title(2);
    s.colour = pressed ? kWhite : Rgb{210, 214, 222};
    std::string name = kNames[door];
    if (TextWidth(name, s) > c.Width() - 12) s.scale = 1;
    DrawTextIn(c, {0, 118, c.Width(), 140}, name, s);
    TextStyle sub = Label(pressed ? tint : Rgb{120, 126, 138});
    DrawTextIn(c, {0, 142, c.Width(), 156}, "STUDIO", sub);
    return c;
}

Canvas LevelMeter(const Canvas& back, int frame, int frames) {
    Canvas c = back;
    Rect all{0, 0, c.Width(), c.Height()};
    c.Fill(all, {6, 7, 9});
    // Frame 0 lights nothing, hence one segment fewer than frames; frames must be at least 2 or
    // this divides by 0. A width of 100 with 21 frames gives 20 segments, a step of 96 / 20 = 4
    // and left = (100 - 80) / 2 = 10, which splits the spare width between both ends.
    int segments = frames - 1, step = (c.Width() - 4) / segments;
    int left = (c.Width() - step * segments) / 2;
    for (int i = 0; i < segments; ++i) {
        // The zones count from the right end: of 20 segments, 17 to 19 are red and 13 to 16 amber.
        Rgb colour = i >= segments - 3 ? kRed : i >= segments - 7 ? kAmber : kGreen;
        Rect seg = RectAt(left + i * step, 3, step - 1, c.Height() - 6);
        c.VerticalGradient(seg, i < frame ? Mix(colour, kWhite, 0.35) : Scale(colour, 0.22),
                           i < frame ? colour : Scale(colour, 0.12));
    }
    return c;
}

// A single transparent pixel. The overlap tests in Check.cpp pass over pictures this small, so it
// claims no hit area.
Canvas Placeholder() {
    Canvas c(1, 1);
    c.ClearAll();
    return c;
}

}  // namespace skin::controls
