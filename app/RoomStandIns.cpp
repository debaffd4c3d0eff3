// Stand-ins for what the rooms read of the shell: there is no content CD
// yet. Linked into the studio program only; the shell replaces this file
// piece by piece.
#include "app/MainWnd.h"
#include "rooms/RoomServices.h"
#include "rooms/ShellServices.h"

// The shell's document globals the Remixing Studio reads.
int g_nMixDrive = 0;

// The shell's services the Remixing Studio and the Control Room call: no
// content CD yet.
char g_szCdFallbackFolders[4][MAX_PATH] = {};
