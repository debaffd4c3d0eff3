#include "util/MessageBoxes.h"

#include "app/MainWindow.h"
#include "mfc/BoxSeam.h"
#include "util/ResStrings.h"
#include "util/USBController.h"

#include <cstdio>
#include <cstring>

WORD g_MessageMask = 0xFFFF;

namespace {

HWND g_progressWindow = nullptr;
bool g_progressRegistered = false;
int g_progressTarget = 0;

// True when format holds exactly one conversion and it takes an int.
bool IsSingleIntFormat(const char* format) {
    int conversions = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        p += std::strspn(p, "-+ #0123456789.");
        if (!*p || !std::strchr("dicouxX", *p)) return false;
        ++conversions;
    }
    return conversions == 1;
}

}  // namespace

int StudioMessageBox(HWND owner, const char* text, UINT type) {
    g_USBController.SuspendMessaging(1);
    int answer = ShowMessageBox(owner, text, g_szAppCaption, type);
    g_USBController.SuspendMessaging(0);
    return answer;
}

void MessageBoxById(UINT id) {
    StudioMessageBox(g_hMainWnd, LoadResString(id), MB_OK | MB_ICONINFORMATION);
}

void MessageBoxByIdArg(UINT id, int value) {
    char format[kResTextSize];
    LoadResText(format, id);
    char text[kResTextSize];
    // A table entry that is not a one-number format is shown as it stands.
    if (IsSingleIntFormat(format))
        std::snprintf(text, sizeof(text), format, value);
    else
        std::snprintf(text, sizeof(text), "%s", format);
    StudioMessageBox(g_hMainWnd, text, MB_OK | MB_ICONINFORMATION);
}

int MessageBoxText(const char* text) { return MessageBoxFiltered(g_hMainWnd, 1, text); }

int MessageBoxFiltered(HWND owner, WORD category, const char* text) {
    if ((category & g_MessageMask) == 0) return 0;
    return StudioMessageBox(owner, text, MB_OK | MB_ICONINFORMATION);
}

int AskYesNoById(UINT id) { return StudioMessageBox(g_hMainWnd, LoadResString(id), MB_YESNO) == IDYES ? 1 : 0; }

void RegisterProgressWindow(HWND window, int target) {
    g_progressWindow = window;
    g_progressTarget = target;
    g_progressRegistered = true;
}

void ClearProgressWindow() {
    g_progressWindow = nullptr;
    g_progressRegistered = false;
}

int IsProgressWindowDone() {
    if (!g_progressRegistered) return 1;
    LRESULT position = ::SendMessageA(g_progressWindow, WM_USER + 102, 0, 0);
    return position >= g_progressTarget ? 1 : 0;
}
