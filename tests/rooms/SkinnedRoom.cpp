/*
 * Shows the skin on a real screen and lets a test work it with the mouse by item number. SetUp
 * brings up the renderer from copied skin files and reads the manifest, which maps an item to its
 * rectangle within the skin. ItemRect adds the renderer's origin to that rectangle, Centre picks
 * its middle, and Click sends the button messages there to m_window. The captured pixels then show
 * what the room drew.
 */
#include "tests/rooms/SkinnedRoom.h"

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

std::string FromUnix(std::string path) { return !path.empty() && path[0] == '/' ? "Z:" + path : path; }

}  // namespace

void SkinnedRoom::SetUp()
{
    RoomHarness::SetUp();
    const std::string program = testsupport::ScratchDir("rooms-program");
    std::filesystem::create_directories(program + "/drivers");
    std::vector<std::string> files{"qen5_8.kdf", "qen5_16.kdf", "qen5_24.kdf"};
    for (const std::string& extra : ExtraSkinFiles()) files.push_back(extra);
    for (const std::string& name : files)
        ASSERT_TRUE(CopyFileA(SkinFile(name).c_str(), (program + "/drivers/" + name).c_str(), FALSE)) << name;
    // The manifest is read from the generated skin folder itself, as it isn't among the files
    // copied to the program folder.
    m_manifest = rendertest::ReadSkinManifest(FromUnix(VELMARO_SKIN_DIR) + "/qen5_manifest.csv");
    ASSERT_FALSE(m_manifest.empty());
    GetCurrentDirectoryA(MAX_PATH, m_previousFolder);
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

void SkinnedRoom::TearDown()
{
    if (m_ui) {
        // Detached before the delete below, so that the song isn't left pointing at a freed
        // renderer.
        if (g_pSong) g_pSong->SetSongUI(m_plain);
        m_ui->ReleaseDirectDraw();
        delete m_ui;
        m_ui = nullptr;
    }
    g_pSongUI = m_plain;
    SetCurrentDirectoryA(m_previousFolder);
    RoomHarness::TearDown();
}

std::string SkinnedRoom::SkinFile(const std::string& name) { return FromUnix(VELMARO_SKIN_DIR) + "/" + name; }

void SkinnedRoom::Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

std::vector<DWORD> SkinnedRoom::CaptureSkin()
{
    Pump();
    // Wine shows the screen surface's last blit on its next use of it.
    HDC surfaceDc = nullptr;
    if (m_ui->m_pScreen && SUCCEEDED(m_ui->m_pScreen->GetDC(&surfaceDc))) m_ui->m_pScreen->ReleaseDC(surfaceDc);
    Sleep(50);
    Pump();
    const POINT origin = m_ui->GetOrigin();
    // The origin is a client point, but the capture reads screen points. With the client area at
    // (100, 80) on the screen, an origin of (0, 0) is read from (100, 80).
    POINT screen = origin;
    ClientToScreen(m_window, &screen);
    return testsupport::CaptureScreen(screen.x, screen.y, 640, 480);
}

int SkinnedRoom::KeepScreenshot(std::string name, const std::vector<DWORD>& pixels)
{
    // A dot anywhere in the name counts as an extension: room becomes room.png, while room.v2
    // stays as it is.
    if (name.find('.') == std::string::npos) name += ".png";
    const std::string dir = FromUnix(VELMARO_ARTEFACT_DIR);
    std::filesystem::create_directories(dir);
    // EXPECT rather than ASSERT, which can't be used in a function that returns a value; the
    // colour count comes back even when the write fails.
    EXPECT_TRUE(WritePng(dir + "/" + name, 640, 480, pixels)) << name;
    return DistinctColours(pixels);
}

int SkinnedRoom::DistinctColours(const std::vector<DWORD>& pixels)
{
    int distinct = 0;
    std::vector<bool> seen(1 << 12);
    for (DWORD p : pixels) {
        const DWORD key = ((p >> 12) & 0xF00) | ((p >> 8) & 0xF0) | ((p >> 4) & 0xF);
        if (!seen[key]) ++distinct, seen[key] = true;
    }
    return distinct;
}

RECT SkinnedRoom::ItemRect(int item) const
{
    const auto it = m_manifest.find(item);
    EXPECT_NE(it, m_manifest.end()) << "item " << item << " is not in the manifest";
    // The failure is already recorded, and returning here avoids reading through the end iterator.
    // Centre then gives (0, 0) for the unknown item, so a Click on it still goes out, to that
    // corner.
    if (it == m_manifest.end()) return RECT{0, 0, 0, 0};
    const POINT origin = m_ui->GetOrigin();
    return RECT{origin.x + it->second.left, origin.y + it->second.top, origin.x + it->second.right,
                origin.y + it->second.bottom};
}

POINT SkinnedRoom::Centre(int item) const
{
    const RECT r = ItemRect(item);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void SkinnedRoom::Mouse(UINT message, POINT at, WPARAM buttons)
{
    // SendMessage returns after the window procedure has handled the message, so a test can check
    // the result at once. The point is packed with x in the low word and y in the high one: (10,
    // 20) travels as 0x0014000A.
    SendMessageA(m_window, message, buttons, MAKELPARAM(at.x, at.y));
}

void SkinnedRoom::Click(POINT at)
{
    // The button counts as held in the down message and as released in the up message, hence the
    // flag on the first alone.
    Mouse(WM_LBUTTONDOWN, at, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, at);
}

}  // namespace roomtest
