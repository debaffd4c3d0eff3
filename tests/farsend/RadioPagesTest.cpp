// The login page and the radio wizard's pages in a real wizard window,
// against the stand-in web service: the account queries and their answers,
// the profile checks, the URL placeholder, the choice page's hint and the
// password that follows the saved e-mail. Each page keeps a screenshot.
#include "Screenshots.h"
#include "StandIn.h"
#include "farsend/FarsendResources.h"
#include "farsend/RadioWizard.h"
#include "mfc/BoxSeam.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

using namespace farsendtest;

// A null window leaves the zeroed buffer untouched, so the result is "". Text beyond 4095
// characters is cut.
std::string Text(HWND window) {
    char text[4096] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// The radio wizard, modeless and shown, with every message box answered and
// kept.
class RadioPages : public ::testing::Test {
protected:
    void SetUp() override {
        // GoogleTest still runs TearDown after a skip here, which is why TearDown asks for the
        // window before destroying it.
        if (!service.Ready()) GTEST_SKIP() << "the stand-in service is not running (VELMARO_STANDIN_DIR)";
        service.SetFaults("{}");
        // The hook goes in before the wizard is created, so that a box raised during creation is
        // kept as well instead of waiting for a click. It holds this, so TearDown has to clear it
        // before the fixture goes.
        SetMessageBoxHook([this](HWND, const char* text, const char*, UINT) {
            boxes.push_back(text);
            return answer;
        });
        ASSERT_TRUE(wizard.Create(IDD_WIZARD_FRAME));
        wizard.ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        if (wizard.GetSafeHwnd()) wizard.DestroyWindow();
        ClearBoxHooks();
        service.SetFaults("{}");
    }
    // The tests use these positions: 0 login, 1 profile, 2 choice, 3 describe.
    HWND Page(int index) { return wizard.GetPage(index)->GetSafeHwnd(); }
    HWND Item(int page, int id) { return GetDlgItem(Page(page), id); }
    void Type(int page, int id, const char* text) { SetWindowTextA(Item(page, id), text); }
    // IsWindowVisible is true for a control only while its parents are visible too, so a test that
    // looks at controls shows their page first. The switch is made with ShowWindow alone, not
    // through the wizard's own navigation; where a test needs a page's start-up work it calls
    // InitDialogAgain itself.
    void ShowOnly(int index) {
        for (int i = 0; i < wizard.GetPageCount(); ++i) ShowWindow(Page(i), i == index ? SW_SHOW : SW_HIDE);
    }
    // The reply the service gives for the path ("" for its default).
    void Reply(const std::string& path, const std::string& reply) {
        service.SetFaults("{\"" + path + "\": {\"reply\": \"" + reply + "\"}}");
    }
    std::string LastRequest() const { return service.RequestLine(service.RequestCount()); }

    StandIn service;
    CRadioWizard wizard{nullptr};
    std::vector<std::string> boxes;
    int answer = IDOK;
};

// yesgoodpassword gives 0, notuser gives 1 and the other rows give 2, among them a reply without
// the MIXresult key, an HTTP 500 and a reset connection. A failed query therefore counts like a
// refused password and not like an unknown user.
TEST_F(RadioPages, CheckUserMapsTheServicesAnswers) {
    EXPECT_TRUE(KeepScreenshot(wizard.GetSafeHwnd(), "radio-page-login"));
    CLoginPage& login = wizard.LoginPage();
    // The address goes in before the password, because a change of the address can clear the
    // password box (see ThePasswordFollowsTheSavedEmail).
    Type(0, kLoginEmailId, "DJ@Example.ORG");
    Type(0, kLoginPasswordId, "SeCret1");
    const struct {
        const char* fault;
        int status;
    } cases[] = {
        {"{\"reply\": \"<p>MIXresult::yesgoodpassword::</p>\"}", 0},
        {"{\"reply\": \"MIXresult::notuser::\"}", 1},
        {"{\"reply\": \"MIXresult::yesbadpassword::\"}", 2},
        {"{\"reply\": \"MIXresult::unknownword::\"}", 2},
        {"{\"reply\": \"notuser\"}", 2},  // the key missing
        {"{\"status\": 500}", 2},
        {"{\"reset\": true}", 2},
    };
    for (const auto& c : cases) {
        // The fault is filed under the path with one slash, although the request line checked
        // below has two.
        service.SetFaults(std::string("{\"/upload/isuser.html\": ") + c.fault + "}");
        const int before = service.RequestCount();
        EXPECT_EQ(login.CheckUser(), c.status) << c.fault;
        // This has to stop the test: if nothing had been sent, LastRequest would read the request
        // of an earlier row.
        ASSERT_EQ(service.RequestCount(), before + 1) << c.fault;
        EXPECT_EQ(LastRequest(), "GET //upload/isuser.html?password=secret1&email=dj@example.org& HTTP/1.1")
            << "in lower case, password first";
    }
    EXPECT_TRUE(boxes.empty()) << "the user query shows nothing";

    // Counted anew, since the queries above are in the log as well.
    const int before = service.RequestCount();
    for (const char* email : {"", "dj@example.org"}) {
        Type(0, kLoginEmailId, email);
        // The first round has a password without an address, the second an address without a
        // password. CheckUser answers 2 for both, while Validate answers 1, the same value as for
        // an accepted address, so an empty field does not make Validate fail.
        Type(0, kLoginPasswordId, *email ? "" : "secret1");
        EXPECT_EQ(login.CheckUser(), 2) << "an empty field: " << email;
        EXPECT_EQ(login.Validate("auth_radio"), 1) << "an empty field: " << email;
    }
    EXPECT_EQ(service.RequestCount(), before) << "empty fields send nothing";
}

TEST_F(RadioPages, ValidateShowsTheAnswerAndFailsOnlyForAnUnconfirmedAddress) {
    Type(0, kLoginEmailId, "dj@example.org");
    Type(0, kLoginPasswordId, "secret1");
    // shown is the text expected in the box, null when no box may appear. The 404 row also gives
    // 0, but silently.
    const struct {
        const char* fault;
        int validated;
        const char* shown;
    } cases[] = {
        {"{\"reply\": \"MIXresult::emailnotvalidated::\"}", 0, "emailnotvalidated"},
        {"{\"reply\": \"MIXresult::ok::\"}", 1, "ok"},
        {"{\"status\": 404}", 0, nullptr},
    };
    for (const auto& c : cases) {
        boxes.clear();
        service.SetFaults(std::string("{\"/upload/validate.html\": ") + c.fault + "}");
        EXPECT_EQ(wizard.LoginPage().Validate("auth_harbrel"), c.validated) << c.fault;
        // The lists are compared in order, so the password has to come first and the tag last;
        // auth_tag carries the argument given to Validate.
        EXPECT_EQ(service.Fields(service.RequestCount()),
                  (std::vector<std::string>{"query password=secret1", "query email=dj@example.org",
                                            "query auth_tag=auth_harbrel"}));
        EXPECT_EQ(boxes, c.shown ? std::vector<std::string>{c.shown} : std::vector<std::string>{}) << c.fault;
    }
}

TEST_F(RadioPages, ThePasswordFollowsTheSavedEmail) {
    wizard.LoginPage().SetLogin("dj@example.org", "secret1");
    // Setting the text of a single-line edit box notifies its parent as typing does, so the page
    // reacts at once. One missing letter is enough to count as another address.
    Type(0, kLoginEmailId, "dj@example.or");
    EXPECT_EQ(Text(Item(0, kLoginPasswordId)), "") << "another address clears the password";
    Type(0, kLoginEmailId, "dj@example.org");
    EXPECT_EQ(Text(Item(0, kLoginPasswordId)), "secret1") << "the saved address brings it back";
}

TEST_F(RadioPages, TheProfileIsCheckedBeforeItIsSent) {
    ShowOnly(kRadioProfile);
    CRadioProfilePage& profile = wizard.ProfilePage();
    profile.SetEmail("DJ@Example.org");
    EXPECT_TRUE(KeepScreenshot(wizard.GetSafeHwnd(), "radio-page-profile"));
    // The rows fail in turn for a missing artist, a missing password, a missing verification, a
    // mismatch, and a blank or a hyphen in a password that does match its verification. The last
    // three also empty the verification box.
    const struct {
        const char *password, *verify, *artist;
        const char* shown;  // the start of the message, or null for none
        int focus;          // the control focused afterwards, 0 for any
        bool verifyEmptied;
    } cases[] = {
        {"secret1", "secret1", "", "This form is incomplete.", 0, false},
        {"", "secret1", "DJ X", "This form is incomplete.", kProfilePasswordId, false},
        {"secret1", "", "DJ X", "This form is incomplete.", kProfileVerifyId, false},
        {"secret1", "secret2", "DJ X", "The passwords do not match.", kProfileVerifyId, true},
        {"pass word", "pass word", "DJ X", "Please choose another password.", kProfileVerifyId, true},
        {"pass-1", "pass-1", "DJ X", "Please choose another password.", kProfileVerifyId, true},
    };
    const int before = service.RequestCount();
    for (const auto& c : cases) {
        boxes.clear();
        Type(1, kProfilePasswordId, c.password);
        Type(1, kProfileVerifyId, c.verify);
        Type(1, kProfileArtistId, c.artist);
        // The focus starts in the artist box so that a move can be seen. A row with focus 0 is
        // checked too: the focus must still be in the artist box after Submit.
        SetFocus(Item(1, kProfileArtistId));
        EXPECT_EQ(profile.Submit(), 0) << c.password << "/" << c.verify << "/" << c.artist;
        ASSERT_EQ(boxes.size(), 1u);
        // A prefix match, because only the start of the message is given in the table.
        EXPECT_EQ(boxes[0].rfind(c.shown, 0), 0u) << boxes[0];
        if (c.focus) EXPECT_EQ(GetFocus(), Item(1, c.focus)) << c.password << "/" << c.verify;
        else EXPECT_EQ(GetFocus(), Item(1, kProfileArtistId)) << "an empty artist name moves no focus";
        // The box must be empty when Submit clears it or when nothing was typed. The
        // secret1/secret2 row expects it cleared; the row without an artist expects secret1 to
        // stay.
        EXPECT_EQ(Text(Item(1, kProfileVerifyId)).empty(), c.verifyEmptied || !*c.verify);
    }
    EXPECT_EQ(service.RequestCount(), before) << "nothing sent";

    boxes.clear();
    // The two spellings differ only in case and are accepted as equal, which fits the password
    // being sent in lower case.
    Type(1, kProfilePasswordId, "SeCret1");
    Type(1, kProfileVerifyId, "secret1");
    Type(1, kProfileArtistId, "DJ X");
    Type(1, kProfileUrlId, "www.djx.example");
    EXPECT_EQ(profile.Submit(), 1);
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(service.RequestCount(), before + 1);
    // The target ends in a bare question mark: the values travel in the body as form fields and
    // not in the query.
    EXPECT_EQ(service.RequestLine(before + 1), "POST /upload/newuser.html? HTTP/1.1");
    EXPECT_EQ(service.Fields(before + 1),
              (std::vector<std::string>{"form password=secret1", "form email=dj@example.org", "form artist_name=DJ X",
                                        "form id_page=radio"}))
        << "lower case, in order, without the URL";
}

TEST_F(RadioPages, AnHttpPrefixIsCutFromTheArtistsUrlOnly) {
    const struct {
        const char* typed;
        const char* url;
        bool shown;
    } cases[] = {{"http://x", "x", true}, {"a http://", "a http://", false}, {"", "", false}};
    for (const auto& c : cases) {
        boxes.clear();
        Type(1, kProfileUrlId, c.typed);
        EXPECT_STREQ(wizard.ProfilePage().GetArtistUrl(), c.url) << c.typed;
        // The getter writes the shortened address back into the edit box, so reading it changes
        // the page. A second read would find "x" and have nothing to cut.
        EXPECT_EQ(Text(Item(1, kProfileUrlId)), c.url) << "the box shows it: " << c.typed;
        EXPECT_EQ(boxes, c.shown ? std::vector<std::string>{c.url} : std::vector<std::string>{}) << c.typed;
    }
}

TEST_F(RadioPages, TheDescribePageShowsAPlaceholderForNoUrl) {
    CDescribeMixPage& describe = wizard.DescribePage();
    // An empty URL puts the placeholder words into the box, and GetUrl turns them back into "", so
    // code reading the box directly would get the words instead.
    describe.SetUrl("");
    EXPECT_EQ(Text(Item(3, kDescribeUrlId)), "No Artist URL Specified");
    EXPECT_STREQ(describe.GetUrl(), "") << "the placeholder is sent as empty";
    describe.SetUrl("www.djx.example");
    EXPECT_STREQ(describe.GetUrl(), "www.djx.example");

    describe.LoadArtistInfo("dj@example.org");
    EXPECT_EQ(service.Fields(service.RequestCount()), std::vector<std::string>{"query email=dj@example.org"});
    EXPECT_STREQ(describe.GetArtist(), "Test Artist");
    EXPECT_STREQ(describe.GetUrl(), "http://website/artists/test");

    ShowOnly(kRadioDescribe);
    describe.InitDialogAgain();
    EXPECT_STREQ(describe.GetCategory(), "Rock") << "the first category is selected";
    EXPECT_TRUE(KeepScreenshot(wizard.GetSafeHwnd(), "radio-page-describe"));
}

TEST_F(RadioPages, TheDescribePageAsksForArtistAndTitle) {
    // With both fields empty there is one message naming both, not two, and the focus goes to the
    // artist.
    const struct {
        const char *artist, *title, *shown;
        int focus;
    } cases[] = {
        {"", "", "Please fill in both 'Artist' and 'Title' fields.", kDescribeArtistId},
        {"", "Set", "Please fill in the 'Artist' field.", kDescribeArtistId},
        {"DJ X", "", "Please fill in the 'Title' field.", kDescribeTitleId},
    };
    ShowOnly(kRadioDescribe);
    for (const auto& c : cases) {
        boxes.clear();
        Type(3, kDescribeArtistId, c.artist);
        Type(3, kDescribeTitleId, c.title);
        // The hook answers the box at once, so the focus can be read as soon as Validate returns.
        EXPECT_EQ(wizard.DescribePage().Validate(), 0);
        EXPECT_EQ(boxes, std::vector<std::string>{c.shown});
        EXPECT_EQ(GetFocus(), Item(3, c.focus)) << c.shown;
    }
    Type(3, kDescribeArtistId, "DJ X");
    Type(3, kDescribeTitleId, "Set");
    EXPECT_EQ(wizard.DescribePage().Validate(), 1);
}

TEST_F(RadioPages, TheChoicePagesHintStandsInOnePlace) {
    ShowOnly(kRadioChoice);
    wizard.ChoicePage().InitDialogAgain();
    // The return hint's place after the page's initialisation is the reference. These are screen
    // coordinates, so the wizard must not move during the loop; only the top edges are compared.
    RECT place{};
    GetWindowRect(Item(2, kChoiceReturnHintId), &place);
    const int hints[] = {kChoiceUploadHintId, kChoiceOpenSiteHintId, kChoiceReturnHintId};
    const int buttons[] = {kChoiceUploadId, kChoiceOpenSiteId, kChoiceReturnId};
    for (int choice = 0; choice < 3; ++choice) {
        // SendMessage returns after the click has been handled, so the hints have already switched
        // when they are checked.
        SendMessageA(Item(2, buttons[choice]), BM_CLICK, 0, 0);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(IsWindowVisible(Item(2, hints[i])) != 0, i == choice) << "choice " << choice << " hint " << i;
            RECT hint{};
            GetWindowRect(Item(2, hints[i]), &hint);
            EXPECT_EQ(hint.top, place.top) << "hint " << i;
        }
        EXPECT_TRUE(KeepScreenshot(wizard.GetSafeHwnd(), "radio-page-choice-" + std::to_string(choice)));
    }
    EXPECT_EQ(Text(Item(2, kChoiceReturnId)), "Return to ") << "formatted with the product (none here)";
}

}  // namespace
