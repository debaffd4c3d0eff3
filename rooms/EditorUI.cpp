// The Editing Studio's screen object: its graphics file and sprites, the
// room's entry and repaint, and the performance it never shows empty.
#include "rooms/EditorUI.h"

#include "app/MainWindow.h"
#include "model/SessionList.h"
#include "model/SessionState.h"
#include "model/Song.h"
#include "model/SongMarker.h"
#include "mfc/Wnd.h"
#include "render/BubbleHelp.h"
#include "render/DisplaySwitches.h"
#include "render/GraphicDD.h"
#include "render/SongUI.h"
#include "render/SongUILayout.h"
#include "rooms/PerformanceTimeline.h"
#include "rooms/RoomServices.h"
#include "util/Files.h"
#include "util/MessageBoxes.h"
#include "util/WindowHelpers.h"

#include <cstring>

// Owns the room's sprites and markers and paints the whole room on entry or repaint. The
// constructor fixes the origin and the screen rectangles, OpenGraphicsFile must succeed before
// LoadGraphics can make sprites, and Show draws only once all of them exist. Sprites sit in slots
// indexed by their item number in the graphics file. Show also seeds an empty session and hands it
// to the timeline, whose life is tied to the graphics: DestroyGraphics ends both.
CEditorUI* g_pEditorUI = nullptr;

namespace {

constexpr UINT kIdsCannotOpenDataFile = 101;
constexpr UINT kIdsCannotLoadDataFile = 111;
constexpr WORD kDrawCursorId = 106, kEraseCursorId = 107;

// Tells which items get a transparent colour. In the lamp run those are the even offsets 0 to 8,
// so offset 3 is loaded without a key.
bool IsKeyedItem(int item)
{
    using namespace editor;
    return (item >= kItemLaneLamp && item <= kItemLaneLamp + 8 && (item - kItemLaneLamp) % 2 == 0) ||
           (item >= kItemMuteSolo && item <= kItemZoomKnobActive);
}

}  // namespace

CEditorUI::CEditorUI()
{
    // Without the renderer the member defaults stand, and ComputeOrigin falls back on g_hMainWnd.
    if (g_pSongUI) {
        m_mainWnd = g_pSongUI->m_pMainWnd;
        m_screenDepth = static_cast<SHORT>(g_pSongUI->m_screenDepth);
        m_videoMemory = g_bSpritesInVideoMemory;
    }
    // Needs m_mainWnd from above and must precede the rectangles below, which have the origin
    // added in. Calling ComputeOrigin again later does not move them.
    ComputeOrigin();
    for (int i = 0; i < 4; ++i) {
        // Slot 0 holds the whole counter area; slots 1-3 hold counter fields 0-2.
        const editor::Box& b = i == 0 ? editor::kCounterArea : editor::kCounterFields[i - 1];
        m_counterRects[i] = RECT{b.left + m_originX, b.top + m_originY, b.right + m_originX, b.bottom + m_originY};
    }
    for (int i = 0; i < editor::kHotAreas; ++i) {
        const editor::Box& b = editor::HotArea(i);
        m_hotAreas[i] = RECT{b.left + m_originX, b.top + m_originY, b.right + m_originX, b.bottom + m_originY};
    }
    m_hotAreaAnchor = new CGraphicDD();
    // LoadCursorA hands out shared cursors, so the destructor has nothing to free for them.
    m_drawCursor = ::LoadCursorA(g_hInstance, MAKEINTRESOURCEA(kDrawCursorId));
    m_eraseCursor = ::LoadCursorA(g_hInstance, MAKEINTRESOURCEA(kEraseCursorId));
}

CEditorUI::~CEditorUI()
{
    DestroyGraphics();
    DeleteAllMarkers();
    delete m_hotAreaAnchor;
}

// Centres the room in a larger window: 100 pixels of spare width give an m_originX of 50. A window
// no larger than the room, or no window at all, gives 0.
void CEditorUI::ComputeOrigin()
{
    RECT r{0, 0, 0, 0};
    const HWND window = m_mainWnd ? m_mainWnd->GetSafeHwnd() : g_hMainWnd;
    if (window) ::GetWindowRect(window, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    m_originX = width > editor::kWidth ? (width - editor::kWidth) / 2 : 0;
    m_originY = height > editor::kHeight ? (height - editor::kHeight) / 2 : 0;
}

DWORD CEditorUI::OpenGraphicsFile()
{
    const songui::GraphicsFileChoice choice = songui::ChooseGraphicsFile(
        "drivers\\editor", m_screenDepth, [](const std::string& file) { return FileExists(file.c_str()) != 0; });
    // m_path starts zeroed and its last byte is not written here, so a path cut at MAX_PATH - 1
    // characters is still terminated.
    std::strncpy(m_path, choice.path.c_str(), MAX_PATH - 1);
    m_itemDepth = choice.foundDepth ? choice.foundDepth : m_screenDepth;
    if (!m_file.Open(m_path)) {
        MessageBoxById(kIdsCannotOpenDataFile);
        return 0xFFFF;
    }
    if (!m_file.ReadDirectory()) {
        m_file.Close();
        MessageBoxById(kIdsCannotLoadDataFile);
        return 0xFFFF;
    }
    return 0;
}

// The caller owns the returned sprite; on null there is nothing left to free. The pixel format and
// item depth are set before LoadSurface, the colour key after it, once loading has succeeded.
CGraphicDD* CEditorUI::MakeSprite(int item, DWORD key, bool keyed)
{
    CGraphicDD* sprite = CGraphicDD::CreateFromArchive(&m_file, static_cast<UINT>(item), m_videoMemory, FALSE);
    if (!sprite) return nullptr;
    sprite->Set565(g_pSongUI ? g_pSongUI->m_b565 : FALSE);
    sprite->SetItemDepth(m_itemDepth);
    if (!sprite->LoadSurface(m_originX, m_originY, m_screenDepth, FALSE)) {
        delete sprite;
        return nullptr;
    }
    if (keyed) sprite->SetColorKey(key);
    return sprite;
}

// On failure the sprites made so far stay in their slots for DestroyGraphics to free, and
// m_graphicsLoaded stays FALSE. Slots are filled without freeing what they held, so they should be
// empty on entry.
DWORD CEditorUI::LoadGraphics(BOOL drawNow)
{
    using namespace editor;
    m_graphicsLoaded = FALSE;
    if (!m_file.HasDirectory()) return 0xFFFF;
    CGraphicDD* background = MakeSprite(kItemBackground, 0, false);
    if (!background) return 0xFFFF;
    m_sprites[kItemBackground] = background;
    // The background is made first because magenta is matched against its surface; the sprites
    // loaded below share the resulting key.
    const DWORD key = CGraphicDD::s_bGraphicsOn && background->Surface()
                          ? SurfaceColorMatch(reinterpret_cast<IDirectDrawSurface*>(background->Surface()), RGB(255, 0, 255))
                          : 0;
    if (drawNow && CGraphicDD::s_bGraphicsOn) background->DrawAt(m_originX, m_originY);
    // A second sprite of the background item, from which UnhighlightCell draws to erase cell
    // outlines.
    if (!(m_snapshot = MakeSprite(kItemBackground, 0, false))) return 0xFFFF;
    // Buttons, corner buttons, lamp pairs (lent strip first), then the rest.
    for (int item = ButtonUpItem(0); item <= kItemLaneLamp + 8; ++item) {
        if (!(m_sprites[item] = MakeSprite(item, key, IsKeyedItem(item)))) return 0xFFFF;
    }
    if (!(m_extraBlock = MakeSprite(kItemBlockKeyHeld, key, false))) return 0xFFFF;
    for (int item = kItemMuteSolo; item <= kLastItem; ++item) {
        if (!(m_sprites[item] = MakeSprite(item, key, IsKeyedItem(item)))) return 0xFFFF;
    }
    m_graphicsLoaded = TRUE;
    return 0;
}

// Empty slots are skipped, so this also works after a load that stopped halfway.
int CEditorUI::RestoreSurfaces()
{
    for (CGraphicDD* sprite : m_sprites)
        if (sprite) sprite->RestoreIfLost(m_originX, m_originY);
    if (m_snapshot) m_snapshot->RestoreIfLost(m_originX, m_originY);
    if (m_extraBlock) m_extraBlock->RestoreIfLost(m_originX, m_originY);
    return 1;
}

// Nulling the slots makes Sprite return null afterwards and a second call harmless. The timeline
// goes too, since it borrows these sprites.
void CEditorUI::DestroyGraphics()
{
    for (CGraphicDD*& sprite : m_sprites) {
        delete sprite;
        sprite = nullptr;
    }
    delete m_snapshot;
    delete m_extraBlock;
    m_snapshot = m_extraBlock = nullptr;
    m_graphicsLoaded = FALSE;
    TimelineDestroy();
}

// Forgets the sprites without deleting them, so it suits only sprites that are freed elsewhere;
// DestroyGraphics can no longer reach them.
void CEditorUI::ClearGraphics()
{
    for (CGraphicDD*& sprite : m_sprites) sprite = nullptr;
    m_snapshot = m_extraBlock = nullptr;
}

CGraphicDD* CEditorUI::Sprite(int item) const
{
    return item >= 0 && item < kSpriteSlots ? m_sprites[item] : nullptr;
}

// GetNext steps past a node before its marker is deleted. RemoveAll then drops the nodes, which by
// themselves do not free the markers.
void CEditorUI::DeleteAllMarkers()
{
    for (POSITION pos = m_markers.GetHeadPosition(); pos;) delete static_cast<CSongMarker*>(m_markers.GetNext(pos));
    m_markers.RemoveAll();
}

// A list that already has entries is left alone. The freshly Reset state serves as the previous
// one, so the song's changes are recorded relative to it.
void CEditorUI::SeedEmptySession(CSessionList& list, CSong& song)
{
    if (!list.IsEmpty()) return;
    CSessionState previous;
    previous.Reset();
    CSessionState recorder;
    recorder.RecordChanges(0, song, previous, list);
}

// Takes left, right, top, bottom, whereas RECT wants left, top, right, bottom. The values are
// relative to the room's background, not to the screen.
void CEditorUI::RestoreBackground(int left, int right, int top, int bottom)
{
    CGraphicDD* background = Sprite(editor::kItemBackground);
    if (!background || !CGraphicDD::s_bGraphicsOn) return;
    background->DrawPart(m_originX, m_originY, RECT{left, top, right, bottom});
    background->ResetSourceRect();
}

void CEditorUI::Show()
{
    if (g_pSong) SeedEmptySession(g_pSong->GetSession(0), *g_pSong);
    // Runs on arrival from another room; a repaint inside the room skips it and keeps the timeline
    // as it is. Session 0 has been seeded by now, so the timeline does not start on an empty list.
    if (g_pSongUI && g_pSongUI->m_room != kRoomEditingStudio) {
        g_pSongUI->EnterScreenRoom(kRoomEditingStudio);
        if (g_pSong) TimelineInit(&g_pSong->GetSession(0));
    }
    // A room whose graphics did not all load shows nothing (no absent sprite is touched).
    if (!m_graphicsLoaded || !CGraphicDD::s_bGraphicsOn || (g_pSongUI && g_pSongUI->m_bFrozen)) return;
    DrawSprite(editor::kItemBackground);
    // The background has just painted over the play cursor, so the timeline must drop its record
    // of the line.
    if (g_pTimeline) g_pTimeline->ForgetCursorLine();
    if (g_pBubbleHelp && g_pBubbleHelp->IsHelpOn())
        DrawCornerButtonB(0);
    else
        DrawCornerButtonA(0);
    // Without a song the room stops at its background and help button.
    if (!g_pSong) return;

    DrawCornerButtonB(1);
    // -1 redraws the current tool, so a repaint does not change the user's choice.
    SetTool(-1);
    if (g_pTimeline) g_pTimeline->ruler->DrawCells();
    TimelineRefresh();
    TimelineUpdate();
    if (g_pTimeline) g_pTimeline->counter->Draw();
    DrawMuteSoloLights();
    DrawZoomKnob();
    if (m_autoScroll)
        DrawButtonDown(editor::kAutoScroll);
    else
        DrawButtonUp(editor::kAutoScroll);
    if (g_pSongUI) g_pSongUI->DrawMixName();
}
