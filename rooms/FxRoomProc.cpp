// The FX Studio's window procedure: what the mouse hit and the keys become,
// the working copy's commands, the effect and chain files, and the preview.
#include "app/EffectSettingsFiles.h"
#include "app/MainWindow.h"
#include "app/MainWnd.h"
#include "app/StudioGlobals.h"
#include "app/TrackPreview.h"
#include "app/TrackSaving.h"
#include "fxoffline/DSPEffect.h"
#include "fxoffline/DSPPreset.h"
#include "model/Song.h"
#include "model/Trk.h"
#include "render/BubbleHelp.h"
#include "render/SongUI.h"
#include "rooms/DSPUI.h"
#include "rooms/FxRoom.h"
#include "rooms/RemixRoom.h"
#include "rooms/RoomInput.h"
#include "rooms/RoomServices.h"
#include "rooms/ShellServices.h"
#include "util/MessageBoxes.h"

using namespace fxlayout;

namespace {

// Turns the FX Studio's mouse and keyboard messages into commands on the working copy, the effect
// slots and the files. Mouse positions go to CDSPUI, whose answer to a button release is the code
// that RunCommand carries out; OnKey acts on keys directly or has FxClickButton replay a click
// through the main window procedure. Changed settings set renderPending in the shared FxRoom()
// state and drop undo files, and Play renders only while that flag is set. Going back or to
// another deck first offers a changed track to the mix and only then discards it.
enum FxCommand : int {
    kStop = 0,
    kPlay = 1,
    kLoadToMix = 2,
    kLoadSound = 3,
    kSaveAs = 4,
    kLoadPreset = 6,
    kSavePreset = 7,
    kEditParam = 8,
    kBack = 28,
    kHelp = 29,
    kQuit = 32804,
    kDeckLamp = 32816,
    kLoopUp = 32817,
    kLoopDown = 32818,
};

bool NoTrack() { return FxRoom().trackPath.IsEmpty(); }

void HideBubble()
{
    if (g_pBubbleHelp) g_pBubbleHelp->HideBubble();
}

// A change from `slot` on: the render is due again from there.
void SlotChanged(int slot)
{
    FxRoom().renderPending = true;
    // Sound kept from this slot on was made with the old setting, while that of earlier slots
    // still holds: a change in slot 2 keeps the files of slots 0 and 1.
    DeleteFxUndoFiles(slot);
}

// Quitting asks about saving only when there are tracks to lose and the song has changed.
bool SongModifiedWithTracks() { return g_pSong && !g_pSong->HasNoTracks() && g_pSong->m_modified; }

// A box lets other messages in: a request from another program (a mix to
// open, a new mix) may have taken the studio to another room and freed the
// song with the deck's track meanwhile. The command then ends there; the
// next entry to the room lets its old track go.
bool RoomLeft() { return !g_pSongUI || g_pSongUI->m_room != kRoomFxStudio; }

// When the track was changed and the user wants it back in the mix, it goes
// to its deck and the room stays. False when the room was left meanwhile.
bool OfferLoadBack()
{
    // True means the caller may go on and discard the track, whether it was unchanged, loaded back
    // or declined.
    if (!FxRoom().modified) return true;
    const bool yes = AskYesNoById(404);
    if (RoomLeft()) return false;
    if (yes) FxLoadToMix(true);
    return true;
}

void EnterControlRoom()
{
    if (g_pSongUI) g_pSongUI->ShowControlRoom();
}

void Play()
{
    FxRoomState& room = FxRoom();
    if (NoTrack()) {
        MessageBoxById(400);
        g_pDSPUI->DrawTransportUp(1);
        return;
    }
    if (room.renderPending) {
        StartFxBusyThread();
        const int rendered = FxRenderEffects();
        // Stopped before the result is looked at, so a failed render leaves no thread running and
        // the room no longer counts as busy.
        StopFxBusyThread();
        if (!rendered) {
            g_pDSPUI->DrawTransportUp(1);
            ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
            return;
        }
        RoomWait(500);
    }
    StartTrackPreview(room.workingCopy, g_pSong ? g_pSong->GetTempo() : 120.0f);
}

// Load to Mix (Ctrl+L too): the sound processed first when the user wants
// it. A render that fails or is refused puts nothing into the mix: the deck
// keeps its track and the room its settings.
void ProcessAndLoadToMix()
{
    if (FxRoom().renderPending) {
        const bool process = AskYesNoById(401);
        // Declining skips the render and still loads. RoomLeft is asked first, so nothing is
        // rendered for a room that is gone.
        if (RoomLeft() || (process && !FxRenderEffects())) return;
    }
    FxLoadToMix(false);
}

void LoadToMix()
{
    if (NoTrack()) {
        MessageBoxById(400);
        g_pDSPUI->DrawTransportUp(2);
        return;
    }
    FxStopPreview();
    ProcessAndLoadToMix();
}

void LoadSound()
{
    FxRoomState& room = FxRoom();
    // The rendered track stays marked until it is saved or another track
    // replaces it: a cancelled file box must not let Back drop it unasked.
    if (room.modified && AskYesNoById(402)) {
        // SaveTrackAs gets no track as an argument, so the working copy is made the current,
        // selected track first. The mark goes only when saving succeeds.
        g_pCurrentTrack = room.workingCopy;
        g_bTrackSelected = TRUE;
        if (SaveTrackAs(1)) room.modified = false;
    }
    if (g_pSong) {
        g_pCurrentTrack = g_pSong->m_emptyExtraTrack ? g_pSong->m_emptyExtraTrack : g_pSong->m_emptyTracks[0];
        if (CountSelectedTracks() == 0) g_pSong->SetCurrentDeck(0);
    }
    // The loaded track arrives in g_pCurrentTrack. The old tracks are freed only after success, so
    // a cancelled box leaves the room its tracks.
    if (LoadTrackCommand(5) == 1 && g_pCurrentTrack) {
        room.modified = false;
        delete room.workingCopy;
        // A base track that is not owned, such as a deck's, is not this room's to delete.
        if (room.ownsBaseTrack) delete room.baseTrack;
        room.baseTrack = g_pCurrentTrack;
        room.ownsBaseTrack = true;
        // -1 stands for no deck, so pressing a deck's lamp now counts as a change of track.
        room.sourceDeck = -1;
        room.workingCopy = room.baseTrack->Clone();
        if (room.workingCopy) {
            g_pDSPUI->ShowTrackName(room.workingCopy->GetTitle());
            room.trackPath = room.workingCopy->GetPathName();
        }
        room.renderPending = true;
        DeleteFxUndoFiles(0);
        // Only a tempo still at its default follows the new track; one that was set stays.
        if (g_pSong && g_pSong->m_tempoIsDefault) g_pSong->SetTempo(room.baseTrack->GetTempo());
    }
    // The release of a click that closed the file box can still reach this window, and without the
    // flag it would run a command. The next press clears the flag.
    room.swallowRelease = true;
}

// The effect file box: a chain (.mfx) fills the five slots; a single effect
// (.fx) replaces the chain (wholeChain) or goes into the current slot.
void LoadEffectFile(bool wholeChain)
{
    CString path;
    if (!BrowseFxOrMfxFile(path)) return;
    CDSPUI& ui = *g_pDSPUI;
    if (path.Find(".mfx") >= 0 || path.Find(".MFX") >= 0) {
        CDSPPreset chain;
        // Slots are cleared only after the file has loaded, so a file that fails to load leaves
        // the chain alone.
        if (LoadMfxFile(path, &chain)) {
            ui.ClearAllSlots();
            ui.RedrawAll();
            ui.LoadPreset(chain);
            AttachFxPicturesToSlots();
            ui.RedrawAll();
            DeleteFxUndoFiles(0);
        }
    } else {
        CDSPEffect effect;
        if (LoadFxFile(path, &effect)) {
            AttachFxPictures(&effect);
            if (wholeChain) {
                ui.ClearAllSlots();
                ui.RedrawAll();
                ui.SetSlotEffect(0, effect);
                ui.RedrawAll();
                DeleteFxUndoFiles(0);
            } else {
                ui.SetSlotEffect(ui.GetCurrentSlot(), effect);
                DeleteFxUndoFiles(ui.GetCurrentSlot());
            }
        }
    }
    FxRoom().renderPending = true;
}

void SaveEffectFile()
{
    CDSPUI& ui = *g_pDSPUI;
    CString path;
    if (ui.HasEffectChain()) {
        if (!BrowseMfxFileToSave(path)) return;
        CDSPPreset chain;
        ui.StorePreset(chain);
        if (SaveMfxFile(path, &chain)) ui.ShowTypeName(chain.m_name);
        return;
    }
    if (!BrowseFxFileToSave(path)) return;
    CDSPEffect* current = ui.GetCurrentEffect();
    if (current && SaveFxFile(path, current)) {
        // A separate copy goes back into the slot, so SetSlotEffect does not get the slot's own
        // effect as its source.
        CDSPEffect saved;
        saved.Copy(*current);
        ui.SetSlotEffect(ui.GetCurrentSlot(), saved);
    }
}

void Quit()
{
    DeleteFxUndoFiles(0);
    // Cancel keeps the room open, so the track is discarded only after the prompt; the draw calls
    // put the pressed button back up.
    if (SongModifiedWithTracks() && PromptSaveChanges(1) == IDCANCEL) {
        if (g_pSongUI) g_pSongUI->DrawHelpQuitButton(1);
        g_pDSPUI->DrawHelpLitQuitUp(1);
        return;
    }
    DiscardFxTrack();
    if (g_pSongUI) g_pSongUI->ShowCreditsScreen();
}

void RunCommand(int command)
{
    FxRoomState& room = FxRoom();
    CDSPUI& ui = *g_pDSPUI;
    switch (command) {
    case kStop: FxStopPreview(); break;
    case kPlay: Play(); break;
    case kLoadToMix: LoadToMix(); break;
    case kLoadSound:
        FxStopPreview();
        LoadSound();
        break;
    case kSaveAs:
        FxStopPreview();
        if (NoTrack()) {
            MessageBoxById(400);
            ui.DrawTransportUp(4);
            break;
        }
        FxSaveAsTrack();
        room.swallowRelease = true;
        break;
    case kLoadPreset:
        FxStopPreview();
        LoadEffectFile(true);
        room.swallowRelease = true;
        break;
    case kSavePreset:
        FxStopPreview();
        SaveEffectFile();
        room.swallowRelease = true;
        break;
    case kEditParam: {
        const int param = ui.PressedParam();
        EditFxParamByUnit(ui.GetCurrentEffect(), param);
        ui.DrawFader(param);
        ui.DrawParamName(param);
        // The slot counts as changed after a cancelled dialog too; the dialog code clamps the
        // ranges either way.
        SlotChanged(ui.GetCurrentSlot());
        break;
    }
    case kBack:
        FxStopPreview();
        DeleteFxUndoFiles(0);
        // The working copy has to live until the offer is answered, because loading back needs it.
        // When the room was left meanwhile, nothing more is discarded here.
        if (!OfferLoadBack()) break;
        DiscardFxTrack();
        EnterControlRoom();
        break;
    case kHelp:
        if (g_pBubbleHelp) g_pBubbleHelp->ToggleHelp();
        ui.Show();
        break;
    case kQuit:
        FxStopPreview();
        Quit();
        break;
    case kDeckLamp:
        FxStopPreview();
        // The lamp of the deck already being edited must not throw the work away, so only another
        // deck replaces the track.
        if (ui.ChosenDeck() != room.sourceDeck) {
            if (!OfferLoadBack()) break;
            DiscardFxTrack();
            DeleteFxUndoFiles(0);
            // The old track is gone by now, so a deck that cannot supply one sends the user back
            // to the control room.
            if (!FxTakeDeckTrack(ui.ChosenDeck())) {
                EnterControlRoom();
                break;
            }
            ui.RedrawAll();
        }
        break;
    case kLoopUp:
        FxStopPreview();
        ui.DrawLoopLength(ui.LoopLength() + 1);
        SlotChanged(0);
        break;
    case kLoopDown:
        FxStopPreview();
        // The length never drops below 1 here: 2 goes to 1, and 1 stays.
        if (ui.LoopLength() >= 2) {
            ui.DrawLoopLength(ui.LoopLength() - 1);
            SlotChanged(0);
        }
        break;
    default: break;
    }
}

void StepSlot(int step)
{
    CDSPUI& ui = *g_pDSPUI;
    // Adding kSlots keeps the remainder from going negative: with five slots, one up from slot 0
    // is (0 - 1 + 5) % 5 = 4.
    const int next = (ui.GetCurrentSlot() + step + kSlots) % kSlots;
    ui.SelectSlot(next);
    ui.ChangeSlot(next);
}

void OnKey(WPARAM key)
{
    const bool ctrl = IsKeyDown(VK_CONTROL);
    CDSPUI& ui = *g_pDSPUI;
    // These keys act with or without Ctrl; the letters that need Ctrl come after.
    switch (key) {
    case VK_BACK:
        if (!OfferLoadBack()) return;
        DiscardFxTrack();
        EnterControlRoom();
        return;
    case VK_RETURN: FxClickButton(1); return;
    case VK_UP: StepSlot(-1); return;
    case VK_DOWN: StepSlot(1); return;
    case VK_DELETE:
        DeleteFxUndoFiles(ui.GetCurrentSlot());
        ui.ClearCurrentSlot();
        ui.RedrawAll();
        FxRoom().renderPending = true;
        return;
    case 'Q':
        if (SongModifiedWithTracks() && PromptSaveChanges(1) == IDCANCEL) return;
        DeleteFxUndoFiles(0);
        if (g_pSongUI) g_pSongUI->ShowCreditsScreen();
        return;
    default: break;
    }
    if (ctrl) {
        switch (key) {
        case 'E':
            if (!OfferLoadBack()) return;
            DiscardFxTrack();
            DeleteFxUndoFiles(0);
            PrepareEditorRoom();
            ShowEditorRoom();
            return;
        case 'H':
            if (g_pBubbleHelp) g_pBubbleHelp->ToggleHelp();
            ui.Show();
            return;
        case 'I': FxClickButton(3); return;
        case 'L':
            if (NoTrack()) {
                MessageBoxById(403);
                return;
            }
            ProcessAndLoadToMix();
            return;
        case 'M':
            if (FxRoom().modified) {
                const bool yes = AskYesNoById(404);
                if (RoomLeft()) return;
                if (yes) {
                    FxLoadToMix(false);
                    return;
                }
            }
            DiscardFxTrack();
            DeleteFxUndoFiles(0);
            if (g_pSongUI) g_pSongUI->ShowRemixRoom();
            return;
        case 'S': FxClickButton(4); return;
        default: break;
        }
    }
    // Any other key: a click at the window's top-left corner, which hits nothing.
    CallMainWndProc(g_hMainWnd, WM_LBUTTONDOWN, 0, 0);
    CallMainWndProc(g_hMainWnd, WM_LBUTTONUP, 0, 0);
}

void OnHover(int x, int y)
{
    CGraphicDD* sprite = nullptr;
    const int code = g_pDSPUI->HitTest(x, y, &sprite);
    // Kept even with help off, because ShowFxEffectMenu places its menu beside this sprite.
    g_pHoverSprite = sprite;
    if (!g_pBubbleHelp) return;
    if (!g_pBubbleHelp->IsHelpOn() || code == CDSPUI::kCommandNone) {
        g_pBubbleHelp->HideBubble();
        return;
    }
    // A bubble already shown for this code stays; otherwise each mouse move would hide it and arm
    // the timer again.
    if (g_pBubbleHelp->IsBubbleShown() && code == g_LastHoverCode) return;
    g_pBubbleHelp->HideBubble();
    g_LastHoverCode = code;
    g_pBubbleHelp->ArmTimer();
}

}  // namespace

void FxStopPreview()
{
    StopTrackPreview();
    if (g_pDSPUI) g_pDSPUI->DrawTransportUp(1);
}

void FxClickButton(int button)
{
    // Button numbers count from kItemTransportDown and match the command codes: 1 plays, 3 loads a
    // sound, 4 saves.
    CGraphicDD* pressed = g_pDSPUI ? g_pDSPUI->Sprite(kItemTransportDown + button) : nullptr;
    if (!pressed) return;
    const POINT origin = g_pDSPUI->GetOrigin();
    // The click lands in the sprite's middle: origin 100, placement 40 and width 30 give x = 155.
    const int x = origin.x + pressed->PlacementX() + pressed->Width() / 2;
    const int y = origin.y + pressed->PlacementY() + pressed->Height() / 2;
    CallMainWndProc(g_hMainWnd, WM_LBUTTONDOWN, 0, MAKELPARAM(x, y));
    CallMainWndProc(g_hMainWnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

int FxRoomProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!g_pDSPUI) return 0;
    CDSPUI& ui = *g_pDSPUI;
    FxRoomState& room = FxRoom();
    // The cast to short keeps positions left of or above the window negative: 0xFFFF becomes -1,
    // not 65535.
    const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // BeginPaint validates the window; without it Windows would keep sending WM_PAINT.
        if (::BeginPaint(window, &paint)) {
            ui.Show();
            ::EndPaint(window, &paint);
        }
        break;
    }
    case WM_MOUSEMOVE:
        if (wParam & MK_LBUTTON) {
            // While a render is running, a drag must not alter the settings it works from.
            if (!IsFxBusy() && ui.OnMouseDrag(x, y, g_pSong) != CDSPUI::kCommandNone) SlotChanged(ui.GetCurrentSlot());
        } else {
            OnHover(x, y);
        }
        break;
    case WM_LBUTTONDOWN:
        HideBubble();
        if (g_pBubbleHelp) g_pBubbleHelp->AllowBubbles(FALSE);
        room.swallowRelease = false;
        FxStopPreview();
        if (!IsFxBusy() && ui.OnLButtonDown(x, y, g_pSong) != CDSPUI::kCommandNone) SlotChanged(ui.GetCurrentSlot());
        break;
    case WM_LBUTTONUP:
        if (room.swallowRelease) {
            room.swallowRelease = false;
            break;
        }
        HideBubble();
        if (g_pBubbleHelp) g_pBubbleHelp->AllowBubbles(TRUE);
        if (!IsFxBusy()) RunCommand(ui.OnLButtonUp(x, y, g_pSong));
        break;
    case WM_LBUTTONDBLCLK:
        HideBubble();
        FxStopPreview();
        // A double-click ends with a second release, which must not run the command under the
        // pointer once more.
        room.swallowRelease = true;
        if (ui.OnLButtonDblClk(x, y, g_pSong) == 6) LoadEffectFile(false);
        break;
    case WM_RBUTTONDOWN:
        if (!IsFxBusy()) FxStopPreview();
        break;
    case WM_RBUTTONUP:
        HideBubble();
        if (!IsFxBusy() && ui.IsOverSlotButton(x, y) && g_pSong && !g_pSong->IsPlaying()) {
            CGraphicDD* sprite = nullptr;
            const int slot = ui.HitTest(x, y, &sprite);
            g_pHoverSprite = sprite;
            // Each right click starts at the effects folder; walking through folders reopens the
            // menu from OnFxEffectMenuChoice, which keeps its place.
            room.menuFolder = g_szEffectsFolder;
            ShowFxEffectMenu(slot);
        }
        break;
    case WM_COMMAND:
        // WM_COMMAND matters only while the effect menu is open; the 1 that the choice can return
        // becomes the procedure's result.
        if (room.menuOpen) return OnFxEffectMenuChoice(wParam);
        break;
    case WM_KEYDOWN:
        HideBubble();
        // Keys could otherwise discard the working copy during a render.
        if (IsFxBusy()) break;
        FxStopPreview();
        OnKey(wParam);
        break;
    default: break;
    }
    return 0;
}
