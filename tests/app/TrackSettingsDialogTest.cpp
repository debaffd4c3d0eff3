// The Track Settings dialog in a real window on a track built from a sound
// file: its sound-file options and how they pull each other along, the
// rebuild with the typed settings (limited to their ranges), the per-deck
// options it stores, the changes that keep the track, and Enter on Play.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "app/TrackFiles.h"
#include "app/TrackLoadingResources.h"
#include "app/TrackSettingsDialog.h"
#include "app/TrackSettingsRules.h"
#include "model/DirectionTrack.h"
#include "model/Song.h"
#include "model/Trk.h"
#include "rooms/ShellServices.h"
#include "tests/app/DialogDriver.h"
#include "tests/app/ShellFixture.h"
#include "tests/app/WindowPicture.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaveFiles.h"

namespace {

bool Checked(HWND dialog, int id) { return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

// Each test starts with a track loaded from a freshly written sound file. The dialog receives the
// address of m_track, so after Run that pointer may name a rebuilt track or be null, and tests
// look at it again before using it.
class TrackSettingsDialogTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        std::string path = testsupport::ScratchDir("track_settings") + "/loop.wav";
        // At 22050 samples a second, mono, 16 bits, a second takes 44100 bytes, so 22050 bytes of
        // sound last half a second.
        testsupport::WriteWave(path, 22050, 1, 16, 22050);
        for (char& c : path)
            if (c == '/') c = '\\';
        m_path = path;
        m_track = LoadTrackFile(m_path.c_str());
        ASSERT_NE(m_track, nullptr);
        ASSERT_TRUE(m_track->IsMadeFromWave());
    }
    void TearDown() override
    {
        // The dialog leaves this global naming m_track, so it is cleared before the track is
        // deleted and the base fixture shuts down.
        g_pCurrentTrack = nullptr;
        delete m_track;
        delete m_reference;
        ShellFixture::TearDown();
    }
    // Runs the dialog for deck with driver acting on its window.
    int Run(int deck, std::function<void(HWND)> driver)
    {
        TrackSettingsOwner owner;
        owner.window = m_window;
        owner.track = &m_track;
        owner.reference = m_reference;
        CTrackSettingsDialog dialog(owner, deck);
        return RunDrivingDialog("Track Settings", std::move(driver), [&dialog] { return dialog.DoModal(); });
    }

    std::string m_path;
    CTrk* m_track = nullptr;
    CTrk* m_reference = nullptr;
};

TEST_F(TrackSettingsDialogTest, TempoFromBeatsOnASoundFileRebuildsItAndIsKeptForTheDeck)
{
    bool waveOptionsEnabled = false;
    const int result = Run(3, [&](HWND dialog) {
        KeepWindowPicture(dialog, "track_settings_wav.png");
        waveOptionsEnabled = ::IsWindowEnabled(::GetDlgItem(dialog, IDC_TS_COMPUTE_TEMPO)) != 0;
        // Turned on first so that the next click has a given tempo to switch off.
        ClickDialogButton(dialog, IDC_TS_WAV_TEMPO_GIVEN);
        EXPECT_TRUE(Checked(dialog, IDC_TS_WAV_TEMPO_GIVEN));
        ClickDialogButton(dialog, IDC_TS_COMPUTE_TEMPO);
        EXPECT_FALSE(Checked(dialog, IDC_TS_WAV_TEMPO_GIVEN));
        // Neither of these was clicked: tempo from beats needs a loop length, and brings automatic
        // pitch shift with it when no automatic option is on.
        EXPECT_TRUE(Checked(dialog, IDC_TS_WAV_LOOP_GIVEN));
        EXPECT_TRUE(Checked(dialog, IDC_TS_AUTO_PITCH));
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog, IDC_TS_WAV_TEMPO)));
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog, IDC_TS_WAV_BEATS)));
        ::SetDlgItemTextA(dialog, IDC_TS_WAV_BEATS, "2");
        ClickDialogButton(dialog, IDOK);
    });
    EXPECT_TRUE(waveOptionsEnabled);
    ASSERT_EQ(result, 1);
    ASSERT_NE(m_track, nullptr);
    EXPECT_EQ(g_pCurrentTrack, m_track);
    EXPECT_TRUE(m_track->IsMadeFromWave());
    EXPECT_EQ(m_track->GetLoopBeats(), 2);
    // Half a second in two beats is 240 beats a minute.
    EXPECT_NEAR(m_track->GetTempo(), 240.0f, 1.0f);
    const DeckSoundFileOptions stored = ReadDeckSoundFileOptions(m_song->m_perDeckDialogValues, 3);
    EXPECT_EQ(stored.computeTempo, 1);
    EXPECT_EQ(stored.loopGiven, 1);
    EXPECT_EQ(stored.tempoGiven, 0);
    EXPECT_EQ(stored.loopBeats, 2);
    EXPECT_EQ(m_song->m_soundFileOptionsWithoutDeck, 0);
}

TEST_F(TrackSettingsDialogTest, OutOfRangeBoxesAreRebuiltAtTheirLimitsAndNoDeckStoresNothing)
{
    // The whole per-deck table is copied so that any store shows up as a difference; deck -1 may
    // change only the flag beside it.
    LONG before[5][17];
    std::memcpy(before, m_song->m_perDeckDialogValues, sizeof before);
    const int result = Run(-1, [&](HWND dialog) {
        ::SetDlgItemTextA(dialog, IDC_TS_HALF_STEPS, "-200");
        ::SetDlgItemTextA(dialog, IDC_TS_RATIO, "0.001");
        ClickDialogButton(dialog, IDOK);
    });
    ASSERT_EQ(result, 1);
    ASSERT_NE(m_track, nullptr);
    // -200 is held at -96 half steps, eight octaves: the pitch ratio doubles for every 12 half
    // steps down, so this is about 2 to the power 8, or 256.
    EXPECT_NEAR(m_track->GetLoadOption(2), PitchRatioFromHalfSteps(-96.0), 1e-4);
    // Four decimals would show only 0.0039, but the track gets the full limit, 0.00390625, a power
    // of two that a double holds exactly.
    EXPECT_DOUBLE_EQ(m_track->GetLoadOption(3), 1.0 / 256.0);
    EXPECT_EQ(m_song->m_soundFileOptionsWithoutDeck, 1);
    EXPECT_EQ(std::memcmp(before, m_song->m_perDeckDialogValues, sizeof before), 0);
}

TEST_F(TrackSettingsDialogTest, LongReleaseAndSynchronizedStartKeepTheTrackAndEnterOnPlayAccepts)
{
    m_reference = m_track->Clone();
    ASSERT_NE(m_reference, nullptr);
    // A rebuild would put another track behind m_track, so the same pointer afterwards, with both
    // options flipped, shows they were applied in place.
    CTrk* const before = m_track;
    const BOOL longRelease = m_track->GetTriggerPart()->GetStopLetsRing();
    const int syncStart = m_track->GetLoadFlag(0);
    std::string shownRatio;
    const int result = Run(5, [&](HWND dialog) {
        char text[32] = {};
        ::GetDlgItemTextA(dialog, IDC_TS_RATIO, text, sizeof text);
        shownRatio = text;
        ClickDialogButton(dialog, IDC_TS_LONG_RELEASE);
        ClickDialogButton(dialog, IDC_TS_SYNC_START);
        // SendMessage hands Enter straight to the button's window procedure, past the dialog
        // keyboard handling of the message loop, so acceptance has to come from the button itself.
        HWND play = ::GetDlgItem(dialog, IDC_TS_PLAY);
        ::SetFocus(play);
        ::SendMessageA(play, WM_KEYDOWN, VK_RETURN, 0);
    });
    EXPECT_EQ(shownRatio, "1.0000");
    ASSERT_EQ(result, 1);
    EXPECT_EQ(m_track, before);
    EXPECT_NE(m_track->GetTriggerPart()->GetStopLetsRing(), longRelease);
    EXPECT_NE(m_track->GetLoadFlag(0), syncStart);
}

// Whatever is typed into a box, Play and then OK leave a track that plays at
// a real tempo over at least one beat (the previous value where the text is
// no number), or none; the options kept for the deck are numbers.
TEST_F(TrackSettingsDialogTest, HostileTextInEveryBoxLeavesAPlayableTrackOrNone)
{
    struct Box {
        int id;
        int enabledBy;  // the check box that opens it (0: always open)
    };
    const Box boxes[] = {{IDC_TS_HALF_STEPS, 0},   {IDC_TS_RATIO, 0},
                         {IDC_TS_TIME_SHIFT, 0},   {IDC_TS_LOOP_LENGTH, 0},
                         {IDC_TS_MIN_SPACING, 0},  {IDC_TS_WAV_TEMPO, IDC_TS_WAV_TEMPO_GIVEN},
                         {IDC_TS_WAV_BEATS, IDC_TS_WAV_LOOP_GIVEN}};
    // 1e309 overflows a double, 1e39 fits a double but not a float, -2147483648 is the 32-bit
    // minimum, whose negation overflows, and 99999999999 is past 32 bits. The texts go in one
    // after another without reopening the dialog, so each also meets the value left by the one
    // before.
    const std::string texts[] = {"1e309", "-1e309", "1e39", "nan", "", "-2147483648", "99999999999", "-5", "0",
                                 std::string(63, '9')};
    const auto expectPlayable = [this] {
        // Null is an allowed outcome of a failed rebuild; a track that remains must also be the
        // one the global names, since a rebuild replaces the object.
        if (!m_track) return;
        EXPECT_EQ(g_pCurrentTrack, m_track);
        EXPECT_TRUE(std::isfinite(m_track->GetTempo()) && m_track->GetTempo() > 0.0f) << m_track->GetTempo();
        EXPECT_GT(m_track->GetLoopBeats(), 0);
    };
    for (const Box& box : boxes) {
        SCOPED_TRACE("box " + std::to_string(box.id));
        // Each box gets a track loaded anew, so the track itself carries nothing over from the
        // previous box; delete accepts null when the previous run ended with none.
        delete m_track;
        m_track = LoadTrackFile(m_path.c_str());
        ASSERT_NE(m_track, nullptr);
        const int result = Run(4, [&](HWND dialog) {
            if (box.enabledBy) ClickDialogButton(dialog, box.enabledBy);
            for (const std::string& text : texts) {
                SCOPED_TRACE("text \"" + text + "\"");
                ::SetDlgItemTextA(dialog, box.id, text.c_str());
                ClickDialogButton(dialog, IDC_TS_PLAY);
                ClickDialogButton(dialog, IDC_TS_STOP);
                expectPlayable();
            }
            ClickDialogButton(dialog, IDOK);
        });
        if (result != 1) continue;
        ASSERT_NE(m_track, nullptr);
        expectPlayable();
        const DeckSoundFileOptions stored = ReadDeckSoundFileOptions(m_song->m_perDeckDialogValues, 4);
        EXPECT_TRUE(std::isfinite(stored.tempo)) << stored.tempo;
    }
}

// A track file that vanished or was damaged after the dialog opened: the
// rebuild fails with a message and the dialog ends with no track, which
// nothing then uses.
TEST_F(TrackSettingsDialogTest, ARebuildFromAVanishedOrDamagedFileEndsWithNoTrack)
{
    // The second writes the RIFF and WAVE marks with no format or sound data after them. Its
    // stream is a temporary, closed at the end of the statement, so the bytes are written out
    // before the rebuild reads them.
    const std::function<void()> spoil[] = {
        [this] { std::remove(m_path.c_str()); },
        [this] { std::ofstream(m_path, std::ios::binary) << "RIFF????WAVEjunk"; },
    };
    for (const auto& spoilFile : spoil) {
        if (!m_track) m_track = LoadTrackFile(m_path.c_str());
        ASSERT_NE(m_track, nullptr);
        // Emptied so that the check after the run counts only messages of this round.
        m_boxes.clear();
        const int result = Run(1, [&](HWND dialog) {
            // Spoiled only once the dialog is open; then the ratio is changed, because a new time
            // ratio forces the rebuild that has to read the file.
            spoilFile();
            ::SetDlgItemTextA(dialog, IDC_TS_RATIO, "2");
            ClickDialogButton(dialog, IDC_TS_PLAY);
            // From here on there is no track: the remaining clicks have to cope with null, and OK
            // has to end with 0.
            ClickDialogButton(dialog, IDC_TS_STOP);
            ClickDialogButton(dialog, IDC_TS_LONG_RELEASE);
            ClickDialogButton(dialog, IDOK);
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(m_track, nullptr);
        EXPECT_EQ(g_pCurrentTrack, nullptr);
        EXPECT_FALSE(m_boxes.empty());
        // Written again because the next round loads its track from it.
        testsupport::WriteWave(m_path, 22050, 1, 16, 22050);
    }
}

TEST_F(TrackSettingsDialogTest, CancelEndsWithNothing)
{
    const int result = Run(2, [&](HWND dialog) { ClickDialogButton(dialog, IDCANCEL); });
    EXPECT_EQ(result, 0);
    // Row 4 holds the loop beats and column 2 is this deck.
    EXPECT_EQ(m_song->m_perDeckDialogValues[4][2], 4);
}

}  // namespace

namespace {

// The drawn art is in the studio's resources: the preview and copyright
// icons, the usage pictures, and bitmap 2076 beside string 2076.
TEST(TrackLoadingArt, IconsAndUsagePicturesAreInTheResources)
{
    HINSTANCE module = ::GetModuleHandleA(nullptr);
    for (int icon : {IDI_PREVIEW_PLAY, IDI_PREVIEW_STOP, IDI_COPYRIGHT, IDI_PREVIEW_PLAYING}) {
        // Width and height 0 without LR_DEFAULTSIZE load the icon at its own size; without
        // LR_SHARED the caller has to destroy it.
        HANDLE image = ::LoadImageA(module, MAKEINTRESOURCEA(icon), IMAGE_ICON, 0, 0, 0);
        EXPECT_NE(image, nullptr) << icon;
        if (image) ::DestroyIcon(static_cast<HICON>(image));
    }
    for (int picture : {IDB_USAGE_PERSONAL, IDB_USAGE_LIMITED, IDB_USAGE_PRODUCTION}) {
        HBITMAP bitmap = ::LoadBitmapA(module, MAKEINTRESOURCEA(picture));
        ASSERT_NE(bitmap, nullptr) << picture;
        BITMAP info = {};
        ::GetObjectA(bitmap, sizeof info, &info);
        EXPECT_EQ(info.bmWidth, 32);
        // The corner is the transparent colour key.
        HDC dc = ::CreateCompatibleDC(nullptr);
        // A bitmap still selected into a device context cannot be deleted, so the previous one is
        // kept and put back first.
        HGDIOBJ previous = ::SelectObject(dc, bitmap);
        EXPECT_EQ(::GetPixel(dc, 0, 0), RGB(255, 0, 255)) << picture;
        ::SelectObject(dc, previous);
        ::DeleteDC(dc);
        ::DeleteObject(bitmap);
    }
    char text[64] = {};
    EXPECT_GT(::LoadStringA(module, IDS_USAGE_PRODUCTION, text, sizeof text), 0);
    EXPECT_STREQ(text, "Production Use");
    EXPECT_NE(::LoadCursorA(module, MAKEINTRESOURCEA(IDC_LINK_HAND)), nullptr);
}

}  // namespace
