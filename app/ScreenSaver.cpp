/*
 * Switches the system's screen saver off and on again, with g_turnedOff limiting the restore to a
 * change made here.
 */
#include "app/ScreenSaver.h"

#include <windows.h>

namespace {

bool g_turnedOff = false;

}  // namespace

void TurnScreenSaverOff()
{
    ::SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, FALSE, nullptr, SPIF_SENDCHANGE);
    g_turnedOff = true;
}

void RestoreScreenSaver()
{
    if (!g_turnedOff) return;
    ::SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, TRUE, nullptr, SPIF_SENDCHANGE);
    g_turnedOff = false;
}
