/*
 * Polls with a 50 ms thread timer while a modal dialog runs its own message loop, then hands the
 * visible dialog to a stored callback. Caption and callback are file globals, so runs must not
 * overlap.
 */
#include "tests/app/DialogDriver.h"

#include <string>

namespace {

std::string g_caption;
std::function<void(HWND)> g_driver;

void CALLBACK DriveWhenShown(HWND, UINT, UINT_PTR timer, DWORD)
{
    // #32770 is the system's dialog box class. While the dialog is absent or hidden the timer
    // keeps running.
    HWND dialog = ::FindWindowA("#32770", g_caption.c_str());
    if (!dialog || !::IsWindowVisible(dialog)) return;
    ::KillTimer(nullptr, timer);
    ::UpdateWindow(dialog);
    const std::function<void(HWND)> driver = std::move(g_driver);
    g_driver = nullptr;
    driver(dialog);
}

}  // namespace

int RunDrivingDialog(const char* caption, std::function<void(HWND)> driver, const std::function<int()>& run)
{
    g_caption = caption;
    g_driver = std::move(driver);
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, DriveWhenShown);
    const int result = run();
    // A dialog that never showed leaves no timer behind.
    ::KillTimer(nullptr, timer);
    g_driver = nullptr;
    return result;
}

void ClickDialogButton(HWND dialog, int id)
{
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}
