#include "model/TrkMessages.h"

#include <cstdio>

#ifdef _WIN32
#include "mfc/BoxSeam.h"
#endif

namespace {
TrackMessageHook& Hook()
{
    static TrackMessageHook hook;
    return hook;
}
}  // namespace

void SetTrackMessageHook(TrackMessageHook hook) { Hook() = std::move(hook); }

void ShowTrackMessage(UINT id, const char* text)
{
    if (Hook()) {
        Hook()(id, text);
        return;
    }
#ifdef _WIN32
    ShowMessageBox(nullptr, text, "VelmaroLimited", MB_OK | MB_ICONINFORMATION);
#endif
}

void ShowTrackMessageArg(UINT id, const char* format, int value)
{
    char text[512];
    std::snprintf(text, sizeof text, format, value);
    ShowTrackMessage(id, text);
}
