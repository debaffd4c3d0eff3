#pragma once
// Driving a modal dialog of the studio from a test: a thread timer finds the
// dialog by its caption once it is on the screen and hands it to a driver.
#include <windows.h>

#include <functional>

// Runs run() (which shows the modal dialog captioned caption) while driver
// acts on the dialog's window once; run's result.
int RunDrivingDialog(const char* caption, std::function<void(HWND)> driver, const std::function<int()>& run);
// A button (or check box) of the dialog clicked.
void ClickDialogButton(HWND dialog, int id);
