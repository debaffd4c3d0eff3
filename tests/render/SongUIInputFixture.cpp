/*
 * Builds one window, renderer, song and bubble-help manager for the whole suite and returns them
 * to a known idle state before each test. The window has to exist before the renderer, which is
 * given it and then sets up DirectDraw, the graphics file and the sprites in that order. Teardown
 * releases DirectDraw before the window goes and frees the memory pool last. Tests turn manifest
 * rectangles into window points, while Pump dispatches waiting messages, among them the timer
 * message on which the window procedure shows the help bubble.
 */
#include "SongUIInputFixture.h"

#include "RenderTestSupport.h"
#include "app/MainWindow.h"
#include "model/SampleTables.h"
#include "model/Song.h"
#include "render/BubbleHelp.h"
#include "render/SongUI.h"

#include <filesystem>

namespace rendertest {

CSongUI* SongUIInputTest::s_ui = nullptr;
CSong* SongUIInputTest::s_song = nullptr;
HWND SongUIInputTest::s_window = nullptr;
std::map<int, ManifestItem> SongUIInputTest::s_manifest;
CVGlobal SongUIInputTest::s_pool;
CVGlobal* SongUIInputTest::s_previousPool = nullptr;
CWnd SongUIInputTest::s_mainWnd;

namespace {

LRESULT CALLBACK MainWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The help timer's message leads to the bubble here, so a test has to dispatch messages before
    // it can expect one.
    if (msg == WM_TIMER && wParam == CBubbleHelp::kTimerId && g_pBubbleHelp) {
        g_pBubbleHelp->ShowBubble();
        return 0;
    }
    return ::DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

void SongUIInputTest::SetUpTestSuite()
{
    ASSERT_TRUE(s_pool.ReserveMemoryPool(16 << 20));
    s_pool.SetQuiet(1);
    s_previousPool = g_pCurrentPool;
    g_pCurrentPool = &s_pool;
    BuildSampleTables();

    // The renderer finds its skin as drivers\qen5_<depth>.kdf.
    const std::string skinDir = SkinPath("");
    ASSERT_TRUE(::SetCurrentDirectoryA((skinDir + "..").c_str()));
    s_manifest = ReadSkinManifest(SkinPath("qen5_manifest.csv"));
    ASSERT_FALSE(s_manifest.empty());

    WNDCLASSA wc{};
    wc.lpfnWndProc = MainWindowProc;
    wc.hInstance = g_hInstance;
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    // Like the studio's window: no background of its own to erase the skin with.
    wc.hbrBackground = nullptr;
    wc.lpszClassName = "VelmaroInputTestMain";
    ::RegisterClassA(&wc);
    s_window = ::CreateWindowExA(0, wc.lpszClassName, "Velmaro", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                                 nullptr, g_hInstance, nullptr);
    ASSERT_NE(s_window, nullptr);
    ::SetForegroundWindow(s_window);
    g_hMainWnd = s_window;
    s_mainWnd.Attach(s_window);
    Pump(50);

    s_ui = CSongUI::CreateObject();
    ASSERT_NE(s_ui, nullptr);
    g_pSongUI = s_ui;
    s_ui->SetMainWnd(&s_mainWnd);
    ASSERT_EQ(s_ui->InitDirectDraw(FALSE), 0);
    ASSERT_EQ(LOWORD(s_ui->OpenGraphicsFile()), 0) << s_ui->m_skinPath;
    ASSERT_EQ(s_ui->CreateGraphics(), 0);
    // Half of what the 640 x 480 skin leaves free: (800 - 640) / 2 = 80 across and (600 - 480) / 2
    // = 60 down.
    ASSERT_EQ(s_ui->GetOrigin().x, 80);
    ASSERT_EQ(s_ui->GetOrigin().y, 60);

    s_song = new CSong;
    g_pSong = s_song;
    g_pBubbleHelp = new CBubbleHelp(SkinPath("ehelp.txt").c_str());
}

void SongUIInputTest::TearDownTestSuite()
{
    delete g_pBubbleHelp;
    g_pBubbleHelp = nullptr;
    g_pSong = nullptr;
    delete s_song;
    s_song = nullptr;
    // A failed ASSERT leaves SetUpTestSuite early and this teardown still runs, so the renderer
    // may be null.
    if (s_ui) {
        s_ui->ReleaseDirectDraw();
        delete s_ui;
    }
    g_pSongUI = s_ui = nullptr;
    s_mainWnd.Detach();
    if (s_window)
        ::DestroyWindow(s_window);
    g_hMainWnd = s_window = nullptr;
    // The previous pool becomes current again before this one is freed, so the global does not
    // point at released memory.
    g_pCurrentPool = s_previousPool;
    s_pool.FreeMemoryPool();
}

// Every test starts in the Remixing Studio with nothing held and the song stopped.
void SongUIInputTest::SetUp()
{
    ASSERT_NE(s_ui, nullptr);
    s_song->m_playing = 0;
    s_song->m_modeBits = 0;
    s_song->m_punchArmed = 0;
    s_ui->m_pendingControl = -1;
    // 99 means nothing is held, here and for the slider drag, as -1 does for the pending control.
    s_ui->m_pressedTrackButton = 99;
    s_ui->m_sliderDragMode = 99;
    s_ui->m_crossfaderDrag = 0;
    s_ui->m_crossfaderHighlight = 0;
    s_ui->m_bQuitting = 0;
    s_ui->m_bLeaveAfterCredits = 0;
    s_ui->m_exitPage[0] = '\0';
    // ToggleHelp flips the state, so it may run only when help is on.
    if (g_pBubbleHelp->IsHelpOn())
        g_pBubbleHelp->ToggleHelp();
    s_ui->ShowRemixRoom();
}

void SongUIInputTest::TearDown() { g_pBubbleHelp->HideBubble(); }

const ManifestItem& SongUIInputTest::Item(int item)
{
    // A missing item is reported with EXPECT, since ASSERT needs a void function. The caller then
    // gets this blank item, static so that the reference outlives the call.
    static const ManifestItem none;
    auto it = s_manifest.find(item);
    EXPECT_NE(it, s_manifest.end()) << "item " << item << " is not in the manifest";
    return it == s_manifest.end() ? none : it->second;
}

Point SongUIInputTest::Centre(int item)
{
    const ManifestItem& r = Item(item);
    return At((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

Point SongUIInputTest::At(int layoutX, int layoutY)
{
    const POINT origin = s_ui->GetOrigin();
    return {origin.x + layoutX, origin.y + layoutY};
}

bool SongUIInputTest::WaitForBubble()
{
    for (int i = 0; i < 100 && !g_pBubbleHelp->IsBubbleShown(); ++i)
        Pump(20);
    return g_pBubbleHelp->IsBubbleShown();
}

void SongUIInputTest::Pump(DWORD ms)
{
    // The tick count wraps to zero, so the loop below tests the sign of the difference instead of
    // comparing the two counts. At least one pass runs, even for 0 ms.
    const DWORD end = ::GetTickCount() + ms;
    do {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::Sleep(5);
    } while (static_cast<LONG>(::GetTickCount() - end) < 0);
}

}  // namespace rendertest
