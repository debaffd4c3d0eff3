#pragma once
// The Editing Studio's screen (room 8): its own graphics file with the
// background, 23 buttons, help and quit, lane and mute/solo lamps and the
// zoom slider; the information panel, the status line and the hover test.
// The lanes, the ruler, the position counter and the play cursor are the
// performance timeline's (rooms/PerformanceTimeline.h), which borrows this
// screen's sprites, background and origin.
#include "mfc/Lists.h"
#include "render/GraphicsDataFile.h"
#include "rooms/editing/EditPositions.h"
#include "rooms/editing/EditorLayout.h"

#include <windows.h>

#include <string>

class CGraphicDD;
class CSessionList;
class CSongMarker;
class CSong;
class CWnd;

class CEditorUI {
public:
    static constexpr int kSpriteSlots = editor::kLastItem + 1;
    enum Tool : SHORT { kSelect = 0, kDraw = 1, kErase = 2 };

    // The renderer's window and display; origin, areas and cursors of the room.
    CEditorUI();
    ~CEditorUI();
    CEditorUI(const CEditorUI&) = delete;
    CEditorUI& operator=(const CEditorUI&) = delete;

    // ---- graphics ----
    void ComputeOrigin();
    // Low 16 bits 0 on success, 0xFFFF after message 101 or 111.
    DWORD OpenGraphicsFile();
    // Low 16 bits 0, or 0xFFFF at the first sprite that cannot be made; the
    // sprites after it are not made and the room then shows nothing.
    DWORD LoadGraphics(BOOL drawNow);
    int RestoreSurfaces();
    void DestroyGraphics();
    void ClearGraphics();
    POINT GetOrigin() const { return POINT{m_originX, m_originY}; }
    BOOL GraphicsLoaded() const { return m_graphicsLoaded; }
    // The sprite of an item of the room's file; null before it is loaded.
    CGraphicDD* Sprite(int item) const;
    CGraphicDD* ScreenSnapshot() const { return m_snapshot; }
    const char* GraphicsPath() const { return m_path; }

    // ---- showing the room ----
    void Show();
    // An empty performance gets the song's present state at tick 0.
    static void SeedEmptySession(CSessionList& list, CSong& song);
    void RestoreBackground(int left, int right, int top, int bottom);

    // ---- drawing ----
    void DrawButtonUp(int i);
    void DrawButtonDown(int i);
    void DrawCornerButtonA(int i);  // 0 help unlit, 1 quit pressed
    void DrawCornerButtonB(int i);  // 0 help lit, 1 quit up
    void DrawLaneIndicator(int lane, int frame);
    void ResetLaneIndicators();
    void DrawMuteLight(int lane, int frame);
    void DrawSoloLight(int lane, int frame);
    void DrawMuteSoloLights();
    // Tool 0 Select, 1 Draw, 2 Erase; -1 redraws the current one.
    void SetTool(int tool);
    SHORT GetTool() const { return m_tool; }
    // The Select tool chosen without drawing (the room's preparation).
    void ResetTool() { m_tool = kSelect, m_selectionAllowed = 1; }
    void UpdateCursor(int x, int y);
    void ShowStatusText(const char* text);
    const std::string& StatusText() const { return m_statusText; }
    void ShowZoomLevel();
    void DrawZoomKnob();
    void DrawZoomKnobActive();
    int ZoomLevelAtX(int x) const;
    SHORT ZoomLevelCache() const { return m_zoomLevelCache; }
    void ShowTempoRange(float start, float end, BOOL blank);
    void ShowVolumeRange(SHORT start, SHORT end, BOOL blank);
    void ShowPanRange(SHORT start, SHORT end, BOOL blank);
    void ShowTransposeRange(SHORT start, SHORT end, BOOL blank);
    void ShowRangeValues(int lane, DWORD start, DWORD end);
    void ShowStartValues();
    BOOL AutoScroll() const { return m_autoScroll; }
    void SetAutoScroll(BOOL on) { m_autoScroll = on; }

    // ---- hover ----
    // The element under the point (buttons 0-22, slider 1, help 0, quit 1,
    // hot areas 0-12), its sprite for the bubble, its help topic; 26 for none.
    int HitTest(int x, int y, CGraphicDD** sprite, CSong* song);
    int LastHoveredLane() const { return m_hoverLane; }
    // Lanes and cells under a screen point (32 / 0 for none).
    int LaneAt(int x, int y) const { return editor::LaneAt(x - m_originX, y - m_originY); }
    int CellAt(int x, int y) const { return editor::CellAt(x - m_originX, y - m_originY); }

    // The song markers (CSongMarker, ascending ticks), owned.
    CObList& Markers() { return m_markers; }
    void DeleteAllMarkers();
    int AddMarker(DWORD tick, const char* name);
    int RemoveMarkerNear(DWORD tick);
    CSongMarker* FindMarkerNear(DWORD tick);
    CSongMarker* PrevMarker(DWORD tick);
    CSongMarker* NextMarker(DWORD tick);

    // ---- the mouse (screen coordinates) ----
    int HitTestLaneCell(int x, int y) const;
    int HitTestMuteColumn(int x, int y) const;
    int HitTestSoloColumn(int x, int y) const;
    int HitTestMarkerStrip(int x, int y) const;
    // 0 when the press goes on to the timeline's draw tool, else 26.
    int OnLButtonDown(int x, int y, CSong* song);
    int OnMouseDrag(int x, int y, CSong* song);
    // The command code of the release, 26 for none.
    int OnLButtonUp(int x, int y, CSong* song);
    // 1 when the double click asked for playback from a ruler column.
    int OnLButtonDblClk(int x, int y, CSong* song);
    SHORT PendingControl() const { return m_pendingControl; }
    // A held button became its menu: its release runs nothing.
    void ForgetPendingControl() { m_pendingControl = -1; }
    int TimerId() const { return m_timerId; }
    void SetTimerId(int id) { m_timerId = id; }
    int ScrollDirection() const { return m_scrollDirection; }
    void SetShiftHeld(BOOL held) { m_shiftHeld = held; }
    void SetControlHeld(BOOL held) { m_controlHeld = held; }
    BOOL ShiftHeld() const { return m_shiftHeld; }

    // ---- the cell selection ----
    void UpdateSelection();
    void ComputeSelectionRange();
    void ClearSelection();
    void SelectAll();
    void RedrawSelection();
    void HighlightCell(int lane, int cell);
    void UnhighlightCell(int lane, int cell);
    // Corners: anchor lane 16 means no selection.
    void SetSelection(int anchorLane, int anchorCell, int currentLane, int currentCell);
    int AnchorLane() const { return m_anchorLane; }
    int AnchorCell() const { return m_anchorCell; }
    int CurrentLane() const { return m_currentLane; }
    int CurrentCell() const { return m_currentCell; }
    BOOL CellSelected(int lane, int cell) const { return m_cellGrid[lane][cell - 1]; }
    BOOL LaneSelected(int lane) const { return m_laneSelected[lane]; }
    BOOL AllLanesSelected() const;
    int CountSelectedLanes() const;
    int FirstSelectedLane() const;
    DWORD RangeStart() const { return static_cast<DWORD>(m_rangeStart); }
    DWORD RangeEnd() const { return static_cast<DWORD>(m_rangeEnd); }
    void SetRange(DWORD start, DWORD end) { m_rangeStart = static_cast<int>(start), m_rangeEnd = static_cast<int>(end); }

    // ---- typed position entry ----
    void BeginCounterEntry();
    void HideCounterField();
    void ShowCounterField();
    // 1 to stay in typed entry, 0 when it ends.
    int OnKeyDown(UINT message, WPARAM wParam, LPARAM lParam);
    int CounterField() const { return m_entry.field; }
    void SetCounterField(int field) { m_entry.field = field; }

private:
    void CaptureScreen();
    void ShowSelectionValues();
    // A press on the ruler: its cell number 1..9, or 0 off the ruler.
    int RulerCellAt(int x, int y) const;
    void ShiftClickRuler(int k);
    int PressButton(int i, bool playing);
    bool PressLamp(int x, int y);
    bool PressSoloLamp(int x, int y);
    int PlayFromRuler();
    void EndCounterEntry();
    int CounterFieldAt(int x, int y) const;

    CGraphicDD* MakeSprite(int item, DWORD key, bool keyed);
    void DrawSprite(int item);
    void DrawSpriteAt(int item, int x, int y);
    void DrawPanelText(const std::string& text, int left, int right, int y);
    // A value pair of the information panel: start above end.
    void ShowColumn(int column, const std::string& start, const std::string& end);
    void DrawKnob(int item);
    void SetTopic(const editor::Topic& topic);
    void SetTopicFor(const editor::Box& area, const editor::Topic& topic, CGraphicDD** sprite);

    int m_originX = 0, m_originY = 0;
    POINT m_pressPoint{0, 0}, m_mousePoint{0, 0};
    RECT m_counterRects[4]{};
    int m_counterSavedTick = 0;
    int m_counterBlinkPhase = 1;
    int m_timerId = 0;
    int m_blinkPeriod = 250;
    SHORT m_anchorLane = 16, m_anchorCell = 0, m_currentLane = 16, m_currentCell = 0;
    CObList m_markers;
    BOOL m_graphicsLoaded = FALSE;
    CGraphicDD* m_sprites[kSpriteSlots] = {};
    CGraphicDD* m_snapshot = nullptr;
    CGraphicDD* m_extraBlock = nullptr;  // a second sprite of item 53, not drawn
    CWnd* m_mainWnd = nullptr;
    CGraphicsDataFile m_file;
    char m_path[MAX_PATH] = {};
    int m_itemDepth = 0;
    SHORT m_pendingControl = -1;
    SHORT m_screenDepth = 8;
    BOOL m_videoMemory = TRUE;
    SHORT m_tool = kSelect;
    SHORT m_laneSelected[16] = {};
    int m_rangeStart = 0, m_rangeEnd = 0;
    BOOL m_selectionAllowed = 1;
    int m_cellGrid[16][8] = {};
    BOOL m_shiftHeld = 0, m_controlHeld = 0;
    editpos::CounterEntry m_entry;
    SHORT m_zoomLevelCache = 7;
    SHORT m_rulerPress = 0;
    HCURSOR m_drawCursor = nullptr, m_eraseCursor = nullptr;
    SHORT m_cursorState = 0;
    BOOL m_autoScroll = 1;
    int m_scrollDirection = 0;
    RECT m_hotAreas[editor::kHotAreas]{};
    CGraphicDD* m_hotAreaAnchor = nullptr;
    int m_hoverLane = 16;
    std::string m_statusText;
};

// The Editing Studio's screen; null before the graphics start and after shutdown.
extern CEditorUI* g_pEditorUI;

// The room's screen entry points for the shell (rooms/RoomServices.h names
// the shared ones): made with its graphics and timeline once the skin is
// loaded, restored after a lost display, freed at exit.
void CreateEditorScreen();
void RestoreEditorScreen();
void DeleteEditorScreen();
