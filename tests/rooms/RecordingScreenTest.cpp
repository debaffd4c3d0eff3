// The Recording Studio on a real (Wine and Xvfb) screen from the generated
// skin, fed by the stand-in sound card: monitoring a loud input, then
// recording; screenshots of both are kept as test artefacts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Performance.h"
#include "model/Song.h"
#include "render/SongUI.h"
#include "rooms/Recorder.h"
#include "rooms/RecorderInput.h"
#include "rooms/RoomServices.h"
#include "rooms/WaveInput.h"
#include "tests/rooms/FakeWaveInput.h"
#include "tests/rooms/SkinnedRoom.h"
#include "tests/support/TestPaths.h"

namespace roomtest {
namespace {

class RecordingScreenTest : public SkinnedRoom {};

// The room, its level meter and the pressed play and record buttons.
TEST_F(RecordingScreenTest, PaintsTheRecordingStudioMonitoringAndRecording)
{
    UseFakeWaveInput();
    CPerformance performance;
    g_pPerformance = &performance;
    m_ui->ShowRecordingRoom();
    OpenRecorder();
    Recorder().takePath = testsupport::ScratchDir("recording-screen") + "\\take.wav";
    for (int i = 0; i < 8; ++i) FeedInputBuffer(24000);
    const std::vector<DWORD> monitoring = CaptureSkin();
    EXPECT_GT(KeepScreenshot("recording-studio-monitoring", monitoring), 20);
    Hold(VK_CONTROL);
    RecordingRoomProc(m_window, WM_KEYDOWN, 'R', 0);
    Release(VK_CONTROL);
    ASSERT_TRUE(Recorder().recording);
    InvalidateRect(m_window, nullptr, FALSE);
    RecordingRoomProc(m_window, WM_PAINT, 0, 0);
    FeedInputBuffer(24000);
    const std::vector<DWORD> recording = CaptureSkin();
    KeepScreenshot("recording-studio-recording", recording);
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
