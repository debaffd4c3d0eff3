/*
 * Supplies the cursor, status and message box that renders use, through one replaceable global.
 * Callers go through CurrentRenderFeedback each time, which picks the installed object or else the
 * built-in one.
 */
#include "fxoffline/RenderFeedback.h"

#ifdef _WIN32
#include <windows.h>

#include "util/MessageBoxes.h"
#include "util/StatusLine.h"
#endif

namespace {
class StudioFeedback final : public RenderFeedback {
public:
#ifdef _WIN32
    void* ShowWaitCursor() override { return SetCursor(LoadCursor(nullptr, IDC_WAIT)); }
    void RestoreCursor(void* previous) override { SetCursor(static_cast<HCURSOR>(previous)); }
    void BeginStatus(const char* text) override { BeginStatusAnimation(text); }
    void StepStatus() override { StepStatusAnimation(); }
    void ShowText(const char* text) override { MessageBoxText(text); }
#else
    void* ShowWaitCursor() override { return nullptr; }
    void RestoreCursor(void*) override {}
    void BeginStatus(const char*) override {}
    void StepStatus() override {}
    void ShowText(const char*) override {}
#endif
};

// Only the pointer is kept, so an installed object must outlive its use or be replaced with null
// first.
RenderFeedback* g_installed = nullptr;
}  // namespace

void SetRenderFeedback(RenderFeedback* feedback) { g_installed = feedback; }

RenderFeedback& CurrentRenderFeedback()
{
    // Built on the first call, so it is ready whenever a render asks.
    static StudioFeedback studio;
    return g_installed ? *g_installed : studio;
}
