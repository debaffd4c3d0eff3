#pragma once
// Reads a rectangle of the screen back (Windows test programs), 0xRRGGBB,
// top row first.
#include <windows.h>

#include <vector>

namespace testsupport {

std::vector<DWORD> CaptureScreen(int x, int y, int width, int height);

}  // namespace testsupport
