#pragma once
// Finds a top-level window of this test program by its caption. Test
// programs run side by side on one display, so FindWindow could answer with
// another program's window of the same caption.
#include <windows.h>

namespace testsupport {

HWND FindOwnWindow(const char* caption);

}  // namespace testsupport
