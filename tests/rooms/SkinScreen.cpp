/*
 * Runs a room test against a DirectDraw renderer that works from the skin files its caller names.
 * SetUpWithFiles fills a scratch program folder, enters it and hands the new renderer to both
 * g_pSongUI and the song, keeping the former one in m_plain. TearDown relies on m_plain and the
 * saved folder to put things back before the base harness finishes.
 */
#include "tests/rooms/SkinScreen.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/MainWindow.h"
#include "model/Song.h"
#include "render/GraphicDD.h"
#include "render/SongUI.h"
#include "tests/rooms/PngFile.h"
#include "tests/support/ScreenCapture.h"
#include "tests/support/TestPaths.h"

namespace roomtest {

std::string FromUnix(std::string path) { return !path.empty() && path[0] == '/' ? "Z:" + path : path; }

// A failed ASSERT ends just this function, so code that a fixture runs after calling it can meet a
// missing or half-made renderer.
void SkinScreen::SetUpWithFiles(std::initializer_list<const char*> skinFiles)
{
    RoomHarness::SetUp();
    const std::string program = testsupport::ScratchDir("rooms-program");
    std::filesystem::create_directories(program + "/drivers");
    for (const char* name : skinFiles)
        ASSERT_TRUE(CopyFileA((FromUnix(VELMARO_SKIN_DIR) + "/" + name).c_str(), (program + "/drivers/" + name).c_str(),
                              FALSE));
    GetCurrentDirectoryA(MAX_PATH, m_previousFolder);
    // OpenGraphicsFile is given no path, so the change of folder has to come before it.
    SetCurrentDirectoryA(program.c_str());
    CGraphicDD::s_bGraphicsOn = TRUE;
    m_plain = g_pSongUI;
    m_ui = CSongUI::CreateObject();
    ASSERT_NE(m_ui, nullptr);
    g_pSongUI = m_ui;
    m_ui->SetMainWnd(g_pMainWnd);
    ASSERT_EQ(m_ui->InitDirectDraw(FALSE), 0);
    ASSERT_EQ(m_ui->OpenGraphicsFile() & 0xFFFF, 0u) << m_ui->m_skinPath;
    ASSERT_EQ(m_ui->CreateGraphics(), 0);
    m_ui->EraseSplash();
    g_pSong->SetSongUI(m_ui);
}

void SkinScreen::TearDown()
{
    if (m_ui) {
        if (g_pSong) g_pSong->SetSongUI(m_plain);
        m_ui->ReleaseDirectDraw();
        delete m_ui;
    }
    g_pSongUI = m_plain;
    SetCurrentDirectoryA(m_previousFolder);
    RoomHarness::TearDown();
}

void SkinScreen::Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

std::vector<DWORD> SkinScreen::CaptureSkin()
{
    Pump();
    // Wine shows the screen surface's last blit on its next use of it.
    HDC surfaceDc = nullptr;
    if (m_ui->m_pScreen && SUCCEEDED(m_ui->m_pScreen->GetDC(&surfaceDc))) m_ui->m_pScreen->ReleaseDC(surfaceDc);
    Sleep(50);
    Pump();
    const POINT origin = m_ui->GetOrigin();
    return testsupport::CaptureScreen(origin.x, origin.y, 640, 480);
}

// The name is used as given, so it must carry its own extension. A failed write is recorded as a
// failure, but the calling test goes on.
void SkinScreen::KeepPicture(const std::string& name, const std::vector<DWORD>& pixels)
{
    const std::string dir = FromUnix(VELMARO_ARTEFACT_DIR);
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(WritePng(dir + "/" + name, 640, 480, pixels));
}

}  // namespace roomtest
