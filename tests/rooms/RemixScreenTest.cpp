// The Remixing Studio painted from the generated skin on a real (Wine and
// Xvfb) screen, with tone tracks on some decks and one selected; the
// screenshot is kept as a test artefact.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/MainWindow.h"
#include "model/Performance.h"
#include "model/Song.h"
#include "render/GraphicDD.h"
#include "render/SongUI.h"
#include "rooms/RemixRoom.h"
#include "rooms/Recorder.h"
#include "rooms/RecorderInput.h"
#include "rooms/RoomServices.h"
#include "rooms/WaveInput.h"
#include "tests/rooms/FakeWaveInput.h"
#include "tests/rooms/PngFile.h"
#include "tests/rooms/RoomHarness.h"
#include "tests/support/ScreenCapture.h"
#include "tests/support/TestPaths.h"

namespace roomtest {
namespace {

std::string FromUnix(std::string path) { return !path.empty() && path[0] == '/' ? "Z:" + path : path; }

class RemixScreenTest : public RoomHarness {
protected:
    void SetUp() override
    {
        RoomHarness::SetUp();
        const std::string program = testsupport::ScratchDir("rooms-program");
        std::filesystem::create_directories(program + "/drivers");
        for (const char* name : {"qen5_8.kdf", "qen5_16.kdf", "qen5_24.kdf"})
            ASSERT_TRUE(CopyFileA((FromUnix(VELMARO_SKIN_DIR) + "/" + name).c_str(),
                                  (program + "/drivers/" + name).c_str(), FALSE));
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
    void TearDown() override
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
    static void Pump()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    // The skin's 640 x 480 as the screen shows it, 0xRRGGBB, top row first.
    std::vector<DWORD> CaptureSkin()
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

    CSongUI* m_ui = nullptr;
    CSongUI* m_plain = nullptr;
    char m_previousFolder[MAX_PATH] = {};
};

TEST_F(RemixScreenTest, PaintsTheRemixingStudioWithTracksAndASelection)
{
    LoadTone(0, "Bass Loop");
    LoadTone(3, "Drums");
    LoadTone(9, "Pad");
    g_pSong->m_title = "Rooms Smoke";
    m_ui->ShowRemixRoom();
    SelectTrack(3);
    m_ui->DrawMixName();
    const std::vector<DWORD> pixels = CaptureSkin();
    const std::string dir = FromUnix(VELMARO_ARTEFACT_DIR);
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(WritePng(dir + "/remix-studio.png", 640, 480, pixels));
    int distinct = 0;
    std::vector<bool> seen(1 << 12);
    for (DWORD p : pixels) {
        const DWORD key = ((p >> 12) & 0xF00) | ((p >> 8) & 0xF0) | ((p >> 4) & 0xF);
        if (!seen[key]) ++distinct, seen[key] = true;
    }
    EXPECT_GT(distinct, 20) << "the skin was drawn, not an empty screen";
    EXPECT_EQ(m_ui->m_room, kRoomRemixingStudio);
    EXPECT_TRUE(boxes.empty());
}

// The Recording Studio monitoring a loud input, then recording: the room,
// its level meter and the pressed play and record buttons.
TEST_F(RemixScreenTest, PaintsTheRecordingStudioMonitoringAndRecording)
{
    UseFakeWaveInput();
    CPerformance performance;
    g_pPerformance = &performance;
    m_ui->ShowRecordingRoom();
    OpenRecorder();
    Recorder().takePath = testsupport::ScratchDir("recording-screen") + "\\take.wav";
    for (int i = 0; i < 8; ++i) FeedInputBuffer(24000);
    const std::string dir = FromUnix(VELMARO_ARTEFACT_DIR);
    std::filesystem::create_directories(dir);
    const std::vector<DWORD> monitoring = CaptureSkin();
    ASSERT_TRUE(WritePng(dir + "/recording-studio-monitoring.png", 640, 480, monitoring));
    Hold(VK_CONTROL);
    RecordingRoomProc(m_window, WM_KEYDOWN, 'R', 0);
    Release(VK_CONTROL);
    ASSERT_TRUE(Recorder().recording);
    InvalidateRect(m_window, nullptr, FALSE);
    RecordingRoomProc(m_window, WM_PAINT, 0, 0);
    FeedInputBuffer(24000);
    const std::vector<DWORD> recording = CaptureSkin();
    ASSERT_TRUE(WritePng(dir + "/recording-studio-recording.png", 640, 480, recording));
    EXPECT_NE(monitoring, recording) << "the pressed buttons show";
    RecordingRoomProc(m_window, WM_KEYDOWN, VK_ESCAPE, 0);
    CloseRecorder();
    SetWaveInputCalls(nullptr);
    g_pPerformance = nullptr;
    EXPECT_EQ(m_ui->m_room, kRoomRecordingStudio);
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace roomtest
