/*
 * Supplies the globals and functions that the utilities link against, and records each call in a
 * list that tests can read. The lists and the song UI pointer last for the whole process, so a
 * test has to call Reset to start from a known state.
 */
#include "tests/util/Fakes.h"

#include "app/MainWindow.h"
#include "render/DisplaySwitches.h"
#include "render/SongUI.h"
#include "rooms/RemixRoom.h"

HWND g_hMainWnd = nullptr;
CWnd* g_pMainWnd = nullptr;
HINSTANCE g_hInstance = ::GetModuleHandleA(nullptr);
char g_szAppCaption[260] = "Velmaro Test Studio";
CSongUI* g_pSongUI = nullptr;
int g_bSpritesInVideoMemory = 1;

namespace {

CSongUI g_songUI;

}  // namespace

// Null is recorded as an empty line, since a std::string cannot be built from a null pointer.
int CSongUI::DrawTitleText(LPCTSTR text) {
    fakes::TitleLines().push_back(text ? text : "");
    return 1;
}

int StartPlayback(int key) {
    fakes::PlaybackKeys().push_back(key);
    return 1;
}

// Records the window even if its size cannot be read, then really moves it: a 400 pixel window on
// a 1920 pixel screen goes to x = 760.
void CenterWindowOnScreen(HWND window) {
    fakes::CenteredWindows().push_back(window);
    RECT rect;
    if (!::GetWindowRect(window, &rect)) return;
    int w = rect.right - rect.left, h = rect.bottom - rect.top;
    ::SetWindowPos(window, nullptr, (::GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                   (::GetSystemMetrics(SM_CYSCREEN) - h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

namespace fakes {

// The list is built on first use, so it is ready even for a caller that runs during static
// initialisation.
std::vector<std::string>& TitleLines() {
    static std::vector<std::string> lines;
    return lines;
}

std::vector<int>& PlaybackKeys() {
    static std::vector<int> keys;
    return keys;
}

std::vector<HWND>& CenteredWindows() {
    static std::vector<HWND> windows;
    return windows;
}

void UseSongUI(bool present, WORD room) {
    g_songUI.m_room = room;
    g_pSongUI = present ? &g_songUI : nullptr;
}

// Leaves the main window globals, the caption and the sprite flag as they are; a test that changes
// those has to restore them itself.
void Reset() {
    TitleLines().clear();
    PlaybackKeys().clear();
    CenteredWindows().clear();
    UseSongUI(false);
}

}  // namespace fakes
