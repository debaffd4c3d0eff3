/*
 * Shows the program's message boxes and polls a progress window registered from outside. Every box
 * ends up in StudioMessageBox, which brackets the modal call with SuspendMessaging(1) and
 * SuspendMessaging(0) on the shared controller object. The progress part keeps its own state:
 * register, poll, then clear.
 */
#include "util/MessageBoxes.h"

#include "app/MainWindow.h"
#include "mfc/BoxSeam.h"
#include "util/TableText.h"
#include "util/ResStrings.h"
#include "util/USBController.h"

WORD g_MessageMask = 0xFFFF;

namespace {

HWND g_progressWindow = nullptr;
bool g_progressRegistered = false;
int g_progressTarget = 0;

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
    // A table entry that is not a one-number format is shown as it stands.
    StudioMessageBox(g_hMainWnd, FormatWithInt(format, value).c_str(), MB_OK | MB_ICONINFORMATION);
}

int MessageBoxText(const char* text) { return MessageBoxFiltered(g_hMainWnd, 1, text); }

int MessageBoxFiltered(HWND owner, WORD category, const char* text) {
    // With the initial mask 0xFFFF any nonzero category passes. With 0xFFFE, category 1, which
    // MessageBoxText uses, returns 0 and no box opens.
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
    // SendMessage blocks until the window has answered. The target itself counts as done: position
    // 100 of 100 gives 1.
    LRESULT position = ::SendMessageA(g_progressWindow, WM_USER + 102, 0, 0);
    return position >= g_progressTarget ? 1 : 0;
}
