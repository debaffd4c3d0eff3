// The wizard's own windows on the test display: the frame with test pages,
// the progress and terms dialogs and the "Connecting..." popup with its
// banner. Each keeps a screenshot as an artefact.
#include "Screenshots.h"
#include "TestFiles.h"
#include "farsend/BannerButton.h"
#include "farsend/ConnectingDlg.h"
#include "farsend/FarsendResources.h"
#include "farsend/TermsDlg.h"
#include "farsend/TransferProgressDlg.h"
#include "farsend/WizardFrame.h"
#include "mfc/BoxSeam.h"
#include "tests/support/ScreenCapture.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <tuple>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace farsendtest;

constexpr UINT kTestPageId = 9001;
constexpr int kTestEditId = 9101;
// Posted to a dialog by the fixture's driver and answered by TestFrame, which then runs its
// script.
constexpr UINT kRunScript = WM_APP + 1;

// Cuts the text at 4095 characters. The terms test compares a whole resource through this, so
// those texts must stay shorter than the buffer.
std::string Text(HWND window) {
    char text[4096] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// A page with one edit field bound to text. A test sets refuse to make leaving the page fail, and
// reads inits to see how often the page was set up.
class TestPage : public CDialog {
public:
    TestPage() : CDialog(kTestPageId) {}
    bool refuse = false;
    int inits = 0;
    CString text;

protected:
    BOOL OnInitDialog() override {
        ++inits;
        return CDialog::OnInitDialog();
    }
    // The exchange runs in both directions, but the refusal applies to saving alone, so a refusing
    // page can still be opened. It comes after DDX_Text, so text has already taken the field's
    // contents when the save fails.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, kTestEditId, text);
        if (pDX->m_bSaveAndValidate && refuse) pDX->Fail();
    }
};

// A frame whose test script runs inside its modal loop.
class TestFrame : public CWizardFrame {
public:
    // The vector gets its full size here and must not grow later: AddPage is handed the address of
    // each element, and a reallocation would leave those addresses dangling.
    explicit TestFrame(int pages) : CWizardFrame(IDD_WIZARD_FRAME, nullptr), m_pages((size_t)pages) {
        for (int i = 0; i < pages; ++i)
            AddPage(CString(("Page " + std::to_string(i)).c_str()), &m_pages[(size_t)i], kTestPageId);
    }
    std::function<void(TestFrame&)> script;
    // -1 stands for "nothing reported", since 0 and 1 are the results the export test expects.
    int exportResult = -1;
    TestPage& Page(int i) { return m_pages[(size_t)i]; }
    // Sends the command instead of posting it, so the page change is complete when Press returns.
    // The message goes straight to the frame, so it arrives even if the button is disabled.
    void Press(int id) { SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(id)); }
    bool BackEnabled() const { return IsWindowEnabled(GetDlgItem(kFrameBackId)); }
    std::string NextText() const { return Text(GetDlgItem(kFrameNextId)); }
    std::string BannerText() const { return Text(GetDlgItem(kFrameBannerId)); }
    void OnExportCompleted(int result) override { exportResult = result; }

protected:
    // Runs the script inside DoModal's message loop. The script has to end the dialog itself, by
    // Cancel or by Next on the last page, or DoModal would not return.
    INT_PTR OnDialogMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == kRunScript && script) {
            script(*this);
            return TRUE;
        }
        return CWizardFrame::OnDialogMessage(msg, wParam, lParam);
    }

private:
    std::vector<TestPage> m_pages;
};

class WizardDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        // Posted, not sent, so that the script waits in the queue until the dialog's message loop
        // fetches it.
        SetDialogDriver([](UINT, HWND dialog) { PostMessageA(dialog, kRunScript, 0, 0); });
    }
    // The driver is global to the tests, so it is removed here and does not reach dialogs opened
    // by a later one.
    void TearDown() override { ClearBoxHooks(); }
};

TEST_F(WizardDialogs, BackReturnsToThePageLeftAndARefusingPageKeepsTheFrame) {
    TestFrame frame(4);
    frame.script = [](TestFrame& f) {
        f.ShowWindow(SW_SHOW);  // a modal dialog shows itself once its queue is idle
        EXPECT_EQ(f.GetCurrentPage(), 0);
        EXPECT_FALSE(f.BackEnabled());
        EXPECT_EQ(f.NextText(), "&Next >>");
        EXPECT_EQ(f.BannerText(), "Page 0");
        EXPECT_EQ(Text(f.GetSafeHwnd()), "Upload Your Mix");
        EXPECT_TRUE(KeepScreenshot(f.GetSafeHwnd(), "wizard-frame"));

        // Jumps from page 0 to page 3 and so passes over 1 and 2. Back must then follow the
        // history, which holds just page 0, and not count down by one.
        EXPECT_EQ(f.ShowPage(3), 1);
        EXPECT_EQ(f.BannerText(), "Page 3");
        EXPECT_FALSE(f.Page(0).IsWindowVisible());
        // Taken before Back is pressed, because the check below looks for exactly one more set-up
        // and not for a fixed total.
        const int initsBefore = f.Page(0).inits;
        f.Press(kFrameBackId);
        EXPECT_EQ(f.GetCurrentPage(), 0) << "Back goes to the page left, not to page 2";
        EXPECT_TRUE(f.Page(0).IsWindowVisible());
        EXPECT_FALSE(f.BackEnabled());
        EXPECT_EQ(f.Page(0).inits, initsBefore + 1) << "the page returned to reads its data again";

        f.Press(kFrameNextId);
        EXPECT_EQ(f.GetCurrentPage(), 1);
        EXPECT_TRUE(f.BackEnabled());
        f.Page(1).refuse = true;
        f.Press(kFrameNextId);
        EXPECT_EQ(f.GetCurrentPage(), 1) << "a page whose data exchange fails is not left";
        EXPECT_TRUE(f.Page(1).IsWindowVisible());
        EXPECT_EQ(f.ShowPage(9), 0);
        EXPECT_EQ(f.GetCurrentPage(), 1);
        f.Page(1).refuse = false;
        // The history holds just page 0 here. Had the refused Next recorded page 1, this Back
        // would stay on page 1.
        f.Press(kFrameBackId);
        EXPECT_EQ(f.GetCurrentPage(), 0) << "the refused attempt left no history behind";

        // Three presses lead from page 0 over 1 and 2 to page 3, the last of the four, where the
        // button's caption changes to End.
        f.Press(kFrameNextId);
        f.Press(kFrameNextId);
        f.Press(kFrameNextId);
        EXPECT_EQ(f.GetCurrentPage(), 3);
        EXPECT_EQ(f.NextText(), "&End");
        f.Press(kFrameBackId);
        EXPECT_EQ(f.GetCurrentPage(), 2);
        EXPECT_EQ(f.NextText(), "&Next >>");
        f.Press(IDCANCEL);
    };
    EXPECT_EQ(frame.DoModal(), IDCANCEL);
}

// Back from a page that refuses to be left changes nothing: the page keeps
// what the user typed, the Next button still ends the wizard, and the page
// Back would have gone to is still where the next Back goes.
TEST_F(WizardDialogs, ABackRefusedByThePageChangesNothing) {
    TestFrame frame(4);
    frame.script = [](TestFrame& f) {
        f.Press(kFrameNextId);
        f.Press(kFrameNextId);
        f.Press(kFrameNextId);
        ASSERT_EQ(f.GetCurrentPage(), 3);
        // Goes into the control and not into the page's text member, as typing would. The member
        // follows when the page is next saved.
        SetDlgItemTextA(f.Page(3).GetSafeHwnd(), kTestEditId, "typed");
        f.Page(3).refuse = true;
        // Counted after page 3 has opened, so any further set-up during the refused Back shows as
        // a higher number.
        const int inits = f.Page(3).inits;
        f.Press(kFrameBackId);
        EXPECT_EQ(f.GetCurrentPage(), 3);
        EXPECT_EQ(f.NextText(), "&End") << "Next still ends the wizard, as it says";
        EXPECT_EQ(f.Page(3).inits, inits) << "the page is not read again over what was typed";
        EXPECT_EQ(Text(GetDlgItem(f.Page(3).GetSafeHwnd(), kTestEditId)), "typed");
        EXPECT_TRUE(f.BackEnabled());
        f.Page(3).refuse = false;
        // The history still holds pages 0, 1 and 2, so two presses of Back lead to 2 and then to
        // 1.
        f.Press(kFrameBackId);
        EXPECT_EQ(f.GetCurrentPage(), 2) << "the refused Back kept its place in the history";
        f.Press(kFrameBackId);
        EXPECT_EQ(f.GetCurrentPage(), 1);
        f.Press(IDCANCEL);
    };
    EXPECT_EQ(frame.DoModal(), IDCANCEL);
}

// A frame opened again starts over on page 0, whatever the last run left.
TEST_F(WizardDialogs, AFrameOpenedAgainStartsOnItsFirstPage) {
    TestFrame frame(4);
    frame.script = [](TestFrame& f) {
        f.Press(kFrameNextId);
        f.Press(kFrameNextId);
        f.Press(kFrameNextId);
        // Page 3 refuses to be saved when Cancel is pressed. DoModal must return IDCANCEL all the
        // same, so Cancel does not depend on the page's data.
        f.Page(3).refuse = true;
        f.Press(IDCANCEL);
    };
    ASSERT_EQ(frame.DoModal(), IDCANCEL);
    // Same frame object, new script. The pages are kept between the runs, and page 3 still has
    // refuse set.
    frame.script = [](TestFrame& f) {
        f.ShowWindow(SW_SHOW);
        EXPECT_EQ(f.GetCurrentPage(), 0);
        EXPECT_TRUE(f.Page(0).IsWindowVisible());
        EXPECT_FALSE(f.Page(3).IsWindowVisible());
        EXPECT_EQ(f.BannerText(), "Page 0");
        EXPECT_FALSE(f.BackEnabled());
        f.Press(kFrameNextId);
        EXPECT_EQ(f.GetCurrentPage(), 1);
        f.Press(kFrameBackId);
        // A second Back with no page left in the history. Press delivers it regardless of the
        // button's state, so the frame itself has to ignore it.
        f.Press(kFrameBackId);
        EXPECT_EQ(f.GetCurrentPage(), 0);
        f.Press(IDCANCEL);
    };
    EXPECT_EQ(frame.DoModal(), IDCANCEL);
}

// With a single page the first page is also the last one: there is nothing to go back to, and Next
// saves the page and closes the frame with IDOK.
TEST_F(WizardDialogs, OnePageOpensWithBackOffAndNextEndsAtOnce) {
    TestFrame frame(1);
    frame.script = [](TestFrame& f) {
        EXPECT_FALSE(f.BackEnabled());
        SetWindowTextA(f.Page(0).GetDlgItem(kTestEditId), "typed");
        f.Press(kFrameNextId);
    };
    EXPECT_EQ(frame.DoModal(), IDOK);
    EXPECT_STREQ(frame.Page(0).text, "typed") << "every page saved its fields";
    // The window is gone after DoModal, but the page object lives on in the frame, which is why
    // its text could be read above.
    EXPECT_EQ(frame.Page(0).GetSafeHwnd(), nullptr) << "the pages are destroyed";
}

// Works on a frame that is never opened. BeginExportWait arms one report, and whichever comes
// first, AbandonExport with 0 or DeliverExportResult with its own value, uses it up. Later calls
// report nothing until the next BeginExportWait.
TEST_F(WizardDialogs, AnExportAbandonedIsReportedAsFailedOnce) {
    TestFrame frame(1);
    frame.AbandonExport();
    EXPECT_EQ(frame.exportResult, -1) << "nothing was awaited";
    frame.BeginExportWait();
    frame.AbandonExport();
    EXPECT_EQ(frame.exportResult, 0);
    // Set back to -1, so that a second report would be seen even if it carried the same value.
    frame.exportResult = -1;
    frame.AbandonExport();
    EXPECT_EQ(frame.exportResult, -1);
    frame.DeliverExportResult(1);
    EXPECT_EQ(frame.exportResult, -1) << "a completion nobody waits for";
    frame.BeginExportWait();
    frame.DeliverExportResult(1);
    EXPECT_EQ(frame.exportResult, 1);
    frame.exportResult = -1;
    frame.DeliverExportResult(1);
    EXPECT_EQ(frame.exportResult, -1) << "a second completion";
}

TEST_F(WizardDialogs, CategoriesAreSelectedByExactText) {
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    CComboBox box;
    ASSERT_TRUE(box.CreateControl("COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST, {0, 0, 100, 200}, parent, 5));
    EXPECT_EQ(CWizardFrame::SelectComboString(box, "Rock"), 0) << "an empty box";
    // The box has no CBS_SORT style, so the names keep this order. "rock" stands before "Rock" on
    // purpose: a search that ignores case would stop at it.
    for (const char* name : {"House", "rock", "Rock"}) box.AddString(name);
    // The 1 means that a match was selected and is not its index, which is 2 here. The text of the
    // selection is therefore checked as well.
    EXPECT_EQ(CWizardFrame::SelectComboString(box, "Rock"), 1);
    EXPECT_STREQ(box.GetLBText(box.GetCurSel()), "Rock");
    EXPECT_EQ(CWizardFrame::SelectComboString(box, "Techno"), 0);
    // Destroys the combo box too, as it is a child of this window.
    DestroyWindow(parent);
}

// The progress dialog's controls as the user reads them.
struct ProgressTexts {
    std::string percent1, bytes1, percent2, bytes2;
    int bar1, bar2;
};

// The values are given in the order of the fields of ProgressTexts and have to stay in it. The
// bars are asked for their positions, the other controls for their texts.
ProgressTexts ReadProgress(HWND dialog) {
    return {Text(GetDlgItem(dialog, kProgressPercent1Id)), Text(GetDlgItem(dialog, kProgressBytes1Id)),
            Text(GetDlgItem(dialog, kProgressPercent2Id)), Text(GetDlgItem(dialog, kProgressBytes2Id)),
            (int)SendMessageA(GetDlgItem(dialog, kProgressBar1Id), PBM_GETPOS, 0, 0),
            (int)SendMessageA(GetDlgItem(dialog, kProgressBar2Id), PBM_GETPOS, 0, 0)};
}

TEST_F(WizardDialogs, ProgressTextsAtEveryStageAndWithATotalOfZero) {
    HWND ownerWindow = CreateWindowExA(0, "STATIC", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                       nullptr, nullptr);
    CWnd owner;
    // Wraps a window made by the test itself, so the handle is detached again before the window is
    // destroyed at the end.
    owner.Attach(ownerWindow);
    {
        // Lives in a block of its own, so that the dialog is gone before the test checks that the
        // owner is enabled again.
        CTransferProgressDlg progress;
        ASSERT_EQ(progress.Create(&owner), 1);
        EXPECT_FALSE(IsWindowEnabled(ownerWindow)) << "the owner waits while the dialog exists";
        HWND dialog = progress.GetSafeHwnd();
        progress.SetCaption("Getting updates...");
        progress.SetStatus("Connecting");
        EXPECT_EQ(Text(dialog), "Getting updates...");
        EXPECT_EQ(Text(GetDlgItem(dialog, kProgressStatusId)), "Connecting");

        progress.SetRange(1000);
        progress.SetSecondTotal(4000);
        // Shares of the totals set above: 500 of 1000 and 2000 of 4000 are both 50%. In the last
        // row 1500 of 1000 is held at 100%, while 6000 of 4000 shows 150%.
        const struct {
            DWORD bytes1, bytes2;
            const char *percent1, *percent2;
            int bar1;
        } stages[] = {
            {0, 0, "0%", "0%", 0},
            {500, 2000, "50%", "50%", 50},
            {1000, 4000, "100%", "100%", 100},
            {1500, 6000, "100%", "150%", 100},  // bar 1 stops at 100, the second count does not
        };
        for (const auto& s : stages) {
            progress.SetPos(s.bytes1, s.bytes2);
            const ProgressTexts t = ReadProgress(dialog);
            EXPECT_EQ(t.percent1, s.percent1) << s.bytes1;
            EXPECT_EQ(t.percent2, s.percent2) << s.bytes2;
            EXPECT_EQ(t.bytes1, std::to_string(s.bytes1));
            EXPECT_EQ(t.bytes2, std::to_string(s.bytes2));
            EXPECT_EQ(t.bar1, s.bar1);
            if (s.bytes1 == 500) EXPECT_TRUE(KeepScreenshot(dialog, "progress-two-bars"));
        }
        // A total of 0 would be the divisor of the share, so it has to be handled apart. The
        // dialog then shows 0% and still prints the byte counts.
        progress.SetRange(0);
        progress.SetSecondTotal(0);
        progress.SetPos(12345, 678);
        const ProgressTexts zero = ReadProgress(dialog);
        EXPECT_EQ(zero.percent1, "0%") << "a total of 0 shows no share";
        EXPECT_EQ(zero.percent2, "0%");
        EXPECT_EQ(zero.bytes1, "12345") << "the bytes are still counted";
        EXPECT_EQ(zero.bar1, 0);

        // Polled once before Cancel, to show that the 1 reported below comes from the button.
        EXPECT_EQ(progress.PumpMessages(), 0);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)GetDlgItem(dialog, IDCANCEL));
        EXPECT_TRUE(IsWindow(dialog)) << "Cancel only sets the flag";
        EXPECT_EQ(progress.PumpMessages(), 1) << "a Cancel between two polls is reported";
        EXPECT_EQ(progress.PumpMessages(), 0) << "once";
    }
    EXPECT_TRUE(IsWindowEnabled(ownerWindow)) << "the owner is enabled again";
    owner.Detach();
    DestroyWindow(ownerWindow);
}

TEST_F(WizardDialogs, OneBarProgressLeavesTheAbsentControlsAlone) {
    CTransferProgressDlg progress;
    // Chosen before Create, which makes the controls; the dialog then has no second bar.
    progress.SetOneBar(true);
    ASSERT_EQ(progress.Create(nullptr), 1);
    HWND dialog = progress.GetSafeHwnd();
    EXPECT_EQ(GetDlgItem(dialog, kProgressBar2Id), nullptr);
    progress.SetCaption("Getting updates...");
    progress.SetStatus("300 of 1200  bytes written");
    progress.SetRange(1200);
    // The second total and count are still passed in, as a caller would do with two bars, and must
    // cause no trouble without their controls. The first bar shows 300 of 1200, which is 25%.
    progress.SetSecondTotal(1200);
    progress.SetPos(300, 300);
    EXPECT_EQ(Text(GetDlgItem(dialog, kProgressPercent1Id)), "25%");
    EXPECT_EQ(Text(GetDlgItem(dialog, kProgressBytes1Id)), "300");
    EXPECT_TRUE(KeepScreenshot(dialog, "progress-one-bar"));
}

TEST_F(WizardDialogs, TermsShowTheResourceBytesFromTheTop) {
    for (const auto& [resource, file, service] :
         {std::tuple{IDR_TERMS_RADIO, "farsend/terms/RadioTerms.txt", "Korvel Radio"},
          std::tuple{IDR_TERMS_HARBREL, "farsend/terms/HarbrelTerms.txt", "My-Harbrel"}}) {
        const std::string bytes = ReadText(Slashes(testsupport::SourcePath(file)));
        // Guards the comparisons below: an empty or nearly empty file would otherwise let them
        // pass without showing anything.
        ASSERT_GT(bytes.size(), 500u);
        EXPECT_EQ(CTermsDlg::LoadTextResource(resource).str(), bytes) << "exactly the resource's bytes";
        for (int answer : {IDYES, IDNO}) {
            CTermsDlg terms;
            terms.SetService(service);
            terms.SetTextResource(resource);
            // Replaces the fixture's driver, whose script message is meant for TestFrame. The
            // lambda refers to locals of this loop, which stay alive until DoModal has returned.
            SetDialogDriver([&, answer](UINT id, HWND dialog) {
                EXPECT_EQ(id, (UINT)IDD_TERMS);
                EXPECT_EQ(Text(dialog), std::string(service) + " Terms of Use");
                EXPECT_NE(Text(GetDlgItem(dialog, kTermsQuestionId)).find(std::string("post to ") + service + "."),
                          std::string::npos);
                HWND edit = GetDlgItem(dialog, kTermsTextId);
                EXPECT_EQ(Text(edit), bytes);
                // Both start at 1, so the zeros below must have been written by the edit control.
                // Equal positions mean that no text is selected, with the caret at the top.
                DWORD start = 1, end = 1;
                SendMessageA(edit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
                EXPECT_EQ(start, 0u);
                EXPECT_EQ(end, 0u);
                EXPECT_EQ(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
                if (answer == IDYES) {
                    ShowWindow(dialog, SW_SHOW);
                    KeepScreenshot(dialog, std::string("terms-") + (resource == IDR_TERMS_RADIO ? "radio" : "harbrel"));
                }
                // The answer is posted so that the dialog takes it from its queue after the checks
                // above. DoModal then returns the id of the button.
                PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
            });
            EXPECT_EQ(terms.DoModal(), answer);
            EXPECT_EQ(terms.Text().str(), bytes);
        }
    }
}

TEST_F(WizardDialogs, ConnectingPopupShowsTheBannerAndAnEmptyButtonIsPlain) {
    CConnectingDlg popup(nullptr);
    ASSERT_TRUE(popup.Create(IDD_CONNECTING));
    popup.ShowWindow(SW_SHOW);
    // Paints at once. No message loop runs in this test, and the screen is read directly
    // afterwards.
    popup.UpdateWindow();
    EXPECT_GT(popup.Banner().PictureWidth(), 0) << "the banner beside the program: " << CBannerButton::PicturePath(false);
    EXPECT_EQ(Text(popup.Banner().GetSafeHwnd()), "Connecting...");
    EXPECT_TRUE(KeepScreenshot(popup.GetSafeHwnd(), "connecting-popup"));

    RECT r{};
    // Measured once and used for every pixel below, so the popup must stay where it is until the
    // end of the test.
    popup.Banner().GetWindowRect(&r);
    EXPECT_EQ(testsupport::CaptureScreen(r.right - 3, r.top + 2, 1, 1)[0], 0u) << "the black picture band";

    // An empty text takes the picture away as well, so the pixel read next has the plain button
    // colour and not that of the banner.
    popup.SetText("");
    KeepScreenshot(popup.GetSafeHwnd(), "connecting-popup-empty");
    const COLORREF face = GetSysColor(COLOR_3DFACE);
    // A COLORREF keeps red in its lowest byte, while the captured pixel keeps blue there, so the
    // two are swapped. A face of red 212, green 208, blue 200 is 0x00C8D0D4 as a COLORREF and
    // 0x00D4D0C8 in the capture.
    const DWORD expected = (DWORD)(GetRValue(face) << 16 | GetGValue(face) << 8 | GetBValue(face));
    EXPECT_EQ(testsupport::CaptureScreen(r.left + 10, r.top + 10, 1, 1)[0], expected) << "a plain 3-D face";
    popup.SetText("Exporting Mix...");
    KeepScreenshot(popup.GetSafeHwnd(), "connecting-popup-exporting");
    EXPECT_EQ(testsupport::CaptureScreen(r.right - 3, r.top + 2, 1, 1)[0], 0u) << "the banner is back";
    popup.DestroyWindow();
}

// Needs no window and no driver, so it does without the fixture. Just the end of each path is
// compared, which leaves open where the folder lies.
TEST(BannerPicture, RadioModeUsesTheRadioBanner) {
    const std::string radio = CBannerButton::PicturePath(true).str();
    const std::string harbrel = CBannerButton::PicturePath(false).str();
    EXPECT_NE(radio.find("\\Korvel Online\\KorvelRadioBanner.bmp"), std::string::npos) << radio;
    EXPECT_NE(harbrel.find("\\Korvel Online\\MyHarbrelBanner.bmp"), std::string::npos) << harbrel;
}

}  // namespace
