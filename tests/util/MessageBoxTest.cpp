/*
 * Checks the message box helpers by what the user would see, then the string loading and progress
 * polling beside them. The BoxRecorder fixture takes the place of real boxes: a test fills answers
 * with the buttons to be pressed, calls the helpers, and reads text, caption, owner, type and
 * suspension depth back from boxes. The helpers also depend on the globals g_hMainWnd,
 * g_USBController and g_MessageMask, so tests that change one put it back in a neutral state
 * before they end. The last two tests use no recorder and work on a text buffer and a real window.
 */
#include "app/MainWindow.h"
#include "tests/util/BoxRecorder.h"
#include "util/MessageBoxes.h"
#include "util/ResStrings.h"
#include "util/USBController.h"
#include "util/UtilResources.h"

#include <cstring>

namespace {

using MessageBoxes = BoxRecorder;

TEST_F(MessageBoxes, TableTextsComeWithTheCaptionOverTheMainWindow) {
    g_hMainWnd = ::GetDesktopWindow();
    MessageBoxById(IDS_LOADING_TRACK);
    MessageBoxByIdArg(IDS_STEREO_WAV_ERROR, 7);
    g_hMainWnd = nullptr;
    MessageBoxById(IDS_LOADING_TRACK);  // early in start-up: no owner

    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, "Loading Track...");
    EXPECT_EQ(boxes[0].caption, g_szAppCaption);
    EXPECT_EQ(boxes[0].owner, ::GetDesktopWindow());
    EXPECT_EQ(boxes[0].type, (UINT)(MB_OK | MB_ICONINFORMATION));
    EXPECT_EQ(boxes[1].text, "Stereo Wav file error 7");
    EXPECT_EQ(boxes[2].owner, nullptr);
}

// Each recorded box holds the suspension depth at the moment it was shown: 1 while it is up, and 0
// again once all four calls have returned.
TEST_F(MessageBoxes, EveryBoxSuspendsTheController) {
    answers = {IDYES, IDNO};
    MessageBoxById(IDS_LOADING_TRACK);
    MessageBoxText("text");
    AskYesNoById(IDS_BROWSE_FOR_EFFECTS);
    AskYesNoById(IDS_BROWSE_FOR_EFFECTS);
    ASSERT_EQ(boxes.size(), 4u);
    for (const RecordedBox& box : boxes) EXPECT_EQ(box.controllerSuspended, 1) << box.text;
    EXPECT_EQ(g_USBController.suspended, 0);
}

// Suspension is a count, not a flag. The dialog raises it to 1, the box to 2, and closing the box
// must drop it only to 1, or the controller would start sending messages into a dialog that is
// still open.
TEST_F(MessageBoxes, ABoxInsideADialogLeavesTheDialogSuspended) {
    g_USBController.SuspendMessaging(1);  // as an open dialog holds it
    MessageBoxById(IDS_LOADING_TRACK);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].controllerSuspended, 2);
    EXPECT_EQ(g_USBController.suspended, 1);
    g_USBController.SuspendMessaging(0);
    EXPECT_EQ(g_USBController.suspended, 0);
}

TEST_F(MessageBoxes, YesNoAnswersOneOnlyForYes) {
    // IDCANCEL is included to show that the result is a test for IDYES, not for "anything but
    // IDNO".
    answers = {IDYES, IDNO, IDCANCEL};
    EXPECT_EQ(AskYesNoById(IDS_BROWSE_FOR_EFFECTS), 1);
    EXPECT_EQ(AskYesNoById(IDS_BROWSE_FOR_EFFECTS), 0);
    EXPECT_EQ(AskYesNoById(IDS_BROWSE_FOR_EFFECTS), 0);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].type, (UINT)MB_YESNO);
    EXPECT_EQ(boxes[0].text, "The folder of the real-time effects could not be found.\n\nDo you want to look for it now?");
}

TEST_F(MessageBoxes, FilteredBoxesFollowTheMask) {
    // The mask has bit 0 clear: 0xFFFE & 1 is 0, so the plain text box is dropped and returns 0
    // without being recorded, while 0xFFFE & 2 is 2 and lets the filtered box through.
    g_MessageMask = 0xFFFE;
    EXPECT_EQ(MessageBoxText("hidden"), 0);
    EXPECT_EQ(MessageBoxFiltered(nullptr, 2, "shown"), IDOK);
    g_MessageMask = 0xFFFF;
    EXPECT_EQ(MessageBoxText("shown too"), IDOK);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "shown");
    EXPECT_EQ(boxes[1].text, "shown too");
}

TEST_F(MessageBoxes, MissingOrUnsuitableEntriesAreShownSafely) {
    MessageBoxById(31999);                          // not in the table: empty text, box still shown
    // Formatting this entry with a number would make %s treat 1234 as a string address, so the
    // text has to come through unformatted.
    MessageBoxByIdArg(IDS_INSERT_TRACKS_CD, 1234);  // holds %s: shown as it stands
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "");
    EXPECT_EQ(boxes[1].text.substr(0, 26), "Please insert the \"%s\" CD ");
}

TEST(ResStrings, LoadsEntriesThroughTheTextBuffer) {
    EXPECT_STREQ(LoadResString(IDS_STEREO_WAV_ERROR), "Stereo Wav file error %d");
    char buffer[kResTextSize];
    // Filling the buffer first proves that a missing entry writes a terminator; otherwise an empty
    // result could be mere chance.
    std::memset(buffer, 'x', sizeof(buffer));
    LoadResText(buffer, 31999);
    EXPECT_STREQ(buffer, "");
    LoadResText(buffer, IDS_INSERT_TRACKS_CD);
    EXPECT_STREQ(buffer,
                 "Please insert the \"%s\" CD into the %s drive to access your Track files.\n\nTip:  You may have to "
                 "press the [ Retry ] button more than once while the CD spins up...");
    for (UINT id : {IDS_RUNNING_FROM_CD, IDS_BROWSE_FOR_EFFECTS, IDS_REGISTRY_NOT_WRITABLE})
        EXPECT_GT(LoadResString(id).GetLength(), 20) << id;
}

LRESULT CALLBACK ProgressProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The position lives in the window's user data, so the test can move it with SetWindowLongPtrA
    // and needs no progress control.
    if (msg == WM_USER + 102) return ::GetWindowLongPtrA(hwnd, GWLP_USERDATA);
    return ::DefWindowProcA(hwnd, msg, wParam, lParam);
}

TEST(ProgressWindow, DoneUntilARegisteredWindowIsBehind) {
    ClearProgressWindow();
    EXPECT_EQ(IsProgressWindowDone(), 1);
    // An outside progress window answers WM_USER + 102 with its position.
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ProgressProc;
    wc.lpszClassName = "VelmaroOutsideProgress";
    ::RegisterClassA(&wc);
    HWND window = ::CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                    nullptr);
    ASSERT_NE(window, nullptr);
    ::SetWindowLongPtrA(window, GWLP_USERDATA, 40);
    // With a target of 50, position 40 is unfinished and 50 is done. After clearing, position 0
    // still counts as done because the window is no longer asked.
    RegisterProgressWindow(window, 50);
    EXPECT_EQ(IsProgressWindowDone(), 0);
    ::SetWindowLongPtrA(window, GWLP_USERDATA, 50);
    EXPECT_EQ(IsProgressWindowDone(), 1);
    ClearProgressWindow();
    ::SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    EXPECT_EQ(IsProgressWindowDone(), 1);
    ::DestroyWindow(window);
}

}  // namespace
