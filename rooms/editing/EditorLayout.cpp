/*
 * Answers what lies under a point of the editing screen, which help topic belongs to it and how
 * its values read as text. The hit tests and the knob arithmetic work from fixed pixel positions,
 * and the topic lookups read constant tables by index. Nothing here changes state, so the
 * functions can be called in any order. Indexes into the topic, box and lamp tables are clamped,
 * so a bad one yields the first or last entry.
 */
#include "rooms/editing/EditorLayout.h"

#include <algorithm>
#include <cstdio>

namespace editor {

namespace {

// Indexed by the Button values, so the order must follow that enum; a button added there needs its
// entry at the same place here.
const Topic kButtonTopics[kButtons] = {
    {"hlpx_stop_mix", 193, nullptr},     {"hlpx_play_mix", 192, nullptr},     {"hlpx_skip_back", 256, nullptr},
    {"hlpx_skip_forward", 257, nullptr}, {"hlpx_open_mix", 177, nullptr},     {"hlpx_save_mix", 178, nullptr},
    {"hlpx_back", 195, nullptr},         {"hlpx_select", 259, nullptr},       {"hlpx_draw", 258, nullptr},
    {"hlpx_edit_copy", 260, nullptr},    {"hlpx_edit_cut", 261, nullptr},     {"hlpx_edit_paste", 262, nullptr},
    {"hlpx_edit_panning", 226, nullptr}, {"hlpx_edit_pitch", 228, nullptr},   {"hlpx_quantize", 263, nullptr},
    {"hlpx_edit_volume", 227, nullptr},  {"hlpx_edit_tempo", 225, nullptr},   {"hlpx_erase", 266, nullptr},
    {"hlpx_undo", 267, nullptr},         {"hlpx_auto_scroll", 268, nullptr},  {"hlpx_set_marker", 269, nullptr},
    {"hlpx_scroll", 264, nullptr},       {"hlpx_scroll", 265, nullptr},
};

// Shares its index with kHotAreaBoxes: both must keep the same order, or an area would show
// another one's help.
const Topic kHotAreaTopics[kHotAreas] = {
    {"hlpx_measure_markers", 0, "Measure Marker"},
    {"hlpx_solo", 0, "Solo Track"},
    {"hlpx_mute", 0, "Mute Track"},
    {"hlpx_solo", 0, "Solo Track"},
    {"hlpx_mute", 0, "Mute Track"},
    {"hlpx_cell", 0, nullptr},
    {"hlpx_cell", 0, nullptr},
    {"hlpx_edit_counter", 0, nullptr},
    {"hlpx_marker_trough", 0, "Marker Area"},
    {"hlpx_zoom_level", 0, nullptr},
    {"hlpx_ed_track_name_display", 0, nullptr},
    {"hlpx_mix_megs_display", 0, nullptr},
    {"hlpx_ed_track_indicator", 0, nullptr},
};
const Topic kSliderTopic{"hlpx_zoom_slider", 270, nullptr};
const Topic kHelpTopic{"hlpx_help_off", 183, nullptr};
const Topic kQuitTopic{"hlpx_quit", 184, nullptr};
const Topic kNoTopic{"hlpx_none", 0, nullptr};

const char* const kRatios[15] = {"1:128", "1:64", "1:32", "1:16", "1:8",  "1:4",  "1:2",  "1:1",
                                 "2:1",   "4:1",  "8:1",  "16:1", "32:1", "64:1", "128:1"};

std::string Printed(const char* format, long value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

int BlockStripItem(int category)
{
    switch (category) {
    case 1: return 53;
    case 2: return 55;
    case 3: return 61;
    case 4: return 57;
    case 5: return 59;
    default: return 0;
    }
}

const Topic& ButtonTopic(int i) { return kButtonTopics[std::clamp(i, 0, kButtons - 1)]; }

int LaneAt(int x, int y)
{
    if (x < 64 || x > 575 || y < 88 || y > 338) return kNoLane;
    // Rows are 15 pixels high from y 88, so y 110 is lane 1. The upper group ends at 207, and 208
    // to 220 is the gap between the groups.
    for (int i = 0; i < 8; ++i)
        if (y < 88 + 15 * (i + 1)) return i;
    if (y < 221) return kNoLane;
    for (int j = 0; j < 8; ++j)
        if (y < 221 + 15 * (j + 1)) return 8 + j;
    return kNoLane;
}

int CellAt(int x, int y)
{
    const bool inRows = (y >= 88 && y <= 208) || (y >= 221 && y <= 341);
    if (!inRows || x < 64) return 0;
    for (int i = 1; i <= 8; ++i)
        if (x <= 64 + 64 * i) return i;
    return 0;
}

bool InCellArea(int x, int y) { return kCellArea[0].Contains(x, y) || kCellArea[1].Contains(x, y); }

Point RingLamp(int lane) { return kRingLamps[std::clamp(lane, 0, kLanes - 1)]; }

int KnobX(int level, int sliderLeft, int sliderWidth, int knobWidth)
{
    // A higher level puts the knob further left. With left 100, width 120 and knob width 15, level
    // 0 gives 203 and level 14 gives 105.
    return sliderLeft + sliderWidth - knobWidth - 7 * level - 2;
}

// Levels run from 14 at the slider's left end to 0 at its right end, 7
// pixels apart; a slider wider than those 15 steps gives 0 at its far right.
int ZoomLevelAtX(int x, int sliderLeft, int sliderWidth)
{
    if (x < sliderLeft) return 14;
    if (x > sliderLeft + sliderWidth) return 0;
    // With the left end at 100, x 150 is 50 pixels in, 7 whole steps, so level 7, which
    // ZoomRatioText shows as 1:1.
    return std::max(0, 14 - (x - sliderLeft) / 7);
}

const char* ZoomRatioText(int level) { return level >= 0 && level < 15 ? kRatios[level] : "?:?"; }

std::string StatusText(const char* text)
{
    std::string shown = text ? text : "";
    if (!shown.empty() && shown[0] == 'W') shown.insert(shown.begin(), ' ');
    // Cutting comes after the blank is added so that the blank counts too; one place of the size
    // is kept for a terminating zero.
    if (shown.size() > static_cast<size_t>(kStatusTextSize - 1)) shown.resize(kStatusTextSize - 1);
    return shown;
}

std::string TempoText(float bpm, bool blank)
{
    if (blank) return "---";
    // Written as a negated range so that NaN, which fails every comparison, also gives dashes;
    // converting such values to long would be undefined.
    if (!(bpm > -1e9f && bpm < 1e9f)) return "---";
    return Printed("%ld", static_cast<long>(bpm));
}

std::string VolumeText(short value, bool blank)
{
    // Only the low byte is the volume: 0x0164 prints 100.
    return blank ? " ---" : Printed("%ld", static_cast<long>(value & 0xFF));
}

std::string PanText(short value, bool blank) { return blank ? " ---" : Printed(" %ld", static_cast<long>(value & 0xFF)); }

// Unlike volume and pan, the whole signed value is printed, so -3 stays -3; masked to a byte it
// would read 253.
std::string TransposeText(short value, bool blank) { return blank ? " ---" : Printed("%ld", static_cast<long>(value)); }

const Box& HotArea(int i) { return kHotAreaBoxes[std::clamp(i, 0, kHotAreas - 1)]; }
const Topic& HotAreaTopic(int i) { return kHotAreaTopics[std::clamp(i, 0, kHotAreas - 1)]; }
const Topic& SliderTopic() { return kSliderTopic; }
const Topic& HelpTopic() { return kHelpTopic; }
const Topic& QuitTopic() { return kQuitTopic; }
const Topic& NoTopic() { return kNoTopic; }

}  // namespace editor
