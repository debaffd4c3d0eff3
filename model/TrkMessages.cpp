/*
 * Turns a string-table number into text and delivers it: the installed text source is asked first,
 * the built-in table second, and Show hands the result to the hook or, without one on Windows, to
 * a message box.
 */
#include "model/TrkMessages.h"

#include "util/TableText.h"

#ifdef _WIN32
#include "mfc/BoxSeam.h"
#endif

namespace {

const BuiltInText kBuiltInTexts[] = {
#define TRACK_STRING(id, text) {id, text},
#define TRACK_SHARED(id, text) {id, text},
#include "model/TrackStringList.inc"
#undef TRACK_SHARED
#undef TRACK_STRING
};

TrackMessageHook& Hook()
{
    // Built on first use, so a hook set from another file's static initialiser already finds it
    // constructed.
    static TrackMessageHook hook;
    return hook;
}

TrackTextSource g_textSource = nullptr;

void Show(UINT id, const std::string& text)
{
    if (Hook()) {
        Hook()(id, text);
        return;
    }
#ifdef _WIN32
    ShowMessageBox(nullptr, text.c_str(), "VelmaroLimited", MB_OK | MB_ICONINFORMATION);
#endif
}

}  // namespace

void SetTrackMessageHook(TrackMessageHook hook) { Hook() = std::move(hook); }
bool HasTrackMessageHook() { return static_cast<bool>(Hook()); }

void SetTrackTextSource(TrackTextSource source) { g_textSource = source; }
TrackTextSource GetTrackTextSource() { return g_textSource; }

std::string TrackText(UINT id)
{
    if (g_textSource) {
        std::string text = g_textSource(id);
        // An empty string counts as not found, so a source lacking the entry still yields the
        // built-in text.
        if (!text.empty())
            return text;
    }
    return FindBuiltInText(kBuiltInTexts, id);
}

void ShowTrackMessage(UINT id) { Show(id, TrackText(id)); }

void ShowTrackMessageArg(UINT id, int value) { Show(id, FormatWithInt(TrackText(id).c_str(), value)); }

void ShowTrackText(const char* text) { Show(0, text ? text : ""); }
