// The real Save Mix As dialog on the test display: the template's check box
// is shown with the save mode and switches it between 3 and 0; a picture of
// the dialog is kept in the test program's artefacts folder.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/FileDialogs.h"
#include "app/MixDocuments.h"
#include "app/StudioGlobals.h"
#include "mfc/BoxSeam.h"
#include "model/Song.h"
#include "tests/app/ShellFixture.h"
#include "tests/app/TestTracks.h"
#include "tests/app/WindowPicture.h"
#include "tests/support/TestPaths.h"

namespace {

class SaveMixDialog : public ShellFixture {
protected:
    void TearDown() override
    {
        SetFileDialogHook({});
        SetDialogDriver({});
        ShellFixture::TearDown();
    }
};

TEST_F(SaveMixDialog, TheCheckBoxShowsAndSwitchesTheSaveModeBetween3And0)
{
    ASSERT_EQ(m_song->LoadTrackOnDeck(MakeTestTrack(120.0f), 0, 1), 0);
    m_song->m_title = "Party";
    m_song->m_prefs.m_saveTracksWithMix = 3;
    SetFileDialogHook([](const FileDialogRequest&, FileDialogChoice&) { return kRunRealFileDialog; });

    // The driver is called while the dialog initialises: a second thread
    // works it once it is on the screen, then cancels it.
    std::thread user;
    std::atomic<bool> shown{false};
    std::vector<int> checks;
    std::vector<WORD> modes;
    bool pictureKept = false;
    UINT templateId = 0;
    SetDialogDriver([&](UINT id, HWND dialog) {
        templateId = id;
        user = std::thread([&, dialog] {
            for (int i = 0; i < 100 && !::IsWindowVisible(dialog); ++i) ::Sleep(50);
            ::Sleep(500);
            shown = ::IsWindowVisible(dialog) != 0;
            HWND box = FindControl(dialog, kCopySoundsCheckBox);
            if (box) {
                checks.push_back(static_cast<int>(::SendMessageA(box, BM_GETCHECK, 0, 0)));
                pictureKept = KeepWindowPicture(dialog, "save-mix-as.png");
                for (int click = 0; click < 2; ++click) {
                    ::SendMessageA(box, BM_CLICK, 0, 0);
                    modes.push_back(g_pSong->m_prefs.m_saveTracksWithMix);
                    checks.push_back(static_cast<int>(::SendMessageA(box, BM_GETCHECK, 0, 0)));
                }
            }
            ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        });
    });
    EXPECT_EQ(SaveMixAs(0), 0);  // cancelled: nothing written
    if (user.joinable()) user.join();
    EXPECT_EQ(templateId, kSaveMixTemplate);
    EXPECT_TRUE(shown);
    EXPECT_EQ(checks, (std::vector<int>{BST_CHECKED, BST_UNCHECKED, BST_CHECKED}));
    EXPECT_EQ(modes, (std::vector<WORD>{0, 3}));
    EXPECT_TRUE(pictureKept);
}

}  // namespace
