// The Remixing Studio painted from the generated skin on a real (Wine and
// Xvfb) screen, with tone tracks on some decks and one selected; the
// screenshot is kept as a test artefact.
#include <gtest/gtest.h>

#include <string>

#include "app/MainWindow.h"
#include "model/Song.h"
#include "render/GraphicDD.h"
#include "render/SongUI.h"
#include "rooms/RemixRoom.h"
#include "rooms/RoomServices.h"
#include "tests/rooms/SkinScreen.h"

namespace roomtest {
namespace {

class RemixScreenTest : public SkinScreen {};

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
    KeepPicture("remix-studio.png", pixels);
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

}  // namespace
}  // namespace roomtest
