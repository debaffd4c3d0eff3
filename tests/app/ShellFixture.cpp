/*
 * Gives each test a fixed set of shell globals, so that it can hand messages to the main window
 * procedure and read back what happened. SetUp points the globals at the test window, a static
 * renderer object and a new song. Dispatch then calls MainWndProc directly, without the message
 * queue, and the queries search what the fake rooms recorded. The window and the renderer object
 * outlive the single test; the song does not.
 */
#include "tests/app/ShellFixture.h"

#include <algorithm>

#include "app/MainWnd.h"
#include "app/Requests.h"
#include "app/StudioGlobals.h"
#include "mfc/BoxSeam.h"
#include "mixer/VGlobal.h"
#include "model/Song.h"
#include "render/SongUI.h"
#include "tests/app/FakeRooms.h"
#include "tests/app/TestWindow.h"

namespace {

CSongUI g_renderer;

HWND TestWindow()
{
    static HWND window = nullptr;
    // A failed creation leaves window null, so the next call tries again.
    if (window) return window;
    window = MakeTestWindow("VelmaroShellTest", DefWindowProcA, WS_POPUP | WS_VISIBLE);
    // Let the window reach the screen before the shell shows or raises it.
    for (DWORD until = GetTickCount() + 300; window && GetTickCount() < until; Sleep(10)) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    return window;
}

// A fresh main pool for each test: start-up tests in the same program free
// and reserve it again.
void ReserveMainPool()
{
    g_MainPool.FreeMemoryPool();
    ASSERT_TRUE(g_MainPool.ReserveMemoryPool(4 << 20));
}

}  // namespace

void ShellFixture::SetUp()
{
    fakerooms::Reset();
    ReserveMainPool();
    // Made current before the song below, which is to come from this pool.
    g_pCurrentPool = &g_MainPool;
    m_window = TestWindow();
    g_hMainWnd = m_window;
    g_hInstance = GetModuleHandleA(nullptr);
    SetMessageBoxHook([this](HWND, const char* text, const char*, UINT) {
        m_boxes.push_back(text ? text : "");
        return m_boxAnswer;
    });
    RegisterStudioRequests();
    g_pSongUI = &g_renderer;
    g_renderer.m_room = kRoomControlRoom;
    m_song = new CSong;
    g_pSong = m_song;
    g_bHaveSong = TRUE;
    g_bGraphicsLoaded = TRUE;
    g_bRoomsReady = TRUE;
}

void ShellFixture::TearDown()
{
    g_bRoomsReady = g_bHaveSong = g_bGraphicsLoaded = FALSE;
    // The global drops the song before it is deleted.
    g_pSong = nullptr;
    delete m_song;
    g_pSongUI = nullptr;
    ClearBoxHooks();
    MSG msg;
    // Messages left for the shared window are removed without dispatch, or the next test would
    // receive them.
    while (PeekMessageA(&msg, m_window, 0, 0, PM_REMOVE)) {
    }
}

void ShellFixture::EnterRoom(int room) { g_renderer.m_room = static_cast<RoomCode>(room); }

int ShellFixture::Dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    return MainWndProc(m_window, message, wParam, lParam);
}

std::vector<std::string> ShellFixture::RoomsThatGot(UINT message) const
{
    std::vector<std::string> rooms;
    for (const auto& call : fakerooms::RoomCalls())
        if (call.message == message) rooms.push_back(call.room);
    return rooms;
}

bool ShellFixture::Called(const char* stubName) const
{
    const auto& calls = fakerooms::Calls();
    return std::find(calls.begin(), calls.end(), stubName) != calls.end();
}
