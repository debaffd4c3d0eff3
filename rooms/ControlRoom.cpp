// The Control Room: the hub from which a mix is started, opened, saved and
// exported, the options set and the other rooms entered. Its hot spots are
// the renderer's hit tests; nothing runs while the upload wizard runs.
#include "app/EffectPresets.h"
#include "app/MixDocuments.h"
#include "app/ShellDocuments.h"
#include "model/Preferences.h"
#include "model/Song.h"
#include "render/BubbleHelp.h"
#include "render/SongUI.h"
#include "rooms/RemixRoomParts.h"
#include "rooms/RoomInput.h"
#include "rooms/RoomServices.h"
#include "rooms/ShellServices.h"

namespace {

// The hit test result for which HoverHelp hides the bubble instead of arming it.
constexpr int kNone = 26;

void ShowRemixRoom()
{
    if (g_pSongUI) g_pSongUI->ShowRemixRoom();
}

void ToggleHelp()
{
    if (g_pBubbleHelp) g_pBubbleHelp->ToggleHelp();
    if (g_pSongUI) g_pSongUI->ShowControlRoom();
}

void OpenMixHere()
{
    // A zero result from OpenMix keeps the user in this room.
    if (OpenMix()) ShowRemixRoom();
}

void SaveMixHere()
{
    SaveMixAs(0);
    if (g_pSongUI) g_pSongUI->DrawMixName();
}

void EnterFxRoom()
{
    if (PrepareFxRoom()) ShowFxRoom();
}

void EnterEditorRoom()
{
    PrepareEditorRoom();
    ShowEditorRoom();
}

void EnterRecordingRoom()
{
    if (g_pSongUI) g_pSongUI->ShowRecordingRoom();
    OpenRecorder();
}

// Quit through the credits screen; Cancel on a changed mix stays. True
// when the room is left.
bool Quit()
{
    // The prompt comes last in the chain, so it appears only for a changed song that has tracks.
    // Any answer but Cancel goes on to the credits.
    if (g_pSong && !g_pSong->HasNoTracks() && g_pSong->m_modified && PromptSaveChanges(0) == IDCANCEL) return false;
    if (g_pSongUI) g_pSongUI->ShowCreditsScreen();
    return true;
}

void RunCommand(int code)
{
    switch (code) {
    case 59: NewMix(1); break;
    case 29: ToggleHelp(); break;
    case 32771: OpenMixHere(); break;
    case 32772: SaveMixHere(); break;
    case 32773: ShowOptions(); break;
    case 32800:
        ShowRemixRoom();
        OfferEffectsFolderChoice();
        break;
    case 32801:
        EnterEditorRoom();
        OfferEffectsFolderChoice();
        break;
    case 32802: EnterRecordingRoom(); break;
    case 32803: EnterFxRoom(); break;
    case 32804:
        // After a cancelled quit the room stays on screen, so the quit button is drawn again.
        // Ctrl+Q pressed no button and ignores the result.
        if (!Quit() && g_pSongUI) g_pSongUI->DrawHelpQuitButton(1);
        break;
    case 32805: ExportMix(); break;
    default: break;
    }
}

void RunCtrlLetter(WPARAM key)
{
    // WM_KEYDOWN carries virtual key codes, which are the capital letters whatever the Shift
    // state, so no lowercase cases are needed.
    switch (key) {
    case 'E': EnterEditorRoom(); break;
    case 'F': EnterFxRoom(); break;
    case 'H': ToggleHelp(); break;
    case 'M': ShowRemixRoom(); break;
    case 'N': NewMix(1); break;
    case 'O': OpenMixHere(); break;
    case 'P': ShowOptions(); break;
    case 'Q': Quit(); break;
    case 'R': EnterRecordingRoom(); break;
    case 'S': SaveMixHere(); break;
    case 'X': ExportMix(); break;
    default: break;
    }
}

void HoverHelp(int x, int y)
{
    CGraphicDD* anchor = nullptr;
    // Uses g_pSongUI without a test; ControlRoomProc has already returned if it is null.
    const int item = g_pSongUI->HelpHitTestControlRoom(x, y, &anchor);
    if (!g_pPreferences || !g_pPreferences->m_showTips || item == kNone) {
        HideRoomBubble();
        return;
    }
    const bool showing = g_pBubbleHelp && (g_pBubbleHelp->IsBubbleShown() || g_pBubbleHelp->IsArmed());
    // Small moves over the same item leave its bubble or running timer alone. Another item hides
    // the old bubble first and arms the timer afresh.
    if (showing && g_LastHoverCode == item) return;
    if (showing) HideRoomBubble();
    g_LastHoverCode = item;
    g_pHoverSprite = anchor;
    if (g_pBubbleHelp) g_pBubbleHelp->ArmTimer();
}

int OnPaint(HWND window)
{
    // BeginPaint validates the window's update region; without it Windows would keep sending
    // WM_PAINT.
    PAINTSTRUCT paint;
    ::BeginPaint(window, &paint);
    if (g_pSongUI) g_pSongUI->ShowControlRoom();
    ::EndPaint(window, &paint);
    return 0;
}

}  // namespace

int ControlRoomProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Handled ahead of the wizard test, so the room is still repainted while the wizard runs.
    if (message == WM_PAINT) return OnPaint(window);
    if (!g_pSongUI || IsWizardProcessRunning()) return 0;
    // The cast keeps the sign: a low word of 65535 becomes -1, a point just left of the client
    // area.
    const int x = static_cast<short>(LOWORD(lParam));
    const int y = static_cast<short>(HIWORD(lParam));
    switch (message) {
    case WM_MOUSEMOVE: HoverHelp(x, y); break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        HideRoomBubble();
        // Bubbles stay disallowed through the press; the left release allows them again after its
        // command has run.
        AllowRoomBubbles(FALSE);
        g_pSongUI->OnControlRoomLButtonDown(x, y);
        break;
    case WM_RBUTTONUP:
        HideRoomBubble();
        AllowRoomBubbles(FALSE);
        g_pSongUI->OnControlRoomLButtonUp();
        break;
    case WM_LBUTTONUP:
        HideRoomBubble();
        RunCommand(g_pSongUI->OnControlRoomLButtonUp());
        AllowRoomBubbles(TRUE);
        break;
    case WM_KEYDOWN:
        HideRoomBubble();
        // Any key hides the bubble, but only Ctrl combinations run a command.
        if (IsKeyDown(VK_CONTROL)) RunCtrlLetter(wParam);
        break;
    default: break;
    }
    return 0;
}
