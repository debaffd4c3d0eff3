/*
 * Finds windows by polling the desktop and drives them with window messages. A WindowTest travels
 * by address in an LPARAM to an enumeration callback that stops at the first match, and the wait
 * functions repeat that search until its outcome changes or the time runs out. The factory
 * functions return lambdas that capture their strings by value, so a test stays usable after the
 * caller's arguments are gone. No state is kept between calls.
 */
#include "Autopilot.h"

namespace autopilot {

namespace {

struct Search {
    const WindowTest* test;
    HWND found;
};

// Returning FALSE ends EnumWindows, so found keeps the first match; a hidden window is passed over
// before the test is run on it.
BOOL CALLBACK Visit(HWND window, LPARAM param) {
    auto* search = (Search*)param;
    if (!IsWindowVisible(window) || !(*search->test)(window)) return TRUE;
    search->found = window;
    return FALSE;
}

BOOL CALLBACK LongestStatic(HWND child, LPARAM param) {
    auto* longest = (std::string*)param;
    if (ClassName(child) == "Static") {
        const std::string text = WindowText(child);
        if (text.size() > longest->size()) *longest = text;
    }
    return TRUE;
}

}  // namespace

HWND FindWindowWhere(const WindowTest& test) {
    Search search{&test, nullptr};
    EnumWindows(&Visit, (LPARAM)&search);
    return search.found;
}

HWND WaitForWindow(const WindowTest& test, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (HWND found = FindWindowWhere(test)) return found;
        // The unsigned difference stays right when the tick count wraps, and the search has run at
        // least once even with a timeout of 0.
        if (GetTickCount() - start > timeoutMs) return nullptr;
        Sleep(50);
    }
}

bool WaitUntilGone(const WindowTest& test, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (FindWindowWhere(test)) {
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(20);
    }
    return true;
}

std::string WindowText(HWND window) {
    char text[4096] = {};
    // A window that does not answer costs about 2 seconds at most and leaves the zeroed buffer, so
    // the result is an empty string. Longer texts are cut to 4095 characters.
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, (LPARAM)text, SMTO_ABORTIFHUNG, 2000, nullptr);
    return text;
}

std::string ClassName(HWND window) {
    char name[128] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::string ControlText(HWND dialog, int id) { return WindowText(GetDlgItem(dialog, id)); }

void SetControlText(HWND dialog, int id, const std::string& text) {
    SendMessageA(GetDlgItem(dialog, id), WM_SETTEXT, 0, (LPARAM)text.c_str());
}

// Posted, not sent: the caller gets control back even when the button opens a modal dialog that
// the test has to answer next.
void Click(HWND dialog, int id) { PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dialog, id)); }

WindowTest DialogCaptioned(const std::string& caption) {
    return [caption](HWND w) { return ClassName(w) == "#32770" && WindowText(w) == caption; };
}

WindowTest DialogWithControlText(int id, const std::string& text) {
    return [id, text](HWND w) {
        HWND control = GetDlgItem(w, id);
        return ClassName(w) == "#32770" && control && WindowText(control) == text;
    };
}

std::string MessageBoxText(HWND box) {
    std::string longest;
    EnumChildWindows(box, &LongestStatic, (LPARAM)&longest);
    return longest;
}

WindowTest MessageBoxSaying(const std::string& words) {
    return [words](HWND w) { return ClassName(w) == "#32770" && MessageBoxText(w).find(words) != std::string::npos; };
}

namespace {

struct ChildSearch {
    int id;
    HWND found;
};

BOOL CALLBACK FindPage(HWND child, LPARAM param) {
    auto* search = reinterpret_cast<ChildSearch*>(param);
    if (ClassName(child) == "#32770" && IsWindowVisible(child) && GetDlgItem(child, search->id)) {
        search->found = child;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HWND PageWith(HWND frame, int id) {
    ChildSearch search{id, nullptr};
    EnumChildWindows(frame, &FindPage, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace autopilot
