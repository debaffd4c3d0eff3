#pragma once
// The FX Studio's fixed places in its 640 x 480 layout (the room's own
// graphics file, drivers\DSP<depth>.kdf, and its effect pictures,
// drivers\fx<depth>.kdf), its item numbers, and the places the skin builder
// chooses for the controls the screen code finds by their sprites. Free of
// the Windows API: the skin builder draws from it too.
#include "render/SongUILayout.h"

namespace fxlayout {

using songui::LayoutRect;

// Items of the room's graphics file, by the first of each group.
enum DspItem : int {
    kItemBackground = 2,
    kItemTransportUp = 3,       // 6: Stop, Play, Load to Mix, Load sound, Save as, Back
    kItemTransportDown = 9,     // 6, also the hit areas
    kDspHelpLit = 15,
    kDspHelpUnlit = 16,
    kDspQuitUp = 17,
    kDspQuitDown = 18,
    kItemSlotButtons = 19,      // 5 pairs: current (19, 21, ...), not current (20, 22, ...)
    kItemFaderTracks = 29,      // 6
    kItemKnobHighlighted = 35,
    kItemKnobNormal = 36,
    kItemLoadPresetDown = 37,
    kItemLoadPresetUp = 38,
    kItemSavePresetDown = 39,
    kItemSavePresetUp = 40,
    kItemDeckLampsFull = 41,    // 16
    kItemDeckLampsChosen = 57,  // 16
    kItemBusyFrames = 73,       // 9: frame 0 is the idle image
    kItemLoopUpDown = 82,
    kItemLoopUpUp = 83,
    kItemLoopDownDown = 84,
    kItemLoopDownUp = 85,
    kItemBlankPicture = 86,
    kDspLastItem = 86,
};

// The effect pictures: items 2..155 of the pictures file are sprites 0..153.
constexpr int kFxPictureCount = 154;
constexpr int kFxFirstItem = 2;
constexpr int kFxLastItem = kFxFirstItem + kFxPictureCount - 1;

constexpr int kTransportButtons = 6;
constexpr int kSlots = 5;
constexpr int kFaders = 6;
constexpr int kDecks = 16;
constexpr int kBusyFrames = 9;

// Fixed by the screen code.
constexpr int kFaderX[kFaders] = {43, 141, 240, 335, 435, 532};
constexpr int kKnobTop = 248;          // knob top at the maximum
constexpr int kKnobTravel = 101;       // down to kKnobTop + 101 at the minimum
constexpr int kDragTop = 279;          // mouse y of the maximum
constexpr int kFaderTextLeft = 15, kFaderTextRight = 52, kFaderTextDown = 9;
constexpr int kSlotNameX = 76, kSlotNameRight = 176;
constexpr int kSlotNameY[kSlots] = {70, 96, 122, 148, 174};
constexpr int kParamNameY = 225;
constexpr int ParamNameX(int i) { return 38 + 98 * i; }
constexpr int kParamNameWidth = 75;
constexpr LayoutRect ParamNameArea(int i)
{
    constexpr int left[kFaders] = {35, 135, 230, 330, 425, 525};
    return {left[i], 215, left[i] + 80, 239};
}
constexpr int kPictureX = 208, kPictureY = 61;
constexpr LayoutRect kTrackNameText{456, 75, 580, 91};
constexpr int kTrackLabelY = 59;
constexpr LayoutRect kTypeText{276, 187, 365, 203};
constexpr LayoutRect kLoopText{437, 104, 451, 120};
constexpr LayoutRect kTypeHover{276, 187, 358, 202};
constexpr LayoutRect kTrackNameHover{456, 75, 548, 90};
// Hover-only areas: loop-length display, brand cap, effect picture, deck
// lamps, mix title.
constexpr LayoutRect kHotAreas[5] = {
    {430, 103, 453, 117}, {297, 418, 343, 465}, {213, 65, 427, 161}, {470, 139, 575, 185}, {208, 10, 429, 32}};
constexpr LayoutRect kTitleLcd = songui::kTitleLcd;

// This skin's choices.
constexpr int kKnobWidth = 66, kKnobHeight = 24;
constexpr LayoutRect kPictureArea{kPictureX, kPictureY, 427, 161};
constexpr LayoutRect TransportButton(int i)
{
    constexpr int x[kTransportButtons] = {24, 114, 204, 356, 446, 536};
    return {x[i], 425, x[i] + 84, 455};
}
constexpr LayoutRect kHelpButton{562, 9, 596, 31};
constexpr LayoutRect kQuitButton{600, 9, 634, 31};
constexpr LayoutRect SlotButton(int i) { return {36, kSlotNameY[i] - 3, 68, kSlotNameY[i] + 17}; }
// Down to below the mouse height of the minimum, so a drag reaches it.
constexpr LayoutRect FaderTrack(int i) { return {kFaderX[i], kKnobTop, kFaderX[i] + kKnobWidth, kDragTop + kKnobTravel + 4}; }
constexpr LayoutRect kLoadPresetButton{470, 192, 530, 210};
constexpr LayoutRect kSavePresetButton{540, 192, 600, 210};
constexpr LayoutRect DeckLamp(int i)
{
    return {472 + 13 * (i % 8), 145 + 20 * (i / 8), 472 + 13 * (i % 8) + 11, 145 + 20 * (i / 8) + 14};
}
constexpr LayoutRect kBusyIndicator{586, 386, 618, 418};
constexpr LayoutRect kLoopUpButton{456, 102, 472, 110};
constexpr LayoutRect kLoopDownButton{456, 111, 472, 119};

}  // namespace fxlayout
