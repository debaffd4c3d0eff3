#pragma once
// Where the skin's controls stand in the 640 x 480 layout. The rectangles the
// studio's code fixes come from the studio's own layout; the rest are this
// skin's choice.
#include "Canvas.h"
#include "render/SongUICrossfader.h"
#include "render/SongUILayout.h"

#include <array>

namespace skin::layout {

constexpr Rect FromStudio(const songui::LayoutRect& r) { return {r.left, r.top, r.right, r.bottom}; }

constexpr int kWidth = songui::kSkinWidth, kHeight = songui::kSkinHeight;

// Fixed by the studio's drawing and hit-test code.
constexpr Rect kTitleLcd = FromStudio(songui::kTitleLcd);
constexpr Rect kTrackNameLcd = FromStudio(songui::kTrackNameLcd);
constexpr Rect kPanLcd = FromStudio(songui::kPanLcd);
constexpr Rect kVolumeLcd = FromStudio(songui::kVolumeLcd);
constexpr Rect kPitchLcd = FromStudio(songui::kPitchLcd);
constexpr Rect kTempoLcd = FromStudio(songui::kTempoLcd);
constexpr Rect kPresetNameLcd = FromStudio(songui::kPresetNameLcd);
constexpr Rect kXYPad{103, 303, 212, 357};
constexpr Rect kPanKnob = FromStudio(songui::kSliderAreas[0]);
constexpr Rect kTempoDial = FromStudio(songui::kSliderAreas[1]);
constexpr Rect kVolumeKnob = FromStudio(songui::kSliderAreas[2]);
constexpr Rect kPitchKnob = FromStudio(songui::kSliderAreas[3]);
constexpr Rect kCrossfaderGroove = FromStudio(::kCrossfaderGroove);
constexpr int kCrossfaderKnobSize = 20;
constexpr Rect kCounterHover = FromStudio(songui::kRemixHotAreaLayout[2]);
constexpr std::array<int, 3> kCounterFieldX{281, 316, 331};
constexpr std::array<int, 3> kCounterFieldDigits{3, 1, 3};
constexpr int kCounterFieldY = 435;
constexpr int kGlyphWidth = 9, kGlyphHeight = 15, kGlyphCells = 12;
constexpr Rect kLockHover = FromStudio(songui::kRemixHotAreaLayout[3]);
constexpr Rect kSoloHover = FromStudio(songui::kRemixHotAreaLayout[4]);
constexpr Rect kStrobeLeft = FromStudio(songui::kRemixHotAreaLayout[22]);
constexpr Rect kStrobeRight = FromStudio(songui::kRemixHotAreaLayout[23]);
constexpr Rect kLevelMeterArea = FromStudio(songui::kRecordingHotAreaLayout[1]);
constexpr Rect kCreditsBand = FromStudio(songui::kCreditsBand);

// This skin's choices.
constexpr Rect kHelpButton{562, 9, 596, 31};
constexpr Rect kQuitButton{600, 9, 634, 31};

inline Rect MacroButton(int i) { return RectAt(73 + 41 * i, 40, 41, 13); }
inline Rect TrackLight(int i) { return RectAt(22 + 38 * (i % 8), 78, 34, 20).Moved(0, (i / 8) * 25); }
inline Rect PresetButton(int i) { return RectAt(22 + 51 * (i % 6), 150, 47, 14).Moved(0, (i / 6) * 17); }
inline Rect FunctionButton(int i) { return RectAt(350 + 69 * (i % 4), 76 + 27 * (i / 4), 64, 22); }
inline Rect Turntable(int t) { return RectAt(50 + 259 * t, 190, 56, 56); }
inline Rect SideLamp(int t, int i) { return RectAt(122 + 259 * t + 21 * i, 212, 14, 9); }
// LED j of meter m (0 left, 1 right); LED 9 is the lowest level, leftmost.
inline Rect MeterLed(int m, int j) { return RectAt(521 + 10 * (9 - j), 210 + 24 * m, 8, 10); }
constexpr Rect kBeatLamps{438, 307, 528, 361};
inline Rect BarColumn(int c) { return c == 0 ? Rect{410, 304, 434, 366} : Rect{531, 304, 555, 366}; }
constexpr Rect kLockLamp{287, 333, 301, 341};   // mode word 43, keyed
constexpr Rect kSoloLamp{338, 333, 352, 341};   // mode word 40
inline Rect Transformer(int t) { return RectAt(t == 0 ? 234 : 392, 280, 12, 12); }
// Slider-mode buttons in the order pan, tempo, volume, pitch.
inline Rect ModeButton(int i) {
    constexpr Rect r[4] = {RectAt(303, 384, 33, 11), RectAt(466, 384, 34, 11), RectAt(250, 384, 33, 11),
                           RectAt(357, 384, 33, 11)};
    return r[i];
}

inline Rect ControlButton(int i) {  // new, open, save, export, options
    return RectAt(40 + 116 * i, 338, 104, 30);
}
inline Rect Door(int i) { return RectAt(24 + 156 * i, 130, 136, 168); }  // Remix, Recording, Editing, FX
constexpr Rect kMixLamp{44, 412, 62, 430};

inline Rect RecordingButton(int i) { return RectAt(40 + 98 * (i % 6), 84 + 52 * (i / 6), 88, 32); }
constexpr Rect kLevelMeter{270, 361, 352, 383};

inline Rect CreditsButton(int i) { return RectAt(120 + 140 * i, 408, 120, 30); }  // help, return, web

}  // namespace skin::layout
