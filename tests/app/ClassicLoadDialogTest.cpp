// The classic Load Track dialog in a real window over a folder with a sound
// file and a folder: compact and full, the folder step, the sound file
// loaded and put on the selected deck, and Cancel putting the deck's track
// back as the current track.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/ClassicLoadDialog.h"
#include "app/TrackLoadingResources.h"
#include "model/Song.h"
#include "model/Trk.h"
#include "rooms/ShellServices.h"
#include "tests/app/FakeRooms.h"
#include "tests/app/DialogDriver.h"
#include "tests/app/ShellFixture.h"
#include "tests/app/WindowPicture.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaveFiles.h"

namespace {

// Highlights the list entry with text, as the user does.
bool Highlight(HWND dialog, const char* text)
{
    HWND list = ::GetDlgItem(dialog, IDC_CL_LIST);
    const LRESULT at = ::SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    if (at == LB_ERR) return false;
    ::SendMessageA(list, LB_SETCURSEL, at, 0);
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_CL_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    return true;
}

int WindowHeight(HWND window)
{
    RECT r = {};
    ::GetWindowRect(window, &r);
    return r.bottom - r.top;
}

class ClassicLoadDialogTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        std::string folder = testsupport::ScratchDir("classic_load");
        std::filesystem::create_directories(folder + "/Drums");
        testsupport::WriteWave(folder + "/loop.wav", 22050, 1, 16, 22050);
        testsupport::WriteWave(folder + "/Drums/kick.wav", 22050, 1, 16, 11026);
        for (char& c : folder)
            if (c == '/') c = '\\';
        m_folder = folder + "\\";
        m_song->m_prefs.m_folders[2] = m_folder.c_str();
        fakerooms::SelectDeck(2);
        g_pCurrentTrack = nullptr;
    }
    void TearDown() override
    {
        g_pCurrentTrack = nullptr;
        fakerooms::SelectDeck(0);
        ShellFixture::TearDown();
    }
    int Run(int place, std::function<void(HWND)> driver)
    {
        return RunDrivingDialog("Load Track", std::move(driver), [place] { return RunClassicLoadDialog(place); });
    }

    std::string m_folder;
};

TEST_F(ClassicLoadDialogTest, CompactAndFullThenASoundFileGoesOnTheSelectedDeck)
{
    int compactHeight = 0, fullHeight = 0;
    bool listedFolder = false, wavOptionsEnabled = false;
    const int result = Run(1, [&](HWND dialog) {
        compactHeight = WindowHeight(dialog);
        KeepWindowPicture(dialog, "classic_load_compact.png");
        listedFolder = Highlight(dialog, "[Drums]");
        ClickDialogButton(dialog, IDC_CL_SETTINGS);
        fullHeight = WindowHeight(dialog);
        EXPECT_TRUE(Highlight(dialog, "loop.wav"));
        // A double-click loads the entry (and would preview it).
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_CL_LIST, LBN_DBLCLK),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDC_CL_LIST)));
        wavOptionsEnabled = ::IsWindowEnabled(::GetDlgItem(dialog, IDC_TS_COMPUTE_TEMPO)) != 0;
        ::UpdateWindow(dialog);
        KeepWindowPicture(dialog, "classic_load_full.png");
        ClickDialogButton(dialog, IDOK);
    });
    EXPECT_TRUE(listedFolder);
    EXPECT_GT(fullHeight, compactHeight + 100);
    EXPECT_TRUE(wavOptionsEnabled);
    ASSERT_EQ(result, 1);
    CTrk* placed = m_song->GetDeckTrack(2);
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(placed->IsMadeFromWave());
    EXPECT_NE(placed->GetPathName().Find("loop.wav"), -1);
}

TEST_F(ClassicLoadDialogTest, AFolderEntryOpensTheFolderAndCancelKeepsTheDecksTrack)
{
    CTrk* const deckTrack = m_song->GetDeckTrack(2);
    std::string shownFolder;
    bool foundKick = false;
    const int result = Run(1, [&](HWND dialog) {
        ASSERT_TRUE(Highlight(dialog, "[Drums]"));
        ClickDialogButton(dialog, IDOK);  // a folder highlighted: "Load Track" opens it
        char text[MAX_PATH] = {};
        ::GetDlgItemTextA(dialog, IDC_CL_FOLDER, text, sizeof text);
        shownFolder = text;
        foundKick = Highlight(dialog, "kick.wav");
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_CL_LIST, LBN_DBLCLK),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDC_CL_LIST)));
        ClickDialogButton(dialog, IDCANCEL);
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(foundKick) << shownFolder;
    EXPECT_EQ(std::string(m_song->m_prefs.m_folders[2].GetString()), m_folder + "Drums\\");
    EXPECT_EQ(m_song->GetDeckTrack(2), deckTrack);
    EXPECT_EQ(g_pCurrentTrack, deckTrack);
}

// Two runs in a row: the first loads a sound file with odd characters in its
// folder and name, whose file then vanishes before "Load Track", ending with
// nothing and the deck's track kept; the second loads it again with a
// hostile loop length and puts it on the deck with a loop it can play.
TEST_F(ClassicLoadDialogTest, AVanishedFileThenAHostileLoopLengthOnTheNextRun)
{
    const std::string odd = m_folder + "a&b %s [x]";
    std::filesystem::create_directories(odd);
    const std::string wave = odd + "\\odd %n name.wav";
    CTrk* const deckTrack = m_song->GetDeckTrack(2);
    m_song->m_prefs.m_folders[2] = (odd + "\\").c_str();
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        testsupport::WriteWave(wave, 22050, 1, 16, 22050);
        g_pCurrentTrack = nullptr;
        const int result = Run(1, [&](HWND dialog) {
            ClickDialogButton(dialog, IDC_CL_SETTINGS);
            ASSERT_TRUE(Highlight(dialog, "odd %n name.wav"));
            ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_CL_LIST, LBN_DBLCLK),
                           reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDC_CL_LIST)));
            ClickDialogButton(dialog, IDC_TS_WAV_LOOP_GIVEN);
            ::SetDlgItemTextA(dialog, IDC_TS_WAV_BEATS, run == 0 ? "8" : "-5");
            ::SetDlgItemTextA(dialog, IDC_TS_LOOP_LENGTH, run == 0 ? "8" : "0");
            if (run == 0) std::filesystem::remove(wave);
            ClickDialogButton(dialog, IDOK);
        });
        if (run == 0) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(m_song->GetDeckTrack(2), deckTrack);
            EXPECT_EQ(g_pCurrentTrack, deckTrack);
            continue;
        }
        ASSERT_EQ(result, 1);
        CTrk* placed = m_song->GetDeckTrack(2);
        ASSERT_NE(placed, nullptr);
        EXPECT_NE(placed->GetPathName().Find("odd %n name.wav"), -1);
        EXPECT_GT(placed->GetLoopBeats(), 0);
    }
}

}  // namespace
