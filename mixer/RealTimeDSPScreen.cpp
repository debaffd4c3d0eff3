// Screen size for the XY mapping: the primary display on Windows, a fixed
// 1024 x 768 where there is no display to ask.
#include "mixer/RealTimeDSP.h"

#ifdef _WIN32
#include <windows.h>
#endif

void GetFxScreenSize(WORD& width, WORD& height) {
#ifdef _WIN32
    width = static_cast<WORD>(GetSystemMetrics(SM_CXSCREEN));
    height = static_cast<WORD>(GetSystemMetrics(SM_CYSCREEN));
#else
    width = 1024;
    height = 768;
#endif
}
