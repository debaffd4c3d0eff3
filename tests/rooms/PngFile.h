#pragma once
// Writes 0xRRGGBB pixels (top row first) as an uncompressed PNG file, the
// form the screenshots are kept in.
#include <string>
#include <vector>

#include <windows.h>

bool WritePng(const std::string& path, int width, int height, const std::vector<DWORD>& pixels);
