/*
 * Draws the pictures of the editing room and returns them as a numbered item table.
 * BuildEditorItems first paints the bare room, then cuts out the piece behind each button and the
 * slider track so that their pictures carry the right surroundings. The finished pictures are
 * pasted back into the room, which becomes the background item. That order matters: a crop taken
 * after pasting would already contain a control, and the pasting reads pictures that must be in
 * the table by then. Table collects the items and refuses to hand them over while a number is
 * unfilled.
 */
#include "EditorSkin.h"

#include "Controls.h"
#include "Font.h"
#include "Layout.h"
#include "Rooms.h"
#include "Widgets.h"
#include "rooms/editing/EditorLayout.h"

#include <stdexcept>
#include <string>

namespace skin {

namespace {

using namespace theme;
namespace c = controls;
namespace w = widgets;
using widgets::ButtonState;

// ---- where this skin puts the room's free controls ----

// Transport and files on the left, tools and edits on the right of the counter.
Rect ButtonRect(int i)
{
    using namespace ::editor;
    // Grouped cases turn the distance from the first button of the group into a column, so those
    // buttons must keep consecutive numbers. kSkipForward is three after kStop and lands at x = 22
    // + 60 * 3 = 202.
    switch (i) {
    case kStop: case kPlay: case kSkipBack: case kSkipForward: return RectAt(22 + 60 * (i - kStop), 412, 56, 22);
    case kOpenMix: case kSaveMix: case kBack: return RectAt(22 + 48 * (i - kOpenMix), 442, 44, 22);
    // Continues the row of 48-pixel steps begun by open, save and back, which fill columns 0 to 2.
    case kSetMarker: return RectAt(22 + 48 * 3, 442, 44, 22);
    case kAutoScroll: return RectAt(22 + 48 * 4, 442, 44, 22);
    case kSelectTool: return RectAt(376, 412, 38, 22);
    case kDrawTool: return RectAt(376 + 42, 412, 38, 22);
    case kEraseTool: return RectAt(376 + 84, 412, 38, 22);
    // Columns 0 to 2 of this row belong to select, draw and erase, so copy starts at column 3.
    // Paste gets 376 + 42 * 5 = 586 and ends at 624.
    case kCopy: case kCut: case kPaste: return RectAt(376 + 42 * (3 + i - kCopy), 412, 38, 22);
    case kPan: case kPitch: case kQuantize: case kVolume: case kTempo: return RectAt(376 + 42 * (i - kPan), 442, 38, 22);
    case kUndo: return RectAt(376 + 42 * 5, 442, 38, 22);
    // The scroll buttons stand at either end of the marker strip that EditingRoomBase fills from y
    // = 206 to 221.
    case kScrollLeft: return RectAt(26, 207, 32, 13);
    case kScrollRight: return RectAt(582, 207, 32, 13);
    default: return {};
    }
}

// Indexed by button number, like kButtonRoles and ButtonRect, so a change in the numbering has to
// reach all three. A missing last entry would still compile and leave a null pointer.
constexpr const char* kButtonLabels[::editor::kButtons] = {
    "STOP", "PLAY", "PREV", "NEXT", "OPEN", "SAVE", "BACK", "SEL", "DRAW", "COPY", "CUT", "PASTE",
    "PAN", "PITCH", "QUANT", "VOL", "TEMPO", "ERASE", "UNDO", "AUTO", "MARK", "<", ">"};
constexpr const char* kButtonRoles[::editor::kButtons] = {
    "stop", "play", "skip-back", "skip-forward", "open", "save", "back", "select", "draw", "copy", "cut", "paste",
    "pan", "pitch", "quantize", "volume", "tempo", "erase", "undo", "auto-scroll", "set-marker", "scroll-left",
    "scroll-right"};

// Height and width are tied to the knob size below and to the 15 tick places in SliderTrack.
// EditorCheck::Slider holds the limits.
constexpr Rect kZoomSlider = RectAt(84, 385, 110, 20);
constexpr int kKnobWidth = 8, kKnobHeight = 10;
constexpr int kRingLampSize = 9;
// A cell is as wide as one bar column, and the 512-pixel strip below spans the eight columns from
// x = 64 to 576.
constexpr int kRulerCellWidth = 64, kRulerCellHeight = 26;
constexpr int kStripWidth = 512, kStripHeight = 8;
constexpr int kFlagWidth = 9, kFlagHeight = 15;

Rect FromBox(const ::editor::Box& b) { return {b.left, b.top, b.right, b.bottom}; }

// Display categories 1-5 of the block strips, in item order 53, 55, 57, 59, 61.
constexpr Rgb kStripColours[5] = {{255, 140, 40}, {70, 210, 96}, {80, 150, 255}, {190, 110, 255}, {240, 214, 70}};
constexpr const char* kStripRoles[5] = {"block:key-held", "block:latched", "block:transposed", "block:held-suspended",
                                        "block:playing"};
// Lane lamp frames 0-4 (1 lit, 4 unlit) and mute/solo frames 0-3.
constexpr Rgb kLaneLampColours[5] = {{60, 120, 200}, {90, 255, 120}, {255, 176, 48}, {236, 52, 40}, {30, 44, 34}};
// Runs parallel to the colours above. Frame 4 is the one pasted into the background for lanes at
// rest.
constexpr bool kLaneLampLit[5] = {true, true, true, true, false};
constexpr Rgb kMuteSoloColours[4] = {{70, 64, 30}, {70, 226, 96}, {200, 46, 36}, {255, 220, 60}};
constexpr bool kMuteSoloLit[4] = {false, true, true, true};

// Holds one slot per item, so items can be put in whatever order the drawing needs. An unfilled
// slot is recognised by its number 0. Putting the same number twice replaces the earlier item.
class Table {
public:
    Table() : m_items(kEditorItemCount) {}
    void Put(int number, std::string name, Rect rect, bool keyed, std::string role, Canvas art)
    {
        // Errors here are mistakes in the builder's own numbers, not in user input, so they throw
        // instead of being collected as messages.
        if (art.Width() != rect.Width() || art.Height() != rect.Height())
            throw std::logic_error("editor item " + std::to_string(number) + ": picture and rectangle differ in size");
        // Sixteen characters still pass; "ed_zoom_knob_on" uses 15.
        if (name.size() > 16) throw std::logic_error("editor item " + std::to_string(number) + ": name too long");
        m_items[number - 1] = Item{number, std::move(name), "editing", rect, keyed, std::move(role), std::move(art)};
    }
    // The vector has its full size from the start, so a reference stays valid through later Puts,
    // until Take moves the items out.
    const Item& Get(int number) const { return m_items[number - 1]; }
    std::vector<Item> Take()
    {
        for (const Item& it : m_items)
            if (it.number == 0) throw std::logic_error("the editor's item table has a gap");
        // A member isn't moved implicitly on return; without std::move the pictures would be
        // copied. The table can't be used afterwards.
        return std::move(m_items);
    }

private:
    std::vector<Item> m_items;
};

void Caption(Canvas& canvas, const Rect& box, std::string_view text, Rgb colour = kLabel)
{
    TextStyle s = Label(colour);
    DrawTextIn(canvas, box, text, s);
}

// The room before its controls are set in.
Canvas EditingRoomBase()
{
    using namespace ::editor;
    Canvas room(kWidth, kHeight);
    w::Chassis(room);
    rooms::Header(room, "EDITING STUDIO");

    // The bar ruler: a strip of cells with a face for each label.
    w::Panel(room, {6, 44, 634, 82}, "");
    room.Fill({42, 50, 618, 79}, {12, 14, 17});
    // Nine lines for eight bars: they stand at x = 64, 128 and so on up to 576, in step with the
    // columns of the lanes below. The face is filled after its line and hides the middle of it,
    // leaving short ends above and below.
    for (int i = 0; i < 9; ++i) {
        const int left = 42 + 64 * i;
        room.VLine(left + 22, 50, 79, {70, 76, 86});
        room.Fill({left + 10, 59, left + 36, 77}, {18, 21, 26});
    }
    TextStyle tiny = Label({110, 116, 128});
    tiny.shadow = false;
    DrawText(room, 10, 60, "BAR", tiny);

    // The lanes, the marker strip between their two groups and the lamp columns.
    w::Panel(room, {6, 84, 634, 344}, "");
    for (int group = 0; group < 2; ++group) {
        const Rect area = FromBox(kCellArea[group]);
        room.Fill({area.left, area.top, 576, area.bottom}, {6, 7, 9});
        // Draws the seven inner divisions, from x = 128 to 512. The outer edges are left to the
        // filled area itself.
        for (int col = 1; col < 8; ++col) room.VLine(64 + 64 * col, area.top, area.bottom, {34, 38, 46});
    }
    for (int lane = 0; lane < kLanes; ++lane) {
        // Lanes are 15 pixels high in two groups, the second starting below the marker strip. Lane
        // 7 starts at 88 + 105 = 193 and lane 8 at 221.
        const int top = lane < 8 ? 88 + 15 * lane : 221 + 15 * (lane - 8);
        room.HLine(64, 576, top + 14, {20, 23, 28});
        DrawText(room, 16, LampY(lane) + 2, std::to_string(lane + 1), tiny);
    }
    // Has to follow the lane lines, because it covers the one under lane 7 at y = 193 + 14 = 207.
    room.Fill({64, 206, 578, 221}, {24, 22, 16});

    // The status line, the zoom ratio and slider, the information panel.
    w::LcdFace(room, {40, 355, 190, 375});
    w::LcdFace(room, {36, 386, 76, 405});
    DrawText(room, 8, 392, "ZOOM", tiny);
    DrawText(room, 8, 360, "TRK", tiny);
    w::Panel(room, {194, 346, 500, 404}, "");
    const char* const names[4] = {"TEMPO", "VOLUME", "PAN", "PITCH"};
    for (int col = 0; col < 4; ++col) {
        const Box& b = kValueColumn[col];
        // A single face per column holds both the start and the end value.
        w::LcdFace(room, {b.left - 5, kStartValueY - 1, b.right + 5, kEndValueY + 17});
        Caption(room, {b.left - 14, 348, b.right + 14, 356}, names[col], {130, 138, 150});
    }
    DrawText(room, 198, 362, "FROM", tiny);
    DrawText(room, 198, 382, "TO", tiny);

    // The indicator rings.
    w::Panel(room, {506, 352, 626, 408}, "");
    for (int ring = 0; ring < 2; ++ring) room.Ring(533.5 + 48 * ring, 384.5, 14, 15, {50, 55, 64});

    // The position counter's face; the fields are drawn from the skin's glyph strip.
    w::Panel(room, {266, 412, 372, 472}, "");
    w::LcdFace(room, {277, 431, 361, 452});
    Caption(room, {274, 416, 366, 426}, "POSITION", {130, 138, 150});
    TextStyle green = Label({60, 200, 90});
    green.shadow = false;
    DrawText(room, 309, 439, ":", green);
    DrawText(room, 325, 439, ":", green);
    return room;
}

Canvas Strip(Rgb colour)
{
    Canvas strip(kStripWidth, kStripHeight, colour);
    strip.HLine(0, kStripWidth, 0, Mix(colour, kWhite, 0.45));
    strip.HLine(0, kStripWidth, kStripHeight - 1, Scale(colour, 0.55));
    return strip;
}

// The empty canvas serves as the backdrop and the lamp is drawn keyed. Frames of one size then
// share the same transparent pixels, as EditorCheck::SameMask demands.
Canvas Lamp(int size, Rgb colour, bool lit)
{
    Canvas lamp(size, size);
    return c::RoundLamp(lamp, colour, lit, true);
}

Canvas Flag()
{
    Canvas flag(kFlagWidth, kFlagHeight);
    flag.ClearAll();
    flag.VLine(kFlagWidth / 2, 0, kFlagHeight, {230, 230, 236});
    // The pennant starts right of the pole at x = 5 and tapers downwards: its rows are 4, 3, 3, 2,
    // 2 and 1 pixels long. The longest ends exactly at the picture's edge, so a narrower
    // kFlagWidth needs a shorter pennant.
    for (int y = 0; y < 6; ++y) flag.HLine(kFlagWidth / 2 + 1, kFlagWidth / 2 + 1 + (6 - y) / 2 + 1, y, kRed);
    return flag;
}

// The two states differ in body colour alone, which keeps their transparent masks equal.
Canvas Knob(bool active)
{
    Canvas knob(kKnobWidth, kKnobHeight);
    knob.ClearAll();
    knob.RoundedFill({0, 0, kKnobWidth, kKnobHeight}, 2, active ? kAccent : Rgb{200, 206, 214});
    knob.VLine(kKnobWidth / 2, 2, kKnobHeight - 2, {40, 44, 50});
    return knob;
}

Canvas SliderTrack(const Canvas& back)
{
    // The fill below covers the whole copy, so the backdrop contributes its size and none of its
    // pixels.
    Canvas track = back;
    track.Fill({0, 0, track.Width(), track.Height()}, {14, 16, 19});
    track.Bevel({0, 0, track.Width(), track.Height()}, {8, 9, 10}, {70, 76, 86});
    track.HLine(4, track.Width() - 4, 10, {90, 96, 108});
    // Levels run from right to left, 7 pixels apart. On the 110-pixel track level 0 is marked at
    // 110 - 4 - 2 = 104 and level 14 at 104 - 98 = 6.
    for (int level = 0; level < 15; ++level) track.VLine(track.Width() - kKnobWidth / 2 - 7 * level - 2, 15, 18, {80, 86, 98});
    return track;
}

// Just the outline is drawn; the inside stays cleared so that the ruler's face can show through.
Canvas CellPicture()
{
    Canvas cell(kRulerCellWidth, kRulerCellHeight);
    cell.ClearAll();
    cell.Frame({0, 0, kRulerCellWidth, kRulerCellHeight}, {90, 96, 108});
    return cell;
}

}  // namespace

std::vector<Item> BuildEditorItems()
{
    using namespace ::editor;
    Table t;
    Canvas room = EditingRoomBase();
    t.Put(1, "unused", RectAt(0, 0, 1, 1), true, "spare", c::Placeholder());
    for (int i = 0; i < kButtons; ++i) {
        const Rect r = ButtonRect(i);
        const std::string role = std::string("button:") + kButtonRoles[i];
        // Both states are drawn on the same crop and stored with the same rectangle and role, so
        // swapping them leaves the surroundings unchanged.
        for (int down = 0; down < 2; ++down) {
            Canvas art = c::PushButton(room.Crop(r), kButtonLabels[i], down ? ButtonState::Pressed : ButtonState::Up);
            t.Put(down ? ButtonDownItem(i) : ButtonUpItem(i), std::string(down ? "ed_dn" : "ed_up") + std::to_string(i), r,
                  false, role, std::move(art));
        }
    }
    t.Put(kItemHelpUnlit, "ed_help_off", layout::kHelpButton, false, "help",
          c::PushButton(room.Crop(layout::kHelpButton), "HELP", ButtonState::Up));
    t.Put(kItemHelpLit, "ed_help_on", layout::kHelpButton, false, "help",
          c::PushButton(room.Crop(layout::kHelpButton), "HELP", ButtonState::Lit));
    t.Put(kItemQuitPressed, "ed_quit_down", layout::kQuitButton, false, "quit",
          c::PushButton(room.Crop(layout::kQuitButton), "QUIT", ButtonState::Pressed, kRed));
    t.Put(kItemQuitUp, "ed_quit_up", layout::kQuitButton, false, "quit",
          c::PushButton(room.Crop(layout::kQuitButton), "QUIT", ButtonState::Up));
    // Strips and lamps alternate in the numbering: k = 2 puts its strip at 53 + 4 = 57.
    for (int k = 0; k < 5; ++k) {
        t.Put(kItemBlockKeyHeld + 2 * k, "ed_strip" + std::to_string(k), RectAt(0, 0, kStripWidth, kStripHeight), false,
              kStripRoles[k], Strip(kStripColours[k]));
        t.Put(LaneLampItem(k), "ed_lamp" + std::to_string(k), RectAt(0, 0, kRingLampSize, kRingLampSize), true,
              "lane-lamp", Lamp(kRingLampSize, kLaneLampColours[k], kLaneLampLit[k]));
    }
    for (int f = 0; f < 4; ++f)
        t.Put(kItemMuteSolo + f, "ed_mutesolo" + std::to_string(f), RectAt(0, 0, kLampSize, kLampSize), true,
              "mute-solo-lamp", Lamp(kLampSize, kMuteSoloColours[f], kMuteSoloLit[f]));
    t.Put(kItemRulerCell, "ed_ruler_cell", RectAt(0, 0, kRulerCellWidth, kRulerCellHeight), true, "ruler-cell",
          CellPicture());
    t.Put(kItemMarkerFlag, "ed_marker", RectAt(0, 0, kFlagWidth, kFlagHeight), true, "marker-flag", Flag());
    // Spare numbers still need a picture, or Take would find a gap.
    t.Put(69, "ed_spare69", RectAt(0, 0, 1, 1), true, "spare", c::Placeholder());
    t.Put(70, "ed_spare70", RectAt(0, 0, 1, 1), true, "spare", c::Placeholder());
    t.Put(kItemZoomKnob, "ed_zoom_knob", RectAt(0, 0, kKnobWidth, kKnobHeight), true, "zoom-knob", Knob(false));
    t.Put(kItemZoomKnobActive, "ed_zoom_knob_on", RectAt(0, 0, kKnobWidth, kKnobHeight), true, "zoom-knob", Knob(true));
    for (int n = 73; n <= 77; ++n)
        t.Put(n, "ed_spare" + std::to_string(n), RectAt(0, 0, 1, 1), false, "spare", [] {
            // These spares are not keyed, so they get a plain black pixel instead of the
            // placeholder used for the keyed ones.
            Canvas one(1, 1, {0, 0, 0});
            return one;
        }());
    t.Put(kItemZoomSlider, "ed_zoom_slider", kZoomSlider, false, "zoom-slider", SliderTrack(room.Crop(kZoomSlider)));

    // The finished background: the room with its controls at rest.
    for (int i = 0; i < kButtons; ++i) {
        // From here on the room is no longer bare, so further crops for controls belong above this
        // loop.
        const Item& up = t.Get(ButtonUpItem(i));
        room.Paste(up.art, up.rect.left, up.rect.top);
    }
    for (int n : {kItemHelpUnlit, kItemQuitUp, kItemZoomSlider}) room.Paste(t.Get(n).art, t.Get(n).rect.left, t.Get(n).rect.top);
    for (int lane = 0; lane < kLanes; ++lane) {
        room.Paste(t.Get(LaneLampItem(4)).art, kRingLamps[lane].x, kRingLamps[lane].y);
        // At rest a lane shows mute/solo frame 2 in the mute column and frame 0 in the solo
        // column.
        room.Paste(t.Get(kItemMuteSolo + 2).art, kMuteX, LampY(lane));
        room.Paste(t.Get(kItemMuteSolo).art, kSoloX, LampY(lane));
    }
    // Stored last, since the table takes a copy of the room as it is at this moment; later drawing
    // on it would be lost.
    t.Put(kItemBackground, "ed_background", RectAt(0, 0, kWidth, kHeight), false, "background", room);
    return t.Take();
}

}  // namespace skin
