/*
 * Supplies the text styles and draws the shared chassis, panels, displays, buttons and lamps
 * straight onto the caller's canvas, building them from gradients, bevels and discs. Nothing is
 * remembered between calls, so the caller's drawing order decides what covers what.
 */
#include "Widgets.h"

#include <cmath>

namespace skin::theme {

TextStyle Label(Rgb colour) {
    TextStyle s;
    s.colour = colour;
    return s;
}

TextStyle Title(int scale) {
    TextStyle s;
    s.colour = kWhite;
    s.scale = scale;
    return s;
}

}  // namespace skin::theme

namespace skin::widgets {

using namespace theme;

// Brushing touches the even rows, with a brighter fleck at each eleventh pixel. The flecks step
// one pixel right per brushed row: row 0 has them at x = 0, 11, 22 and row 2 at 1, 12, 23. The
// bevel comes last so that the brushing does not alter its colours.
void Chassis(Canvas& c) {
    Rect all{0, 0, c.Width(), c.Height()};
    c.VerticalGradient(all, kChassisTop, kChassisBottom);
    // Fine horizontal brushing.
    for (int y = 0; y < c.Height(); y += 2)
        for (int x = 0; x < c.Width(); ++x)
            c.Set(x, y, Scale(c.At(x, y), ((x * 7 + y * 13) % 11 == 0) ? 1.06 : 1.02));
    c.Bevel(all, {78, 84, 94}, {8, 9, 11}, 2);
}

void Panel(Canvas& c, const Rect& r, std::string_view title) {
    c.RoundedFill(r, 4, kRecess);
    c.VerticalGradient(r.Inset(3), {21, 23, 28}, {15, 17, 20});
    c.Bevel(r, kRecessDark, kRecessLight);
    if (!title.empty()) {
        TextStyle s = Label(kAccent);
        int w = TextWidth(title, s);
        Rect tab = RectAt(r.left + 6, r.top + 3, w + 6, 11);
        c.Fill(tab, {30, 25, 18});
        DrawText(c, tab.left + 3, tab.top + 2, title, s);
    }
}

void LcdFace(Canvas& c, const Rect& r) {
    c.Bevel(r.Inset(-2), kLcdBezelDark, kLcdBezelLight, 2);
    c.Fill(r, kLcdFace);
}

void Button(Canvas& c, const Rect& r, std::string_view label, ButtonState state, Rgb litColour) {
    bool down = state != ButtonState::Up;
    c.Fill(r, {12, 13, 16});
    Rect face = r.Inset(1);
    if (down) {
        c.VerticalGradient(face, kPressedTop, kPressedBottom);
        c.Bevel(face, {14, 15, 18}, {64, 70, 80});
    } else {
        c.VerticalGradient(face, kButtonTop, kButtonBottom);
        c.Bevel(face, {124, 132, 146}, {30, 33, 38});
    }
    // Pressed and lit buttons share the sunken face and shifted label, so the ink helps tell them
    // apart: a half mix with litColour when pressed, the full colour when lit.
    Rgb ink = state == ButtonState::Lit ? litColour : down ? Mix(kWhite, litColour, 0.5) : kWhite;
    TextStyle s = Label(ink);
    s.shadowColour = down ? Rgb{0, 0, 0} : Rgb{24, 26, 30};
    Rect text = face.Moved(down ? 1 : 0, down ? 1 : 0);
    // A face 16 high means r is at least 18 high; smaller buttons show the lit state by ink alone.
    // Lowering the top of the text box makes room for the bar.
    if (state == ButtonState::Lit && face.Height() >= 16) {
        // A small lit bar along the top edge.
        c.Fill({face.left + 4, face.top + 2, face.right - 4, face.top + 4}, litColour);
        text.top += 2;
    }
    DrawTextIn(c, text, label, s);
}

void Lamp(Canvas& c, double cx, double cy, double radius, Rgb colour, bool lit) {
    c.Disc(cx, cy, radius + 1, {6, 7, 9});
    if (lit) {
        c.RadialDisc(cx - radius * 0.2, cy - radius * 0.2, radius, Mix(colour, kWhite, 0.6), colour);
    } else {
        c.RadialDisc(cx - radius * 0.2, cy - radius * 0.2, radius, Scale(colour, 0.38), Scale(colour, 0.16));
    }
    // The highlight's radius has a floor of 0.8 to keep it visible on small lamps: radius 3 would
    // otherwise give 0.66.
    c.Disc(cx - radius * 0.35, cy - radius * 0.4, std::max(0.8, radius * 0.22), Mix(lit ? colour : Scale(colour, 0.3), kWhite, 0.7));
}

void Led(Canvas& c, const Rect& r, Rgb colour, bool lit) {
    c.Fill(r, {6, 7, 9});
    Rect face = r.Inset(1);
    if (lit) {
        c.VerticalGradient(face, Mix(colour, kWhite, 0.45), colour);
    } else {
        c.VerticalGradient(face, Scale(colour, 0.3), Scale(colour, 0.16));
    }
}

void Screws(Canvas& c, const Rect& r) {
    for (int i = 0; i < 4; ++i) {
        // i % 2 picks left or right, i / 2 top or bottom. Each centre ends up 6.5 pixels in from
        // both edges, so left = 4 gives x = 10.5.
        double x = (i % 2 ? r.right - 7 : r.left + 6) + 0.5, y = (i / 2 ? r.bottom - 7 : r.top + 6) + 0.5;
        c.RadialDisc(x, y, 3, {150, 156, 166}, {60, 64, 72});
        c.Line(x - 2, y + 1.5, x + 2, y - 1.5, 1, {40, 42, 48});
    }
}

void Logo(Canvas& c, int x, int y, int scale) {
    TextStyle s = Title(scale);
    s.colour = kAccent;
    s.shadowColour = {10, 8, 4};
    DrawText(c, x, y, "VELMARO", s);
    TextStyle small = Label({150, 158, 170});
    DrawText(c, x + TextWidth("VELMARO", s) + 6, y + TextHeight(s) - 7, "STUDIO", small);
}

}  // namespace skin::widgets
