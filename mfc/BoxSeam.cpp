/*
 * Keeps three process-wide callbacks and falls back to the real behaviour while one is empty.
 * Hooks stay installed until replaced or cleared, so a test that sets them must clear them for
 * later code.
 */
#include "mfc/BoxSeam.h"

#include <utility>

namespace {

MessageBoxHook g_messageBoxHook;
DialogHook g_dialogHook;
DialogDriver g_dialogDriver;

}  // namespace

void SetMessageBoxHook(MessageBoxHook hook) { g_messageBoxHook = std::move(hook); }
void SetDialogHook(DialogHook hook) { g_dialogHook = std::move(hook); }
void SetDialogDriver(DialogDriver driver) { g_dialogDriver = std::move(driver); }

void ClearBoxHooks() {
    g_messageBoxHook = nullptr;
    g_dialogHook = nullptr;
    g_dialogDriver = nullptr;
}

int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    // The hook gets empty strings for null, so it may build a std::string from either one.
    if (g_messageBoxHook) return g_messageBoxHook(owner, text ? text : "", caption ? caption : "", type);
    return ::MessageBoxA(owner, text, caption, type);
}

INT_PTR AskDialogHook(UINT dialogId, CDialog& dialog) {
    if (g_dialogHook) return g_dialogHook(dialogId, dialog);
    return kShowDialog;
}

void NotifyDialogDriver(UINT dialogId, HWND dialog) {
    if (g_dialogDriver) g_dialogDriver(dialogId, dialog);
}
