#pragma once
// Shortening a path so that it fits a given width.
#include "mfc/String.h"

#include <functional>

// Width of a text in the units of the limit (pixels of a control's font).
using TextWidthFn = std::function<int(const CString& text)>;

// The path, or a shorter form no wider than width: "..." + the part after
// the content root when the path lies under it; else the file name or the
// folder cut from the front or back with "..." in place of what was cut.
CString FitPathToWidth(const CString& path, const CString& contentRoot, int width, const TextWidthFn& measure);
