// Stand-ins for the shell's commands the rooms call: no track dialog
// opens, and there is no export, wizard or content CD yet. Linked into the
// studio program only; the shell replaces this file piece by piece.
#include "app/MainWnd.h"
#include "rooms/RoomServices.h"
#include "rooms/ShellServices.h"

// The shell's track and document commands the Remixing Studio calls.
int g_nMixDrive = 0;
int LoadTrackCommand(int) { return 0; }

// The shell's services the Remixing Studio and the Control Room call: no
// folder questions and no content CD yet.
int CheckDefaultTrackDirectory(int) { return 0; }
char g_szCdFallbackFolders[4][MAX_PATH] = {};
