// The Remixing Studio painted from the generated skin on a real (Wine and
// Xvfb) screen, with tone tracks on some decks and one selected; the
// screenshot is kept as a test artefact.
#include <gtest/gtest.h>

#include "model/Song.h"
#include "render/SongUI.h"
#include "rooms/RemixRoom.h"
#include "rooms/RoomServices.h"
#include "tests/rooms/ScreenHarness.h"

namespace roomtest {
namespace {

class RemixScreenTest : public ScreenHarness {};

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
    ASSERT_TRUE(KeepScreenshot("remix-studio", pixels));
    EXPECT_GT(DistinctColours(pixels), 20) << "the skin was drawn, not an empty screen";
    EXPECT_EQ(m_ui->m_room, kRoomRemixingStudio);
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace roomtest
