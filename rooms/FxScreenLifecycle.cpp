// The FX Studio's screen over the run of the program: made with its graphics
// and the effect pictures once the skin is loaded, its surfaces restored
// after a loss, painted again, and freed at exit.
#include "render/SongUI.h"
#include "rooms/DSPUI.h"
#include "rooms/FxRoom.h"
#include "rooms/RoomServices.h"

void CreateRoomScreens()
{
    if (g_pDSPUI || !g_pSongUI) return;
    g_pDSPUI = new CDSPUI;
    // A missing graphics file has been reported; the studio goes on without the room.
    if ((g_pDSPUI->OpenGraphicsFile() & 0xFFFF) == 0) g_pDSPUI->LoadGraphics(FALSE);
    LoadFxGraphics();
}

void RestoreRoomScreens()
{
    if (g_pDSPUI) g_pDSPUI->RestoreSurfaces();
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
}
