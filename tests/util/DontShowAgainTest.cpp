/*
 * Drives the real "don't show again" dialogs without a user. The fixture lets each dialog open,
 * notes what it shows, sets the check box and posts a button press. The tests then compare the
 * return value and the caller's flag, which decides whether the next call opens a dialog at all.
 */
#include "app/MainWindow.h"
#include "tests/util/BoxRecorder.h"
#include "tests/util/Fakes.h"
#include "util/DontShowAgain.h"
#include "util/USBController.h"
#include "util/UtilResources.h"

namespace {

// Runs the real dialogs, ticking or clearing the check box and pressing a
// button once each dialog is up.
class DontShowAgain : public BoxRecorder {
protected:
    // The base class goes first because its dialog hook, which would cancel every dialog, has to
    // be replaced here. The new hook still records the id, since the old one no longer runs.
    void SetUp() override {
        BoxRecorder::SetUp();
        SetDialogHook([this](UINT id, CDialog&) {
            dialogs.push_back(id);
            return kShowDialog;
        });
        // Texts and the initial tick are read before the check box is changed. The button press is
        // posted, not sent, so the dialog handles it from its message loop after this driver has
        // returned.
        SetDialogDriver([this](UINT, HWND dialog) {
            char text[512] = "";
            ::GetDlgItemTextA(dialog, IDC_MESSAGE_TEXT, text, sizeof(text));
            shownText = text;
            ::GetWindowTextA(dialog, text, sizeof(text));
            shownCaption = text;
            initiallyTicked = ::IsDlgButtonChecked(dialog, IDC_DONT_SHOW_CHECK) == BST_CHECKED;
            suspendedWhileOpen = g_USBController.suspended;
            ::CheckDlgButton(dialog, IDC_DONT_SHOW_CHECK, tick ? BST_CHECKED : BST_UNCHECKED);
            ::PostMessageA(dialog, WM_COMMAND, button, 0);
        });
    }

    bool tick = false;
    int button = IDOK;
    std::string shownText, shownCaption;
    bool initiallyTicked = false;
    // Starts at -1 so that a driver that never ran cannot pass for a state of 0 or 1.
    int suspendedWhileOpen = -1;
};

// The button alone decides the answer and the check box alone decides the flag: Cancel with a tick
// answers 0 and still clears the flag.
TEST_F(DontShowAgain, AskBoxAnswersAndFlagOverButtonAndCheckBox) {
    struct Case {
        int button;
        bool tick;
        int answer;
        int flagAfter;
    };
    const Case cases[] = {
        {IDOK, true, 1, 0},
        {IDOK, false, 1, 1},
        {IDCANCEL, true, 0, 0},
        {IDCANCEL, false, 0, 1},
    };
    for (const Case& c : cases) {
        button = c.button;
        tick = c.tick;
        // Set again for each case, because a ticked case leaves 0 and a zero flag would keep the
        // next dialog from opening.
        int flag = 1;
        EXPECT_EQ(DontShowAgainBox(IDS_BROWSE_FOR_EFFECTS, &flag), c.answer) << c.button << c.tick;
        EXPECT_EQ(flag, c.flagAfter) << c.button << c.tick;
        EXPECT_FALSE(initiallyTicked);
        EXPECT_EQ(suspendedWhileOpen, 1);
    }
    EXPECT_EQ(dialogs, std::vector<UINT>(4, IDD_DONT_ASK_AGAIN));
    EXPECT_EQ(shownText, "The folder of the real-time effects could not be found.\n\nDo you want to look for it now?");
    EXPECT_EQ(shownCaption, g_szAppCaption);
    EXPECT_EQ(fakes::CenteredWindows().size(), 4u);
}

// The first call answers 1 and clears the flag; the next two return 0 without a dialog, so only
// one id is recorded. A 0 can thus mean either a refusal or a question that was not asked.
TEST_F(DontShowAgain, OnceTickedTheQuestionIsNeverAskedAgain) {
    button = IDOK;
    tick = true;
    int flag = 1;
    EXPECT_EQ(DontShowAgainBox(IDS_BROWSE_FOR_EFFECTS, &flag), 1);
    EXPECT_EQ(DontShowAgainBox(IDS_BROWSE_FOR_EFFECTS, &flag), 0);
    EXPECT_EQ(DontShowAgainBox(IDS_BROWSE_FOR_EFFECTS, &flag), 0);
    EXPECT_EQ(dialogs.size(), 1u);
}

// Unlike the question, this box opens already ticked, so plain OK silences it. Three calls open
// two dialogs: the first is unticked and keeps the flag at 1, the second clears it, and the third
// shows nothing.
TEST_F(DontShowAgain, MessageStaysSilentOnlyWhenLeftTicked) {
    int enabled = 1;
    tick = false;
    ShowDontShowAgainMessage("Careful!", &enabled);
    EXPECT_EQ(enabled, 1);
    EXPECT_TRUE(initiallyTicked);
    EXPECT_EQ(shownText, "Careful!");
    tick = true;
    ShowDontShowAgainMessage("Careful!", &enabled);
    EXPECT_EQ(enabled, 0);
    ShowDontShowAgainMessage("Careful!", &enabled);
    EXPECT_EQ(dialogs, std::vector<UINT>(2, IDD_DONT_SHOW_AGAIN));
}

TEST_F(DontShowAgain, MessageIgnoresCancel) {
    // Escape does not close the message: only OK does. The driver presses
    // Cancel first, then OK.
    SetDialogDriver([](UINT, HWND dialog) {
        ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    int enabled = 1;
    ShowDontShowAgainMessage("Careful!", &enabled);
    EXPECT_EQ(enabled, 0);  // left ticked
}

// Runs on the plain recorder: the hook's value stands in for the dialog's own result, which
// carries both the answer and the tick. A result of 3 gives answer 1 and leaves the flag alone.
TEST_F(BoxRecorder, DialogHookCanAnswerWithoutShowing) {
    SetDialogHook([](UINT, CDialog&) -> INT_PTR { return 3; });  // Yes, not ticked
    int flag = 1;
    EXPECT_EQ(DontShowAgainBox(IDS_BROWSE_FOR_EFFECTS, &flag), 1);
    EXPECT_EQ(flag, 1);
}

}  // namespace
