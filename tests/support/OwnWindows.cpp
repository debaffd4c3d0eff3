/*
 * Walks the top-level windows and returns the first whose process id and exact caption both match,
 * or null if there is none.
 */
#include "tests/support/OwnWindows.h"

#include <cstring>

namespace testsupport {

HWND FindOwnWindow(const char* caption)
{
    struct Search {
        const char* caption;
        HWND found;
    } search{caption, nullptr};
    ::EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
            // The captureless lambda reaches the caption and result through this pointer.
            auto* s = reinterpret_cast<Search*>(context);
            DWORD process = 0;
            ::GetWindowThreadProcessId(window, &process);
            char text[256] = "";
            ::GetWindowTextA(window, text, sizeof text);
            if (process != ::GetCurrentProcessId() || std::strcmp(text, s->caption) != 0) return TRUE;
            s->found = window;
            // FALSE ends the enumeration at the first match.
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace testsupport
