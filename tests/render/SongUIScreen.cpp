#include "SongUIScreen.h"

#include "app/MainWindow.h"
#include "mfc/BoxSeam.h"
#include "render/GraphicDD.h"

#include <ddraw.h>
#include "RenderTestSupport.h"
#include "tests/support/ScreenCapture.h"
#include "tests/support/TestPaths.h"
#include "util/Processes.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace rendertest {

namespace {

std::string g_programFolder;

void CopyInto(const std::string& source, const std::string& target)
{
    ASSERT_TRUE(CopyFileA(source.c_str(), target.c_str(), FALSE)) << source << " -> " << target;
}

}  // namespace

void SongUIScreen::SetUpTestSuite()
{
    if (!g_programFolder.empty()) return;
    g_programFolder = testsupport::ScratchDir("songui-program");
    std::filesystem::create_directories(g_programFolder + "/drivers");
    // The skin files the screens may ask for; no splash files.
    for (const char* name : {"qen5_8.kdf", "qen5_16.kdf", "qen5_24.kdf"})
        CopyInto(SkinPath(name), DriversFile(name));
    ::SetCurrentDirectoryA(g_programFolder.c_str());
    // The credits scroller reads its picture from the program's own Drivers folder.
    CopyInto(SkinPath("CreditsVelmaro.bmp"), std::string(GetAppFolder()) + "Drivers\\CreditsVelmaro.bmp");
}

std::string SongUIScreen::ProgramFolder() { return g_programFolder; }
std::string SongUIScreen::DriversFile(const std::string& name) { return g_programFolder + "/drivers/" + name; }

// One main window serves every test of the program: Wine takes about two
// seconds to take a window off an X screen that has no window manager.
HWND SongUIScreen::MainWindow()
{
    static HWND window = nullptr;
    if (window) return window;
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "VelmaroSongUITest";
    wc.hbrBackground = nullptr;  // a repaint keeps what DirectDraw drew, as the studio's window does
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    RegisterClassA(&wc);
    window = CreateWindowA(wc.lpszClassName, "Velmaro", WS_POPUP | WS_VISIBLE, 0, 0, kWindowWidth, kWindowHeight,
                           nullptr, nullptr, wc.hInstance, nullptr);
    // Let the window reach the screen before anything draws onto it.
    for (DWORD until = GetTickCount() + 300; window && GetTickCount() < until; Sleep(10)) PumpMessages();
    return window;
}

void SongUIScreen::SetUp()
{
    SetMessageBoxHook([this](HWND, const char* text, const char*, UINT) {
        m_boxes.push_back(text ? text : "");
        return IDOK;
    });
    m_window = MainWindow();
    ASSERT_NE(m_window, nullptr);
    // Every test starts with the window at its full size, in front, and black.
    SetWindowPos(m_window, HWND_TOP, 0, 0, kWindowWidth, kWindowHeight, SWP_SHOWWINDOW);
    SetForegroundWindow(m_window);
    g_hMainWnd = m_window;
    m_mainWnd.Attach(m_window);
    ClearWindow();
    PumpMessages();
}

void SongUIScreen::TearDown()
{
    DeleteRenderer();
    m_mainWnd.Detach();
    g_hMainWnd = nullptr;
    ClearBoxHooks();
    CGraphicDD::s_bGraphicsOn = TRUE;
}

void SongUIScreen::MakeRenderer()
{
    m_ui = CSongUI::CreateObject();
    ASSERT_NE(m_ui, nullptr);
    g_pSongUI = m_ui;
    m_ui->SetMainWnd(&m_mainWnd);
    ASSERT_EQ(m_ui->InitDirectDraw(FALSE), 0);
}

void SongUIScreen::StartGraphics()
{
    if (!m_ui) MakeRenderer();
    ASSERT_EQ(m_ui->OpenGraphicsFile() & 0xFFFF, 0u) << m_ui->m_skinPath;
    ASSERT_EQ(m_ui->CreateGraphics(), 0);
    PumpMessages();
}

void SongUIScreen::DeleteRenderer()
{
    if (!m_ui) return;
    m_ui->ReleaseDirectDraw();
    delete m_ui;
    m_ui = nullptr;
    g_pSongUI = nullptr;
}

std::vector<DWORD> SongUIScreen::CaptureSkin()
{
    PumpMessages();
    // Wine shows the screen surface's last blit on its next use: a device
    // context taken and given back brings the display up to date.
    if (m_ui && m_ui->m_pScreen) {
        HDC surfaceDc = nullptr;
        if (SUCCEEDED(m_ui->m_pScreen->GetDC(&surfaceDc))) m_ui->m_pScreen->ReleaseDC(surfaceDc);
    }
    Sleep(50);  // and the X server catches up
    PumpMessages();
    // The screen surface is the display's: read the screen, where the
    // window (at the screen's top-left) shows it.
    const POINT origin = m_ui ? m_ui->GetOrigin() : POINT{0, 0};
    return testsupport::CaptureScreen(origin.x, origin.y, 640, 480);
}

DWORD SongUIScreen::PixelAt(int layoutX, int layoutY) { return CaptureSkin()[layoutY * 640 + layoutX]; }

void SongUIScreen::Screenshot(const std::string& name)
{
    std::vector<DWORD> pixels = CaptureSkin();
    skin::Canvas canvas(640, 480, skin::Rgb{0, 0, 0});
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            DWORD p = pixels[y * 640 + x];
            canvas.Set(x, y, skin::Rgb{uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
        }
    WriteFile(ArtefactPath(name + "-" + ScreenName() + ".bmp"), skin::EncodeBmp(canvas, 24, nullptr));
}

std::string SongUIScreen::ScreenName()
{
    const char* name = std::getenv("VELMARO_SCREEN_NAME");
    return name && *name ? name : "24bit";
}

void SongUIScreen::ClearWindow(COLORREF colour)
{
    HDC dc = GetDC(m_window);
    HBRUSH brush = CreateSolidBrush(colour);
    RECT all{0, 0, kWindowWidth, kWindowHeight};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    ReleaseDC(m_window, dc);
    GdiFlush();
}

void SongUIScreen::PumpMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

}  // namespace rendertest
