// Entering and painting the four rooms the renderer draws itself (Remixing
// Studio, Control Room, Recording Studio, credits screen), and the transport
// displays after playback stops.
#include "render/SongUI.h"

#include "mixer/RealTimeDSPPresets.h"
#include "model/Song.h"
#include "render/BubbleHelp.h"
#include "render/CreditsWnd.h"
#include "mfc/Wnd.h"
#include "render/GraphicDD.h"
#include "rooms/XYPad.h"
#include "util/ResStrings.h"
#include "util/USBController.h"

namespace {

constexpr UINT kIdsClickToQuit = 595;
constexpr char kCreditsPicture[] = "CreditsVelmaro.bmp";
constexpr int kControlRoomButtons = 9;
constexpr int kRecordingButtons = 12;
constexpr int kCreditsButtons = 3;
enum { kButtonStop = 0, kButtonPlay = 1, kButtonRecord = 2 };
enum { kCreditsHelp = 0 };

// A missing bubble help object counts as help being off.
bool IsHelpOn() { return g_pBubbleHelp && g_pBubbleHelp->IsHelpOn(); }

// The pad's panel in layout coordinates.
constexpr XYRect kXYPadArea{103, 303, 212, 357};

}  // namespace

// While this pointer is null, ShowRemixRoom leaves the pad out and paints the rest of the room as
// usual.
CXYPad* (*g_pfnCreateXYPad)(void* owner, const XYRect& rect) = nullptr;

void CSongUI::EnterRoom(RoomCode room)
{
    // RedrawRoom enters the current room again on every repaint. Without this test such a repaint
    // would overwrite m_prevRoom with the room being shown, and the room before it would be
    // forgotten.
    if (m_room != room) m_prevRoom = m_room;
    m_room = room;
}

// The controller's messages are paused outside the Remixing Studio. The
// bridge counts pauses (its boxes nest), so the rooms pause it once and
// resume only their own pause: however often a room is entered, coming back
// to the Remixing Studio lets the buttons through again.
void CSongUI::PauseController(bool pause)
{
    // Going from the Control Room to the credits asks for a pause twice. The second request ends
    // here, so the bridge counts one pause and a single resume undoes it.
    if (pause == (m_bControllerPaused != 0)) return;
    m_bControllerPaused = pause ? 1 : 0;
    g_USBController.SuspendMessaging(pause ? 1 : 0);
}

// Does the bookkeeping of a room change without drawing anything.
void CSongUI::EnterScreenRoom(RoomCode room)
{
    EnterRoom(room);
    PauseController(true);
}

// CreateGraphics sets m_bGraphicsCreated only after its last sprite has loaded, so a partly filled
// sprite table never passes this test.
bool CSongUI::CanPaint() const { return !m_bFrozen && CGraphicDD::s_bGraphicsOn && m_bGraphicsCreated; }

void CSongUI::DrawHelpAndQuit()
{
    if (IsHelpOn())
        DrawHelpQuitButton(0);
    else
        DrawHelpQuitButtonAlt(0);
    DrawHelpQuitButton(1);
}

void CSongUI::RedrawRoom()
{
    // While a bubble is shown the room is neither repainted nor entered again.
    if (g_pBubbleHelp && g_pBubbleHelp->IsBubbleShown()) return;
    switch (m_room) {
    case kRoomRemixingStudio: ShowRemixRoom(); break;
    case kRoomCredits: ShowCreditsScreen(); break;
    case kRoomRecordingStudio: ShowRecordingRoom(); break;
    case kRoomFxStudio:
    case kRoomEditingStudio: break;  // those screens paint themselves
    // Any other room code ends up here, and ShowControlRoom then makes the Control Room the
    // current room.
    default: ShowControlRoom(); break;
    }
}

void CSongUI::ShowRemixRoom()
{
    // The room and the controller's pause are set before the paint test, so they are right even
    // when nothing can be drawn.
    EnterRoom(kRoomRemixingStudio);
    PauseController(false);
    if (!CanPaint()) return;
    DrawItem(IsHelpOn() ? kItemRemixHelpBackground : kItemRemixBackground);
    // Without a song only the background appears: the displays, the buttons and the pad below are
    // all skipped.
    if (!g_pSong) return;

    int position = 0;
    // A crossfader position from the controller goes into the song first, so the knob drawn next
    // and the snapshot taken after it start from that position.
    if (g_USBController.GetCrossfader(&position)) g_pSong->SetCrossfader(songui::ControllerCrossfaderToSong(position));
    DrawCrossfader();
    SongSnapshot state;
    g_pSong->CaptureState(state);
    LoadSongDisplayState(state);
    RedrawAllTrackLights();
    DrawHelpAndQuit();
    DrawMixName();
    DrawStereoMeters(0, 0);
    RedrawTrackInfo();
    SelectSliderMode(m_sliderMode);
    DrawPositionCounter(0);
    // Recording shows two buttons down, Record and Play together.
    if (g_pSong->m_modeBits & kModeRecord) {
        DrawRemixButtonDown(kButtonRecord);
        DrawRemixButtonDown(kButtonPlay);
    }
    DrawTransformerOff(0);
    DrawTransformerOff(1);
    // The pad is made once and kept for later visits. Its panel moves with the skin: with
    // m_originX at 10, the left edge 103 becomes 113.
    if (!m_pXYPad && g_pfnCreateXYPad && m_pMainWnd) {
        const XYRect at{kXYPadArea.left + m_originX, kXYPadArea.top + m_originY, kXYPadArea.right + m_originX,
                        kXYPadArea.bottom + m_originY};
        m_pXYPad = g_pfnCreateXYPad(m_pMainWnd->m_hWnd, at);
    }
    if (m_pXYPad && m_room == kRoomRemixingStudio) m_pXYPad->SetActive(0);
    if (g_pDSPPresets) SelectFxPreset(static_cast<short>(g_pDSPPresets->GetCurrentIndex()));
}

void CSongUI::ShowControlRoom()
{
    // The credits are stopped before the paint test, so they end even when this room can't be
    // drawn.
    if (m_pCredits) m_pCredits->Stop();
    EnterRoom(kRoomControlRoom);
    PauseController(true);
    if (!CanPaint() || !Sprite(kItemControlRoomBackground)) return;
    DrawItem(kItemControlRoomBackground);
    for (int i = 0; i < kControlRoomButtons; ++i) DrawControlRoomButtonUp(i);
    DrawHelpAndQuit();
    // The full lamp needs a song with tracks; no song and a song without tracks both give the
    // empty one.
    DrawItem(g_pSong && !g_pSong->HasNoTracks() ? kItemMixLampFull : kItemMixLampEmpty);
    DrawMixName();
}

void CSongUI::ShowRecordingRoom()
{
    EnterRoom(kRoomRecordingStudio);
    // When frozen, the room is recorded but the controller's pause stays as it was.
    if (m_bFrozen) return;
    PauseController(true);
    if (!CanPaint()) return;
    DrawItem(kItemRecordingBackground);
    for (int i = 0; i < kRecordingButtons; ++i) DrawRecordingButtonUp(i);
    DrawHelpAndQuit();
    DrawStereoMeters(0, 0);
    DrawMixName();
}

void CSongUI::ShowCreditsScreen()
{
    EnterRoom(kRoomCredits);
    PauseController(true);
    if (!CanPaint()) return;
    DrawItem(kItemCreditsBackground);
    DrawTitleTextCentered(LoadResString(kIdsClickToQuit));
    if (IsHelpOn())
        DrawCreditsButtonDown(kCreditsHelp);
    else
        DrawCreditsButtonUp(kCreditsHelp);
    // Starts at 1 because the help button, number 0, was drawn above in the state that matches the
    // help mode.
    for (int i = 1; i < kCreditsButtons; ++i) DrawCreditsButtonUp(i);
    if (!m_pCredits) return;
    m_pCredits->SetPicture(kCreditsPicture);
    m_pCredits->SetAlignment(credits::kAlignCentre);
    const songui::LayoutRect& band = songui::kCreditsBand;
    // The last argument is the height of the band, not its bottom edge. Picture, alignment and
    // geometry are all set before Start.
    m_pCredits->SetGeometry(m_originX, m_originY, band.left, band.right, band.top, band.bottom - band.top);
    m_pCredits->Start();
}

void CSongUI::ResetTransportDisplay()
{
    RedrawAllTrackLights();
    for (int button : {kButtonStop, kButtonPlay, kButtonRecord}) DrawRemixButtonUp(button);
    DrawStereoMeters(0, 0);
    // The displays are reset without a song too; only the tick needs one.
    if (g_pSong) g_pSong->m_currentTick = 0;
    DrawPositionCounter(0);
    DrawBarPulse(0);
    DrawBeatPulse(1);
}
