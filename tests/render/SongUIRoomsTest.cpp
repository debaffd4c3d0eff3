// Entering and painting the rooms from the generated skin: the room words,
// the controller's pause, what each room shows, and screenshots of every
// room kept as artefacts (compared with the reference pictures after the run).
#include "SongUIScreen.h"

#include "RenderTestSupport.h"
#include "SkinManifest.h"
#include "render/CreditsWnd.h"
#include "render/GraphicDD.h"
#include "render/GraphicsDataFile.h"
#include "model/SampleTables.h"
#include "model/Song.h"
#include "model/Trk.h"
#include "mixer/VGlobal.h"
#include "render/KnobFrames.h"
#include "util/USBController.h"

#include "Bmp.h"

#include <map>
#include <memory>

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

    // The screen's pixels over item `item`'s rectangle.
    std::vector<DWORD> Region(int item)
    {
        const ManifestItem& m = s_manifest.at(item);
        const std::vector<DWORD> screen = CaptureSkin();
        std::vector<DWORD> pixels;
        for (int y = m.top; y < m.bottom; ++y)
            for (int x = m.left; x < m.right; ++x) pixels.push_back(screen[y * 640 + x]);
        return pixels;
    }

    // Whether the screen shows exactly item `item` where it stands: drawing
    // the item there changes no pixel. Draws it, so the screen keeps it.
    ::testing::AssertionResult ShowsExactly(int item, const std::string& what)
    {
        const std::vector<DWORD> seen = Region(item);
        m_ui->DrawItem(item);
        if (Region(item) == seen) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << what << ": the screen does not show item " << item << " ("
                                             << s_manifest.at(item).name << ")";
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

// A loaded deck track made in memory: its own pool, no samples, a title and
// the values the Remixing Studio's knobs show.
CTrk* MakeDeckTrack(const char* title, BYTE pan, BYTE level, SHORT transpose)
{
    CTrk* track = new CTrk;
    if (track->CreateEmpty(1 << 20) != 0) {
        delete track;
        return nullptr;
    }
    track->SetTitle(title);
    track->SetPan(pan);
    track->SetLevel(level);
    track->SetTranspose(transpose);
    return track;
}

TEST_F(SongUIRooms, ASongWithTracksOnDecksShowsItsTitlesKnobsAndLights)
{
    CVGlobal pool;
    ASSERT_TRUE(pool.ReserveMemoryPool(16 << 20));
    pool.SetQuiet(1);
    CVGlobal* const previousPool = g_pCurrentPool;
    g_pCurrentPool = &pool;
    BuildSampleTables();
    auto song = std::make_unique<CSong>();
    song->m_title = "Saturday Party";
    struct Deck { int deck; const char* title; BYTE pan, level; SHORT transpose; };
    const Deck decks[] = {
        {0, "Deep Groove", 20, 90, 0},
        {3, "Bass Line", 110, 40, -7},  // the one selected
        {9, "Vocal Hook", 64, 75, 12},
        {15, "Hi Hats", 127, 100, 24},
    };
    for (const Deck& d : decks) {
        CTrk* track = MakeDeckTrack(d.title, d.pan, d.level, d.transpose);
        ASSERT_NE(track, nullptr);
        ASSERT_EQ(song->LoadTrackOnDeck(track, d.deck, TRUE), 0);
    }
    StartGraphics();
    song->SetSongUI(m_ui);
    g_pSong = song.get();

    // The studio enters the room, then the user picks deck 3's track.
    m_ui->ShowRemixRoom();
    song->SelectDeck(3);
    m_ui->SelectTrackLight(3, song.get());
    Screenshot("remix-song");

    // Lights: the selected loaded deck, the other loaded decks and the empty ones.
    for (int deck = 0; deck < 16; ++deck) {
        SCOPED_TRACE("deck " + std::to_string(deck));
        const bool loaded = deck == 0 || deck == 3 || deck == 9 || deck == 15;
        const int expected = deck == 3 ? 9 : loaded ? 7 : 6;
        EXPECT_EQ(m_ui->GetTrackState(deck), expected);
        const int set = expected == 9 ? kItemLightsState2And9 : expected == 7 ? kItemLightsState3And7 : kItemLightsState6;
        EXPECT_TRUE(ShowsExactly(set + deck, "track light"));
    }
    // The three frame sets look different at a deck's place, so the checks above tell them apart.
    m_ui->DrawItem(kItemLightsState6 + 3);
    const std::vector<DWORD> empty = Region(kItemLightsState6 + 3);
    m_ui->DrawItem(kItemLightsState3And7 + 3);
    const std::vector<DWORD> loaded = Region(kItemLightsState3And7 + 3);
    m_ui->DrawItem(kItemLightsState2And9 + 3);
    EXPECT_NE(empty, loaded);
    EXPECT_NE(loaded, Region(kItemLightsState2And9 + 3));

    // The knobs show the selected track's values, and the stored values follow it.
    const Deck& selected = decks[1];
    EXPECT_STREQ(m_ui->m_trackName, selected.title);
    EXPECT_EQ(m_ui->m_trackPan, selected.pan);
    EXPECT_EQ(m_ui->m_trackVolume, selected.level);
    EXPECT_EQ(m_ui->m_trackPitch, selected.transpose);
    EXPECT_TRUE(ShowsExactly(kItemPanKnob + knobframes::PanKnobFrame(selected.pan), "pan knob"));
    EXPECT_TRUE(ShowsExactly(kItemVolumeKnob + knobframes::VolumeKnobFrame(selected.level), "volume knob"));
    EXPECT_TRUE(ShowsExactly(kItemPitchKnob + knobframes::PitchKnobFrame(selected.transpose), "pitch knob"));

    // The titles: something lit in the title and track name displays, which
    // the room's background leaves dark (the screenshot's comparison with
    // its reference picture shows which texts).
    const std::vector<DWORD> withSong = CaptureSkin();
    m_ui->DrawItem(kItemRemixBackground);
    const std::vector<DWORD> background = CaptureSkin();
    auto litIn = [&](const RECT& window) {
        const POINT o = m_ui->GetOrigin();
        int lit = 0;
        for (int y = window.top - o.y; y < window.bottom - o.y; ++y)
            for (int x = window.left - o.x; x < window.right - o.x; ++x)
                lit += withSong[y * 640 + x] != background[y * 640 + x];
        return lit;
    };
    EXPECT_GT(litIn(m_ui->m_titleRect), 100) << "no mix title shown";
    EXPECT_GT(litIn(m_ui->m_trackNameRect), 50) << "no track name shown";

    DeleteRenderer();
    g_pSong = nullptr;
    song.reset();
    g_pCurrentPool = previousPool;
    pool.FreeMemoryPool();
}

}  // namespace
}  // namespace rendertest
