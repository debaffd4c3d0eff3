#pragma once
// The fixed places of the 640 x 480 skin that the renderer itself knows (LCD
// displays, slider areas, hover areas), the centring of the skin in the main
// window, and the choice of a graphics data file by display depth. Free of
// the Windows API so that the host build tests it.
#include <functional>
#include <string>

namespace songui {

constexpr int kSkinWidth = 640, kSkinHeight = 480;

struct LayoutRect {
    int left, top, right, bottom;
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(int x, int y) const { return !IsEmpty() && x >= left && x < right && y >= top && y < bottom; }
    LayoutRect Moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    bool operator==(const LayoutRect&) const = default;
};

// LCD displays (layout coordinates; the renderer keeps them moved by the origin).
constexpr LayoutRect kPanLcd{308, 357, 330, 370};
constexpr LayoutRect kTempoLcd{450, 366, 520, 378};
constexpr LayoutRect kVolumeLcd{255, 357, 277, 370};
constexpr LayoutRect kPitchLcd{362, 357, 384, 370};
constexpr LayoutRect kTrackNameLcd{262, 314, 380, 329};
constexpr LayoutRect kTitleLcd{217, 13, 423, 30};
constexpr LayoutRect kPresetNameLcd{128, 366, 186, 380};

// The slider areas by slider mode: 0 pan, 1 tempo, 2 volume, 3 pitch.
constexpr int kSliderModes = 4;
constexpr LayoutRect kSliderAreas[kSliderModes] = {
    {303, 347, 336, 380}, {460, 310, 506, 356}, {250, 347, 283, 380}, {357, 347, 390, 380}};

// The crossfader knob stays in layout coordinates.
constexpr LayoutRect kCrossfaderKnob{252, 280, 272, 300};

// Hover areas of the Remixing Studio by index; the empty ones are never hit.
constexpr int kRemixHotAreas = 28;
constexpr LayoutRect kRemixHotAreaLayout[kRemixHotAreas] = {
    {252, 274, 386, 299},  // 0 crossfader
    {247, 320, 391, 335},  // 1 track name
    {272, 415, 366, 469},  // 2 counter
    {285, 331, 303, 343},  // 3 lock lamp
    {335, 331, 355, 343},  // 4 solo lamp
    {435, 307, 460, 361},  // 5 pulse
    {208, 10, 429, 32},    // 6 mix memory display
    {506, 307, 529, 361},  // 7 pulse
    {124, 363, 187, 379},  // 8 preset name
    {116, 312, 195, 353},  // 9 preset control
    {408, 302, 436, 368},  // 10 bar pulse
    {528, 302, 560, 368},  // 11 bar pulse
    {}, {},                // 12, 13
    {72, 40, 566, 53},     // 14 macros
    {234, 280, 246, 292},  // 15 transformer A
    {392, 280, 404, 292},  // 16 transformer B
    {}, {}, {}, {}, {},    // 17 to 21
    {55, 195, 101, 241},   // 22 left strobe
    {314, 195, 360, 241},  // 23 right strobe
    {}, {}, {}, {},        // 24 to 27
};
constexpr LayoutRect kControlRoomHotArea{208, 10, 429, 32};
constexpr int kRecordingHotAreas = 3;
constexpr LayoutRect kRecordingHotAreaLayout[kRecordingHotAreas] = {
    {208, 10, 429, 32}, {268, 359, 354, 385}, {272, 415, 366, 469}};

// The band the credits scroll through.
constexpr LayoutRect kCreditsBand{0, 50, 640, 384};

// The song's crossfader (0..200) for the hardware controller's (-127..127).
constexpr int ControllerCrossfaderToSong(int position) { return (position + 127) * 200 / 256; }

// Where the skin's top-left lands in a main window of the given size: centred,
// halves dropped, never negative.
struct LayoutOrigin {
    int x = 0, y = 0;
    bool operator==(const LayoutOrigin&) const = default;
};
LayoutOrigin OriginForWindow(int width, int height);

// The graphics data file for a display depth: base + "<depth>.kdf" when it
// exists; otherwise the first of the 8, 16 and 24-bit files that exists (a
// 32-bit file is never a fallback), or an empty path.
struct GraphicsFileChoice {
    std::string path;
    bool converted = false;
    int foundDepth = 0;  // the fallback's depth; 0 when none was needed or none exists
};
GraphicsFileChoice ChooseGraphicsFile(const std::string& base, int screenDepth,
                                      const std::function<bool(const std::string&)>& exists);

}  // namespace songui
