#pragma once
// Pictures of windows as the test display shows them, kept as PNG files in
// the test program's artefacts folder.
#include <windows.h>

#include <string>

// The artefacts folder beside the test program (made when missing).
std::string ArtefactFolder();
// The window's screen rectangle kept as ArtefactFolder()\name; true when written.
bool KeepWindowPicture(HWND window, const std::string& name);
// A control of a dialog by its id, among all its descendants.
HWND FindControl(HWND dialog, int id);
