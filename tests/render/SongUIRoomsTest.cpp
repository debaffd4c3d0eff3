// Entering and painting the rooms from the generated skin: the room words,
// the controller's pause, what each room shows, and screenshots of every
// room kept as artefacts (compared with the reference pictures after the run).
#include "SongUIScreen.h"

#include "RenderTestSupport.h"
#include "SkinManifest.h"
#include "render/CreditsWnd.h"
#include "render/GraphicDD.h"
#include "render/GraphicsDataFile.h"
#include "util/USBController.h"

#include "Bmp.h"

#include <map>

namespace rendertest {
namespace {

class SongUIRooms : public SongUIScreen {
protected:
    static void SetUpTestSuite()
    {
        SongUIScreen::SetUpTestSuite();
        s_manifest = ReadSkinManifest(SkinPath("qen5_manifest.csv"));
    }

    // Whether the screen shows skin item `item` at the middle of its
    // rectangle (the colour of the 24-bit skin's picture, within the
    // rounding of the screen's and the skin file's depth).
    ::testing::AssertionResult Shows(int item)
    {
        const ManifestItem& m = s_manifest.at(item);
        int x = (m.left + m.right) / 2, y = (m.top + m.bottom) / 2;
        CGraphicsDataFile skin24;
        if (!skin24.Open(SkinPath("qen5_24.kdf").c_str()) || !skin24.ReadDirectory())
            return ::testing::AssertionFailure() << "no 24-bit skin";
        skin::BmpView view;
        if (!skin::ParseBmp(skin24.GetItem(item), skin24.GetItemSize(item), view).empty())
            return ::testing::AssertionFailure() << "item " << item << " unreadable";
        DWORD want = view.Pixel(x - m.left, y - m.top);
        DWORD seen = PixelAt(x, y);
        for (int shift : {0, 8, 16})
            if (std::abs(int((want >> shift) & 0xFF) - int((seen >> shift) & 0xFF)) > 24)
                return ::testing::AssertionFailure() << "item " << item << " (" << m.name << ") at " << x << "," << y
                                                     << ": screen " << std::hex << seen << ", item " << want;
        return ::testing::AssertionSuccess();
    }

    static std::map<int, ManifestItem> s_manifest;
};

std::map<int, ManifestItem> SongUIRooms::s_manifest;

TEST_F(SongUIRooms, RoomWordsAndTheControllersPause)
{
    MakeRenderer();
    const int base = g_USBController.suspended;  // the bridge's own pause until it is opened
    EXPECT_EQ(m_ui->m_room, kRoomNone);
    EXPECT_EQ(m_ui->m_prevRoom, kRoomNone);
    struct Step { void (CSongUI::*show)(); RoomCode room, previous; int paused; };
    const Step steps[] = {
        {&CSongUI::ShowControlRoom, kRoomControlRoom, kRoomNone, 1},
        {&CSongUI::ShowControlRoom, kRoomControlRoom, kRoomNone, 1},  // the room before the first entry stays
        {&CSongUI::ShowRecordingRoom, kRoomRecordingStudio, kRoomControlRoom, 1},
        {&CSongUI::ShowCreditsScreen, kRoomCredits, kRoomRecordingStudio, 1},
        {&CSongUI::ShowRemixRoom, kRoomRemixingStudio, kRoomCredits, 0},
        {&CSongUI::ShowRemixRoom, kRoomRemixingStudio, kRoomCredits, 0},
        {&CSongUI::ShowControlRoom, kRoomControlRoom, kRoomRemixingStudio, 1},
        {&CSongUI::ShowRemixRoom, kRoomRemixingStudio, kRoomControlRoom, 0},
    };
    int n = 0;
    for (const Step& s : steps) {
        (m_ui->*s.show)();
        EXPECT_EQ(m_ui->m_room, s.room) << "step " << n;
        EXPECT_EQ(m_ui->m_prevRoom, s.previous) << "step " << n;
        // However often the rooms pause the controller, the Remixing Studio lets it go again.
        EXPECT_EQ(g_USBController.suspended, base + s.paused) << "step " << n;
        ++n;
    }
}

TEST_F(SongUIRooms, FrozenRoomsChangeTheRoomButPaintNothing)
{
    StartGraphics();
    m_ui->ShowControlRoom();
    std::vector<DWORD> before = CaptureSkin();
    m_ui->m_bFrozen = TRUE;
    for (auto show : {&CSongUI::ShowRemixRoom, &CSongUI::ShowRecordingRoom, &CSongUI::ShowCreditsScreen}) {
        (m_ui->*show)();
        EXPECT_EQ(CaptureSkin(), before) << "room " << m_ui->m_room;
    }
    EXPECT_EQ(m_ui->m_room, kRoomCredits);
    EXPECT_FALSE(m_ui->m_pCredits->IsRunning());
    m_ui->m_bFrozen = FALSE;
    m_ui->ShowControlRoom();
}

TEST_F(SongUIRooms, EachRoomPaintsFromTheSkin)
{
    StartGraphics();

    m_ui->ShowControlRoom();
    Screenshot("control-room");
    for (int item = kItemControlButtonsUp; item < kItemControlButtonsUp + 9; ++item) EXPECT_TRUE(Shows(item));
    EXPECT_TRUE(Shows(kItemMixLampEmpty));  // no song
    EXPECT_TRUE(Shows(kItemHelpUnlit));
    EXPECT_TRUE(Shows(kItemQuitUp));

    m_ui->ShowRemixRoom();  // without a song: the background only
    Screenshot("remix-empty");
    EXPECT_TRUE(Shows(kItemRemixBackground));

    m_ui->ShowRecordingRoom();
    Screenshot("recording");
    for (int item = kItemRecordingButtonsUp; item < kItemRecordingButtonsUp + 12; ++item) EXPECT_TRUE(Shows(item));
    for (int led = 0; led < 20; ++led) EXPECT_TRUE(Shows(kItemMeterLedsUnlit + led));

    m_ui->ShowCreditsScreen();
    for (int item = kItemCreditsButtonsUp; item < kItemCreditsButtonsUp + 3; ++item) EXPECT_TRUE(Shows(item));
    ASSERT_TRUE(m_ui->m_pCredits->IsRunning());
    m_ui->m_pCredits->Stop();  // before its first frame: the screenshot does not depend on timing
    Screenshot("credits");
    m_ui->m_pCredits->Start();
    DWORD until = GetTickCount() + 350;
    while (GetTickCount() < until) {
        PumpMessages();
        Sleep(10);
    }
    EXPECT_LT(m_ui->m_pCredits->Position(), 278);

    m_ui->ShowControlRoom();  // stops the credits
    EXPECT_FALSE(m_ui->m_pCredits->IsRunning());
}

}  // namespace
}  // namespace rendertest
