// The one flag that asks for the SWEV Effects folder choice, shared by the
// shell's effect bank and the rooms' New Mix.
#include <windows.h>

BOOL g_bOfferSwevFolder = FALSE;
