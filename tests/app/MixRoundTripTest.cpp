// A mix made, saved with its tracks, dropped by New Mix, opened again by
// the Open Mix command and played: the shell's commands with the real rooms'
// New Mix, the real track files and the mixer rendering offline.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/EffectSettingsFiles.h"
#include "app/FileDialogs.h"
#include "app/MixDocuments.h"
#include "app/StudioGlobals.h"
#include "app/TrackFiles.h"
#include "mfc/BoxSeam.h"
#include "mixer/MixerApi.h"
#include "mixer/Synth.h"
#include "mixer/VGlobal.h"
#include "model/Preferences.h"
#include "model/SampleTables.h"
#include "model/Song.h"
#include "model/SongServices.h"
#include "model/Trk.h"
#include "render/SongUI.h"
#include "rooms/RemixRoom.h"
#include "rooms/RoomServices.h"
#include "tests/app/TestTracks.h"
#include "tests/app/TestWindow.h"
#include "tests/support/TestPaths.h"

int StartPlayback(int key);

namespace {

DWORD g_now = 1000;

HWND MainWindow()
{
    static HWND window = MakeTestWindow("VelmaroMixRoundTrip", DefWindowProcA);
    return window;
}

bool FileThere(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

class MixRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_MainPool.FreeMemoryPool();
        ASSERT_TRUE(g_MainPool.ReserveMemoryPool(4 << 20));
        g_pCurrentPool = &g_MainPool;
        g_hMainWnd = MainWindow();
        g_hInstance = GetModuleHandleA(nullptr);
        SetMessageBoxHook([this](HWND, const char* text, const char*, UINT) {
            m_boxes.push_back(text ? text : "");
            return IDOK;
        });
        g_pSongUI = &m_renderer;  // no screen: the rooms draw nothing
        g_pPreferences = &m_preferences;
        g_pSynth = &m_synth;
        g_bGraphicsLoaded = g_bRoomsReady = TRUE;
        g_nSongPoolSize = 0x60000;
        m_dir = testsupport::ScratchDir("mix_round_trip");
        std::snprintf(g_szMixFolder, sizeof g_szMixFolder, "%s\\", m_dir.c_str());
        // New Mix and Open Mix load the user's scratch settings.
        const std::string scratch = m_dir + "\\Default.scratch";
        ASSERT_EQ(SaveScratchSettings(scratch.c_str()), 1);
        m_preferences.m_scratchSettingsFile = scratch.c_str();
        BuildSampleTables();
        InstallTrackFileServices();
        // Played offline: the song's clock is the test's, the mixer's blocks
        // are rendered here rather than by a sound card.
        g_SongServices.now = [] { return g_now; };
        g_SongServices.openSoundCard = [] { return 1; };
    }
    void TearDown() override
    {
        if (g_pSong && g_pSong->IsPlaying()) g_pSong->Stop();
        m_synth.StopAll();
        delete g_pSong;
        g_pSong = nullptr;
        g_bHaveSong = g_bGraphicsLoaded = g_bRoomsReady = FALSE;
        g_SongPool.FreeMemoryPool();
        MixerClose();
        g_SongServices = SongServices();
        SetFileDialogHook({});
        ClearBoxHooks();
        g_pSongUI = nullptr;
        g_pPreferences = nullptr;
        g_pSynth = nullptr;
    }
    void AnswerFileDialogs(const std::string& path)
    {
        SetFileDialogHook([path](const FileDialogRequest&, FileDialogChoice& choice) {
            choice.path = path.c_str();
            choice.fileTitle = path.substr(path.find_last_of('\\') + 1).c_str();
            return 1;
        });
    }
    // The song's clock run for ms milliseconds with the mixer's output
    // rendered alongside; the output's RMS.
    double Play(DWORD ms)
    {
        std::vector<SHORT> block(MIXER_BLOCK_SAMPLES);
        double sum = 0;
        size_t samples = 0;
        for (DWORD i = 1; i <= ms; ++i) {
            ++g_now;
            g_pSong->Update();
            while (samples < i * 441 / 10 * 2) {
                MixerSynthesizeBlock(block.data());
                for (SHORT s : block) sum += double(s) * s;
                samples += block.size();
            }
        }
        return std::sqrt(sum / double(samples));
    }
    std::string DeckPath(int deck) const { return g_pSong->GetDeckTrack(deck)->GetPathName().GetString(); }

    CSongUI m_renderer;
    CPreferences m_preferences;
    CSynth m_synth;
    std::string m_dir;
    std::vector<std::string> m_boxes;
};

TEST_F(MixRoundTrip, AMixSavedWithItsTracksOpensAgainAndPlays)
{
    ASSERT_EQ(NewMix(0), 1);
    ASSERT_TRUE(g_pSong);
    g_pSong->m_title = "Round Trip";
    ASSERT_EQ(g_pSong->LoadTrackOnDeck(MakeTestTrack(120.0f, "Left.trk"), 0, 1), 0);
    ASSERT_EQ(g_pSong->LoadTrackOnDeck(MakeTestTrack(120.0f, "Right.trk"), 5, 1), 0);
    g_pSong->m_prefs.m_saveTracksWithMix = 1;  // each track written beside the mix

    const std::string mix = m_dir + "\\Round Trip.mix";
    AnswerFileDialogs(mix);
    ASSERT_EQ(SaveMixAs(0), 1);
    EXPECT_TRUE(FileThere(mix));
    EXPECT_TRUE(FileThere(m_dir + "\\Left.trk"));
    EXPECT_TRUE(FileThere(m_dir + "\\Right.trk"));
    EXPECT_EQ(g_pSong->m_modified, 0);

    // New Mix: the saved mix goes without a question and nothing of it stays.
    ASSERT_EQ(NewMix(0), 1);
    ASSERT_TRUE(g_pSong);
    EXPECT_TRUE(g_pSong->HasNoTracks());

    ASSERT_EQ(OpenMix(), 1);
    ASSERT_TRUE(g_pSong);
    EXPECT_EQ(std::string(g_pSong->m_mixPath.GetString()), mix);
    EXPECT_EQ(std::string(g_pSong->m_title.GetString()), "Round Trip");
    ASSERT_FALSE(g_pSong->IsDeckTrackEmpty(0));
    ASSERT_FALSE(g_pSong->IsDeckTrackEmpty(5));
    EXPECT_EQ(DeckPath(0), m_dir + "\\Left.trk");
    EXPECT_EQ(DeckPath(5), m_dir + "\\Right.trk");
    EXPECT_TRUE(m_boxes.empty()) << m_boxes.front();

    // Played from the Remixing Studio: silent until a deck is pressed, then
    // the reopened track sounds.
    m_renderer.m_room = kRoomRemixingStudio;
    ASSERT_EQ(StartPlayback(0), 1);
    ASSERT_TRUE(g_pSong->IsPlaying());
    MixerForceSetFader(1.0, 1.0);
    MixerSetMasterGain(1.0);
    EXPECT_LT(Play(50), 1.0);
    ASSERT_EQ(g_pSong->QueueInput(0, kInputPress), 0);
    const double sounding = Play(300);
    EXPECT_GT(sounding, 300.0);
    ASSERT_EQ(g_pSong->QueueInput(0, kInputRelease), 0);
    g_pSong->Stop();
    EXPECT_FALSE(g_pSong->IsPlaying());
}

}  // namespace
