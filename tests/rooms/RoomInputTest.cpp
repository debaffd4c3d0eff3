// The rooms' seam: one clock (the song's), held keys, the cursor, and the
// popup menus answered without a modal loop.
#include <gtest/gtest.h>

#include "model/Song.h"
#include "rooms/RoomInput.h"
#include "tests/rooms/RoomHarness.h"

namespace roomtest {
namespace {

class RoomInputTest : public RoomHarness {};

TEST_F(RoomInputTest, TheRoomsReadTheSongsClock)
{
    const DWORD before = RoomNow();
    Advance(250);
    EXPECT_EQ(RoomNow() - before, 250u);
    EXPECT_EQ(RoomNow(), SongNow());
}

TEST_F(RoomInputTest, KeysAndCursorAreTheTestsToHold)
{
    EXPECT_FALSE(IsKeyDown(VK_CONTROL));
    Hold(VK_CONTROL);
    EXPECT_TRUE(IsKeyDown(VK_CONTROL));
    PlaceCursor(12, 34);
    POINT at{};
    GetRoomCursor(&at);
    EXPECT_EQ(at.x, 12);
    SetRoomCursor(56, 78);
    EXPECT_EQ(Cursor().y, 78);
}

TEST_F(RoomInputTest, MenusAnswerFromTheTest)
{
    Rooms().trackPopupMenu = [](HMENU, UINT, int, int, HWND) { return 4012; };
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 4012, "Item");
    EXPECT_EQ(RoomPopupMenu(menu, 0, 10, 10, m_window), 4012);
    DestroyMenu(menu);
}

}  // namespace
}  // namespace roomtest
