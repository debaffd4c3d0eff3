// The Control Room's keys: Ctrl with a letter runs its command, nothing
// runs while the upload wizard runs, and quitting a changed mix can be
// cancelled. (Its hot spots are clicked on the skin in RemixScreenTest.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/EffectPresets.h"
#include "app/UploadWizardProcess.h"
#include "model/Song.h"
#include "render/SongUI.h"
#include "rooms/FxRoom.h"
#include "rooms/RoomServices.h"
#include "rooms/EditorRoom.h"
#include "tests/rooms/RoomHarness.h"

namespace roomtest {
namespace {

class ControlRoomTest : public RoomHarness {
protected:
    void SetUp() override
    {
        RoomHarness::SetUp();
        g_pSongUI->m_room = kRoomControlRoom;
    }
    void CtrlKey(char letter)
    {
        Hold(VK_CONTROL);
        SendKey(WM_KEYDOWN, static_cast<WPARAM>(letter));
        Release(VK_CONTROL);
    }
};

TEST_F(ControlRoomTest, CtrlLettersRunTheirCommands)
{
    const struct {
        char letter;
        std::vector<std::string> calls;
        RoomCode room;
    } rows[] = {
        {'E', {}, kRoomControlRoom},  // this harness has no editor screen to show
        {'R', {}, kRoomRecordingStudio},
        {'X', {"ExportMix"}, kRoomControlRoom},
        {'O', {"OpenMix"}, kRoomControlRoom},  // cancelled: the room stays
        {'S', {"SaveMixAs"}, kRoomControlRoom},
        {'P', {"ShowOptions"}, kRoomControlRoom},
        {'M', {}, kRoomRemixingStudio},
        {'Z', {}, kRoomControlRoom},
    };
    for (const auto& row : rows) {
        ResetShellFakes();
        g_pSongUI->m_room = kRoomControlRoom;
        PushEditorUndo();
        CtrlKey(row.letter);
        EXPECT_EQ(Shell().calls, row.calls) << row.letter;
        EXPECT_EQ(g_pSongUI->m_room, row.room) << row.letter;
        // Entering the Editing Studio prepares it: a fresh undo stack.
        EXPECT_EQ(EditorUndoDepth() == 0, row.letter == 'E') << row.letter;
        ResetEditorUndo();
    }
    ResetShellFakes();
    Shell().openMixResult = 1;
    CtrlKey('O');
    EXPECT_EQ(g_pSongUI->m_room, kRoomRemixingStudio) << "an opened mix is shown";
    EXPECT_TRUE(boxes.empty());
    // Ctrl+F prepares the FX Studio (its screen, painted from the skin, is
    // tested in rooms_fx_tests; this harness has no FX pictures to load).
    g_pSongUI->m_room = kRoomControlRoom;
    ResetShellFakes();
    DiscardFxTrack();
    CtrlKey('F');
    EXPECT_NE(FxRoom().workingCopy, nullptr) << "Ctrl+F prepares the FX Studio's working copy";
    DiscardFxTrack();
}

TEST_F(ControlRoomTest, LettersWithoutCtrlDoNothing)
{
    SendKey(WM_KEYDOWN, 'X');
    SendKey(WM_KEYDOWN, 'M');
    EXPECT_TRUE(Shell().calls.empty());
    EXPECT_EQ(g_pSongUI->m_room, kRoomControlRoom);
}

TEST_F(ControlRoomTest, QuittingAChangedMixAsksAndCancelStays)
{
    LoadTone(0);
    g_pSong->m_modified = 1;
    Shell().promptAnswers = {IDCANCEL};
    CtrlKey('Q');
    EXPECT_TRUE(Shell().Called("PromptSaveChanges"));
    EXPECT_EQ(g_pSongUI->m_room, kRoomControlRoom);
    Shell().promptAnswers = {IDNO};
    CtrlKey('Q');
    EXPECT_EQ(g_pSongUI->m_room, kRoomCredits) << "on to the credits screen, the way out";
}

TEST_F(ControlRoomTest, AnUnchangedMixQuitsWithoutAsking)
{
    LoadTone(0);
    g_pSong->m_modified = 0;
    CtrlKey('Q');
    EXPECT_FALSE(Shell().Called("PromptSaveChanges"));
    EXPECT_EQ(g_pSongUI->m_room, kRoomCredits);
}

TEST_F(ControlRoomTest, NothingRunsWhileTheUploadWizardRunsButThePaintWorks)
{
    // The shell's own test: this process stands for the running wizard.
    g_hWizardProcess = ::GetCurrentProcess();
    CSong* song = g_pSong;
    CtrlKey('N');
    CtrlKey('M');
    SendMessageA(m_window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    SendMessageA(m_window, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(g_pSong, song) << "no new mix";
    EXPECT_EQ(g_pSongUI->m_room, kRoomControlRoom);
    g_pSongUI->m_room = kRoomControlRoom;
    InvalidateRect(m_window, nullptr, FALSE);
    UpdateWindow(m_window);
    EXPECT_EQ(g_pSongUI->m_room, kRoomControlRoom);
    EXPECT_TRUE(Shell().calls.empty());
    g_hWizardProcess = nullptr;
}

}  // namespace
}  // namespace roomtest
