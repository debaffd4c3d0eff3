/*
 * Builds the skin's numbered item table by drawing controls, mostly over crops of the bare rooms,
 * then pastes resting pictures together into the finished backgrounds. BuildSkin sizes the table,
 * and the filling functions share it through Table, whose Put checks a picture and stores it under
 * its number. FinishRooms has to run last, because it fetches stored items by number and paints
 * over three of the room bases in place. The loops compute item numbers by arithmetic that
 * FinishRooms repeats as plain numbers, so the two must change together.
 */
#include "Items.h"

#include "Controls.h"
#include "EditorSkin.h"
#include "Layout.h"
#include "Rooms.h"

#include <cstdio>
#include <stdexcept>
#include <string>

namespace skin {

using namespace layout;
using widgets::ButtonState;
namespace c = controls;

namespace {

// Pads the number to at least two digits: stem fn_up with 3 gives fn_up03.
std::string Numbered(const char* stem, int n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%02d", stem, n);
    return buf;
}

// Maps item numbers, which start at 1, to vector slots, which start at 0. It only refers to the
// vector, so that must have its full size before the first Put; a later resize would also break
// references that Get has returned.
class Table {
public:
    explicit Table(std::vector<Item>& items) : m_items(items) {}

    // The number becomes an index directly, so it must lie between 1 and the vector's size. A
    // second Put for the same number replaces the first.
    void Put(int number, std::string name, const char* room, Rect rect, bool keyed, std::string role, Canvas art) {
        if (art.Width() != rect.Width() || art.Height() != rect.Height())
            throw std::logic_error("item " + std::to_string(number) + ": picture and rectangle differ in size");
        // Sixteen is also the size of the name field that WriteKdf fills, where a longer name
        // would be cut.
        if (name.size() > 16) throw std::logic_error("item " + std::to_string(number) + ": name too long");
        m_items[number - 1] = Item{number, std::move(name), room, rect, keyed, std::move(role), std::move(art)};
    }
    const Item& Get(int number) const { return m_items[number - 1]; }

private:
    std::vector<Item>& m_items;
};

// The control pictures are cropped from these bases, so they carry the room's own pixels around
// the control. Crops must be taken before FinishRooms paints on control, recording and credits.
struct Rooms {
    Canvas control = rooms::ControlRoomBase();
    Canvas remix = rooms::RemixRoomBase();
    Canvas recording = rooms::RecordingRoomBase();
    Canvas credits = rooms::CreditsRoomBase();
};

// The index is the button's place in FunctionButton, four to a row: 9 is CLEAR, third row, second
// column. Labels and roles are read with the same index and must keep the same order.
constexpr const char* kFunctionLabels[16] = {"STOP", "PLAY", "REC", "OPEN", "SAVE", "BACK", "FX", "EDIT",
                                             "VOLUME", "CLEAR", "NEW", "LOAD", "RECORD", "COPY", "CUT", "PASTE"};
constexpr const char* kFunctionRoles[16] = {"stop", "play", "record", "open", "save", "back", "fx", "editing",
                                            "volume-controls", "clear-session", "new-mix", "load-track",
                                            "recording", "copy", "cut", "paste"};
constexpr const char* kControlLabels[5] = {"NEW MIX", "OPEN MIX", "SAVE MIX", "EXPORT", "OPTIONS"};
// Roles 0 to 4 belong to the labelled buttons, 5 to 8 to the doors.
constexpr const char* kControlRoles[9] = {"new", "open", "save", "export", "options",
                                          "door-remix", "door-recording", "door-editing", "door-fx"};
constexpr const char* kRecordingLabels[12] = {"STOP", "PLAY", "RECORD", "TO MIX", "SAVE WAV", "BACK",
                                              "METRONOME", "GAIN", "TRIM", "EDIT WAV", "CD PLAYER", "VOLUME"};
constexpr const char* kRecordingRoles[12] = {"stop", "play", "record", "load-to-mix", "save-wav", "back",
                                             "metronome", "gain", "trim", "edit-wav", "cd-player", "volume"};
constexpr const char* kModeLabels[4] = {"PAN", "TEMPO", "VOL", "PITCH"};
constexpr const char* kCreditsLabels[3] = {"HELP", "RETURN", "WEB SITE"};
constexpr const char* kCreditsRoles[3] = {"help", "return", "web"};

void Placeholders(Table& t) {
    t.Put(1, "unused", "-", RectAt(0, 0, 1, 1), true, "spare", c::Placeholder());
    t.Put(3, "start", "start", RectAt(0, 0, kWidth, kHeight), false, "start-picture", rooms::StartPicture());
    t.Put(313, "spare1", "-", RectAt(0, 0, 1, 1), true, "spare", c::Placeholder());
    t.Put(314, "spare2", "-", RectAt(0, 0, 1, 1), true, "spare", c::Placeholder());
}

// Items 8 to 119, seven sets of sixteen lights. Set 5 (Idle) covers 8 + 16 * 5 = 88 to 103, the
// range FinishRooms pastes as the resting state.
void TrackLights(Table& t, const Rooms& r) {
    // Frame sets in item order: states 3/7, 1, 2/9, 4, 5, 6, 8.
    const c::LightSet sets[7] = {c::LightSet::Loaded, c::LightSet::Held, c::LightSet::Latched, c::LightSet::Transposed,
                                 c::LightSet::HeldAlt, c::LightSet::Idle, c::LightSet::EmptySelected};
    // Runs parallel to sets and only feeds the item name; where a set serves two states, the first
    // is used. With s = 5 and i = 4, item 92 is named light6_05.
    const int states[7] = {3, 1, 2, 4, 5, 6, 8};
    for (int s = 0; s < 7; ++s)
        for (int i = 0; i < 16; ++i) {
            Rect rect = TrackLight(i);
            t.Put(8 + 16 * s + i, Numbered(("light" + std::to_string(states[s]) + "_").c_str(), i + 1), "remix", rect, true,
                  "track:" + std::to_string(i + 1), c::TrackLight(r.remix.Crop(rect), i, sets[s]));
        }
}

// In the PillLamp and RoundLamp calls here the last argument repeats the keyed flag given to Put,
// so change both together.
void Lamps(Table& t, const Rooms& r) {
    using theme::kAmber;
    using theme::kGreen;
    t.Put(120, "lock_on", "remix", kLockLamp, true, "lamp:lock", c::PillLamp(r.remix.Crop(kLockLamp), kAmber, true, true));
    t.Put(123, "lock_off", "remix", kLockLamp, true, "lamp:lock", c::PillLamp(r.remix.Crop(kLockLamp), kAmber, false, true));
    t.Put(121, "solo_on", "remix", kSoloLamp, false, "lamp:solo", c::PillLamp(r.remix.Crop(kSoloLamp), kGreen, true, false));
    t.Put(124, "solo_off", "remix", kSoloLamp, false, "lamp:solo", c::PillLamp(r.remix.Crop(kSoloLamp), kGreen, false, false));
    t.Put(122, "mix_on", "control", kMixLamp, false, "lamp:mix", c::RoundLamp(r.control.Crop(kMixLamp), kGreen, true, false));
    t.Put(125, "mix_off", "control", kMixLamp, false, "lamp:mix", c::RoundLamp(r.control.Crop(kMixLamp), kGreen, false, false));
    for (int lit = 0; lit < 2; ++lit)
        for (int k = 0; k < 20; ++k) {
            // k counts through both meters, ten LEDs apiece: k = 13 is LED 3 of meter 1, item 139
            // unlit and 159 lit. The pictures are cut from the remix room but also pasted into the
            // recording room, so the two must look alike under the meters.
            Rect rect = MeterLed(k / 10, k % 10);
            t.Put(126 + 20 * lit + k, Numbered(lit ? "led_on" : "led_off", k), "remix,recording", rect, false,
                  "meter-led", c::MeterLed(r.remix.Crop(rect), k % 10, lit));
        }
    for (int tt = 0; tt < 2; ++tt)
        for (int on = 0; on < 2; ++on)
            for (int i = 0; i < 5; ++i) {
                // Within a turntable the unlit lamps come first: turntable 1 has 208 to 212 off
                // and 213 to 217 on.
                Rect rect = SideLamp(tt, i);
                t.Put(198 + 10 * tt + 5 * on + i, Numbered(on ? "side_on" : "side_off", tt * 5 + i), "remix", rect, true,
                      "side-lamp", c::PillLamp(r.remix.Crop(rect), theme::kRed, on, true));
            }
    // Items 218 to 221 begin at n = 1. The picture for n = 0 has no item; FinishRooms draws it
    // straight into the remix background.
    for (int n = 1; n <= 4; ++n)
        t.Put(217 + n, Numbered("beat", n), "remix", kBeatLamps, true, "beat-lamps", c::BeatLamps(r.remix.Crop(kBeatLamps), n));
    // Nine pictures to a column, so the columns start at 425 and 434, which are the resting
    // pictures with k = 0.
    for (int col = 0; col < 2; ++col)
        for (int k = 0; k <= 8; ++k) {
            Rect rect = BarColumn(col);
            t.Put(425 + 9 * col + k, Numbered(col ? "bar_b" : "bar_a", k), "remix", rect, true, "bar-lamps",
                  c::BarLamps(r.remix.Crop(rect), k));
        }
    for (int lit = 0; lit < 2; ++lit)
        for (int i = 0; i < 2; ++i) {
            Rect rect = Transformer(i);
            // Lit comes before unlit here, the reverse of the meter LEDs and side lamps.
            t.Put(lit ? 467 + i : 469 + i, std::string(lit ? "xform_on_" : "xform_off_") + (i ? "b" : "a"), "remix", rect,
                  true, i ? "transformer:B" : "transformer:A", c::RoundLamp(r.remix.Crop(rect), theme::kCyan, lit, true));
        }
}

// The order of the two states differs by group: function, preset and macro buttons store the
// resting pictures first, the mode buttons the lit ones. FinishRooms relies on this when it picks
// its ranges.
void RemixButtons(Table& t, const Rooms& r) {
    for (int pressed = 0; pressed < 2; ++pressed)
        for (int i = 0; i < 16; ++i) {
            Rect rect = FunctionButton(i);
            t.Put(166 + 16 * pressed + i, Numbered(pressed ? "fn_down" : "fn_up", i), "remix", rect, false,
                  std::string("function:") + kFunctionRoles[i],
                  c::PushButton(r.remix.Crop(rect), kFunctionLabels[i], pressed ? ButtonState::Pressed : ButtonState::Up));
        }
    for (int lit = 0; lit < 2; ++lit)
        for (int i = 0; i < 4; ++i) {
            Rect rect = ModeButton(i);
            std::string role = std::string("mode:") + kModeLabels[i];
            t.Put(lit ? 316 + i : 320 + i, Numbered(lit ? "mode_on" : "mode_off", i), "remix", rect, true, role,
                  c::SmallButton(r.remix.Crop(rect), kModeLabels[i], lit, theme::kAccent));
        }
    for (int lit = 0; lit < 2; ++lit)
        for (int i = 0; i < 12; ++i) {
            Rect rect = PresetButton(i);
            // Name, role and label count from 1 while the position counts from 0: i = 11 unlit is
            // item 412, preset_off12.
            t.Put(lit ? 413 + i : 401 + i, Numbered(lit ? "preset_on" : "preset_off", i + 1), "remix", rect, true,
                  "preset:" + std::to_string(i + 1),
                  c::SmallButton(r.remix.Crop(rect), "FX" + std::to_string(i + 1), lit, theme::kCyan));
        }
    for (int pressed = 0; pressed < 2; ++pressed)
        for (int i = 0; i < 12; ++i) {
            Rect rect = MacroButton(i);
            Canvas art = c::SmallButton(r.remix.Crop(rect.Moved(0, 0)), std::to_string(i + 1), pressed, theme::kAmber);
            t.Put(pressed ? 455 + i : 443 + i, Numbered(pressed ? "macro_dn" : "macro_up", i + 1), "remix", rect, true,
                  "macro:" + std::to_string(i + 1), std::move(art));
        }
}

// Moving controls are stored as one item per frame. The runs touch: pan ends at 242, tempo at 266,
// volume at 287 and pitch at 308, so a longer run would overwrite the start of the next.
void Dials(Table& t, const Rooms& r) {
    for (int f = 0; f < 21; ++f) {
        t.Put(222 + f, Numbered("pan", f), "remix", kPanKnob, true, "knob:pan", c::Knob(r.remix.Crop(kPanKnob), f, 21, theme::kCyan));
        t.Put(267 + f, Numbered("volume", f), "remix", kVolumeKnob, true, "knob:volume",
              c::Knob(r.remix.Crop(kVolumeKnob), f, 21, theme::kGreen));
        t.Put(288 + f, Numbered("pitch", f), "remix", kPitchKnob, true, "knob:pitch",
              c::Knob(r.remix.Crop(kPitchKnob), f, 21, theme::kAmber));
    }
    for (int f = 0; f < 24; ++f)
        t.Put(243 + f, Numbered("tempo", f), "remix", kTempoDial, true, "knob:tempo", c::TempoDial(r.remix.Crop(kTempoDial), f, 24));
    const char* const kinds[4] = {"xfade_left", "xfade_centre", "xfade_right", "xfade_plain"};
    // The knob is drawn without a crop of the room, and its rectangle at the origin gives only a
    // size, not a place.
    for (int k = 0; k < 4; ++k)
        t.Put(309 + k, kinds[k], "remix", RectAt(0, 0, kCrossfaderKnobSize, kCrossfaderKnobSize), true, "crossfader-knob",
              c::CrossfaderKnob(k));
    t.Put(315, "counter_glyphs", "remix,recording", RectAt(0, 0, kGlyphWidth * kGlyphCells, kGlyphHeight), true,
          "counter-glyphs", c::GlyphStrip());
    for (int tt = 0; tt < 2; ++tt)
        for (int f = 0; f < 10; ++f) {
            Rect rect = Turntable(tt);
            // Ten frames to a turntable, 471 to 480 and 481 to 490; the last of each is the one
            // painted into the remix background.
            t.Put(471 + 10 * tt + f, Numbered(tt ? "deck_b_" : "deck_a_", f), "remix", rect, true,
                  "turntable:" + std::to_string(tt), c::Turntable(r.remix.Crop(rect), tt, f));
        }
}

void OtherRooms(Table& t, const Rooms& r) {
    // Help and quit stand at the same place in three rooms; their pictures
    // come from the Remixing Studio's header, which the others share.
    t.Put(324, "help_on", "control,remix,recording", kHelpButton, false, "help",
          c::PushButton(r.remix.Crop(kHelpButton), "HELP", ButtonState::Lit));
    t.Put(326, "help_off", "control,remix,recording", kHelpButton, false, "help",
          c::PushButton(r.remix.Crop(kHelpButton), "HELP", ButtonState::Up));
    // Help and quit alternate: 324 and 326 are help, 325 and 327 quit. The resting pair is
    // therefore 325 and 326.
    t.Put(325, "quit_up", "control,remix,recording", kQuitButton, false, "quit",
          c::PushButton(r.remix.Crop(kQuitButton), "QUIT", ButtonState::Up));
    t.Put(327, "quit_down", "control,remix,recording", kQuitButton, false, "quit",
          c::PushButton(r.remix.Crop(kQuitButton), "QUIT", ButtonState::Pressed, theme::kRed));
    // In this loop and the next two the pressed pictures come first, so the resting ranges are 331
    // to 333, 343 to 351 and 364 to 375.
    for (int up = 0; up < 2; ++up)
        for (int i = 0; i < 3; ++i) {
            Rect rect = CreditsButton(i);
            t.Put((up ? 331 : 328) + i, Numbered(up ? "cred_up" : "cred_dn", i), "credits", rect, false,
                  std::string("credits:") + kCreditsRoles[i],
                  c::PushButton(r.credits.Crop(rect), kCreditsLabels[i], up ? ButtonState::Up : ButtonState::Pressed));
        }
    for (int up = 0; up < 2; ++up)
        for (int i = 0; i < 9; ++i) {
            // For i = 7 this picks Door(2) with the role control:door-editing, item 341 pressed
            // and 350 at rest. Only the button branch below may read kControlLabels, which ends at
            // index 4.
            bool door = i >= 5;
            Rect rect = door ? Door(i - 5) : ControlButton(i);
            Canvas back = r.control.Crop(rect);
            Canvas art = door ? c::Door(back, i - 5, !up)
                              : c::PushButton(back, kControlLabels[i], up ? ButtonState::Up : ButtonState::Pressed);
            t.Put((up ? 343 : 334) + i, Numbered(up ? "ctl_up" : "ctl_dn", i), "control", rect, false,
                  std::string("control:") + kControlRoles[i], std::move(art));
        }
    for (int up = 0; up < 2; ++up)
        for (int i = 0; i < 12; ++i) {
            Rect rect = RecordingButton(i);
            t.Put((up ? 364 : 352) + i, Numbered(up ? "rec_up" : "rec_dn", i), "recording", rect, false,
                  std::string("recording:") + kRecordingRoles[i],
                  c::PushButton(r.recording.Crop(rect), kRecordingLabels[i], up ? ButtonState::Up : ButtonState::Pressed,
                                i == 2 ? theme::kRed : theme::kAccent));
        }
    for (int f = 0; f < 25; ++f)
        t.Put(376 + f, Numbered("level", f), "recording", kLevelMeter, false, "level-meter",
              c::LevelMeter(r.recording.Crop(kLevelMeter), f, 25));
}

// The item must already be stored, since an unfilled slot holds a default Item, and its rectangle
// must be a real place in the room.
void Paste(Canvas& room, const Table& t, int item) {
    const Item& it = t.Get(item);
    room.Paste(it.art, it.rect.left, it.rect.top);
}

// Both ends are included.
void PasteRange(Canvas& room, const Table& t, int first, int last) {
    for (int n = first; n <= last; ++n) Paste(room, t, n);
}

// Needs item 315, which Dials stores. Digits step by one glyph width, so field 0 has them at x =
// 281, 290 and 299.
void CounterAtRest(Canvas& room, const Table& t) {
    const Canvas& glyphs = t.Get(315).art;
    for (int f = 0; f < 3; ++f)
        for (int d = 0; d < kCounterFieldDigits[f]; ++d) {
            // Picks the strip's cell: 0, 0, 1 for field 0, then 1 for field 1, and 0, 0, 0 for
            // field 2.
            int digit = (f == 1 || d == kCounterFieldDigits[f] - 1) && f != 2 ? 1 : 0;
            room.Paste(glyphs.Crop(RectAt(digit * kGlyphWidth, 0, kGlyphWidth, kGlyphHeight)),
                       kCounterFieldX[f] + d * kGlyphWidth, kCounterFieldY);
        }
}

// The finished backgrounds: each room with its controls at rest.
void FinishRooms(Table& t, Rooms& r) {
    // Painted in place, and Put receives a copy. The pieces were cropped earlier, so they keep the
    // bare background.
    Canvas& control = r.control;
    PasteRange(control, t, 343, 351);
    for (int n : {125, 325, 326}) Paste(control, t, n);
    t.Put(2, "bg_control", "control", RectAt(0, 0, kWidth, kHeight), false, "background", control);

    // A copy this time, so that r.remix stays bare and can supply the background for the beat
    // lamps below.
    Canvas remix = r.remix;
    PasteRange(remix, t, 88, 103);
    // The subtractions step back from a run's last frame: 242 - 10 is pan frame 10, the middle of
    // 21, 287 - 5 is volume frame 15, and 308 - 10 is pitch frame 10. Item 255 is tempo frame 12.
    for (int n : {123, 124, 325, 326, 242 - 10, 287 - 5, 308 - 10, 255, 469, 470, 480, 490, 425, 434}) Paste(remix, t, n);
    PasteRange(remix, t, 126, 145);
    PasteRange(remix, t, 166, 181);
    PasteRange(remix, t, 198, 202);
    PasteRange(remix, t, 208, 212);
    PasteRange(remix, t, 320, 323);
    PasteRange(remix, t, 401, 412);
    PasteRange(remix, t, 443, 454);
    remix.Paste(c::BeatLamps(r.remix.Crop(kBeatLamps), 0), kBeatLamps.left, kBeatLamps.top);
    CounterAtRest(remix, t);
    // Copied after the controls are in place and before a banner is drawn, so items 4 and 5 differ
    // only in the banner.
    Canvas remixHelp = remix;
    rooms::RemixHelpBanner(remix, false);
    rooms::RemixHelpBanner(remixHelp, true);
    t.Put(4, "bg_remix", "remix", RectAt(0, 0, kWidth, kHeight), false, "background", remix);
    t.Put(5, "bg_remix_help", "remix", RectAt(0, 0, kWidth, kHeight), false, "background-help", remixHelp);

    Canvas& credits = r.credits;
    PasteRange(credits, t, 331, 333);
    t.Put(6, "bg_credits", "credits", RectAt(0, 0, kWidth, kHeight), false, "background", credits);

    Canvas& recording = r.recording;
    PasteRange(recording, t, 364, 375);
    PasteRange(recording, t, 126, 145);
    for (int n : {376, 325, 326}) Paste(recording, t, n);
    CounterAtRest(recording, t);
    t.Put(7, "bg_recording", "recording", RectAt(0, 0, kWidth, kHeight), false, "background", recording);
}

}  // namespace

SkinArt BuildSkin() {
    SkinArt art;
    // Default items have number 0, which lets the check below find slots that no Put reached.
    art.items.resize(kItemCount);
    Table t(art.items);
    Rooms r;
    Placeholders(t);
    TrackLights(t, r);
    Lamps(t, r);
    RemixButtons(t, r);
    Dials(t, r);
    OtherRooms(t, r);
    FinishRooms(t, r);
    // Has to follow FinishRooms, because items 2 and 4 to 7 are stored only there.
    for (const Item& it : art.items)
        if (it.number == 0) throw std::logic_error("the item table has a gap");
    art.splash = rooms::SplashPicture();
    art.credits = rooms::CreditsPicture();
    art.editor = BuildEditorItems();
    return art;
}

}  // namespace skin
