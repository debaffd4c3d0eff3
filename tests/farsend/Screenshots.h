#pragma once
// Screenshots of the wizard's windows, kept as test artefacts (PNG) in the
// folder the build names (VELMARO_ARTEFACT_DIR).
#include <windows.h>

#include <string>

namespace farsendtest {

// The artefact folder in Windows form (created when missing).
std::string ArtefactDir();
// Draws the window at once and keeps its screen rectangle as <name>.png;
// false when it could not be written.
bool KeepScreenshot(HWND window, const std::string& name);

}  // namespace farsendtest
