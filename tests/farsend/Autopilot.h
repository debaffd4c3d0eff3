#pragma once
// Drives another program's windows from a test: finds top-level windows by
// class, caption or a control's text, reads and sets control texts, clicks
// buttons, reads a message box's text and answers it.
#include <windows.h>

#include <functional>
#include <string>

namespace autopilot {

using WindowTest = std::function<bool(HWND)>;

// The first visible top-level window that passes the test, or null.
HWND FindWindowWhere(const WindowTest& test);
// Waits up to timeoutMs for such a window.
HWND WaitForWindow(const WindowTest& test, DWORD timeoutMs = 20000);
// Waits until no visible top-level window passes the test; false on time-out.
bool WaitUntilGone(const WindowTest& test, DWORD timeoutMs);

std::string WindowText(HWND window);
std::string ClassName(HWND window);
std::string ControlText(HWND dialog, int id);
void SetControlText(HWND dialog, int id, const std::string& text);
// Presses a dialog's button (or answers a message box: IDOK, IDYES, IDNO).
void Click(HWND dialog, int id);
// The shown child dialog (a wizard's page) that has the control, or null.
HWND PageWith(HWND frame, int id);

// Dialog windows ("#32770") by caption, or by the text of one control.
WindowTest DialogCaptioned(const std::string& caption);
WindowTest DialogWithControlText(int id, const std::string& text);
// A message box whose text contains the given words.
WindowTest MessageBoxSaying(const std::string& words);
// The text of a message box: its longest static text.
std::string MessageBoxText(HWND box);

}  // namespace autopilot
