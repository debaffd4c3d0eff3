// Level and stereo meters, the push buttons of every room, the SWEV preset
// buttons with their name display, and the hit tests of the track lights
// and preset buttons.
#include "render/SongUI.h"

#include "mixer/RealTimeDSPPresets.h"
#include "mixer/Synth.h"
#include "render/GraphicDD.h"
#include "render/MeterScales.h"

namespace {

constexpr int kPresetButtons = 12;
constexpr int kMacroButtons = 12;
// HitTestGroup's answer for a miss. It has to stay above the last index of every group tested, and
// it must equal kCommandNone, which the mouse handlers compare the result with.
constexpr short kHitNothing = 26;  // RoomCommand: nothing to do

// No synth counts as not exporting.
bool IsExporting() { return g_pSynth && g_pSynth->IsExporting(); }

}  // namespace

// ---- Meters ----------------------------------------------------------------

void CSongUI::DrawLevelMeter(LONG level)
{
    if (m_bFrozen) return;
    DrawItem(kItemLevelMeter + meterscales::LevelMeterFrame(meterscales::PeakLevelDb(level)));
}

void CSongUI::DrawStereoMeters(LONG left, LONG right)
{
    // The Editing Studio's own screen has lanes and the marker strip where
    // the skin places the meters: the song's meter updates leave it alone.
    if (m_bFrozen || m_room == kRoomEditingStudio) return;
    const int leftLit = meterscales::StereoLedCount(meterscales::PeakLevelDb(left), true);
    const int rightLit = meterscales::StereoLedCount(meterscales::PeakLevelDb(right), false);
    // Every LED is drawn on each update, lit or unlit, so a falling level needs no separate
    // clearing.
    for (int i = 0; i < meterscales::kStereoLeds; ++i) {
        // Item numbers run against the LED index: left LED 0 is item 9 and right LED 0 is item 19.
        // With leftLit at 3, items 9, 8 and 7 are lit and the lower ones unlit.
        DrawItem((i < leftLit ? kItemMeterLedsLit : kItemMeterLedsUnlit) + 9 - i);
        DrawItem((i < rightLit ? kItemMeterLedsLit : kItemMeterLedsUnlit) + 19 - i);
    }
}

// ---- Buttons ---------------------------------------------------------------

void CSongUI::DrawButton(int firstItem, int count, int index, bool whileFrozen)
{
    // The macro buttons and the transformers pass whileFrozen as true and are drawn even on a
    // frozen display; the other buttons wait.
    if (m_bFrozen && !whileFrozen) return;
    // An index of 65538 becomes 2, and 65535 becomes -1, which the next line refuses.
    const int i = static_cast<SHORT>(index);  // the drawers take the low 16 bits
    if (i < 0 || i >= count) return;
    DrawItem(firstItem + i);
}

void CSongUI::DrawRemixButtonUp(int i) { DrawButton(kItemRemixButtonsUp, 16, i, false); }
void CSongUI::DrawRemixButtonDown(int i) { DrawButton(kItemRemixButtonsDown, 16, i, false); }
void CSongUI::DrawMacroButtonUp(int i) { DrawButton(kItemMacrosUp, kMacroButtons, i, true); }
void CSongUI::DrawMacroButtonDown(int i) { DrawButton(kItemMacrosDown, kMacroButtons, i, true); }
void CSongUI::DrawTransformerOff(int i) { DrawButton(kItemTransformersUnlit, 2, i, true); }
void CSongUI::DrawTransformerOn(int i) { DrawButton(kItemTransformersLit, 2, i, true); }
void CSongUI::DrawSliderModeButtonUp(int i) { DrawButton(kItemSliderModeUnlit, 4, i, false); }
void CSongUI::DrawSliderModeButtonDown(int i) { DrawButton(kItemSliderModeLit, 4, i, false); }
void CSongUI::DrawControlRoomButtonUp(int i) { DrawButton(kItemControlButtonsUp, 9, i, false); }
void CSongUI::DrawControlRoomButtonDown(int i) { DrawButton(kItemControlButtonsDown, 9, i, false); }
// Index 0 is help and 1 is quit. The mouse handlers use this set for help held down and for quit
// released, and the Alt set for quit held down, so the two buttons take their pressed look from
// opposite sets.
void CSongUI::DrawHelpQuitButton(int i) { DrawButton(kItemHelpLit, 2, i, false); }
void CSongUI::DrawHelpQuitButtonAlt(int i) { DrawButton(kItemHelpUnlit, 2, i, false); }
void CSongUI::DrawCreditsButtonUp(int i) { DrawButton(kItemCreditsButtonsUp, 3, i, false); }
void CSongUI::DrawCreditsButtonDown(int i) { DrawButton(kItemCreditsButtonsDown, 3, i, false); }
void CSongUI::DrawRecordingButtonUp(int i) { DrawButton(kItemRecordingButtonsUp, 12, i, false); }
void CSongUI::DrawRecordingButtonDown(int i) { DrawButton(kItemRecordingButtonsDown, 12, i, false); }

// ---- SWEV presets ------------------------------------------------------------

void CSongUI::DrawPresetButtonUp(int i)
{
    if (!IsRemixShown()) return;
    DrawButton(kItemPresetsUnlit, kPresetButtons, i, false);
}

// Selects a preset and shows it by its lit button and its name. An index outside the preset list
// leaves the whole row unlit and the current preset unchanged.
void CSongUI::SelectFxPreset(short index)
{
    if (m_room != kRoomRemixingStudio || IsExporting() || m_bFrozen) return;
    // Clears the whole row first, so the formerly lit button needs no tracking.
    for (int i = 0; i < kPresetButtons; ++i) DrawPresetButtonUp(i);
    if (!g_pDSPPresets || index < 0 || index >= g_pDSPPresets->GetPresetCount()) return;
    // Choosing the current preset again skips the selection itself but still lights the button and
    // draws the name.
    if (index != g_pDSPPresets->GetCurrentIndex()) g_pDSPPresets->SelectPreset(index);
    // Asked again after SelectPreset: if an export is running by now, the button stays unlit and
    // the name is not drawn.
    if (IsExporting()) return;
    // DrawButton ignores an index of 12 or more, so such a preset can be selected and named
    // without a lit button.
    DrawButton(kItemPresetsLit, kPresetButtons, index, false);
    DrawPresetName();
}

void CSongUI::DrawPresetName()
{
    if (m_bFrozen) return;
    // Comes before the name, so the name is drawn last; it also runs when there are no presets to
    // name.
    RedrawTrackInfo();
    if (!g_pDSPPresets) return;
    const CString name = g_pDSPPresets->GetSlotName(g_pDSPPresets->GetCurrentIndex());
    DrawText12Bold(m_presetNameRect, name, TRUE, nullptr, 0, 0, kLcdGreen);
}

// ---- Hit tests ---------------------------------------------------------------

short CSongUI::HitTestGroup(int firstItem, int count, int x, int y) const
{
    // Where sprites overlap, the lowest index wins. A sprite that does not exist is passed over.
    for (int i = 0; i < count; ++i) {
        const CGraphicDD* sprite = Sprite(firstItem + i);
        if (sprite && sprite->HitTest(x, y)) return short(i);
    }
    return kHitNothing;
}

// Tests the lit sprites whichever look is on the screen, so a button's hit area does not change
// with its state.
short CSongUI::HitTestFxPresets(int x, int y) const { return HitTestGroup(kItemPresetsLit, kPresetButtons, x, y); }

short CSongUI::HitTestTrackLights(int x, int y) const { return HitTestGroup(kItemLightsState1, 16, x, y); }
