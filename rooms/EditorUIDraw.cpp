// What the Editing Studio's screen draws besides the timeline: buttons,
// lamps, the tool, the status line, the zoom slider and the information
// panel.
#include "rooms/EditorUI.h"

#include "model/SessionList.h"
#include "model/Song.h"
#include "model/Trk.h"
#include "render/GraphicDD.h"
#include "render/SongUI.h"
#include "rooms/PerformanceTimeline.h"

namespace {

// A missing song UI does not block drawing; only one that exists and is frozen does.
bool CanDraw() { return CGraphicDD::s_bGraphicsOn && !(g_pSongUI && g_pSongUI->m_bFrozen); }

// Without a timeline the zoom text and the knob fall back to level 7.
int TimelineLevel() { return g_pTimeline ? g_pTimeline->Zoom().GetLevel() : 7; }

}  // namespace

void CEditorUI::DrawSprite(int item)
{
    CGraphicDD* sprite = Sprite(item);
    if (sprite && CanDraw()) sprite->DrawAt(m_originX, m_originY);
}

// The offsets count from the studio's own origin, so callers pass positions within the screen,
// such as a lamp's, and never window coordinates.
void CEditorUI::DrawSpriteAt(int item, int x, int y)
{
    CGraphicDD* sprite = Sprite(item);
    if (sprite && CanDraw()) sprite->DrawAt(m_originX + x, m_originY + y);
}

void CEditorUI::DrawButtonUp(int i)
{
    if (i >= 0 && i < editor::kButtons) DrawSprite(editor::ButtonUpItem(i));
}

void CEditorUI::DrawButtonDown(int i)
{
    if (i >= 0 && i < editor::kButtons) DrawSprite(editor::ButtonDownItem(i));
}

// Index 0 is help and any other index is quit, but the two methods pair the states crosswise. This
// one shows help unlit and quit pressed, the other shows help lit and quit up. A press therefore
// calls DrawCornerButtonB(0) for help and DrawCornerButtonA(1) for quit.
void CEditorUI::DrawCornerButtonA(int i) { DrawSprite(i == 0 ? editor::kItemHelpUnlit : editor::kItemQuitPressed); }

void CEditorUI::DrawCornerButtonB(int i) { DrawSprite(i == 0 ? editor::kItemHelpLit : editor::kItemQuitUp); }

void CEditorUI::DrawLaneIndicator(int lane, int frame)
{
    // Lane lamps have five frames, 0 to 4, one more than the mute and solo lamps accept. Frame 4
    // is the one ResetLaneIndicators puts back, and the hover test lights a lane with frame 1.
    if (lane < 0 || lane >= editor::kLanes || frame < 0 || frame > 4) return;
    const editor::Point p = editor::RingLamp(lane);
    DrawSpriteAt(editor::LaneLampItem(frame), p.x, p.y);
}

void CEditorUI::ResetLaneIndicators()
{
    for (int lane = 0; lane < editor::kLanes; ++lane) DrawLaneIndicator(lane, 4);
}

// Mute and solo lamps share one run of four sprites starting at kItemMuteSolo. The mute column
// uses frames 1 (audible) and 2 (not audible), the solo column 0 (off) and 3 (on).
void CEditorUI::DrawMuteLight(int lane, int frame)
{
    if (lane >= 0 && lane < editor::kLanes && frame >= 0 && frame < 4)
        DrawSpriteAt(editor::kItemMuteSolo + frame, editor::kMuteX, editor::LampY(lane));
}

void CEditorUI::DrawSoloLight(int lane, int frame)
{
    if (lane >= 0 && lane < editor::kLanes && frame >= 0 && frame < 4)
        DrawSpriteAt(editor::kItemMuteSolo + frame, editor::kSoloX, editor::LampY(lane));
}

void CEditorUI::DrawMuteSoloLights()
{
    if (!g_pSong) return;
    for (int deck = 0; deck < editor::kLanes; ++deck) {
        // InputToDeck turns a deck into a lane here, while the hover and mouse code uses it to
        // turn a lane into a deck. Both uses agree only as long as the mapping is its own inverse.
        const int lane = CSong::InputToDeck(deck);
        const CTrk* track = g_pSong->GetDeckTrack(deck);
        if (track && track->IsLoaded()) {
            DrawMuteLight(lane, track->IsAudible() ? 1 : 2);
            DrawSoloLight(lane, track->IsSolo() ? 3 : 0);
        } else {
            // An empty deck looks like a silent track that is not soloed.
            DrawMuteLight(lane, 2);
            DrawSoloLight(lane, 0);
        }
    }
}

void CEditorUI::SetTool(int tool)
{
    // A value out of range leaves the current tool in place, but the buttons are still redrawn to
    // match it.
    if (tool >= kSelect && tool <= kErase) m_tool = static_cast<SHORT>(tool);
    // The loop compares the array index with m_tool, so the buttons must stand in the order of the
    // tool values.
    const int buttons[3] = {editor::kSelectTool, editor::kDrawTool, editor::kEraseTool};
    for (int t = 0; t < 3; ++t) {
        if (t == m_tool)
            DrawButtonDown(buttons[t]);
        else
            DrawButtonUp(buttons[t]);
    }
    // The arrow appears at once for the select tool. The draw and erase cursors wait for
    // UpdateCursor, because they depend on where the pointer is.
    if (m_tool == kSelect) ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
    m_selectionAllowed = m_tool == kSelect ? 1 : 0;
}

void CEditorUI::UpdateCursor(int x, int y)
{
    if (m_tool == kSelect) {
        ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
        return;
    }
    if (editor::InCellArea(x - m_originX, y - m_originY)) {
        ::SetCursor(m_tool == kDraw ? m_drawCursor : m_eraseCursor);
        // The state is 1 for the draw cursor, 2 for the erase cursor and 0 once the arrow is back.
        // OnLButtonDown reads the 2 to choose its message for an empty track.
        m_cursorState = m_tool == kDraw ? 1 : 2;
    } else if (m_cursorState != 0) {
        ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
        // With the state at 0, further moves outside the cells do not set the arrow again.
        m_cursorState = 0;
    }
}

void CEditorUI::DrawPanelText(const std::string& text, int left, int right, int y)
{
    if (!g_pSongUI || !CanDraw()) return;
    g_pSongUI->DrawBoldText(text.c_str(), left, y, right, TRUE, Sprite(editor::kItemBackground), 0, 0,
                            CSongUI::kLcdGreen);
}

void CEditorUI::ShowStatusText(const char* text)
{
    // The text is stored before drawing, so m_statusText is up to date even when DrawPanelText
    // returns early because drawing is off.
    m_statusText = editor::StatusText(text);
    const editor::Box& line = editor::kStatusLine;
    DrawPanelText(m_statusText, line.left, line.right, line.top);
}

void CEditorUI::ShowZoomLevel()
{
    m_zoomLevelCache = static_cast<SHORT>(TimelineLevel());
    const editor::Box& box = editor::kZoomText;
    DrawPanelText(editor::ZoomRatioText(m_zoomLevelCache), box.left, box.right, box.top);
}

int CEditorUI::ZoomLevelAtX(int x) const
{
    const CGraphicDD* slider = Sprite(editor::kItemZoomSlider);
    // With no slider to measure against, the last known level is returned, so the zoom does not
    // jump.
    if (!slider) return m_zoomLevelCache;
    return editor::ZoomLevelAtX(x, m_originX + slider->PlacementX(), slider->Width());
}

void CEditorUI::DrawKnob(int item)
{
    CGraphicDD* slider = Sprite(editor::kItemZoomSlider);
    CGraphicDD* knob = Sprite(item);
    if (!slider || !knob || !CanDraw()) return;
    // The slider is drawn first so that it covers the knob's previous position.
    slider->DrawAt(m_originX, m_originY);
    // The level comes from the timeline and not from the cache. A caller that changes the zoom
    // must therefore call EditorSetZoomLevel before drawing the knob, or the knob shows the old
    // level.
    const int level = TimelineLevel();
    const int x = m_originX + editor::KnobX(level, slider->PlacementX(), slider->Width(), knob->Width());
    knob->DrawAt(x, m_originY + slider->PlacementY() + 5);
    m_zoomLevelCache = static_cast<SHORT>(level);
    ShowZoomLevel();
}

void CEditorUI::DrawZoomKnob() { DrawKnob(editor::kItemZoomKnob); }

void CEditorUI::DrawZoomKnobActive() { DrawKnob(editor::kItemZoomKnobActive); }

// The column indexes kValueColumn without a range check, so callers must pass one of the column
// constants.
void CEditorUI::ShowColumn(int column, const std::string& start, const std::string& end)
{
    const editor::Box& c = editor::kValueColumn[column];
    DrawPanelText(start, c.left, c.right, editor::kStartValueY);
    DrawPanelText(end, c.left, c.right, editor::kEndValueY);
}

void CEditorUI::ShowTempoRange(float start, float end, BOOL blank)
{
    ShowColumn(editor::kTempoColumn, editor::TempoText(start, blank), editor::TempoText(end, blank));
}

void CEditorUI::ShowVolumeRange(SHORT start, SHORT end, BOOL blank)
{
    ShowColumn(editor::kVolumeColumn, editor::VolumeText(start, blank), editor::VolumeText(end, blank));
}

void CEditorUI::ShowPanRange(SHORT start, SHORT end, BOOL blank)
{
    ShowColumn(editor::kPanColumn, editor::PanText(start, blank), editor::PanText(end, blank));
}

void CEditorUI::ShowTransposeRange(SHORT start, SHORT end, BOOL blank)
{
    ShowColumn(editor::kTransposeColumn, editor::TransposeText(start, blank), editor::TransposeText(end, blank));
}

void CEditorUI::ShowRangeValues(int lane, DWORD start, DWORD end)
{
    if (!g_pSong) return;
    CSessionList& list = g_pSong->GetSession(0);
    list.Record(CSessionList::kQueryCache).Reset();
    float startTempo = 0.0f, endTempo = 0.0f;
    list.GetTempoAt(startTempo, start);
    list.GetTempoAt(endTempo, end);
    // The tempo lookup takes no deck, so the tempo is shown even when the lane is empty or out of
    // range.
    ShowTempoRange(startTempo, endTempo, FALSE);
    // A lane out of range becomes deck -1, which leads to the blank columns below.
    const int deck = lane >= 0 && lane < editor::kLanes ? CSong::InputToDeck(lane) : -1;
    const CTrk* track = deck >= 0 ? g_pSong->GetDeckTrack(deck) : nullptr;
    if (!track || !track->IsLoaded()) {
        // The zeros are mere fillers; the TRUE asks for blank text.
        ShowVolumeRange(0, 0, TRUE);
        ShowPanRange(0, 0, TRUE);
        ShowTransposeRange(0, 0, TRUE);
        return;
    }
    // Volume, pan and transpose share these two variables, so each pair has to be shown before the
    // next lookups reuse them.
    SHORT a = 0, b = 0;
    list.GetVolumeAt(deck, a, start);
    list.GetVolumeAt(deck, b, end);
    ShowVolumeRange(a, b, FALSE);
    list.GetPanAt(deck, a, start);
    list.GetPanAt(deck, b, end);
    ShowPanRange(a, b, FALSE);
    list.GetTransposeAt(deck, a, start);
    list.GetTransposeAt(deck, b, end);
    ShowTransposeRange(a, b, FALSE);
}

void CEditorUI::ShowStartValues()
{
    if (!g_pSong) return;
    float tempo = 0.0f;
    // The tempo at tick 0 serves as both start and end value. The other columns belong to a lane,
    // and none is chosen here, so they are blanked.
    g_pSong->GetSession(0).GetTempoAt(tempo, 0);
    ShowTempoRange(tempo, tempo, FALSE);
    ShowVolumeRange(0, 0, TRUE);
    ShowPanRange(0, 0, TRUE);
    ShowTransposeRange(0, 0, TRUE);
}
