/*
 * Draws the two FX item sets in memory and files each picture under its item number, with its
 * rectangle, keyed flag and role. For the room, a bare base is painted first and each control is
 * cut from it at the control's own place, so that the picture fits over the background. The
 * background comes last, because finished controls are pasted into it. For the effect pictures, a
 * table of runs is unrolled into titles and parameter badges. Both builders store through one
 * helper that stops the build when a picture and its rectangle differ in size.
 */
#include "FxStudio.h"

#include "Controls.h"
#include "Font.h"
#include "Widgets.h"
#include "rooms/FxStudioLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace skin {

using namespace theme;
using widgets::ButtonState;
namespace c = controls;
namespace w = widgets;

namespace {

constexpr Rect R(const fxlayout::LayoutRect& r) { return {r.left, r.top, r.right, r.bottom}; }
constexpr int kWidth = songui::kSkinWidth, kHeight = songui::kSkinHeight;

// Two digits are a minimum, not a limit: "fx_up" with 3 gives "fx_up03", while "param" with 144
// gives "param144". Text beyond 31 characters would be cut to fit the buffer.
std::string Numbered(const char* stem, int n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%02d", stem, n);
    return buf;
}

// The vector must already be long enough, as number n goes straight to index n - 1. Storing a
// number twice replaces the earlier item, which BuildFxPictures uses to lay spares first. A wrong
// size or a name over 16 characters throws before anything is stored.
void Put(std::vector<Item>& items, int number, std::string name, Rect rect, bool keyed, std::string role, Canvas art) {
    if (art.Width() != rect.Width() || art.Height() != rect.Height())
        throw std::logic_error("FX item " + std::to_string(number) + ": picture and rectangle differ in size");
    if (name.size() > 16) throw std::logic_error("FX item " + std::to_string(number) + ": name too long");
    items[number - 1] = Item{number, std::move(name), "fx", rect, keyed, std::move(role), std::move(art)};
}

void Caption(Canvas& c, int x, int y, std::string_view text, Rgb colour = kLabel) { DrawText(c, x, y, text, Label(colour)); }

// The room without its controls: panels, displays and the grooves.
Canvas RoomBase() {
    using namespace fxlayout;
    // Later calls paint over earlier ones, so the order runs from the chassis through panels to
    // displays and lettering. The controls are cropped from this canvas afterwards, so a change
    // here can also show in their pictures.
    Canvas c(kWidth, kHeight);
    w::Chassis(c);
    c.VerticalGradient({2, 2, kWidth - 2, 36}, {52, 57, 66}, {34, 37, 43});
    c.HLine(2, kWidth - 2, 36, {10, 11, 13});
    w::Logo(c, 12, 11, 2);
    DrawTextIn(c, {430, 13, 556, 30}, "FX STUDIO", Label({130, 138, 150}), Align::Right);
    w::LcdFace(c, R(kTitleLcd));
    c.Fill(Rect{kHelpButton.left - 3, kHelpButton.top - 3, kQuitButton.right + 3, kQuitButton.bottom + 3}, kRecess);

    w::Panel(c, {14, 46, 200, 208}, "EFFECT SLOTS");
    for (int i = 0; i < kSlots; ++i) w::LcdFace(c, {kSlotNameX - 2, kSlotNameY[i] - 2, kSlotNameRight + 16, kSlotNameY[i] + 15});
    w::Panel(c, {204, 46, 432, 210}, "");
    c.Fill(R(kPictureArea).Inset(-2), {6, 7, 9});
    w::LcdFace(c, {kTypeText.left - 4, kTypeText.top - 2, kTypeText.right + 4, kTypeText.bottom + 1});
    w::Panel(c, {436, 46, 626, 214}, "");
    w::LcdFace(c, {452, 56, 584, 93});
    w::LcdFace(c, {kLoopText.left - 5, kLoopText.top - 2, kLoopText.right + 2, kLoopText.bottom - 1});
    Caption(c, 476, 107, "LOOP (BARS)");
    Caption(c, 474, 131, "DECKS");
    // The unlit lamps belong to the base, and the lit ones are separate items. Both use the same
    // centre and a radius of 4.5, so that a lit lamp covers the unlit one.
    for (int i = 0; i < kDecks; ++i) {
        Rect lamp = R(DeckLamp(i));
        w::Lamp(c, lamp.left + lamp.Width() / 2.0, lamp.top + lamp.Height() / 2.0, 4.5, kGreen, false);
    }

    w::Panel(c, {14, 212, 626, 406}, "");
    for (int i = 0; i < kFaders; ++i) {
        LayoutRect a = ParamNameArea(i);
        w::LcdFace(c, {a.left + 2, a.top + 4, a.right - 2, a.bottom - 2});
    }
    w::Panel(c, {14, 412, 626, 468}, "");
    c.Disc(320, 441.5, 23, {12, 13, 16});
    c.Ring(320, 441.5, 19, 22, kAccent);
    DrawTextIn(c, R(kHotAreas[1]), "FX", Title(1));
    w::Screws(c, {4, 4, kWidth - 4, kHeight - 4});
    return c;
}

Canvas TrackArt(const Canvas& back) {
    Canvas t = back;
    Rect all{0, 0, t.Width(), t.Height()};
    t.Fill(all, {13, 14, 17});
    t.Bevel(all, kRecessDark, kRecessLight);
    int mid = t.Width() / 2;
    t.Fill({mid - 2, 8, mid + 2, t.Height() - 8}, {2, 2, 3});
    for (int k = 0; k <= 10; ++k) {
        // Each tick marks where the middle of the knob stands at that tenth of its travel.
        // Multiplying before dividing keeps rounding from adding up, so tick 10 lies exactly one
        // full travel below tick 0. Ticks 0, 5 and 10 are the long ones.
        int y = fxlayout::kKnobHeight / 2 + k * fxlayout::kKnobTravel / 10;
        t.HLine(6, k % 5 == 0 ? 16 : 12, y, {90, 96, 108});
        t.HLine(t.Width() - (k % 5 == 0 ? 16 : 12), t.Width() - 6, y, {90, 96, 108});
    }
    return t;
}

// A fader cap with a dark window for its value; keyed outside its rounded edge.
Canvas Knob(bool highlighted) {
    Canvas k(fxlayout::kKnobWidth, fxlayout::kKnobHeight);
    Rect all{0, 0, k.Width(), k.Height()};
    Rgb top = highlighted ? Rgb{255, 196, 90} : Rgb{150, 156, 168};
    Rgb bottom = highlighted ? Rgb{176, 110, 30} : Rgb{70, 75, 86};
    k.RoundedGradient(all, 5, top, bottom);
    k.Fill({fxlayout::kFaderTextLeft - 2, 5, fxlayout::kFaderTextRight + 2, k.Height() - 4}, kLcdFace);
    k.HLine(3, 11, k.Height() / 2, {20, 20, 24});
    k.HLine(k.Width() - 11, k.Width() - 3, k.Height() / 2, {20, 20, 24});
    // Each pixel is measured against the nearest point of a rectangle set in by 5, which gives
    // corners of radius 5. At (0,0) that point is (5,5) and the squared distance 50, so the pixel
    // is cleared; at (2,2) it is 18 and the pixel stays. The test depends on size alone, so both
    // knobs get the same mask, as FxCheck demands.
    for (int y = 0; y < k.Height(); ++y)
        for (int x = 0; x < k.Width(); ++x) {
            int cx = std::max(5, std::min(x, k.Width() - 6)), cy = std::max(5, std::min(y, k.Height() - 6));
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > 25) k.Clear(x, y);
        }
    return k;
}

// A small arrow button drawn plainly (the loop-length buttons are not keyed).
Canvas ArrowButton(const Canvas& back, bool up, bool pressed) {
    Canvas b = back;
    Rect all{0, 0, b.Width(), b.Height()};
    b.Fill(all, {12, 13, 16});
    Rect face = all.Inset(1);
    b.VerticalGradient(face, pressed ? kPressedTop : kButtonTop, pressed ? kPressedBottom : kButtonBottom);
    Rgb arrow = pressed ? kAccent : kWhite;
    int cx = b.Width() / 2;
    // Three rows of 1, 3 and 5 pixels form the arrow, starting at its tip: rows 2, 3 and 4 from
    // the top when it points up, and upwards from the third-last row when it points down.
    for (int r = 0; r < 3; ++r) {
        int y = up ? 2 + r : b.Height() - 3 - r;
        b.HLine(cx - r, cx + r + 1, y, arrow);
    }
    return b;
}

Canvas BusyFrame(const Canvas& back, int frame) {
    Canvas b = back;
    Rect all{0, 0, b.Width(), b.Height()};
    b.Fill(all, {10, 11, 13});
    double cx = b.Width() / 2.0, cy = b.Height() / 2.0;
    for (int s = 0; s < 8; ++s) {
        double angle = s * 3.14159265358979 / 4;
        // Frame 0 has no lit dot and serves as the resting state. Later frames light dot frame - 1
        // and the one behind it: frame 1 lights 0 and 7, frame 2 lights 1 and 0. Adding 6 rather
        // than subtracting 2 keeps the remainder from going negative at frame 1.
        bool lit = frame > 0 && (s == frame - 1 || s == (frame + 6) % 8);
        b.Disc(cx + 11 * std::sin(angle), cy - 11 * std::cos(angle), 3, lit ? kAccent : Rgb{44, 48, 56});
    }
    return b;
}

}  // namespace

std::vector<Item> BuildFxStudioRoom() {
    using namespace fxlayout;
    // Sized in advance so that items can be stored in any order, which lets the background be made
    // after the controls it shows.
    std::vector<Item> items(kDspLastItem);
    const Canvas base = RoomBase();
    Put(items, 1, "unused", RectAt(0, 0, 1, 1), false, "spare", c::Placeholder());
    const char* labels[kTransportButtons] = {"STOP", "PLAY", "TO MIX", "LOAD", "SAVE AS", "BACK"};
    const char* roles[kTransportButtons] = {"stop", "play", "load-to-mix", "load-sound", "save-as", "back"};
    for (int pressed = 0; pressed < 2; ++pressed)
        for (int i = 0; i < kTransportButtons; ++i) {
            Rect rect = R(TransportButton(i));
            Put(items, (pressed ? kItemTransportDown : kItemTransportUp) + i, Numbered(pressed ? "fx_dn" : "fx_up", i), rect,
                false, std::string("transport:") + roles[i],
                c::PushButton(base.Crop(rect), labels[i], pressed ? ButtonState::Pressed : ButtonState::Up));
        }
    Put(items, kDspHelpLit, "help_on", R(kHelpButton), false, "help",
        c::PushButton(base.Crop(R(kHelpButton)), "HELP", ButtonState::Lit));
    Put(items, kDspHelpUnlit, "help_off", R(kHelpButton), false, "help",
        c::PushButton(base.Crop(R(kHelpButton)), "HELP", ButtonState::Up));
    Put(items, kDspQuitUp, "quit_up", R(kQuitButton), false, "quit",
        c::PushButton(base.Crop(R(kQuitButton)), "QUIT", ButtonState::Up));
    Put(items, kDspQuitDown, "quit_down", R(kQuitButton), false, "quit",
        c::PushButton(base.Crop(R(kQuitButton)), "QUIT", ButtonState::Pressed, kRed));
    // Each slot takes two numbers, the lit image first. Slot index 2 fills offsets 4 and 5 as
    // "slot_cur02" and "slot02", while its role counts from 1 and reads "slot:3".
    for (int i = 0; i < kSlots; ++i) {
        Rect rect = R(SlotButton(i));
        Put(items, kItemSlotButtons + 2 * i, Numbered("slot_cur", i), rect, true, "slot:" + std::to_string(i + 1),
            c::SmallButton(base.Crop(rect), "", true, kGreen));
        Put(items, kItemSlotButtons + 2 * i + 1, Numbered("slot", i), rect, true, "slot:" + std::to_string(i + 1),
            c::SmallButton(base.Crop(rect), "", false, kGreen));
    }
    for (int i = 0; i < kFaders; ++i) {
        Rect rect = R(FaderTrack(i));
        Put(items, kItemFaderTracks + i, Numbered("fader", i), rect, false, "fader:" + std::to_string(i + 1),
            TrackArt(base.Crop(rect)));
    }
    // The knobs have no place of their own, so their rectangles stand at the origin and carry only
    // the size.
    Put(items, kItemKnobHighlighted, "knob_held", RectAt(0, 0, kKnobWidth, kKnobHeight), true, "knob", Knob(true));
    Put(items, kItemKnobNormal, "knob", RectAt(0, 0, kKnobWidth, kKnobHeight), true, "knob", Knob(false));
    const std::pair<Rect, const char*> presets[2] = {{R(kLoadPresetButton), "LOAD FX"}, {R(kSavePresetButton), "SAVE FX"}};
    // The numbers must run load pressed, load up, save pressed, save up, since p = 1 is reached by
    // adding 2 to the first. The loop buttons below are stored by the same pattern.
    for (int p = 0; p < 2; ++p) {
        Rect rect = presets[p].first;
        const char* role = p ? "preset:save" : "preset:load";
        Put(items, kItemLoadPresetDown + 2 * p, p ? "save_fx_dn" : "load_fx_dn", rect, false, role,
            c::PushButton(base.Crop(rect), presets[p].second, ButtonState::Pressed));
        Put(items, kItemLoadPresetDown + 2 * p + 1, p ? "save_fx_up" : "load_fx_up", rect, false, role,
            c::PushButton(base.Crop(rect), presets[p].second, ButtonState::Up));
    }
    for (int chosen = 0; chosen < 2; ++chosen)
        for (int i = 0; i < kDecks; ++i) {
            Rect rect = R(DeckLamp(i));
            Canvas lamp = base.Crop(rect);
            w::Lamp(lamp, rect.Width() / 2.0, rect.Height() / 2.0, 4.5, chosen ? kAmber : kGreen, true);
            Put(items, (chosen ? kItemDeckLampsChosen : kItemDeckLampsFull) + i, Numbered(chosen ? "deck_sel" : "deck", i),
                rect, false, "deck:" + std::to_string(i + 1), std::move(lamp));
        }
    for (int f = 0; f < kBusyFrames; ++f)
        Put(items, kItemBusyFrames + f, Numbered("busy", f), R(kBusyIndicator), false, "busy",
            BusyFrame(base.Crop(R(kBusyIndicator)), f));
    const std::pair<Rect, bool> loops[2] = {{R(kLoopUpButton), true}, {R(kLoopDownButton), false}};
    for (int b = 0; b < 2; ++b) {
        Rect rect = loops[b].first;
        const char* role = b ? "loop:decrease" : "loop:increase";
        Put(items, kItemLoopUpDown + 2 * b, b ? "loop_dn_dn" : "loop_up_dn", rect, false, role,
            ArrowButton(base.Crop(rect), loops[b].second, true));
        Put(items, kItemLoopUpDown + 2 * b + 1, b ? "loop_dn_up" : "loop_up_up", rect, false, role,
            ArrowButton(base.Crop(rect), loops[b].second, false));
    }
    Canvas blank = base.Crop(R(kPictureArea));
    blank.Fill({0, 0, blank.Width(), blank.Height()}, {16, 18, 22});
    DrawTextIn(blank, {0, 0, blank.Width(), blank.Height()}, "NO EFFECT", Label({90, 96, 108}));
    Put(items, kItemBlankPicture, "no_effect", R(kPictureArea), false, "picture", std::move(blank));

    // The background with every control at rest.
    Canvas room = base;
    // Pasting reads the art back from the list, so these items must have been stored by now. The
    // casts to int give the braced list a single element type. Slot buttons, fader tracks and
    // knobs are not pasted, so the background does not show them.
    for (int n : {int(kDspHelpUnlit), int(kDspQuitUp), int(kItemLoadPresetUp), int(kItemSavePresetUp),
                  int(kItemLoopUpUp), int(kItemLoopDownUp), int(kItemBlankPicture), int(kItemBusyFrames)})
        room.Paste(items[n - 1].art, items[n - 1].rect.left, items[n - 1].rect.top);
    for (int i = 0; i < kTransportButtons; ++i) {
        const Item& it = items[kItemTransportUp + i - 1];
        room.Paste(it.art, it.rect.left, it.rect.top);
    }
    Put(items, kItemBackground, "bg_fx", RectAt(0, 0, kWidth, kHeight), false, "background", std::move(room));
    return items;
}

}  // namespace skin

namespace skin {

namespace {

// Which effect owns each run of pictures, and how its run is split: the
// title, then the pictures of parameters 0 to 5 (the offline effects'
// picture layout by type).
struct PictureRun {
    // Counted from 0 over the pictures, so the item number is this plus kFxFirstItem. Each run
    // must end at or before the next one's start; the numbers 12, 142 and 143 belong to no run.
    int first;
    const char* title;
    // Entry 0 is for the title and entry n for parameter n - 1, giving how many positions it has.
    // Entries left out of a row are zero and yield no pictures.
    int counts[7];
};

constexpr PictureRun kRuns[] = {
    {0, "AUTO PAN", {1, 1}},
    {2, "BAND PASS", {1, 1, 1, 1}},
    {6, "DELAY", {1, 1, 1, 1}},
    {10, "DISTORTION", {1, 1}},
    {13, "ENVELOPE", {1, 1, 1, 1, 1, 3}},
    {21, "FILTER SWEEP", {1, 1, 1, 3, 1, 1, 2}},
    {31, "FLANGE", {1, 1, 1, 1, 1}},
    {36, "HIGH PASS", {1, 1, 1, 1}},
    {40, "LOW PASS", {1, 1, 1, 1}},
    {44, "MULTI TRIGGER", {1, 1, 1, 3, 2}},
    {52, "MID PASS", {1, 1, 1, 1, 1}},
    {57, "PITCH SHIFT", {1, 1, 1, 2}},
    {62, "REVERB", {1, 1, 1, 1, 1, 1, 1}},
    {69, "TIME STRETCH", {1, 1, 1}},
    {72, "FAST STRETCH", {1, 1, 1}},
    {75, "WAH WAH", {1, 1, 1, 1, 1, 1, 3}},
    {84, "CHOPPER", {1, 1, 3, 1}},
    {90, "CHOP SWEEP", {1, 1, 1, 3, 1}},
    {97, "REVERSE", {1, 2, 2, 2}},
    {104, "COMB FILTER", {1, 1, 1, 1, 1, 1, 1}},
    {111, "CHORDINATOR", {1, 1, 1, 1, 1, 1, 1}},
    {118, "BEAT TWISTER", {1, 2, 1, 1, 1, 1, 2}},
    {127, "TIME ADAPTER", {1, 1, 2, 2}},
    {133, "RANDOM PITCH", {1, 1, 1}},
    {136, "VOLUME SWEEP", {1, 1, 1, 3}},
    {144, "MULTI SWEEP", {1, 1, 1, 1, 3, 1, 2}},
};

Canvas TitlePicture(const char* title) {
    Canvas p(fxlayout::kPictureArea.right - fxlayout::kPictureArea.left,
             fxlayout::kPictureArea.bottom - fxlayout::kPictureArea.top);
    Rect all{0, 0, p.Width(), p.Height()};
    p.VerticalGradient(all, {26, 40, 58}, {12, 16, 24});
    for (int x = 8; x < p.Width(); x += 12) p.VLine(x, 8, p.Height() - 8, {30, 48, 68});
    p.Bevel(all, {70, 96, 130}, {6, 8, 12});
    DrawTextIn(p, {0, 12, p.Width(), 40}, title, Title(2));
    return p;
}

// A parameter's picture for one position: a badge under the title,
// transparent elsewhere so the title shows through.
Canvas ParamPicture(int param, int position, int positions) {
    Canvas p(fxlayout::kPictureArea.right - fxlayout::kPictureArea.left,
             fxlayout::kPictureArea.bottom - fxlayout::kPictureArea.top);
    p.ClearAll();
    // Badges are 32 wide with gaps of 3: parameter 0 covers x from 6 to 38 and parameter 5 from
    // 181 to 213, which the picture place must be wide enough to hold.
    Rect badge = RectAt(6 + 35 * param, 54, 32, 38);
    p.Fill(badge, {8, 9, 11});
    p.Bevel(badge, kLcdBezelLight, kLcdBezelDark);
    DrawTextIn(p, {badge.left, badge.top + 3, badge.right, badge.top + 13}, "P" + std::to_string(param + 1),
               Label(kLabel));
    // The row of lamps is centred on the badge: three positions sit at -9, 0 and 9 from its
    // middle, two at -4.5 and 4.5. Dividing by 2.0 matters, as whole-number division would push
    // two lamps off centre. Four lamps would no longer fit the badge's width.
    for (int k = 0; k < positions; ++k)
        w::Lamp(p, badge.left + 16 + (k - (positions - 1) / 2.0) * 9, badge.top + 27, 3.5, kCyan, k == position);
    return p;
}

}  // namespace

std::vector<Item> BuildFxPictures() {
    using namespace fxlayout;
    std::vector<Item> items(kFxLastItem);
    Put(items, 1, "unused", RectAt(0, 0, 1, 1), false, "spare", c::Placeholder());
    const Rect place = RectAt(0, 0, kPictureArea.right - kPictureArea.left, kPictureArea.bottom - kPictureArea.top);
    // Spares go in first so that numbers outside the runs still hold a full-sized picture without
    // a title. The loop below replaces the others.
    for (int sprite = 0; sprite < kFxPictureCount; ++sprite)
        Put(items, kFxFirstItem + sprite, Numbered("spare", sprite), place, true, "spare", TitlePicture(""));
    for (const PictureRun& run : kRuns) {
        int sprite = run.first;
        // The sprite number runs on through all the lists of a run. FILTER SWEEP starts at 21: the
        // title is 21, the first two parameters 22 and 23, and the third has three positions at 24
        // to 26. Number 25 thus becomes "param25" with the role "picture:FILTER SWEEP:param:3:1",
        // where parameters count from 1 and positions from 0.
        for (int list = 0; list < 7; ++list)
            for (int k = 0; k < run.counts[list]; ++k, ++sprite) {
                std::string role = list == 0 ? "title" : "param:" + std::to_string(list) + ":" + std::to_string(k);
                Canvas art = list == 0 ? TitlePicture(run.title) : ParamPicture(list - 1, k, run.counts[list]);
                Put(items, kFxFirstItem + sprite, Numbered(list == 0 ? "title" : "param", sprite), place, true,
                    std::string("picture:") + run.title + ":" + role, std::move(art));
            }
    }
    return items;
}

}  // namespace skin
