// The personal-page wizard's pages in a test frame on the test display,
// against the stand-in web service: colour scheme, mix information, custom
// tabs, slots and personal information. Each keeps a screenshot.
#include "Screenshots.h"
#include "StandIn.h"
#include "farsend/ColorSchemePage.h"
#include "farsend/CustomTabPage.h"
#include "farsend/FarsendApp.h"
#include "farsend/FarsendResources.h"
#include "farsend/MixInfoPage.h"
#include "farsend/PersonalInfoPage.h"
#include "farsend/SlotPage.h"
#include "farsend/WizardFrame.h"
#include "mfc/BoxSeam.h"
#include "tests/support/ScreenCapture.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace farsendtest;

// The application object the pages read (has-performance, mix name).
CFarsendApp g_app;

// Asks the frame to run its next step. PageFrame::OnDialogMessage takes it before the base class
// can see it.
constexpr UINT kRunStep = WM_APP + 7;

// The zeroed buffer makes a window without text, or a failed call, read as an empty string. Text
// beyond 4095 characters is cut.
std::string Text(HWND window) {
    char text[4096] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string ItemText(const CDialog& page, int id) { return Text(GetDlgItem(page.GetSafeHwnd(), id)); }
// Windows counts a control as visible only if its parents are visible too, so the frame must be
// shown before this can return true.
bool ItemVisible(const CDialog& page, int id) { return IsWindowVisible(GetDlgItem(page.GetSafeHwnd(), id)); }
// Unlike visibility, this looks at the control's own state alone, so a hidden control can still
// count as enabled.
bool ItemEnabled(const CDialog& page, int id) { return IsWindowEnabled(GetDlgItem(page.GetSafeHwnd(), id)); }

// Sends the notification a control would send to its page. The call returns after the page has
// handled it, so results can be checked at once. The control itself does not change: a selection
// or text has to be set beforehand.
void Command(const CDialog& page, int id, int code) {
    SendMessageA(page.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, code), (LPARAM)GetDlgItem(page.GetSafeHwnd(), id));
}
void Click(const CDialog& page, int id) { Command(page, id, BN_CLICKED); }
// Replaces the whole text, as opposed to adding keystrokes. For the name box the tests follow it
// with CBN_EDITCHANGE and CBN_KILLFOCUS through Command, in the order a user's typing and leaving
// would give.
void Type(const CDialog& page, int id, const char* text) {
    SetWindowTextA(GetDlgItem(page.GetSafeHwnd(), id), text);
}

// Reads the selected list entry, not the text in the edit field. A name that was typed but is not
// in the list gives CB_ERR (-1) and so an empty string, which lets tests tell an offered name from
// a typed one.
std::string ComboSelection(const CDialog& page, int id) {
    HWND box = GetDlgItem(page.GetSafeHwnd(), id);
    const int selection = (int)SendMessageA(box, CB_GETCURSEL, 0, 0);
    if (selection < 0) return "";
    char text[512] = {};
    SendMessageA(box, CB_GETLBTEXT, (WPARAM)selection, (LPARAM)text);
    return text;
}

// Returns the row as stored, with the tabs that separate its columns. A row that does not exist
// leaves the zeroed buffer, so it reads as empty.
std::string ListLine(const CDialog& page, int id, int row) {
    char text[512] = {};
    SendMessageA(GetDlgItem(page.GetSafeHwnd(), id), LB_GETTEXT, (WPARAM)row, (LPARAM)text);
    return text;
}

// A frame whose pages the test supplies and whose steps run one by one
// inside its modal loop (each after the messages the one before posted).
class PageFrame : public CWizardFrame {
public:
    PageFrame() : CWizardFrame(IDD_WIZARD_FRAME, nullptr) {}
    // Run in order, once each, and then the frame closes. The lambdas capture the test's locals by
    // reference, so they are valid only until DoModal returns.
    std::vector<std::function<void(PageFrame&)>> steps;
    // The pages that receive the pass-through button's action. They are not owned and stay empty
    // in tests without custom tabs.
    std::vector<CCustomTabPage*> tabPages;

    // Takes the page by address. The tests declare their pages ahead of the frame, so the pages
    // are destroyed after it.
    void Add(CDialog& page, UINT dialogId) { AddPage("Page", &page, dialogId); }
    // Shows a page as the wizard does: switch, initialise again.
    void Show(int index) {
        // Without a visible frame ItemVisible would be false for all controls and a screenshot
        // would show nothing of the page.
        ShowWindow(SW_SHOW);
        ShowPage(index);
        // This is what makes a second Show of the same page meaningful: tests call it to see which
        // contents survive being set up again.
        GetPage(index)->InitDialogAgain();
    }
    // Finds the frame's own children, such as the Next button. Controls inside a page belong to
    // the page's window and are read through ItemText and its neighbours.
    HWND Item(int id) const { return ::GetDlgItem(m_hWnd, id); }
    void OnExportCompleted(int) override {}

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        // The hidden pass-through button: the armed list button's action.
        if (LOWORD(wParam) == kFramePassthruId) {
            // Goes to all listed pages, not just the one shown. A page that was left must
            // therefore have disarmed its button, or it would act here while out of sight.
            for (CCustomTabPage* page : tabPages) page->DoDefaultAction();
            return TRUE;
        }
        return CWizardFrame::OnCommand(wParam, lParam);
    }
    INT_PTR OnDialogMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == kRunStep) {
            if (m_next < steps.size()) {
                // The counter moves on before the step runs, and the next message is posted only
                // after it returns. A step that pumps messages, for example while a box is up, can
                // therefore neither repeat itself nor start its successor.
                steps[m_next++](*this);
                // Posting to a null handle would put the message in the thread's queue without a
                // window, so it is skipped once the frame's window is gone.
                if (m_hWnd) ::PostMessageA(m_hWnd, kRunStep, 0, 0);
            } else {
                // Reached when the steps are used up, also when a test supplied none. DoModal then
                // returns IDCANCEL, the same value as for a cancelled wizard.
                EndDialog(IDCANCEL);
            }
            return TRUE;
        }
        return CWizardFrame::OnDialogMessage(msg, wParam, lParam);
    }

private:
    // Index of the step to run next. It stops at steps.size(), which ends the dialog.
    size_t m_next = 0;
};

// A fault that makes the service answer path with reply (tabs and line
// feeds written for JSON).
std::string ReplyFault(const std::string& path, const std::string& reply) {
    // For path "/x" and a reply of A, tab, 1, line feed, the result is {"/x": {"reply": "A\t1\n"}}
    // with the two escapes spelled out. Other characters pass unchanged, so a reply must not hold
    // quotes or backslashes.
    std::string json;
    for (char c : reply) json += c == '\t' ? std::string("\\t") : c == '\n' ? std::string("\\n") : std::string(1, c);
    return "{\"" + path + "\": {\"reply\": \"" + json + "\"}}";
}

// One message box as the code under test asked for it. The caption is not kept.
struct Box {
    std::string text;
    UINT type;
};

class HarbrelPages : public ::testing::Test {
protected:
    void SetUp() override {
        // The tab pages hold a list view and a date control. Their window classes must be
        // registered before a dialog with such controls is created, or the creation fails.
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES | ICC_DATE_CLASSES};
        InitCommonControlsEx(&controls);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no page runs into a
        // service that is not there. TearDown still runs.
        ASSERT_TRUE(service.Ready()) << "the stand-in service is not running";
        SetDialogDriver([](UINT id, HWND dialog) {
            // Only the wizard frame gets the first step; other dialogs are left alone. It is
            // posted, so it waits until the frame's message loop fetches it.
            if (id == IDD_WIZARD_FRAME) PostMessageA(dialog, kRunStep, 0, 0);
        });
        // The box is recorded before the answer is chosen, so unexpected boxes are kept as well.
        SetMessageBoxHook([this](HWND, const char* text, const char*, UINT type) {
            boxes.push_back({text, type});
            // With no answer queued, a Yes/No box gets No and other boxes get OK. A test that
            // needs Yes has to queue it.
            if (answers.empty()) return (type & MB_YESNO) ? IDNO : IDOK;
            // Answers are used from the front, one per box whatever its kind: {IDYES, IDNO} says
            // Yes to the first box and No to the second.
            const int answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        });
        // g_app is shared by the whole program run, so a performance or mix name set by one test
        // would otherwise reach the next.
        g_app.SetHasPerformance(0);
        g_app.SetMixName("");
    }
    void TearDown() override {
        // The box hook captures this fixture, so it has to go before the fixture is destroyed.
        ClearBoxHooks();
        // Faults are held by the service rather than the test. The empty set stops them from
        // reaching the next test.
        service.SetFaults("{}");
    }

    // The requests since `from` whose request line holds `path`.
    std::vector<int> Requests(int from, const std::string& path) const {
        // Requests are numbered from 1, so an earlier RequestCount serves as the mark. With from =
        // 12 and a count of 14 now, numbers 13 and 14 are examined.
        std::vector<int> found;
        for (int n = from + 1; n <= service.RequestCount(); ++n)
            if (service.RequestLine(n).find(path) != std::string::npos) found.push_back(n);
        return found;
    }

    StandIn service;
    // In the order shown. Steps clear it before an action when they want to count only that
    // action's boxes.
    std::vector<Box> boxes;
    // Button ids for coming boxes, consumed by the hook.
    std::vector<int> answers;
};

// ---- colour schemes -------------------------------------------------------

TEST_F(HarbrelPages, SchemesAreAskedForOnceAndTheChoiceIsKept) {
    CColorSchemePage page;
    PageFrame frame;
    frame.Add(page, IDD_COLOR_SCHEME);
    // Taken before DoModal, because the page already queries the service while the frame opens,
    // ahead of the first step.
    const int before = service.RequestCount();
    frame.steps = {[&](PageFrame& f) {
        f.Show(0);
        EXPECT_EQ(page.GetSchemeCount(), 4);
        EXPECT_EQ(page.GetSelectedScheme(), CString("Midnight"));
        // The only page here is also the last one, where Next stands for the upload.
        EXPECT_EQ(Text(f.Item(kFrameNextId)), "&Upload  >>");
        page.SelectScheme("forest");
        EXPECT_STREQ(page.GetSelectedScheme(), "Midnight") << "names are compared with their case";
        page.SelectScheme("Forest");
        EXPECT_STREQ(page.GetSelectedScheme(), "Forest");
        // Paints what is pending at once. The screenshot and the pixel below are taken from the
        // screen, so an unpainted preview would show the old scheme.
        page.UpdateWindow();
        EXPECT_TRUE(KeepScreenshot(f.GetSafeHwnd(), "harbrel-color-scheme"));
        // The preview shows the scheme's band (dark green) near its top.
        RECT preview{};
        GetWindowRect(GetDlgItem(page.GetSafeHwnd(), kSchemePreviewId), &preview);
        // GetWindowRect yields screen coordinates, which is what the capture needs. One pixel, 200
        // to the right and 16 down, lies inside the band.
        const auto pixels = testsupport::CaptureScreen(preview.left + 200, preview.top + 16, 1, 1);
        ASSERT_EQ(pixels.size(), 1u);
        // The middle byte, green, is 0x5A = 90 against 0x28 = 40 and 0x32 = 50 in the outer ones,
        // hence a dark green.
        EXPECT_EQ(pixels[0], 0x285A32u) << std::hex << pixels[0];
        // Sets the page up a second time. The request count after DoModal shows that it used the
        // schemes it already had.
        f.Show(0);
        EXPECT_STREQ(page.GetSelectedScheme(), "Forest") << "the choice survives a re-showing";
    }};
    frame.DoModal();
    EXPECT_EQ(Requests(before, "/upload/styles.html").size(), 1u) << "no second query";
}

TEST_F(HarbrelPages, AFailedSchemeQueryIsAskedAgainAndAMissingPreviewEndsTheList) {
    // Set before the frame opens, so that the page's first query is the one that fails.
    service.SetFaults(R"({"/upload/styles.html": {"status": 500}})");
    CColorSchemePage page;
    PageFrame frame;
    frame.Add(page, IDD_COLOR_SCHEME);
    const int before = service.RequestCount();
    frame.steps = {[&](PageFrame& f) {
        EXPECT_EQ(page.GetSchemeCount(), 0);
        EXPECT_STREQ(page.GetSelectedScheme(), "");
        // One scheme per line: a name, a tab and its preview bitmap. "Four" follows the missing
        // preview on purpose: if the page merely skipped "Three", the count would be 3, but the
        // list ends there and the count is 2.
        service.SetFaults(
            R"({"/upload/styles.html": {"reply": "MIXstyles::One\tplain.bmp\nTwo\tforest.bmp\nThree\tmissing.bmp\nFour\tsunrise.bmp\n::"}})");
        f.Show(0);
        EXPECT_EQ(page.GetSchemeCount(), 2) << "the third preview is missing";
        EXPECT_STREQ(page.GetSelectedScheme(), "One");
    }};
    frame.DoModal();
    // One failed query while the frame opened and one from Show. A failure is not remembered as an
    // answer.
    EXPECT_EQ(Requests(before, "/upload/styles.html").size(), 2u);
}

// ---- mix information ------------------------------------------------------

TEST_F(HarbrelPages, MixInfoWithoutAPerformanceAndItsChecks) {
    CMixInfoPage page;
    PageFrame frame;
    frame.Add(page, IDD_MIX_INFO);
    frame.steps = {[&](PageFrame& f) {
        // Shows only the frame, without Show's second initialisation, so the checks below see the
        // page as its first setup left it.
        f.ShowWindow(SW_SHOW);
        EXPECT_FALSE(ItemEnabled(page, kMixPreviewBoxId));
        EXPECT_EQ(ItemText(page, kMixPreviewBoxId), "( 10 second preview requires a recorded performance )");
        EXPECT_FALSE(ItemVisible(page, kMixRemixableBoxId));
        EXPECT_FALSE(ItemVisible(page, kMixCompressionId));
        EXPECT_EQ(page.GetCompressionIndex(), 3);
        EXPECT_EQ(ComboSelection(page, kMixCategoryId), "House") << "the sorted list's first entry";
        EXPECT_TRUE(KeepScreenshot(f.GetSafeHwnd(), "harbrel-mix-info"));

        // The checks come one at a time. With artist and title empty only their box appears, and
        // the focus goes to the artist field; the mix format is not mentioned until both are
        // filled in.
        EXPECT_EQ(page.CheckFields(), 0);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Please fill in both 'Artist' and 'Title' fields.");
        EXPECT_EQ(GetFocus(), GetDlgItem(page.GetSafeHwnd(), 1007));
        Type(page, 1007, "Artist");
        Type(page, 1009, "Title");
        EXPECT_EQ(page.CheckFields(), 0) << "neither version ticked";
        EXPECT_EQ(boxes.back().text,
                  "You have not selected a mix format to upload.\n\nPlease check one (or both) of the option check boxes.");
        page.SetRemixable(1);
        // SetRemixable sets the value in the page, and UpdateData(FALSE) carries it to the check
        // box, so a later read of the controls finds the same state.
        page.UpdateData(FALSE);
        EXPECT_EQ(page.CheckFields(), 1);

        // Moves to the third category first, so that the return to "House" after Show is a real
        // change.
        SendMessageA(GetDlgItem(page.GetSafeHwnd(), kMixCategoryId), CB_SETCURSEL, 2, 0);
        f.Show(0);
        EXPECT_EQ(ComboSelection(page, kMixCategoryId), "House") << "each showing starts at the first category";
        EXPECT_STREQ(page.GetArtist(), "Artist") << "typed values survive";

        page.LoadArtistInfo("dj@example.org");
        EXPECT_STREQ(page.GetArtist(), "Test Artist");
        Type(page, 1007, "Kept");
        // The result is not needed. The call reads the typed text back into the page before the
        // service is asked; the test on typed values further down leaves this out on purpose.
        page.GetArtist();
        // Removes one key from the service's otherwise normal answer. The page then treats the
        // answer as unusable and keeps the artist.
        service.SetFaults(R"({"/upload/getartistinfo.html": {"drop": ["MIXurl::"]}})");
        page.LoadArtistInfo("dj@example.org");
        EXPECT_STREQ(page.GetArtist(), "Kept") << "an answer without the address changes nothing";
    }};
    frame.DoModal();
    // A count is also the number of the latest request, here the second LoadArtistInfo.
    const int last = service.RequestCount();
    EXPECT_NE(service.RequestLine(last).find("email=dj@example.org"), std::string::npos);
}

TEST_F(HarbrelPages, MixInfoWithAPerformanceAndEscapeEndsTheWizard) {
    // Set before the frame opens, because the page takes the performance flag and the title from
    // g_app while it is set up.
    g_app.SetHasPerformance(1);
    g_app.SetMixName("Night Mix");
    CMixInfoPage page;
    PageFrame frame;
    frame.Add(page, IDD_MIX_INFO);
    frame.steps = {
        [&](PageFrame&) {
            EXPECT_TRUE(ItemEnabled(page, kMixPreviewBoxId));
            EXPECT_EQ(page.IsPreviewChecked(), 1);
            EXPECT_STREQ(page.GetTitle(), "Night Mix");
            HWND description = GetDlgItem(page.GetSafeHwnd(), kMixDescriptionId);
            SetFocus(description);
            // Posted rather than sent, so the key travels through the modal loop as a real one
            // does. The steps that follow give the loop turns to deal with it.
            PostMessageA(description, WM_KEYDOWN, VK_ESCAPE, 0);
            PostMessageA(description, WM_KEYUP, VK_ESCAPE, 0xC0000001);
        },
        [&](PageFrame&) {},  // the edit's closing request is on its way
        [&](PageFrame&) {},
        [&](PageFrame&) { ADD_FAILURE() << "Escape did not end the wizard"; },
    };
    // Running out of steps would return IDCANCEL as well. The failure in the last step is what
    // tells the two endings apart.
    EXPECT_EQ(frame.DoModal(), IDCANCEL);
}

TEST_F(HarbrelPages, LoadingTheArtistKeepsWhatWasTypedOnTheMixInfoPage) {
    CMixInfoPage page;
    PageFrame frame;
    frame.Add(page, IDD_MIX_INFO);
    frame.steps = {[&](PageFrame& f) {
        f.Show(0);
        // Typed and not yet read back by anything.
        Type(page, 1007, "Mine");
        Type(page, 1009, "Typed Title");
        Type(page, kMixDescriptionId, "Typed text");
        service.SetFaults(R"({"/upload/getartistinfo.html": {"status": 500}})");
        page.LoadArtistInfo("dj@example.org");
        EXPECT_EQ(ItemText(page, 1007), "Mine") << "a failed query leaves the artist as it was";
        EXPECT_EQ(ItemText(page, 1009), "Typed Title");
        service.SetFaults("{}");
        // The artist changes in the controls while the title and the description stay. Writing all
        // values back without first reading the controls would overwrite the typed text with older
        // values.
        page.LoadArtistInfo("dj@example.org");
        EXPECT_EQ(ItemText(page, 1007), "Test Artist");
        EXPECT_EQ(ItemText(page, 1009), "Typed Title") << "only the artist comes from the service";
        EXPECT_EQ(ItemText(page, kMixDescriptionId), "Typed text");
        EXPECT_EQ(ComboSelection(page, kMixCategoryId), "House");
    }};
    frame.DoModal();
}

// ---- custom tabs ----------------------------------------------------------

class TabFrame {
public:
    TabFrame() {
        for (int i = 0; i < 3; ++i) {
            // The index decides which kind a page starts as: 0 is "Bio", 1 is "Links" and 2 is
            // "Gigs".
            pages[i].SetTabIndex(i);
            frame.Add(pages[i], IDD_CUSTOM_TAB);
            // Registers the page for the pass-through button. The pointers lead into this object's
            // own array, so a TabFrame must not be copied or moved after this.
            frame.tabPages.push_back(&pages[i]);
        }
    }
    // Declared ahead of the frame, so that the frame, which refers to them, is destroyed first.
    CCustomTabPage pages[3];
    PageFrame frame;
};

// Works as the user does: fill both fields, then press Add. An accepted link empties the fields
// and a refused one leaves them, so callers can tell the outcome from there.
void AddLink(CCustomTabPage& page, const char* address, const char* description) {
    Type(page, kTabFirstFieldId, address);
    Type(page, kTabSecondFieldId, description);
    Click(page, kTabAddId);
}

TEST_F(HarbrelPages, LinksGoOnTopGigsAtTheBottomAndTheSixthIsRefused) {
    TabFrame tabs;
    CCustomTabPage& links = tabs.pages[1];
    CCustomTabPage& gigs = tabs.pages[2];
    tabs.frame.steps = {[&](PageFrame& f) {
        f.ShowWindow(SW_SHOW);
        EXPECT_STREQ(tabs.pages[0].GetCurrentName(), "Bio");
        EXPECT_TRUE(ItemVisible(tabs.pages[0], kTabTextId));
        f.Show(1);
        EXPECT_STREQ(links.GetCurrentName(), "Links");
        EXPECT_TRUE(ItemVisible(links, kTabHttpId));
        EXPECT_FALSE(ItemVisible(links, kTabTextId));
        EXPECT_EQ(ItemText(links, kTabFirstLabelId), "URL  :");
        AddLink(links, "first.example", "First");
        AddLink(links, "second.example", "");
        ASSERT_EQ(links.GetItemCount(), 2);
        EXPECT_STREQ(links.GetItem(0).first, "second.example") << "a new link goes on top";
        EXPECT_STREQ(links.GetItem(1).second, "First");
        EXPECT_EQ(ItemText(links, kTabFirstFieldId), "") << "the fields are emptied";
        EXPECT_TRUE(KeepScreenshot(f.GetSafeHwnd(), "harbrel-custom-tab-links"));
        // The format is the kind, the tab's name, the number of items and one line per item with a
        // tab between its two texts. An empty second text keeps its tab, as the line for
        // second.example shows.
        EXPECT_STREQ(links.BuildTabData(), "list\nLinks\n2\nsecond.example\t\nfirst.example\tFirst\n");
        // Two links are present, so these three bring the list to its limit of 5 and the next one
        // is refused.
        for (const char* address : {"3.example", "4.example", "5.example"}) AddLink(links, address, "x");
        AddLink(links, "six.example", "sixth");
        EXPECT_EQ(links.GetItemCount(), 5);
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back().text, "Cannot add item.  You can add a total of 5 Links in My Harbrel.");
        EXPECT_EQ(ItemText(links, kTabFirstFieldId), "six.example") << "the refused item's fields keep their text";
        EXPECT_EQ(ItemText(links, kTabSecondFieldId), "sixth");

        f.Show(2);
        EXPECT_TRUE(ItemVisible(gigs, kTabDateId));
        EXPECT_FALSE(ItemVisible(gigs, kTabFirstFieldId));
        Type(gigs, kTabSecondFieldId, "The Hall");
        // A gig's first text comes from the date control, which is why only the second field is
        // filled before Add.
        Click(gigs, kTabAddId);
        Type(gigs, kTabSecondFieldId, "The Park");
        Click(gigs, kTabAddId);
        ASSERT_EQ(gigs.GetItemCount(), 2);
        EXPECT_STREQ(gigs.GetItem(1).second, "The Park") << "a new gig goes at the bottom";
        // The date is not fixed by the test, so only its stable parts are checked: the weekday
        // ending followed by two blanks, and the last nine characters, two blanks plus "7:00 PM".
        const std::string when = gigs.GetItem(0).first.str();
        // "Friday  December 18, 2026  7:00 PM"
        EXPECT_NE(when.find("day  "), std::string::npos) << when;
        EXPECT_EQ(when.substr(when.size() - 9), "  7:00 PM") << when;
        EXPECT_TRUE(KeepScreenshot(f.GetSafeHwnd(), "harbrel-custom-tab-gigs"));
        // A text tab without text is sent as kind "null" with its name alone.
        EXPECT_STREQ(tabs.pages[0].BuildTabData(), "null\nBio\n");
    }};
    tabs.frame.DoModal();
}

// The list's order as its rows show it, first columns joined by blanks.
std::string RowOrder(const CCustomTabPage& page) {
    std::string order;
    HWND list = GetDlgItem(page.GetSafeHwnd(), kTabItemsId);
    for (int row = 0; row < ListView_GetItemCount(list); ++row) {
        char text[256] = {};
        ListView_GetItemText(list, row, 0, text, sizeof text);
        // Puts the blank in front of all rows but the first, so "a b c" has none at either end.
        order += (row ? " " : "") + std::string(text);
    }
    return order;
}

TEST_F(HarbrelPages, ItemsMoveAndDeleteInTheListAndInTheTabData) {
    TabFrame tabs;
    CCustomTabPage& links = tabs.pages[1];
    tabs.frame.steps = {[&](PageFrame& f) {
        f.Show(1);
        // New links go on top, so adding c, b, a yields the order a b c.
        for (const char* address : {"c", "b", "a"}) AddLink(links, address, address);
        EXPECT_EQ(RowOrder(links), "a b c");
        HWND list = GetDlgItem(links.GetSafeHwnd(), kTabItemsId);
        // Changing the state from code makes the list view notify its parent, as a click would,
        // and the page sets the arrow buttons from that.
        ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        // The focus in the list is what arms Delete as the default action, checked below.
        SetFocus(list);
        EXPECT_FALSE(ItemEnabled(links, kTabUpId)) << "the first row cannot go up";
        EXPECT_TRUE(ItemEnabled(links, kTabDownId));
        EXPECT_EQ(links.GetPendingDefault(), kTabDeleteId);
        // The selection travels with the moved row, so repeated clicks act on the same item: a b c
        // becomes b a c, then b c a.
        Click(links, kTabDownId);
        EXPECT_EQ(RowOrder(links), "b a c");
        Click(links, kTabDownId);
        EXPECT_EQ(RowOrder(links), "b c a");
        EXPECT_FALSE(ItemEnabled(links, kTabDownId)) << "the last row cannot go down";
        Click(links, kTabUpId);
        EXPECT_EQ(RowOrder(links), "b a c");
        EXPECT_STREQ(links.BuildTabData(), "list\nLinks\n3\nb\tb\na\ta\nc\tc\n") << "the data follows the rows";
        // Row "a" is still the selected one after its moves, so it is the one that goes.
        Click(links, kTabDeleteId);
        EXPECT_EQ(RowOrder(links), "b c");
        EXPECT_STREQ(links.BuildTabData(), "list\nLinks\n2\nb\tb\nc\tc\n");
    }};
    tabs.frame.DoModal();
}

TEST_F(HarbrelPages, EnterWithAddArmedAddsInsteadOfGoingOn) {
    TabFrame tabs;
    CCustomTabPage& links = tabs.pages[1];
    tabs.frame.steps = {
        [&](PageFrame& f) {
            f.Show(1);
            HWND address = GetDlgItem(links.GetSafeHwnd(), kTabFirstFieldId);
            SetFocus(address);
            Type(links, kTabFirstFieldId, "enter.example");
            EXPECT_EQ(links.GetPendingDefault(), kTabAddId);
            // The low word of the reply is the default button's id. While Add is armed the frame
            // names its hidden pass-through button, so Enter reaches the page's Add and not Next.
            EXPECT_EQ(LOWORD(SendMessageA(f.GetSafeHwnd(), DM_GETDEFID, 0, 0)), kFramePassthruId);
            // Enter has to pass through the modal loop, which turns it into the default button's
            // command. Sent straight to the field it would never become one.
            PostMessageA(address, WM_KEYDOWN, VK_RETURN, 0);
            PostMessageA(address, WM_KEYUP, VK_RETURN, 0xC0000001);
        },
        [&](PageFrame& f) {
            // This step was posted after the key messages, so Enter has been dealt with by now.
            EXPECT_EQ(f.GetCurrentPage(), 1) << "Enter did not go on to the next page";
            ASSERT_EQ(links.GetItemCount(), 1);
            EXPECT_STREQ(links.GetItem(0).first, "enter.example");
            EXPECT_EQ(links.GetPendingDefault(), 0) << "with the field empty, Next is the default again";
            EXPECT_EQ(LOWORD(SendMessageA(f.GetSafeHwnd(), DM_GETDEFID, 0, 0)), kFrameNextId);
            // A page left with Add armed: Enter on the next page is Next's
            // again, and the page left adds nothing.
            Type(links, kTabFirstFieldId, "left.example");
            EXPECT_EQ(links.GetPendingDefault(), kTabAddId);
            f.Show(2);
            EXPECT_EQ(links.GetPendingDefault(), 0);
            EXPECT_EQ(LOWORD(SendMessageA(f.GetSafeHwnd(), DM_GETDEFID, 0, 0)), kFrameNextId);
            // Presses the hidden button by hand. The frame passes it to all three tab pages, and
            // the count stays at 1 because the page left behind is no longer armed.
            SendMessageA(f.GetSafeHwnd(), WM_COMMAND, kFramePassthruId, 0);
            EXPECT_EQ(links.GetItemCount(), 1);
        },
    };
    tabs.frame.DoModal();
}

TEST_F(HarbrelPages, NoToTheTypeChangeWarningRestoresEverything) {
    TabFrame tabs;
    CCustomTabPage& links = tabs.pages[1];
    tabs.frame.steps = {[&](PageFrame& f) {
        f.Show(1);
        AddLink(links, "a.example", "A");
        AddLink(links, "b.example", "B");
        HWND names = GetDlgItem(links.GetSafeHwnd(), kTabNameId);
        // Selecting from code sends no notification, so Command delivers it below. By then the box
        // already shows "Bio", and a No has to put "Links" back.
        SendMessageA(names, CB_SETCURSEL, 0, 0);  // "Bio"
        answers = {IDNO};
        // Drops earlier boxes, so that the count below covers the warning alone.
        boxes.clear();
        Command(links, kTabNameId, CBN_SELCHANGE);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text,
                  "Warning!  Any 'Links' information will be lost if you change this TAB to 'Bio'.\n\n"
                  "Are you sure you want to chage this TAB to 'Bio'?");
        EXPECT_EQ(ComboSelection(links, kTabNameId), "Links");
        EXPECT_STREQ(links.GetCurrentName(), "Links");
        EXPECT_EQ(links.GetItemCount(), 2);
        EXPECT_TRUE(ItemVisible(links, kTabItemsId));
        EXPECT_STREQ(links.BuildTabData(), "list\nLinks\n2\nb.example\tB\na.example\tA\n");

        SendMessageA(names, CB_SETCURSEL, 0, 0);
        answers = {IDYES};
        Command(links, kTabNameId, CBN_SELCHANGE);
        EXPECT_STREQ(links.GetCurrentName(), "Bio");
        // After Yes the items are gone for good and the page has turned into a text tab, which
        // sends no list.
        EXPECT_EQ(links.GetItemCount(), 0);
        EXPECT_TRUE(ItemVisible(links, kTabTextId));
        EXPECT_STREQ(links.BuildTabData(), "null\nBio\n");
    }};
    tabs.frame.DoModal();
}

TEST_F(HarbrelPages, ListTabsCannotBeRenamedAndOtherNamesBecomeTextTabs) {
    TabFrame tabs;
    CCustomTabPage& links = tabs.pages[1];
    CCustomTabPage& bio = tabs.pages[0];
    tabs.frame.steps = {[&](PageFrame& f) {
        f.Show(1);
        Type(links, kTabNameId, "Mine");
        // The edit notification tells the page that the name was typed; leaving the field follows
        // it.
        Command(links, kTabNameId, CBN_EDITCHANGE);
        Command(links, kTabNameId, CBN_KILLFOCUS);
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back().text, "You can't rename the 'Links' or 'Gigs' list fields.");
        // The refusal puts the old name back into the field as well as keeping it in the page.
        EXPECT_EQ(ItemText(links, kTabNameId), "Links");
        EXPECT_STREQ(links.GetCurrentName(), "Links");

        f.Show(0);
        Type(bio, kTabTextId, "About me");
        Type(bio, kTabNameId, "My Story");
        Command(bio, kTabNameId, CBN_EDITCHANGE);
        Command(bio, kTabNameId, CBN_KILLFOCUS);
        EXPECT_STREQ(bio.GetCurrentName(), "My Story");
        // ComboSelection reads only list entries, so this shows that the typed name was added to
        // the list and selected.
        EXPECT_EQ(ComboSelection(bio, kTabNameId), "My Story") << "offered as a text tab of its own";
        // With text present the kind is "normal" instead of "null", and the text follows the name.
        EXPECT_STREQ(bio.BuildTabData(), "normal\nMy Story\nAbout me\n") << "renaming keeps the text";

        // What the wizard's loading does: kinds by name in any case.
        links.SelectTab("gigs");
        // The name comes back in the list's spelling, not in the lower case that was asked for.
        EXPECT_STREQ(links.GetCurrentName(), "Gigs");
        // A name that is not among the known kinds becomes a text tab, and it must still be
        // selected after the page is set up again by Show.
        tabs.pages[2].SelectTab("Tour Diary");
        f.Show(2);
        EXPECT_EQ(ComboSelection(tabs.pages[2], kTabNameId), "Tour Diary");
        EXPECT_TRUE(ItemVisible(tabs.pages[2], kTabTextId));
    }};
    tabs.frame.DoModal();
}

TEST_F(HarbrelPages, ShownAgainATabKeepsItsContentsAndAFailedKindsQueryKeepsItsName) {
    TabFrame tabs;
    CCustomTabPage& links = tabs.pages[1];
    CCustomTabPage& bio = tabs.pages[0];
    // Expected after each return to the page. The link added last, b.example, stands first.
    const char* linksData = "list\nLinks\n2\nb.example\tB\na.example\tA\n";
    tabs.frame.steps = {[&](PageFrame& f) {
        f.Show(0);
        Type(bio, kTabTextId, "About me");
        f.Show(1);
        AddLink(links, "a.example", "A");
        AddLink(links, "b.example", "B");
        const auto arrow = [&] {
            return SendMessageA(GetDlgItem(links.GetSafeHwnd(), kTabUpId), BM_GETIMAGE, IMAGE_ICON, 0);
        };
        const LRESULT firstArrow = arrow();
        f.Show(2);
        f.Show(1);
        EXPECT_EQ(arrow(), firstArrow) << "each showing loads a new icon and drops the old one";
        EXPECT_EQ(RowOrder(links), "b.example a.example");
        char description[64] = {};
        // Column 1 holds the description. RowOrder reads column 0 only, so this column needs a
        // check of its own.
        ListView_GetItemText(GetDlgItem(links.GetSafeHwnd(), kTabItemsId), 0, 1, description, sizeof description);
        EXPECT_STREQ(description, "B") << "the rebuilt columns show the second texts again";
        EXPECT_STREQ(links.BuildTabData(), linksData);
        f.Show(0);
        EXPECT_STREQ(bio.BuildTabData(), "normal\nBio\nAbout me\n");

        // The kinds cannot be fetched on the next showing: the page says so
        // and still sends what it holds under its name.
        service.SetFaults(R"({"/upload/tabs.html": {"status": 500}})");
        boxes.clear();
        f.Show(1);
        EXPECT_EQ(boxes.size(), 1u);
        // Reads the box's text and not its selection, because without kinds there may be no list
        // entry to select.
        EXPECT_EQ(ItemText(links, kTabNameId), "Links");
        EXPECT_STREQ(links.BuildTabData(), linksData);
        EXPECT_TRUE(KeepScreenshot(f.GetSafeHwnd(), "harbrel-custom-tab-no-kinds"));
        service.SetFaults("{}");
        f.Show(1);
        // Once the kinds arrive again the name is a real selection in the list, not just text in
        // the field.
        EXPECT_EQ(ComboSelection(links, kTabNameId), "Links");
        EXPECT_STREQ(links.BuildTabData(), linksData);
    }};
    tabs.frame.DoModal();
}

// ---- slots ----------------------------------------------------------------

TEST_F(HarbrelPages, SlotsUsageAndTheLimit) {
    struct Case {
        const char* songs;  // the song list's value
        bool over;
        const char* usage;
    };
    // The limit is 2.5 MB and a song's two sizes both count. First case: 1.25 + 0.5 + 0.5 = 2.25,
    // shown as 2.2. Second: 1 + 1 + 0.5 = 2.5, exactly the limit and still allowed. Third: 2 + 1 =
    // 3, over by 0.5.
    const Case cases[] = {
        {"First\t1.25\t0.5\nSecond\t0\t0\nThird\t0.5\t0\n", false, "Usage:  2.2 of 2.5 MB"},
        {"A\t1\t1\nB\t0.5\t0\n", false, "Usage:  2.5 of 2.5 MB"},
        {"A\t2\t1\n", true, "OVER LIMIT by 0.5 MB"},
    };
    for (const Case& c : cases) {
        // The value stands between its key and a closing "::". The fault must be in place before
        // the page asks for the songs.
        service.SetFaults(ReplyFault("/upload/getsonglist.html", std::string("MIXsongs::") + c.songs + "::"));
        CSlotPage page;
        page.SetEmail("dj@example.org");
        page.SetPassword("secret");
        PageFrame frame;
        frame.Add(page, IDD_SLOTS);
        frame.steps = {[&](PageFrame& f) {
            f.ShowWindow(SW_SHOW);
            f.Show(0);
            // Holds for the shorter lists too: slots without a song line count as empty ones.
            EXPECT_EQ(page.GetSlotCount(), 3);
            EXPECT_DOUBLE_EQ(page.GetLimit(), 2.5);
            EXPECT_EQ(ItemText(page, kSlotUsageId), c.usage);
            EXPECT_EQ(ItemVisible(page, kSlotTipId), c.over);
            // The text is set even while the tip is hidden, so this check needs no condition.
            EXPECT_EQ(ItemText(page, kSlotTipId), "Tip: Total usage must be less than 2.5 MB before upload.");
            EXPECT_EQ(IsWindowEnabled(f.Item(kFrameNextId)) != 0, !c.over) << c.songs;
            EXPECT_EQ(ItemText(page, kSlotCountLineId), "Pick a slot to store your Mix.  You can upload up to 3 mixes.");
            // Compares addresses, which is enough here: c refers to the array's own element, so
            // only the first case matches.
            if (c.songs == cases[0].songs) {
                // The size is the sum of both parts, 1.25 + 0.5 = 1.75.
                EXPECT_EQ(ListLine(page, kSlotListId, 0), "\t1\tFirst\t1.75 MB");
                EXPECT_EQ(ListLine(page, kSlotListId, 1), "\t2\t< empty >");
                // Slots count from 0 here and from 1 on the screen, so this is the row labelled 2.
                // It is empty because both its sizes are 0.
                EXPECT_EQ(page.GetSelectedSlot(), 1) << "the first empty slot";
                EXPECT_FALSE(ItemEnabled(page, kClearSlotId));
                EXPECT_TRUE(KeepScreenshot(f.GetSafeHwnd(), "harbrel-slots"));
            }
            if (c.over) {
                EXPECT_TRUE(KeepScreenshot(f.GetSafeHwnd(), "harbrel-slots-over-limit"));
            }
        }};
        frame.DoModal();
    }
}

TEST_F(HarbrelPages, OverTheLimitNextIsDisabledOnlyWhileTheSlotPageIsShown) {
    // A single song of 2 + 1 = 3 MB is enough to pass the limit of 2.5 MB.
    service.SetFaults(ReplyFault("/upload/getsonglist.html", "MIXsongs::A\t2\t1\n::"));
    CMixInfoPage mixInfo;
    CSlotPage slots;
    slots.SetEmail("dj@example.org");
    slots.SetPassword("secret");
    PageFrame frame;
    frame.Add(mixInfo, IDD_MIX_INFO);
    frame.Add(slots, IDD_SLOTS);
    frame.steps = {[&](PageFrame& f) {
        f.Show(1);
        EXPECT_EQ(ItemText(slots, kSlotUsageId), "OVER LIMIT by 0.5 MB");
        EXPECT_FALSE(IsWindowEnabled(f.Item(kFrameNextId)));
        f.Show(0);  // Back to the mix information
        EXPECT_TRUE(IsWindowEnabled(f.Item(kFrameNextId))) << "the page left behind still blocks Next";
        f.Show(1);
        // Coming back blocks Next again, so the block belongs to the page shown and is worked out
        // at each showing.
        EXPECT_FALSE(IsWindowEnabled(f.Item(kFrameNextId)));
    }};
    frame.DoModal();
}

TEST_F(HarbrelPages, ClearSlotSendsTheZeroBasedSlotAndResetsOnlyWhenThePageWasRegenerated) {
    for (const bool regenerated : {true, false}) {
        // Without a fault the service sends its own songs and the clear goes through. In the
        // second run the clear request is answered normally but generating the page is not, and
        // the slot has to count as not cleared.
        service.SetFaults(regenerated ? "{}" : ReplyFault("/cgi-bin/gen_mykelt_data.pl", "sorry"));
        CSlotPage page;
        page.SetEmail("dj@example.org");
        page.SetPassword("secret");
        PageFrame frame;
        frame.Add(page, IDD_SLOTS);
        int before = 0;
        frame.steps = {[&](PageFrame& f) {
            f.Show(0);
            SendMessageA(GetDlgItem(page.GetSafeHwnd(), kSlotListId), LB_SETCURSEL, 0, 0);
            // Setting the selection from code sends no notification, and it is the notification
            // that enables the Clear button.
            Command(page, kSlotListId, LBN_SELCHANGE);
            EXPECT_TRUE(ItemEnabled(page, kClearSlotId));
            before = service.RequestCount();
            // Yes confirms the clear; No answers the box that follows a success. In the failing
            // run only one box appears and the second answer stays unused.
            answers = {IDYES, IDNO};
            boxes.clear();
            Click(page, kClearSlotId);
            ASSERT_FALSE(boxes.empty());
            EXPECT_EQ(boxes[0].text, "Are you sure you want to clear 'First Song' in Slot #1?");
            const std::vector<int> clears = Requests(before, "/upload/clearmyharbelslot.html?");
            ASSERT_EQ(clears.size(), 1u);
            const std::vector<std::string> fields = service.Fields(clears[0]);
            // Compares the whole list, so an extra or misplaced field fails too. Slot #1 on the
            // screen travels as slot=0.
            EXPECT_EQ(fields, (std::vector<std::string>{"query email=dj@example.org", "query password=secret",
                                                        "query slot=0"}));
            // The page is generated once in both runs. Only the answer to it differs.
            EXPECT_EQ(Requests(before, "gen_mykelt_data.pl").size(), 1u);
            EXPECT_EQ(page.GetSlot(0).empty, regenerated);
            EXPECT_EQ(page.GetSelectedSlot(), 0);
            if (regenerated) {
                EXPECT_EQ(ListLine(page, kSlotListId, 0), "\t1\t< empty >");
                ASSERT_EQ(boxes.size(), 2u);
                // rfind with position 0 tests for a prefix, so the rest of the message is left
                // open.
                EXPECT_EQ(boxes[1].text.rfind("The mix in Slot #1 has been removed from your My Harbrel page", 0), 0u);
                EXPECT_FALSE(ItemEnabled(page, kClearSlotId));
                // Clearing takes the slot's 1.75 MB out of the total and leaves the 0.5 MB of the
                // other slots.
                EXPECT_EQ(ItemText(page, kSlotUsageId), "Usage:  0.5 of 2.5 MB");
            } else {
                EXPECT_EQ(ListLine(page, kSlotListId, 0), "\t1\tFirst Song\t1.75 MB");
                EXPECT_EQ(boxes.size(), 1u) << "a failed clear says nothing more";
                EXPECT_TRUE(ItemEnabled(page, kClearSlotId));
            }
        }};
        frame.DoModal();
    }
}

// ---- personal information --------------------------------------------------

TEST_F(HarbrelPages, PersonalInfoLoadsTheProfileAndKeepsTheDefaultsForUnknownPlaces) {
    CPersonalInfoPage page;
    PageFrame frame;
    frame.Add(page, IDD_PERSONAL_INFO);
    frame.steps = {[&](PageFrame& f) {
        f.ShowWindow(SW_SHOW);
        // Given in mixed case to show that the page turns both the address and the password into
        // lower case.
        page.SetEmail("DJ@Example.org");
        page.SetPassword("SeCret1");
        EXPECT_STREQ(page.GetEmail(), "dj@example.org");
        EXPECT_STREQ(page.GetPassword(), "secret1");
        EXPECT_EQ(ItemText(page, kProfileEmailId), "dj@example.org");
        EXPECT_EQ(ComboSelection(page, kProfileCountryId), "USA");
        EXPECT_EQ(ComboSelection(page, kProfileStateId), "CA -- California");
        EXPECT_EQ(ItemText(page, kProfilePictureId), "< use default picture >");
        EXPECT_FALSE(ItemEnabled(page, kProfileClearId));

        // Five of the six keys: nothing changes.
        service.SetFaults(R"({"/upload/getartistinfo.html": {"drop": ["MIXpicture_name::"]}})");
        page.LoadArtistInfo("dj@example.org");
        // One missing key is enough to reject the whole answer: the artist and the city, which did
        // arrive, are not taken over either.
        EXPECT_STREQ(page.GetArtistName(), "");
        EXPECT_STREQ(page.GetCity(), "");

        service.SetFaults("{}");
        page.LoadArtistInfo("dj@example.org");
        EXPECT_STREQ(page.GetArtistName(), "Test Artist");
        EXPECT_STREQ(page.GetCity(), "Leeds");
        EXPECT_EQ(ItemText(page, kProfilePictureId), "< test.jpg >");
        EXPECT_TRUE(ItemEnabled(page, kProfileClearId));
        // Sets the page up again with the loaded profile, which is when the stored country and
        // state are looked up in the lists.
        f.Show(0);
        // The stored "UK" and the empty state are in neither list.
        EXPECT_EQ(ComboSelection(page, kProfileCountryId), "USA");
        EXPECT_EQ(ComboSelection(page, kProfileStateId), "CA -- California");
        EXPECT_STREQ(page.GetCountry(), "USA");
        EXPECT_STREQ(page.GetState(), "CA -- California");
        EXPECT_TRUE(ItemVisible(page, kProfileStateId));
        EXPECT_FALSE(ItemVisible(page, kProfileNotApplicableId));
        EXPECT_TRUE(KeepScreenshot(f.GetSafeHwnd(), "harbrel-personal-info"));

        SendMessageA(GetDlgItem(page.GetSafeHwnd(), kProfileCountryId), CB_SETCURSEL, 1, 0);  // Canada
        // The page hears of the new country only through this notification. It then swaps the
        // state list for the "not applicable" text.
        Command(page, kProfileCountryId, CBN_SELCHANGE);
        EXPECT_FALSE(ItemVisible(page, kProfileStateId));
        EXPECT_TRUE(ItemVisible(page, kProfileNotApplicableId));
        // Only the control is hidden. The page still returns the state chosen for the USA.
        EXPECT_STREQ(page.GetState(), "CA -- California") << "the state keeps its last selection";
        EXPECT_TRUE(KeepScreenshot(f.GetSafeHwnd(), "harbrel-personal-info-canada"));
    }};
    frame.DoModal();
}

TEST_F(HarbrelPages, ClearingThePictureSucceedsOrSaysItCouldNot) {
    CPersonalInfoPage page;
    PageFrame frame;
    frame.Add(page, IDD_PERSONAL_INFO);
    frame.steps = {[&](PageFrame&) {
        page.SetEmail("dj@example.org");
        page.SetPassword("secret");
        page.LoadArtistInfo("dj@example.org");
        // The service answers, but not with what the page takes for success, so an answer alone
        // does not count as cleared.
        service.SetFaults(ReplyFault("/upload/clearmyharbrelpicture.html", "not today"));
        boxes.clear();
        Click(page, kProfileClearId);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Unable to clear picture from MyHarbrel sever.");
        EXPECT_NE(boxes[0].type & MB_ICONEXCLAMATION, 0u);
        // After a failure the name stays as it was, including the brackets the page puts around a
        // stored picture.
        EXPECT_STREQ(page.GetPictureName(), "< test.jpg >");

        // Removed, but the page could not be generated: not cleared either.
        service.SetFaults(ReplyFault("/cgi-bin/gen_mykelt_data.pl", "busy"));
        Click(page, kProfileClearId);
        EXPECT_EQ(boxes.back().text, "Unable to clear picture from MyHarbrel sever.");

        service.SetFaults("{}");
        // Counted after the two failed attempts, so that only the successful one is found below.
        const int before = service.RequestCount();
        Click(page, kProfileClearId);
        EXPECT_EQ(boxes.back().text, "Picture cleared.  A default  picture will appear on your My Harbrel page.");
        // The page's value is empty, while the control shows the placeholder for the default
        // picture.
        EXPECT_STREQ(page.GetPictureName(), "");
        EXPECT_EQ(ItemText(page, kProfilePictureId), "< use default picture >");
        const std::vector<int> posts = Requests(before, "clearmyharbrelpicture.html");
        ASSERT_EQ(posts.size(), 1u);
        // Address and password travel as form fields here, unlike the slot clear, which puts them
        // into the query.
        EXPECT_EQ(service.Fields(posts[0]),
                  (std::vector<std::string>{"form email=dj@example.org", "form password=secret"}));
    }};
    frame.DoModal();
}

}  // namespace
