// The rooms' own screens over the run of the program (the FX Studio's with
// its graphics and effect pictures, the Editing Studio's): made once the skin
// is loaded, their surfaces restored after a loss, and freed at exit.
#include "render/SongUI.h"
#include "rooms/DSPUI.h"
#include "rooms/EditorUI.h"
#include "rooms/FxRoom.h"
#include "rooms/RoomServices.h"

void CreateRoomScreens()
{
    if (!g_pSongUI) return;
    CreateEditorScreen();
    if (g_pDSPUI) return;
    g_pDSPUI = new CDSPUI;
    // A missing graphics file has been reported; the studio goes on without the room.
    if ((g_pDSPUI->OpenGraphicsFile() & 0xFFFF) == 0) g_pDSPUI->LoadGraphics(FALSE);
    LoadFxGraphics();
}

void RestoreRoomScreens()
{
    if (g_pDSPUI) g_pDSPUI->RestoreSurfaces();
    RestoreEditorScreen();
}

void ShowFxRoom()
{
    if (g_pDSPUI) g_pDSPUI->Show();
}

void DeleteRoomScreens()
{
    StopFxBusyThread();
    DiscardFxTrack();
    DeleteFxUndoFiles(0);
    delete g_pDSPUI;
    g_pDSPUI = nullptr;
    FreeFxGraphics();
    DeleteEditorScreen();
}
