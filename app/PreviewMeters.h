#pragma once
// The level meters of a track preview. The preview thread measures; the
// main window's thread, the renderer's one owner (it also repaints the
// rooms), draws: the preview thread asks it with a posted message.
#include <windows.h>

#include <functional>

// Where the meters are drawn (default: the renderer's stereo meters).
using PreviewMeters = std::function<void(LONG left, LONG right)>;
void SetPreviewMeters(PreviewMeters meters);

// Posted to the main window; the window procedure answers it with
// DrawPreviewMeters.
constexpr UINT kPreviewMetersMessage = WM_APP + 41;

// Preview thread: keeps the levels and posts the message unless one is
// already on its way.
void AskForPreviewMeters(LONG left, LONG right);
// Main window's thread: draws the levels kept last.
void DrawPreviewMeters();
