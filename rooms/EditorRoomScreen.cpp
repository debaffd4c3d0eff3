// The Editing Studio's screen as the shell starts, shows, restores and
// frees it.
#include "rooms/EditorRoom.h"
#include "rooms/EditorUI.h"
#include "rooms/PerformanceTimeline.h"
#include "rooms/RoomServices.h"

#include <new>

void CreateEditorScreen()
{
    if (g_pEditorUI) return;
    g_pEditorUI = new (std::nothrow) CEditorUI();
    if (!g_pEditorUI) return;
    // A missing or damaged file has shown its message; the room then shows nothing.
    if ((g_pEditorUI->OpenGraphicsFile() & 0xFFFF) == 0) g_pEditorUI->LoadGraphics(FALSE);
    TimelineCreate();
}

void RestoreEditorScreen()
{
    if (g_pEditorUI) g_pEditorUI->RestoreSurfaces();
}

void DeleteEditorScreen()
{
    ClearEditorUndo();
    delete g_pEditorUI;
    g_pEditorUI = nullptr;
    TimelineDestroy();
}

void ShowEditorRoom()
{
    if (g_pEditorUI) g_pEditorUI->Show();
}
