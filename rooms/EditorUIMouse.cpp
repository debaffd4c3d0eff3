// The Editing Studio under the mouse: presses, drags, releases and double
// clicks become pending controls and command codes; the lamps of a lane.
#include "app/MainWindow.h"
#include "model/Song.h"
#include "model/Trk.h"
#include "render/GraphicDD.h"
#include "rooms/EditorRoom.h"
#include "rooms/EditorUI.h"
#include "rooms/PerformanceTimeline.h"
#include "util/MessageBoxes.h"

namespace {

constexpr int kNone = editor::kCommandNone;
// These values share m_pendingControl with the button indexes, so they must differ from the
// buttons. OnLButtonUp also returns the counter and marker strip values as command codes, so
// renumbering them changes what its caller receives.
constexpr int kPendingCounter = 23, kPendingMarkerStrip = 24, kPendingZoom = 25;
constexpr int kPendingHelp = 48, kPendingQuit = 49;
constexpr UINT kIdsCannotDrawEmpty = 383;
// That makes 1920 ticks a bar: 999 * 1920 = 1918080.
constexpr DWORD kLastRulerTick = 1918080;  // 999 bars

bool Plays(const CSong* song) { return song && song->IsPlaying(); }

// Null songs, lanes out of range and unloaded decks all give null, so a failed lamp hit can be
// passed straight in.
CTrk* LoadedTrack(CSong* song, int lane)
{
    if (!song || lane < 0 || lane >= editor::kLanes) return nullptr;
    CTrk* track = song->GetDeckTrack(CSong::InputToDeck(lane));
    return track && track->IsLoaded() ? track : nullptr;
}

bool InLamp(int x, int y, int column, int lane)
{
    const int top = editor::LampY(lane);
    // The right and bottom edges are exclusive, so a lamp covers exactly kLampSize pixels each
    // way.
    return x >= column && x < column + editor::kLampSize && y >= top && y < top + editor::kLampSize;
}

int LampLaneAt(int x, int y, int column)
{
    for (int lane = 0; lane < editor::kLanes; ++lane)
        if (InLamp(x, y, column, lane)) return lane;
    return editor::kNoLane;
}

}  // namespace

// ---- hit tests ----------------------------------------------------------------

int CEditorUI::HitTestLaneCell(int x, int y) const
{
    const int lane = LaneAt(x, y);
    // A miss gives kCommandNone here, whereas the two lamp column tests below give kNoLane.
    return lane != editor::kNoLane && CellAt(x, y) > 0 ? lane : kNone;
}

int CEditorUI::HitTestMuteColumn(int x, int y) const { return LampLaneAt(x - m_originX, y - m_originY, editor::kMuteX); }

int CEditorUI::HitTestSoloColumn(int x, int y) const { return LampLaneAt(x - m_originX, y - m_originY, editor::kSoloX); }

int CEditorUI::HitTestMarkerStrip(int x, int y) const
{
    const int lx = x - m_originX, ly = y - m_originY;
    // The strip is a fixed pixel rectangle within the screen, with both edges included.
    return lx >= 58 && lx <= 580 && ly >= 207 && ly <= 219 ? 1 : 0;
}

// Cells count from 1 so that 0 can mean a miss, which is why callers subtract 1 before asking the
// timeline for a label. GetHitCell takes no position and reports the hit just tested, so HitTest
// has to run first.
int CEditorUI::RulerCellAt(int x, int y) const
{
    if (!g_pTimeline || !g_pTimeline->ruler->HitTest(x, y)) return 0;
    return g_pTimeline->ruler->GetHitCell() + 1;
}

int CEditorUI::CounterFieldAt(int x, int y) const
{
    const POINT p{x, y};
    for (int field = 0; field < 3; ++field)
        if (::PtInRect(&m_counterRects[field + 1], p)) return field;
    return -1;
}

void CEditorUI::CaptureScreen()
{
    if (m_snapshot && CGraphicDD::s_bGraphicsOn) m_snapshot->CaptureScreen();
}

// ---- the press ----------------------------------------------------------------

void CEditorUI::ShiftClickRuler(int k)
{
    m_rulerPress = static_cast<SHORT>(k);
    // A selection that spans lanes 0 to 15 counts as one begun on the ruler and is adjusted; any
    // other is replaced by a single column over those lanes. For example, cell 5 gives 5 to 5,
    // then cell 9 gives 5 to 8, since the clicked cell is left out, and then cell 3 gives 3 to 4.
    // Clicking the anchor cell again changes nothing.
    if (!(m_anchorLane == 0 && m_currentLane == 15)) {
        m_anchorLane = 0, m_anchorCell = static_cast<SHORT>(k);
        m_currentLane = 15, m_currentCell = static_cast<SHORT>(k);
    } else if (k > m_anchorCell) {
        m_currentCell = static_cast<SHORT>(k - 1);
    } else if (k < m_anchorCell) {
        m_currentCell = static_cast<SHORT>(m_anchorCell - 1);
        m_anchorCell = static_cast<SHORT>(k);
    }
    if (g_pTimeline) g_pTimeline->DrawRulerLabelHighlighted(k - 1);
    UpdateSelection();
}

// A result of -1 tells OnLButtonDown to go on testing the buttons after this one, while kNone
// means the press was dealt with. Buttons that act on release are recorded in m_pendingControl,
// and OnLButtonUp turns that into a command.
int CEditorUI::PressButton(int i, bool playing)
{
    using namespace editor;
    auto press = [&](int pending) {
        DrawButtonDown(i);
        m_pendingControl = static_cast<SHORT>(pending);
        return kNone;
    };
    // The timer id is remembered so that the release can stop it. OnLButtonUp does so for ids 2 to
    // 4 only, so a hold timer needs an id in that range.
    auto heldPress = [&](UINT_PTR timer, UINT ms) {
        StartEditorTimer(timer, ms);
        m_timerId = static_cast<int>(timer);
    };
    switch (i) {
    case kStop:
        if (!playing) {
            // Stop pressed while nothing plays leaves no pending control, so the release returns
            // no stop command.
            m_pendingControl = -1;
            return kNone;
        }
        return press(i);
    case kPlay: return playing ? kNone : press(i);
    case kSkipBack:
    case kSkipForward:
    case kBack: return press(i);
    case kOpenMix: return playing ? -1 : press(i);
    case kSaveMix:
        if (!playing) return press(i);
        m_pendingControl = -1;
        return kNone;
    case kSelectTool:
    case kEraseTool:
        if (playing) return kNone;
        // SetTool redraws the three tool buttons itself, so the press helper, which would draw
        // just this one, is not used.
        SetTool(i == kSelectTool ? kSelect : kErase);
        m_pendingControl = static_cast<SHORT>(i);
        return kNone;
    case kDrawTool:
        if (playing) return kNone;
        heldPress(kEditorDrawHoldTimer, 250);
        SetTool(kDraw);
        m_pendingControl = static_cast<SHORT>(i);
        return kNone;
    case kCut:
    case kPaste:
        if (playing) return kNone;
        heldPress(i == kCut ? kEditorCutHoldTimer : kEditorPasteHoldTimer, 250);
        return press(i);
    case kAutoScroll:
        // The toggle takes effect on the press. No control is left pending, so the release sends
        // no command, and the button stays down as long as the mode is on. The timeline's autoPage
        // has to follow the flag.
        m_autoScroll = !m_autoScroll;
        if (g_pTimeline) g_pTimeline->autoPage = m_autoScroll != 0;
        if (m_autoScroll)
            DrawButtonDown(i);
        else
            DrawButtonUp(i);
        return kNone;
    case kScrollLeft:
    case kScrollRight:
        // This timer is not kept in m_timerId; the release stops it by name in the scroll button
        // cases. Scrolling is allowed during playback, unlike the tools and the edit buttons.
        StartEditorTimer(kEditorScrollTimer, 125);
        m_scrollDirection = i == kScrollLeft ? 1 : 0;
        return press(i);
    // Buttons not named above do nothing while the song plays.
    default: return playing ? kNone : press(i);
    }
}

bool CEditorUI::PressLamp(int x, int y)
{
    const int lane = HitTestMuteColumn(x, y);
    CTrk* track = LoadedTrack(g_pSong, lane);
    // False lets OnLButtonDown try the next control, so a lamp beside an empty lane does not
    // swallow the press.
    if (!track) return false;
    if (track->IsAudible()) {
        track->Mute();
        DrawMuteLight(lane, 2);
    } else {
        track->Unmute();
        DrawMuteLight(lane, 1);
    }
    return true;
}

bool CEditorUI::PressSoloLamp(int x, int y)
{
    const int lane = HitTestSoloColumn(x, y);
    CTrk* track = LoadedTrack(g_pSong, lane);
    if (!track) return false;
    if (track->IsSolo()) {
        track->ClearSolo();
        // Solo mode belongs to the whole song, so it ends only when no deck is soloed any more.
        // With decks 1 and 2 soloed, clearing 1 leaves the mode on, and clearing 2 as well ends
        // it.
        bool anySolo = false;
        for (int deck = 0; deck < editor::kLanes; ++deck) {
            const CTrk* other = g_pSong->GetDeckTrack(deck);
            anySolo = anySolo || (other && other->IsSolo());
        }
        if (!anySolo) g_pSong->ClearSoloMode();
        DrawSoloLight(lane, 0);
    } else {
        track->SetSolo();
        // Each deck that holds a track enters solo mode, not just the one pressed.
        for (int deck = 0; deck < editor::kLanes; ++deck)
            if (CTrk* other = g_pSong->GetDeckTrack(deck)) other->SetSoloMode();
        DrawSoloLight(lane, 3);
    }
    return true;
}

int CEditorUI::OnLButtonDown(int x, int y, CSong* song)
{
    // Clearing the old control first means that a press which hits none ends in
    // ComputeSelectionRange on release.
    m_pendingControl = -1;
    m_pressPoint = POINT{x, y};
    const int lane = LaneAt(x, y), cell = CellAt(x, y);
    const bool playing = Plays(song);
    const bool onCell = lane < editor::kLanes && cell > 0;
    if (!playing && m_tool == kSelect) {
        const int k = RulerCellAt(x, y);
        // With shift held, a press on the ruler extends the selection by whole columns. Elsewhere
        // off the cells it clears the selection and stops, unless it is on a scroll button, which
        // still gets its press in the button loop below.
        if (m_shiftHeld && !onCell) {
            if (k > 0) {
                ShiftClickRuler(k);
                return kNone;
            }
            ClearSelection();
            CGraphicDD* left = Sprite(editor::ButtonDownItem(editor::kScrollLeft));
            CGraphicDD* right = Sprite(editor::ButtonDownItem(editor::kScrollRight));
            if (!((left && left->HitTest(x, y)) || (right && right->HitTest(x, y)))) return kNone;
        }
        // The anchor stays and just the current corner moves, so the selection stretches to the
        // pressed cell. This needs an anchor that lies in a lane.
        if (m_shiftHeld && m_anchorLane < editor::kLanes && (lane != m_currentLane || cell != m_currentCell)) {
            m_currentLane = static_cast<SHORT>(lane), m_currentCell = static_cast<SHORT>(cell);
            UpdateSelection();
            return kNone;
        }
        if (k > 0) {
            if (g_pTimeline) g_pTimeline->DrawRulerLabelHighlighted(k - 1);
            // There is no return here, so the press still passes through the control tests. The
            // positive m_rulerPress makes the release treat it as a ruler click.
            m_rulerPress = static_cast<SHORT>(k);
        } else if (onCell) {
            ClearSelection();
            // The capture follows ClearSelection, so it is taken after whatever the clearing
            // changed on the screen.
            CaptureScreen();
        }
    } else if (!playing) {
        const int k = RulerCellAt(x, y);
        if (k > 0) {
            if (g_pTimeline) g_pTimeline->DrawRulerLabelHighlighted(k - 1);
            m_rulerPress = static_cast<SHORT>(k);
        } else if (onCell) {
            ClearSelection();
            CaptureScreen();
            // On a loaded lane the draw or erase press returns 0, the one path here that does not
            // return kNone, and the button and selection code below is skipped.
            if (LoadedTrack(song, lane)) return 0;
            if (m_cursorState == 2)
                MessageBoxText("Can't erase on an empty track.");
            else
                MessageBoxById(kIdsCannotDrawEmpty);
            return kNone;
        }
    }
    for (int i = 0; i < editor::kButtons; ++i) {
        CGraphicDD* down = Sprite(editor::ButtonDownItem(i));
        if (!down || !down->HitTest(x, y)) continue;
        if (PressButton(i, playing) == -1) continue;  // open, while playing: the next button
        return kNone;
    }
    if (PressLamp(x, y)) return kNone;
    if (PressSoloLamp(x, y)) return kNone;
    CGraphicDD* slider = Sprite(editor::kItemZoomSlider);
    if (slider && slider->HitTest(x, y)) {
        ClearSelection();
        DrawSprite(editor::kItemZoomSlider);
        m_zoomLevelCache = static_cast<SHORT>(ZoomLevelAtX(x));
        // The zoom has to be set before the knob is drawn, because DrawKnob takes its position
        // from the timeline's level.
        EditorSetZoomLevel(m_zoomLevelCache);
        DrawZoomKnobActive();
        m_pendingControl = kPendingZoom;
        return kNone;
    }
    CGraphicDD* help = Sprite(editor::kItemHelpLit);
    if (help && help->HitTest(x, y)) {
        // During playback a press on help is swallowed: nothing is drawn and nothing is left for
        // the release. Quit below works the same way.
        if (!playing) DrawCornerButtonB(0), m_pendingControl = kPendingHelp;
        return kNone;
    }
    CGraphicDD* quit = Sprite(editor::kItemQuitUp);
    if (quit && quit->HitTest(x, y)) {
        if (!playing) DrawCornerButtonA(1), m_pendingControl = kPendingQuit;
        return kNone;
    }
    if (playing) return kNone;
    const int field = CounterFieldAt(x, y);
    if (field >= 0) {
        m_pendingControl = kPendingCounter;
        // The field is stored now, because the release returns just the code for the counter.
        m_entry.field = field;
        return kNone;
    }
    if (HitTestMarkerStrip(x, y)) {
        m_pendingControl = kPendingMarkerStrip;
        return kNone;
    }
    // Anchor and current cell start out equal, and a drag then moves the current one alone.
    // Outside the lanes the anchor gets no valid lane, which a later shift press checks for.
    m_anchorLane = m_currentLane = static_cast<SHORT>(lane);
    m_anchorCell = m_currentCell = static_cast<SHORT>(cell);
    UpdateSelection();
    return kNone;
}

int CEditorUI::OnMouseDrag(int x, int y, CSong* song)
{
    m_mousePoint = POINT{x, y};
    // A zoom drag is handled before the lane test, so it goes on even when the pointer strays from
    // the slider into the cells.
    if (m_pendingControl == kPendingZoom) {
        const int level = ZoomLevelAtX(x);
        // Comparing with the timeline's own level skips the zoom change and the redraw when the
        // pointer moves within one level.
        if (g_pTimeline) m_zoomLevelCache = static_cast<SHORT>(g_pTimeline->Zoom().GetLevel());
        if (level != m_zoomLevelCache) {
            m_zoomLevelCache = static_cast<SHORT>(level);
            EditorSetZoomLevel(level);
            DrawZoomKnobActive();
        }
        return kNone;
    }
    const int lane = LaneAt(x, y), cell = CellAt(x, y);
    // A pointer outside the cells changes nothing, so the selection keeps the last cell it
    // reached.
    if (lane < editor::kLanes && cell > 0 && !Plays(song) && (lane != m_currentLane || cell != m_currentCell)) {
        m_currentLane = static_cast<SHORT>(lane), m_currentCell = static_cast<SHORT>(cell);
        UpdateSelection();
    }
    return kNone;
}

// ---- the release ----------------------------------------------------------------

int CEditorUI::OnLButtonUp(int x, int y, CSong* song)
{
    using namespace editor;
    m_mousePoint = POINT{x, y};
    if (m_timerId >= 2 && m_timerId <= 4) {
        KillEditorTimer(static_cast<UINT_PTR>(m_timerId));
        m_timerId = 0;
    }
    const bool playing = Plays(song);
    // A ruler press takes precedence over the other release handling.
    if (!playing && m_rulerPress > 0) {
        if (g_pTimeline) g_pTimeline->DrawRulerLabel(m_rulerPress - 1);
        m_rulerPress = 0;
        // With shift held the press was for the selection, so the play position stays where it is.
        if (!m_shiftHeld && g_pTimeline) {
            const int tick = g_pTimeline->XToTick(g_pTimeline->View().OriginX() + g_pTimeline->ruler->GetHitCellX() + 63);
            if (tick >= 0 && static_cast<DWORD>(tick) <= kLastRulerTick) SetPlayPosition(static_cast<DWORD>(tick));
        }
        return kNone;
    }
    const int pending = m_pendingControl;
    // No control was pressed, so this release ends a selection and its range is worked out.
    if (pending < 0) {
        ComputeSelectionRange();
        return kNone;
    }
    // Cleared before the switch, so one press yields at most one command.
    m_pendingControl = -1;
    switch (pending) {
    case kStop:
        DrawButtonUp(kPlay);
        DrawButtonUp(kStop);
        return 0;
    case kPlay:
        // The mode bit is set before the play command is returned. The play button is not raised
        // here; it stays down until a release of stop, skip or back raises it.
        if (song) song->m_modeBits = static_cast<SHORT>(song->m_modeBits | kModePlayBack);
        return 1;
    case kSkipBack:
    case kSkipForward:
        DrawButtonUp(kPlay);
        DrawButtonUp(pending);
        return pending;
    case kBack:
        if (playing) DrawButtonUp(kPlay);
        DrawButtonUp(kBack);
        // Back has two command codes, one for use during playback and one for when the song is
        // stopped.
        return playing ? 32788 : 32775;
    case kSelectTool:
    case kDrawTool:
    case kEraseTool: return pending;
    case kAutoScroll: return kNone;
    case kScrollLeft:
    case kScrollRight:
        KillEditorTimer(kEditorScrollTimer);
        DrawButtonUp(pending);
        return pending;
    case kPendingCounter:
    case kPendingMarkerStrip: return pending;
    case kPendingZoom:
        DrawZoomKnob();
        return kNone;
    case kPendingHelp:
    case kPendingQuit:
        // Playback may have started since the press; the command is then dropped.
        if (playing) {
            ComputeSelectionRange();
            return kNone;
        }
        return pending == kPendingHelp ? 29 : 32804;
    default:
        if (pending < kButtons) {
            DrawButtonUp(pending);
            return pending;
        }
        ComputeSelectionRange();
        return kNone;
    }
}

// This uses the x of the ruler's last hit test, so RulerCellAt must have found a cell just before,
// which also proves that the timeline exists. Playback is stopped before the position is moved.
int CEditorUI::PlayFromRuler()
{
    if (g_pSong && g_pSong->IsPlaying()) g_pSong->Stop();
    const int tick = g_pTimeline->XToTick(g_pTimeline->View().OriginX() + g_pTimeline->ruler->GetHitCellX() + 63);
    if (tick < 0 || static_cast<DWORD>(tick) >= kLastRulerTick) return -1;
    SetPlayPosition(static_cast<DWORD>(tick));
    return 1;
}

int CEditorUI::OnLButtonDblClk(int x, int y, CSong* song)
{
    if (!m_shiftHeld && RulerCellAt(x, y) > 0 && PlayFromRuler() == 1) return 1;
    // A double click elsewhere counts as a further press, so quick clicks on a button are not
    // lost.
    return OnLButtonDown(x, y, song);
}
