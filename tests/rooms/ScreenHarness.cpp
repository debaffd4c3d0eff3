/*
 * Puts a real renderer on the screen for a room test and reads its picture back. SetUp copies the
 * skin files into a scratch program folder, makes that the current folder and swaps the new
 * renderer in for the one held in g_pSongUI; TearDown puts the former renderer and folder back. In
 * between, a test captures the skin's pixels and passes them to the PNG writer or the colour
 * count.
 */
#include "tests/rooms/ScreenHarness.h"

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
namespace {

// An absolute Unix path gets Wine's drive for the root, so /tmp/a becomes Z:/tmp/a; an empty or
// relative path comes back unchanged.
std::string FromUnix(std::string path) { return !path.empty() && path[0] == '/' ? "Z:" + path : path; }

}  // namespace

void ScreenHarness::SetUp()
{
    RoomHarness::SetUp();
    const std::string program = testsupport::ScratchDir("rooms-program");
    std::filesystem::create_directories(program + "/drivers");
    std::vector<std::string> files{"qen5_8.kdf", "qen5_16.kdf", "qen5_24.kdf"};
    for (const std::string& extra : ExtraSkinFiles()) files.push_back(extra);
    for (const std::string& name : files)
        ASSERT_TRUE(CopyFileA((FromUnix(VELMARO_SKIN_DIR) + "/" + name).c_str(), (program + "/drivers/" + name).c_str(),
                              FALSE))
            << name;
    GetCurrentDirectoryA(MAX_PATH, m_previousFolder);
    SetCurrentDirectoryA(program.c_str());
    CGraphicDD::s_bGraphicsOn = TRUE;
    m_plain = g_pSongUI;
    m_ui = CSongUI::CreateObject();
    ASSERT_NE(m_ui, nullptr);
    g_pSongUI = m_ui;
    m_ui->SetMainWnd(g_pMainWnd);
    ASSERT_EQ(m_ui->InitDirectDraw(FALSE), 0);
    // Success is judged by the low 16 bits of the result; bits set above them don't fail the
    // set-up.
    ASSERT_EQ(m_ui->OpenGraphicsFile() & 0xFFFF, 0u) << m_ui->m_skinPath;
    ASSERT_EQ(m_ui->CreateGraphics(), 0);
    m_ui->EraseSplash();
    g_pSong->SetSongUI(m_ui);
}

void ScreenHarness::TearDown()
{
    if (m_ui) {
        // The song must let go of this renderer before it is deleted, or it would keep a dangling
        // pointer.
        if (g_pSong) g_pSong->SetSongUI(m_plain);
        m_ui->ReleaseDirectDraw();
        delete m_ui;
        m_ui = nullptr;
    }
    g_pSongUI = m_plain;
    SetCurrentDirectoryA(m_previousFolder);
    RoomHarness::TearDown();
}

void ScreenHarness::Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

std::vector<DWORD> ScreenHarness::CaptureSkin()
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

bool ScreenHarness::KeepScreenshot(const std::string& name, const std::vector<DWORD>& pixels)
{
    const std::string dir = FromUnix(VELMARO_ARTEFACT_DIR);
    std::filesystem::create_directories(dir);
    return WritePng(dir + "/" + name + ".png", 640, 480, pixels);
}

int ScreenHarness::DistinctColours(const std::vector<DWORD>& pixels)
{
    int distinct = 0;
    std::vector<bool> seen(1 << 12);
    for (DWORD p : pixels) {
        // The top four bits of red, green and blue make a 12-bit index into seen: 0x12A4F8 gives
        // 0x1AF. Colours that differ just in the low four bits of a channel count as one.
        const DWORD key = ((p >> 12) & 0xF00) | ((p >> 8) & 0xF0) | ((p >> 4) & 0xF);
        if (!seen[key]) ++distinct, seen[key] = true;
    }
    return distinct;
}

}  // namespace roomtest
