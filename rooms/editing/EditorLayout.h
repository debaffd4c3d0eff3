#pragma once
// The Editing Studio's fixed layout (coordinates relative to the 640 x 480
// layout's origin): its lanes and cells, lamps, the zoom slider's arithmetic
// and ratio texts, the information panel's texts, the status line and the
// hover areas with their help topics.
#include <string>

namespace editor {

constexpr int kWidth = 640, kHeight = 480;
constexpr int kButtons = 23;
constexpr int kLanes = 16;
constexpr int kNoLane = 32;
constexpr int kHotAreas = 13;
constexpr int kCommandNone = 26;

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    // Right and bottom exclusive.
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// Items of the room's graphics file.
enum Item : int {
    kItemBackground = 2,
    kItemButtonUp = 3,         // button i up: 3 + 2i; down: 4 + 2i
    kItemHelpUnlit = 49,
    kItemHelpLit = 50,
    kItemQuitPressed = 51,
    kItemQuitUp = 52,
    kItemBlockKeyHeld = 53,    // lent to the timeline: 53, 55, 57, 59, 61
    kItemLaneLamp = 54,        // lane lamp frame f: 54 + 2f
    kItemMuteSolo = 63,        // mute/solo frame f: 63 + f
    kItemRulerCell = 67,
    kItemMarkerFlag = 68,
    kItemZoomKnob = 71,
    kItemZoomKnobActive = 72,
    kItemZoomSlider = 78,
    kLastItem = 78,
};
inline int ButtonUpItem(int i) { return kItemButtonUp + 2 * i; }
inline int ButtonDownItem(int i) { return kItemButtonUp + 1 + 2 * i; }
inline int LaneLampItem(int frame) { return kItemLaneLamp + 2 * frame; }
// The timeline's block strips by display category 1, 2, 3, 4, 5 (0: none).
int BlockStripItem(int category);

// The buttons, in index order.
enum Button : int {
    kStop, kPlay, kSkipBack, kSkipForward, kOpenMix, kSaveMix, kBack, kSelectTool, kDrawTool, kCopy, kCut, kPaste,
    kPan, kPitch, kQuantize, kVolume, kTempo, kEraseTool, kUndo, kAutoScroll, kSetMarker, kScrollLeft, kScrollRight,
};
struct Topic {
    const char* key;
    unsigned stringId;     // 0: none
    const char* text;      // a literal text, or null
};
const Topic& ButtonTopic(int i);

// Lanes and cells (layout coordinates): lane or 32, cell 1..8 or 0.
int LaneAt(int x, int y);
int CellAt(int x, int y);
// The two cell areas (right and bottom exclusive).
constexpr Box kCellArea[2] = {{64, 88, 575, 205}, {64, 221, 575, 338}};
bool InCellArea(int x, int y);

// Lamps of a lane: mute column x 38, solo x 50; ring lamp positions.
constexpr int kMuteX = 38, kSoloX = 50;
constexpr int kLampSize = 10;
constexpr int LampY(int lane) { return lane < 8 ? 89 + 15 * lane : 102 + 15 * lane; }
struct Point {
    int x, y;
};
// Top-left of each lane's indicator lamp: two rings of eight.
constexpr Point kRingLamps[kLanes] = {{529, 360}, {542, 367}, {548, 380}, {542, 393}, {529, 399}, {516, 393},
                                      {510, 380}, {516, 367}, {577, 360}, {590, 367}, {596, 380}, {590, 393},
                                      {577, 399}, {564, 393}, {558, 380}, {564, 367}};
Point RingLamp(int lane);

// The zoom slider: knob x for a level (layout coordinates) and the level
// under an x, from the slider's left and width and the knob's width.
int KnobX(int level, int sliderLeft, int sliderWidth, int knobWidth);
int ZoomLevelAtX(int x, int sliderLeft, int sliderWidth);
// "1:128" .. "1:1" .. "128:1"; "?:?" for a level outside 0..14.
const char* ZoomRatioText(int level);
constexpr Box kZoomText{38, 388, 73, 404};

// The status line and its text: a text beginning with "W" stands one blank further right.
constexpr Box kStatusLine{45, 357, 185, 373};
constexpr int kStatusTextSize = 260;
std::string StatusText(const char* text);

// The information panel: start values at y 358, end values at y 378.
constexpr int kStartValueY = 358, kEndValueY = 378;
enum Column { kTempoColumn, kVolumeColumn, kPanColumn, kTransposeColumn };
constexpr Box kValueColumn[4] = {{466, 0, 491, 0}, {231, 0, 256, 0}, {309, 0, 334, 0}, {387, 0, 412, 0}};
std::string TempoText(float bpm, bool blank);
std::string VolumeText(short value, bool blank);
std::string PanText(short value, bool blank);
std::string TransposeText(short value, bool blank);

// The position counter's whole area and fields (layout coordinates).
constexpr Box kCounterArea{274, 425, 365, 461};
constexpr Box kCounterFields[3] = {{274, 425, 311, 461}, {313, 425, 326, 461}, {328, 425, 365, 461}};

// The hover areas with their topics, in hit-test order: the bar ruler, the
// solo and mute lamps of lanes 0-7 and 8-15, the cells of lanes 0-7 and
// 8-15, the counter, the marker strip, the zoom ratio, the status line, the
// mix name and the indicator rings.
constexpr Box kHotAreaBoxes[kHotAreas] = {
    {44, 49, 602, 78},
    {kSoloX, 89, kSoloX + kLampSize, 204},
    {kMuteX, 89, kMuteX + kLampSize, 204},
    {kSoloX, 222, kSoloX + kLampSize, 337},
    {kMuteX, 222, kMuteX + kLampSize, 337},
    {64, 88, 578, 204},
    {64, 221, 578, 337},
    {272, 415, 366, 469},
    {64, 206, 578, 220},
    {37, 385, 76, 404},
    {34, 354, 189, 374},
    {208, 10, 429, 32},
    {510, 360, 602, 407},
};
const Box& HotArea(int i);
const Topic& HotAreaTopic(int i);
const Topic& SliderTopic();
const Topic& HelpTopic();
const Topic& QuitTopic();
const Topic& NoTopic();

}  // namespace editor
