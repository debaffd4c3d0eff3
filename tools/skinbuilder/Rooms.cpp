/*
 * Paints the rooms' backgrounds and the title and credits pictures, each on a fresh canvas
 * returned by value. A room starts with the chassis over the whole canvas, then the header, then
 * the panels with the displays, recesses and captions that sit on them. That order matters,
 * because a panel fills its rectangle and would paint over anything drawn there earlier. Controls
 * are placed by named rectangles and functions such as Door and MeterLed, while much of the
 * decoration uses plain pixel coordinates, so moving a control can also mean changing the numbers
 * around it.
 */
#include "Rooms.h"

#include "Font.h"
#include "Layout.h"
#include "Widgets.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace skin::rooms {

using namespace theme;
using namespace layout;
namespace w = widgets;

// The room name is right-aligned to column 556 to leave space for the buttons, or to 628 without
// them. The buttons themselves are not drawn; they get one shared recess reaching 3 pixels beyond
// the help button's top left and the quit button's bottom right.
void Header(Canvas& c, std::string_view room, bool buttons) {
    c.VerticalGradient({2, 2, kWidth - 2, 36}, {52, 57, 66}, {34, 37, 43});
    c.HLine(2, kWidth - 2, 36, {10, 11, 13});
    c.HLine(2, kWidth - 2, 37, {60, 65, 74});
    w::Logo(c, 12, 11, 2);
    TextStyle s = Label({130, 138, 150});
    DrawTextIn(c, {430, 13, buttons ? 556 : 628, 30}, room, s, Align::Right);
    w::LcdFace(c, kTitleLcd);
    if (buttons) c.Fill(Rect{kHelpButton.left - 3, kHelpButton.top - 3, kQuitButton.right + 3, kQuitButton.bottom + 3}, kRecess);
}

namespace {

void Caption(Canvas& c, int x, int y, std::string_view text, Rgb colour = kLabel) {
    DrawText(c, x, y, text, Label(colour));
}

void CaptionCentred(Canvas& c, const Rect& r, std::string_view text, Rgb colour = kLabel) {
    DrawTextIn(c, r, text, Label(colour));
}

// The stereo LED meters, at the same place in the Remixing and Recording Studios.
void MeterPanel(Canvas& c) {
    Rect panel{506, 190, 626, 272};
    w::Panel(c, panel, "OUTPUT");
    // Each channel gets one dark strip. LED 9 supplies its left edge and LED 0 its right edge, so
    // the LEDs count from right to left.
    for (int m = 0; m < 2; ++m) {
        Rect row{MeterLed(m, 9).left - 3, MeterLed(m, 0).top - 2, MeterLed(m, 0).right + 2, MeterLed(m, 0).bottom + 2};
        c.Fill(row, {8, 9, 11});
        Caption(c, 511, MeterLed(m, 0).top + 2, m == 0 ? "L" : "R", kAccent);
    }
    TextStyle tiny = Label({110, 116, 128});
    tiny.shadow = false;
    DrawText(c, 518, 258, "-20", tiny);
    DrawText(c, 597, 258, "0", tiny);
}

// The face is sized for three digits, a colon, one digit, a colon and three digits, which is why
// its right edge lies three glyph widths past the start of the third field. The colons are painted
// here, just after the first and second fields; the digits are not.
void CounterFace(Canvas& c, std::string_view caption) {
    Rect face{kCounterFieldX[0] - 4, kCounterFieldY - 3, kCounterFieldX[2] + 3 * kGlyphWidth + 4, kCounterFieldY + kGlyphHeight + 3};
    // The panel's width follows the face, but its top and bottom are fixed at 412 and 472, so a
    // change to kCounterFieldY has to be matched here.
    w::Panel(c, {face.left - 10, 412, face.right + 10, 472}, "");
    w::LcdFace(c, face);
    TextStyle green = Label({60, 200, 90});
    green.shadow = false;
    DrawText(c, kCounterFieldX[0] + 3 * kGlyphWidth + 2, kCounterFieldY + 4, ":", green);
    DrawText(c, kCounterFieldX[1] + kGlyphWidth + 1, kCounterFieldY + 4, ":", green);
    CaptionCentred(c, {face.left, 418, face.right, 428}, caption, {130, 138, 150});
    TextStyle tiny = Label({100, 108, 120});
    tiny.shadow = false;
    DrawText(c, kCounterFieldX[0] + 4, face.bottom + 4, "BAR", tiny);
    DrawText(c, kCounterFieldX[1] - 3, face.bottom + 4, "BT", tiny);
    DrawText(c, kCounterFieldX[2] + 2, face.bottom + 4, "TICK", tiny);
}

// The radius is half the width plus 4, which leaves a dark rim outside r. The height plays no part
// in it, so r is taken to be square.
void Vinyl(Canvas& c, const Rect& r) {
    c.Disc(r.left + r.Width() / 2.0, r.top + r.Height() / 2.0, r.Width() / 2.0 + 4, {10, 11, 13});
}

}  // namespace

Canvas ControlRoomBase() {
    Canvas c(kWidth, kHeight);
    w::Chassis(c);
    Header(c, "CONTROL ROOM");
    w::Panel(c, {14, 48, 626, 118}, "WELCOME");
    TextStyle big = Title(2);
    DrawTextIn(c, {14, 60, 626, 90}, "CHOOSE A STUDIO", big);
    CaptionCentred(c, {14, 92, 626, 110}, "OPEN A MIX, THEN STEP THROUGH A DOOR", {150, 158, 170});
    // A negative inset grows the rectangle, so each door gets a dark frame reaching 5 pixels
    // beyond it. The door's own picture is not drawn here.
    for (int i = 0; i < 4; ++i) {
        Rect d = Door(i);
        c.RoundedFill(d.Inset(-5), 6, {10, 11, 13});
        c.Bevel(d.Inset(-5), {8, 9, 10}, {70, 76, 86});
    }
    w::Panel(c, {14, 310, 626, 380}, "MIX");
    w::Panel(c, {14, 390, 626, 468}, "STATUS");
    Caption(c, kMixLamp.right + 10, kMixLamp.top + 5, "MIX LOADED");
    TextStyle dim = Label({110, 116, 128});
    DrawText(c, 200, 417, "REMIX AND DJ STUDIO FOR WINDOWS", dim);
    DrawText(c, 200, 433, "HELP EXPLAINS EVERY CONTROL", dim);
    w::Screws(c, {4, 4, kWidth - 4, kHeight - 4});
    return c;
}

Canvas RemixRoomBase() {
    Canvas c(kWidth, kHeight);
    w::Chassis(c);
    Header(c, "REMIX STUDIO");
    // Macro strip.
    c.Fill({70, 38, 569, 55}, {8, 9, 11});
    Caption(c, 14, 43, "MACRO", kAccent);
    DrawText(c, 578, 43, "HOLD", Label({120, 126, 138}));

    w::Panel(c, {14, 60, 334, 130}, "TRACKS");
    w::Panel(c, {14, 134, 334, 186}, "SWEV PRESETS");
    w::Panel(c, {342, 60, 626, 186}, "TRANSPORT AND SESSION");

    // Decks and crossfader.
    for (int t = 0; t < 2; ++t) {
        // Deck 0 covers columns 14 to 240 and deck 1 columns 273 to 499, which ends short of the
        // meter panel at 506. Deck A carries the higher tracks, 9-16, and deck B tracks 1-8.
        Rect deck = RectAt(14 + 259 * t, 190, 226, 82);
        w::Panel(c, deck, "");
        Vinyl(c, Turntable(t));
        Caption(c, deck.left + 108, deck.top + 4, t == 0 ? "DECK A" : "DECK B", kAccent);
        TextStyle dim = Label({100, 106, 118});
        DrawText(c, deck.left + 108, deck.top + 48, t == 0 ? "TRACKS 9-16" : "TRACKS 1-8", dim);
        DrawText(c, deck.left + 108, deck.top + 62, "DRAG TO SCRATCH", dim);
    }
    MeterPanel(c);
    Rect xf{kCrossfaderGroove.left - 24, 274, kCrossfaderGroove.right + 24, 300};
    c.Fill(xf, {14, 15, 18});
    c.Fill(kCrossfaderGroove, {22, 24, 28});
    c.Fill({kCrossfaderGroove.left + 4, 287, kCrossfaderGroove.right - 4, 289}, {2, 2, 3});
    for (int i = 0; i <= 10; ++i) {
        // Eleven ticks run from 10 pixels inside the left end to 10 inside the right. Multiplying
        // before dividing keeps rounding errors from adding up: in a groove 165 wide, tick 1 lies
        // 14 pixels after tick 0 and tick 10 exactly 145. Ticks 0, 5 and 10 are longer to mark the
        // ends and the centre.
        int x = kCrossfaderGroove.left + 10 + i * (kCrossfaderGroove.Width() - 20) / 10;
        c.VLine(x, 281, i % 5 == 0 ? 286 : 284, {90, 96, 108});
    }
    TextStyle tiny = Label({200, 206, 216});
    tiny.shadow = false;
    DrawText(c, 226, 282, "A", tiny);
    DrawText(c, 408, 282, "B", tiny);

    // SWEV effect section: the XY pad is drawn by the program over its face.
    w::Panel(c, {14, 300, 222, 410}, "SWEV");
    c.Fill(kXYPad, {14, 26, 34});
    // The grid starts 9 pixels in and repeats every 11, stopping before the far edge. A pad 100
    // wide would get lines at 9, 20 and so on up to 97.
    for (int x = kXYPad.left + 9; x < kXYPad.right; x += 11) c.VLine(x, kXYPad.top, kXYPad.bottom, {24, 44, 56});
    for (int y = kXYPad.top + 9; y < kXYPad.bottom; y += 11) c.HLine(kXYPad.left, kXYPad.right, y, {24, 44, 56});
    c.Bevel(kXYPad.Inset(-2), kRecessDark, kRecessLight, 2);
    Caption(c, 22, 318, "X/Y", kCyan);
    DrawText(c, 22, 334, "EFFECT", tiny);
    DrawText(c, 22, 346, "PAD", tiny);
    w::LcdFace(c, kPresetNameLcd);
    Caption(c, 80, 370, "PRESET");

    // Selected track.
    w::Panel(c, {236, 300, 404, 410}, "");
    w::LcdFace(c, kTrackNameLcd);
    Caption(c, 258, 334, "LOCK");
    Caption(c, 308, 334, "SOLO");
    for (Rect lcd : {kVolumeLcd, kPanLcd, kPitchLcd}) w::LcdFace(c, lcd);

    // Tempo, beat and bar section.
    w::Panel(c, {404, 300, 626, 410}, "");
    // With its centre 23 pixels into the dial's rectangle and a radius of 25, the disc shows as a
    // 2-pixel rim around a dial 46 across.
    c.Disc(kTempoDial.left + 23, kTempoDial.top + 23, 25, {8, 9, 11});
    w::LcdFace(c, kTempoLcd);
    Caption(c, 410, 370, "BAR", {120, 126, 138});
    Caption(c, 560, 306, "BEAT", {120, 126, 138});

    CounterFace(c, "POSITION");
    return c;
}

// Both panels are redrawn first, so the text of a banner painted earlier on the same canvas is
// covered. Columns 262 to 376 between them are left as they were. Paired lines use one rectangle
// moved 8 pixels up and down, which sets them 16 pixels apart.
void RemixHelpBanner(Canvas& c, bool helpOn) {
    Rect left{14, 416, 262, 470}, right{376, 416, 626, 470};
    w::Panel(c, left, "");
    w::Panel(c, right, "");
    if (helpOn) {
        TextStyle s = Label(kAccent);
        DrawTextIn(c, left.Inset(4).Moved(0, -8), "HELP IS ON", s);
        DrawTextIn(c, left.Inset(4).Moved(0, 8), "POINT AT A CONTROL", Label());
        DrawTextIn(c, right.Inset(4).Moved(0, -8), "CLICK HELP AGAIN", Label());
        DrawTextIn(c, right.Inset(4).Moved(0, 8), "TO TURN IT OFF", Label());
    } else {
        w::Logo(c, left.left + 20, left.top + 18, 2);
        TextStyle dim = Label({110, 116, 128});
        DrawTextIn(c, right.Inset(4).Moved(0, -8), "CLICK A TRACK LIGHT TO PLAY IT", dim);
        DrawTextIn(c, right.Inset(4).Moved(0, 8), "DRAG A PLATTER TO SCRATCH", dim);
    }
}

Canvas RecordingRoomBase() {
    Canvas c(kWidth, kHeight);
    w::Chassis(c);
    Header(c, "RECORDING STUDIO");
    w::Panel(c, {14, 48, 626, 182}, "TAKE");
    w::Panel(c, {14, 190, 498, 300}, "INPUT");
    TextStyle big = Title(2);
    DrawTextIn(c, {24, 206, 490, 230}, "RECORD FROM LINE IN", big);
    CaptionCentred(c, {24, 240, 490, 254}, "PRESS RECORD, PLAY YOUR PART, THEN STOP", {150, 158, 170});
    CaptionCentred(c, {24, 262, 490, 276}, "LOAD THE TAKE TO THE MIX OR SAVE IT AS WAV", {150, 158, 170});
    MeterPanel(c);
    w::Panel(c, {200, 340, 422, 404}, "LEVEL");
    c.Fill(kLevelMeterArea, {8, 9, 11});
    TextStyle tiny = Label({110, 116, 128});
    tiny.shadow = false;
    DrawText(c, 270, 390, "-40", tiny);
    DrawText(c, 336, 390, "0DB", tiny);
    // Same counter and same place as in RemixRoomBase, under another caption.
    CounterFace(c, "TAKE LENGTH");
    return c;
}

Canvas CreditsRoomBase() {
    Canvas c(kWidth, kHeight);
    w::Chassis(c);
    Header(c, "CREDITS", false);
    c.Fill(kCreditsBand, {12, 13, 16});
    // The two rules lie on the row above the band and the first row below it, so a picture that
    // fills just the band leaves both standing.
    c.HLine(0, kWidth, kCreditsBand.top - 1, {70, 76, 86});
    c.HLine(0, kWidth, kCreditsBand.bottom, {70, 76, 86});
    w::Panel(c, {100, 398, 540, 448}, "");
    CaptionCentred(c, {0, 456, kWidth, 470}, "THANK YOU FOR MIXING WITH VELMARO", {110, 116, 128});
    return c;
}

namespace {
void TitleScreen(Canvas& c, std::string_view line) {
    w::Chassis(c);
    Rect band{40, 120, 600, 340};
    w::Panel(c, band, "");
    // A level display along the bottom of the band.
    for (int i = 0; i < 40; ++i) {
        int x = 64 + i * 13;
        int h = 6 + (int)(34 * std::fabs(std::sin(i * 0.37) * std::cos(i * 0.11)));
        // Segments 3 pixels high are stacked every 4 pixels upwards from row 322. Bar 0 has height
        // 6 and so gets two, at offsets 0 and 4. The colour weight reaches 1 at offset 36, the
        // highest that a 40-pixel bar can have.
        for (int y = 0; y < h; y += 4)
            c.Fill(RectAt(x, 322 - y, 10, 3), Mix(kCyan, kAccent, std::min(1.0, y / 36.0)));
    }
    TextStyle logo = Title(6);
    logo.colour = kAccent;
    logo.shadowColour = {8, 6, 2};
    DrawTextIn(c, {40, 150, 600, 210}, "VELMARO", logo);
    DrawTextIn(c, {40, 222, 600, 246}, "REMIX AND DJ STUDIO", Title(2));
    DrawTextIn(c, {40, 380, 600, 400}, line, Label({150, 158, 170}));
    w::Screws(c, {4, 4, kWidth - 4, kHeight - 4});
}
}  // namespace

Canvas StartPicture() {
    Canvas c(kWidth, kHeight);
    TitleScreen(c, "STARTING THE STUDIO...");
    return c;
}

// Differs from StartPicture in the bottom line alone, so a change to TitleScreen shows in both.
Canvas SplashPicture() {
    Canvas c(kWidth, kHeight);
    TitleScreen(c, "LOADING SOUNDS AND SKIN...");
    return c;
}

Canvas CreditsPicture() {
    struct Line { const char* text; int scale; Rgb colour; };
    const Line lines[] = {
        {"VELMARO", 4, kAccent}, {"REMIX AND DJ STUDIO", 2, kWhite}, {"", 1, {}},
        {"DESIGN AND CODE", 1, kCyan}, {"THE VELMARO STUDIO TEAM", 2, kWhite}, {"", 1, {}},
        {"AUDIO ENGINE", 1, kCyan}, {"MIXER, EFFECTS AND TIME STRETCH", 1, kWhite}, {"", 1, {}},
        {"SKIN", 1, kCyan}, {"DRAWN BY THE SKIN BUILDER", 1, kWhite}, {"", 1, {}},
        {"TESTING", 1, kCyan}, {"EVERY MIX EVER MADE", 1, kWhite}, {"", 1, {}},
        {"THANK YOU", 2, kAccent}, {"FOR MIXING WITH US", 1, kWhite},
    };
    Canvas c(420, 520, {0, 0, 0});
    int y = 20;
    // y moves down by each entry's text height plus 14 pixels for enlarged text or 10 at scale 1.
    // An entry with empty text draws nothing but still advances y, which makes the gaps between
    // sections. The canvas height is fixed at 520, so added entries have to fit within it.
    for (const Line& l : lines) {
        TextStyle s = Title(l.scale);
        s.colour = l.colour;
        s.shadow = false;  // black is the transparent colour of the scroller
        if (*l.text) DrawTextIn(c, {0, y, c.Width(), y + TextHeight(s)}, l.text, s);
        y += TextHeight(s) + (l.scale > 1 ? 14 : 10);
    }
    return c;
}

}  // namespace skin::rooms
