// The FX Studio's screen: construction, its graphics file and sprites, the
// drawing of the room, and the effect slots.
#include "rooms/DSPUI.h"

#include <cstdio>

#include "fxoffline/DSPPreset.h"
#include "mfc/Wnd.h"
#include "model/PerformanceSwitches.h"
#include "model/Song.h"
#include "model/Trk.h"
#include "render/BubbleHelp.h"
#include "render/DisplaySwitches.h"
#include "render/SongUI.h"
#include "rooms/FxValues.h"
#include "util/Files.h"
#include "util/MessageBoxes.h"
#include "util/ResStrings.h"
#include "util/USBController.h"
#include "util/WindowHelpers.h"

using namespace fxlayout;

CDSPUI* g_pDSPUI = nullptr;

namespace {

constexpr DWORD kGreen = RGB(0, 255, 0);
constexpr DWORD kGrey = RGB(192, 192, 192);

// Handed to FaderText as a callback, through which it gets texts by resource id.
std::string StudioText(unsigned id) { return LoadResString(id).GetString(); }

}  // namespace

CDSPUI::CDSPUI()
{
    // Leaving here keeps the member defaults: no window, origin 0,0 and a null m_pCurrentEffect,
    // which the fader and name drawing test for.
    if (!g_pSongUI) {
        MessageBoxText("Internal Error - CDSPUI - no SongUI yet!");
        return;
    }
    m_pMainWnd = g_pSongUI->m_pMainWnd;
    m_screenDepth = static_cast<short>(g_pSongUI->m_screenDepth);
    m_b565 = g_pSongUI->m_b565;
    ComputeOrigin();
    ClearAllSlots();
    m_trackName = LoadResString(231);
    m_currentSlot = 0;
    // Has to follow ClearAllSlots, which zeroes the slot states. The value 1 means current but
    // empty.
    m_slotState[0] = 1;
    m_pCurrentEffect = &m_slots[0];
}

CDSPUI::~CDSPUI() { DestroyGraphics(); }

void CDSPUI::ComputeOrigin()
{
    // Zeroed so that a missing window gives width and height 0, and with them an origin of 0,0.
    RECT r{};
    const HWND window = m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr;
    if (window) ::GetWindowRect(window, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    // Centres the skin: a window 200 pixels wider than it gives 100. A narrower window gives 0
    // rather than a negative origin.
    m_originX = width > songui::kSkinWidth ? (width - songui::kSkinWidth) / 2 : 0;
    m_originY = height > songui::kSkinHeight ? (height - songui::kSkinHeight) / 2 : 0;
}

DWORD CDSPUI::OpenGraphicsFile()
{
    const songui::GraphicsFileChoice choice = songui::ChooseGraphicsFile(
        "drivers\\DSP", m_screenDepth, [](const std::string& file) { return FileExists(file.c_str()) != 0; });
    std::snprintf(m_path, sizeof m_path, "%s", choice.path.c_str());
    // A converted file has items in the depth that was found, not the screen's; LoadGraphics
    // passes this on to each sprite.
    m_itemDepth = choice.converted && choice.foundDepth ? choice.foundDepth : m_screenDepth;
    if (!m_file.Open(m_path) || !m_file.ReadDirectory()) {
        // Also reached when the file opened but its directory could not be read, so it must be
        // closed here.
        m_file.Close();
        MessageBoxText(m_path);
        return 0xFFFF;
    }
    return 0;
}

CGraphicDD* CDSPUI::Sprite(int item) const
{
    // Null stands for both a number out of range and a sprite not loaded; DrawSprite then draws
    // nothing.
    return item >= 0 && item <= kDspLastItem ? m_sprites[item] : nullptr;
}

DWORD CDSPUI::LoadGraphics(BOOL drawBackground)
{
    // Cleared first so that each early return below leaves the room marked as not loaded, even if
    // some sprites were already replaced.
    m_bGraphicsLoaded = FALSE;
    DWORD key = 0;
    for (int item = kItemBackground; item <= kDspLastItem; ++item) {
        const bool background = item == kItemBackground;
        CGraphicDD* sprite = CGraphicDD::CreateFromArchive(&m_file, static_cast<UINT>(item), g_bSpritesInVideoMemory,
                                                          background ? g_PerformanceSwitches.lockSprites : FALSE);
        if (!sprite) return 0xFFFF;
        // The old sprite goes only once its successor exists. The array owns the new one before
        // LoadSurface runs, so DestroyGraphics frees it even if that call fails.
        delete m_sprites[item];
        m_sprites[item] = sprite;
        sprite->Set565(m_b565);
        sprite->SetItemDepth(m_itemDepth);
        if (!sprite->LoadSurface(m_originX, m_originY, m_screenDepth, FALSE)) return 0xFFFF;
        if (background) {
            if (drawBackground) sprite->DrawAt(m_originX, m_originY);
            // Magenta as the background's own surface represents it. The background is loaded
            // first, and its key is then used for the slot buttons and knobs after the loop.
            key = SurfaceColorMatch(reinterpret_cast<IDirectDrawSurface*>(sprite->Surface()), RGB(255, 0, 255));
        }
    }
    for (int item = kItemSlotButtons; item < kItemFaderTracks; ++item) m_sprites[item]->SetColorKey(key);
    for (int item : {int(kItemKnobHighlighted), int(kItemKnobNormal)}) {
        m_sprites[item]->SetColorKey(key);
        // Knobs move, so their own placement is zeroed and DrawFader passes the full position. The
        // fixed sprites get just the origin.
        m_sprites[item]->SetPlacement(0, 0);
    }
    m_bGraphicsLoaded = TRUE;
    return 0;
}

WORD CDSPUI::RestoreSurfaces()
{
    for (CGraphicDD* sprite : m_sprites)
        if (sprite) sprite->RestoreIfLost(m_originX, m_originY);
    return 1;
}

void CDSPUI::DestroyGraphics()
{
    // Taken by reference so the array entry itself becomes null; a second call, or a later
    // LoadGraphics, then deletes nothing twice.
    for (CGraphicDD*& sprite : m_sprites) {
        delete sprite;
        sprite = nullptr;
    }
    m_bGraphicsLoaded = FALSE;
}

// ---- drawing -----------------------------------------------------------------

bool CDSPUI::InRoom() const { return g_pSongUI && g_pSongUI->m_room == kRoomFxStudio; }

void CDSPUI::DrawSprite(int item)
{
    if (CGraphicDD* sprite = Sprite(item)) sprite->DrawAt(m_originX, m_originY);
}

void CDSPUI::DrawText(const char* text, const LayoutRect& r, BOOL centred, DWORD colour)
{
    if (g_pSongUI) g_pSongUI->DrawBoldText(text, r.left, r.top, r.right, centred, Sprite(kItemBackground), 0, 0, colour);
}

void CDSPUI::DrawLcd(const char* text, const LayoutRect& r, BOOL centred)
{
    if (g_pSongUI) g_pSongUI->DrawLcdText(text, r.left, r.top, r.right, centred, Sprite(kItemBackground), 0, 0);
}

void CDSPUI::Show()
{
    if (!g_pSongUI) return;
    // Without this test, showing the studio while already in it would record the studio as its own
    // previous room. The room is set before drawing because several methods below draw nothing
    // unless InRoom is true.
    if (g_pSongUI->m_room != kRoomFxStudio) {
        g_pSongUI->m_prevRoom = g_pSongUI->m_room;
        g_pSongUI->m_room = kRoomFxStudio;
    }
    g_USBController.SuspendMessaging(1);
    DrawSprite(kItemBackground);
    for (int i = 0; i < kTransportButtons; ++i) DrawTransportUp(i);
    const bool helpOn = g_pBubbleHelp && g_pBubbleHelp->IsHelpOn();
    if (helpOn)
        DrawHelpLitQuitUp(0);
    else
        DrawHelpUnlitQuitDown(0);
    DrawHelpLitQuitUp(1);
    DrawPresetButtonUp(0);
    DrawPresetButtonUp(1);
    DrawSlotButtons();
    DrawPictureAndFaders();
    DrawSlotNames();
    // Selecting the slot that is already current looks redundant, but it works out its state
    // afresh and sets the current bit, which LoadPreset leaves off.
    SelectSlot(m_currentSlot);
    DrawParamNames();
    ShowTypeName(m_typeText);
    ShowTrackName(CString(m_trackName));
    g_pSongUI->DrawMixName();
    DrawDeckLamps();
    DrawBusyFrame(0);
    DrawLoopLength(m_loopLength);
}

void CDSPUI::RedrawAll()
{
    DrawSlotNames();
    DrawSlotButtons();
    SelectSlot(m_currentSlot);
    // Show repeats the stored text, while this takes the name from the current effect and so
    // replaces a preset name left by LoadPreset.
    ShowTypeName(m_pCurrentEffect ? m_pCurrentEffect->m_secondName.GetString() : "");
    DrawParamNames();
    DrawPictureAndFaders();
    ShowTrackName(CString(m_trackName));
    DrawBusyFrame(0);
    DrawLoopLength(m_loopLength);
}

int CDSPUI::SlotStateFor(int n, bool current) const
{
    // Bit 1 says the slot holds an effect, bit 0 that it is current: a filled current slot is 3,
    // an empty one that is not current is 0.
    return (m_slots[n].m_type != 0 ? 2 : 0) | (current ? 1 : 0);
}

void CDSPUI::DrawSlotButton(int slot)
{
    if (!InRoom() || slot < 0 || slot >= kSlots) return;
    const int state = m_slotState[slot];
    // Each slot has two sprites, the current look first. Slot 2 when not current uses
    // kItemSlotButtons + 2 * 2 + 1, that is offset 5.
    const int item = kItemSlotButtons + 2 * slot + ((state & 1) ? 0 : 1);
    CGraphicDD* sprite = Sprite(item);
    if (!sprite) return;
    sprite->DrawAt(m_originX, m_originY);
    char text[8] = "--";
    // Slots count from 0 but are labelled from 1, so a filled slot 2 shows "3". An empty one keeps
    // the dashes.
    if (state & 2) std::snprintf(text, sizeof text, "%d", slot + 1);
    const int x = sprite->PlacementX();
    g_pSongUI->DrawBoldText(text, x + 1, sprite->PlacementY() + 5, x + sprite->Width(), TRUE, sprite, m_originX, m_originY,
                            (state & 1) ? kGreen : kGrey);
}

void CDSPUI::DrawSlotButtons()
{
    for (int i = 0; i < kSlots; ++i) DrawSlotButton(i);
}

void CDSPUI::DrawSlotName(int slot)
{
    if (!InRoom() || slot < 0 || slot >= kSlots) return;
    DrawText(m_slots[slot].m_name, {kSlotNameX, kSlotNameY[slot], kSlotNameRight, kSlotNameY[slot] + 16}, FALSE,
             slot == m_currentSlot ? kGreen : kGrey);
}

void CDSPUI::DrawSlotNames()
{
    for (int i = 0; i < kSlots; ++i) DrawSlotName(i);
}

void CDSPUI::DrawParamName(int param)
{
    if (!m_pCurrentEffect || param < 0 || param >= kFaders) return;
    // The size is tested before the index is used. A missing or empty name is still drawn, as
    // empty text.
    const bool stored = param < m_pCurrentEffect->m_shortNames.GetSize() && !m_pCurrentEffect->m_shortNames[param].IsEmpty();
    const CString name = stored ? m_pCurrentEffect->GetParamShortName(param) : CString();
    const int x = ParamNameX(param);
    DrawText(name, {x, kParamNameY, x + kParamNameWidth, kParamNameY + 16}, TRUE, kGreen);
}

void CDSPUI::DrawParamNames()
{
    for (int i = 0; i < kFaders; ++i) DrawParamName(i);
}

void CDSPUI::DrawEffectPicture()
{
    CGraphicDD* title = m_pCurrentEffect ? static_cast<CGraphicDD*>(m_pCurrentEffect->GetTitleGraphic()) : nullptr;
    // The title is used only for a slot with an effect in it; type 0 gets the blank picture even
    // if a title graphic exists.
    if (title && m_pCurrentEffect->m_type != 0)
        title->DrawAt(m_originX + kPictureX, m_originY + kPictureY);
    else
        DrawSprite(kItemBlankPicture);
}

void CDSPUI::DrawParamPicture(int param)
{
    if (!m_pCurrentEffect) return;
    if (auto* picture = static_cast<CGraphicDD*>(m_pCurrentEffect->GetParamGraphic(param)))
        picture->DrawAt(m_originX + kPictureX, m_originY + kPictureY);
}

void CDSPUI::DrawPictureAndFaders()
{
    DrawEffectPicture();
    for (int i = 0; i < kFaders; ++i) DrawFader(i);
}

void CDSPUI::DrawFader(int param)
{
    if (!m_pCurrentEffect || param < 0 || param >= kFaders) return;
    const CDSPEffect& e = *m_pCurrentEffect;
    // Turns the value's place between its minimum and maximum into a pixel offset, which both the
    // knob and its text follow.
    const int offset = fxvalues::KnobOffset(e.m_values[param], e.m_minimums[param], e.m_maximums[param], kKnobTravel);
    DrawFaderTrack(param);
    const int x = m_originX + kFaderX[param], y = m_originY + offset + kKnobTop;
    CGraphicDD* normal = Sprite(kItemKnobNormal);
    const int width = normal ? normal->Width() : kKnobWidth, height = normal ? normal->Height() : kKnobHeight;
    // Stored with the origin included and renewed at each draw, so the rectangle follows the knob.
    // The constants stand in for the size when the sprite is not loaded.
    SetRect(&m_knobRects[param], x, y, x + width, y + height);
    CGraphicDD* knob = param == m_draggedFader ? Sprite(kItemKnobHighlighted) : normal;
    if (knob) knob->DrawAt(x, y);
    // A parameter of this kind still gets its track and knob, just no value text.
    if (e.m_kinds[param] == kKindNone) return;
    const std::string text =
        fxvalues::FaderText(e.m_values[param], e.m_minimums[param], e.m_maximums[param], e.m_kinds[param], e.m_units[param], StudioText);
    if (g_pSongUI)
        g_pSongUI->DrawBoldText(text.c_str(), kFaderX[param] + kFaderTextLeft, offset + kKnobTop + kFaderTextDown,
                                kFaderX[param] + kFaderTextRight, TRUE, knob, x, y, kGreen);
}

void CDSPUI::ShowTrackName(const char* text)
{
    // Copied before anything else because the caller may pass the text of m_trackName, which is
    // assigned below. Null becomes an empty name.
    const CString shown = text ? text : "";
    DrawLcd(LoadResString(473), {kTrackNameText.left, kTrackLabelY, kTrackNameText.right, kTrackLabelY + 16}, TRUE);
    // Names of up to 24 characters are centred; from 25 on they start at the left edge.
    DrawText(shown, kTrackNameText, shown.GetLength() < 25, kGreen);
    m_trackName = shown;
}

void CDSPUI::ShowTypeName(const char* text)
{
    // Kept even when another room is showing, so that Show can draw it later.
    m_typeText = text ? text : "";
    if (InRoom()) DrawText(m_typeText, kTypeText, TRUE, kGreen);
}

void CDSPUI::DrawLoopLength(int measures)
{
    // Remembered before the room test for the same reason. A length of 0 draws empty text, and 4
    // draws as " 4".
    m_loopLength = measures;
    if (!InRoom()) return;
    char text[16] = "";
    if (measures != 0) std::snprintf(text, sizeof text, "%2d", measures);
    DrawText(text, kLoopText, TRUE, kGreen);
}

void CDSPUI::DrawDeckLamps()
{
    for (int d = 0; d < kDecks; ++d)
        if (m_deckState[d] == 2) DrawSprite(kItemDeckLampsFull + d);
    // Comes after the loop, so a deck that is both full and chosen gets its chosen lamp drawn
    // last.
    if (m_chosenDeck >= 0 && m_chosenDeck < kDecks) DrawSprite(kItemDeckLampsChosen + m_chosenDeck);
}

void CDSPUI::DrawBusyFrame(int frame)
{
    if (frame >= 0 && frame < kBusyFrames && InRoom()) DrawSprite(kItemBusyFrames + frame);
}

void CDSPUI::StepBusyAnimation()
{
    int frame = m_busyFrame.load();
    // Steps through frames 1 to 8: after frame 8 the counter holds 9, and the next call starts
    // again at 1. Frame 0 is the one Show and RedrawAll draw. The counter advances outside the
    // room too.
    if (frame < 1 || frame > 8) frame = 1;
    if (InRoom()) DrawBusyFrame(frame);
    m_busyFrame.store(frame + 1);
}

void CDSPUI::DrawTransportUp(int i) { DrawSprite(kItemTransportUp + i); }
void CDSPUI::DrawTransportDown(int i) { DrawSprite(kItemTransportDown + i); }
// Index 0 is the help button and 1 the quit button. The pairs join lit help with quit up and unlit
// help with quit down, so Show picks a method for each button separately.
void CDSPUI::DrawHelpLitQuitUp(int i) { DrawSprite(i == 0 ? kDspHelpLit : kDspQuitUp); }
void CDSPUI::DrawHelpUnlitQuitDown(int i) { DrawSprite(i == 0 ? kDspHelpUnlit : kDspQuitDown); }
void CDSPUI::DrawPresetButtonUp(int i) { DrawSprite(i == 0 ? kItemLoadPresetUp : kItemSavePresetUp); }
void CDSPUI::DrawPresetButtonDown(int i) { DrawSprite(i == 0 ? kItemLoadPresetDown : kItemSavePresetDown); }
void CDSPUI::DrawLoopButtonUp(int i) { DrawSprite(i == 0 ? kItemLoopUpUp : kItemLoopDownUp); }
void CDSPUI::DrawLoopButtonDown(int i) { DrawSprite(i == 0 ? kItemLoopUpDown : kItemLoopDownDown); }
void CDSPUI::DrawFaderTrack(int i) { DrawSprite(kItemFaderTracks + i); }

// ---- the effect slots --------------------------------------------------------

CDSPEffect* CDSPUI::GetSlot(int n) { return n >= 1 && n < kSlots ? &m_slots[n] : &m_slots[0]; }

bool CDSPUI::AnySlotUsed() const
{
    for (const CDSPEffect& slot : m_slots)
        if (slot.m_type != 0) return true;
    return false;
}

bool CDSPUI::HasEffectChain() const
{
    int used = 0;
    // The comparison adds 1 for each filled slot; a chain needs at least two, wherever they are.
    for (const CDSPEffect& slot : m_slots) used += slot.m_type != 0;
    return used > 1;
}

void CDSPUI::SelectSlot(int n)
{
    if (n < 0 || n >= kSlots) return;
    // The old slot loses its current bit and is redrawn before the new one gains it. If n is
    // already current, the button is drawn twice and ends up current.
    m_slotState[m_currentSlot] = SlotStateFor(m_currentSlot, false);
    DrawSlotButton(m_currentSlot);
    m_currentSlot = n;
    m_pCurrentEffect = &m_slots[n];
    m_slotState[n] = SlotStateFor(n, true);
    DrawSlotButton(n);
}

void CDSPUI::ChangeSlot(int n)
{
    SelectSlot(n);
    ShowTypeName(m_pCurrentEffect->m_secondName);
    // All names are redrawn because the green one marks the current slot.
    DrawSlotNames();
    DrawParamNames();
    DrawPictureAndFaders();
}

int CDSPUI::CopyIntoSlot(int n, const CDSPEffect& effect)
{
    if (n < 0 || n >= kSlots) return 0;
    // m_currentSlot does not move with it; SetSlotEffect calls SelectSlot next to bring the two
    // together.
    m_pCurrentEffect = &m_slots[n];
    m_slots[n].Copy(effect);
    return 1;
}

int CDSPUI::SetSlotEffect(int n, const CDSPEffect& effect)
{
    if (!CopyIntoSlot(n, effect)) return 0;
    SelectSlot(n);
    ShowTypeName(m_slots[n].m_secondName);
    DrawSlotNames();
    DrawParamNames();
    DrawPictureAndFaders();
    m_slotState[n] = m_slots[n].m_type != 0 ? 2 : 0;
    return 1;
}

void CDSPUI::ClearCurrentSlot()
{
    if (!m_pCurrentEffect) return;
    m_pCurrentEffect->SetType(0);
    // Empty but still current, the value SlotStateFor would give. Nothing is redrawn here.
    m_slotState[m_currentSlot] = 1;
}

void CDSPUI::ClearAllSlots()
{
    for (int i = 0; i < kSlots; ++i) {
        m_slots[i].SetType(0);
        m_slotState[i] = 0;
    }
    m_typeText = "";
}

void CDSPUI::LoadPreset(const CDSPPreset& preset)
{
    m_typeText = preset.m_name;
    for (int i = 0; i < kSlots; ++i) {
        preset.GetEffect(i, m_slots[i]);
        // No slot gets the current bit and nothing is drawn; RedrawAll or Show does both, through
        // SelectSlot.
        m_slotState[i] = m_slots[i].m_type != 0 ? 2 : 0;
    }
    m_currentSlot = 0;
    m_pCurrentEffect = &m_slots[0];
}

void CDSPUI::StorePreset(CDSPPreset& preset) const
{
    // Empty slots are handed over too, so each effect keeps its slot number in the preset.
    for (int i = 0; i < kSlots; ++i) preset.SetEffect(i, m_slots[i]);
}
