/*
 * Defines the Remixing Studio's shared state with its starting values and has no logic.
 */
#include "rooms/RemixRoomState.h"

int g_bUIReady = 0;
int g_nQuickBrowseDeck = 0;
int g_nCtrlFlag = 0;
int g_nShiftFlag = 0;
int g_nEqualsLatch = 0;
int g_nMacroReleased = 1;
int g_nMacroIndex = 0;
int g_nMacroIndexHigh = 0;
int g_bMacroTimerArmed = 0;
int g_ScratchHoldFlags[2] = {0, 0};
DWORD g_dwLastFullRepaint = 0;
