// The personal-page wizard's rules that need no window: the login step's
// questions, requests and pages, the order of the two exports and what
// ends the upload run.
#include "farsend/HarbrelRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Records each step the login takes and gives the user's and the service's
// answers it was set up with.
class RecordedLogin : public LoginSteps {
public:
    RecordedLogin(bool createYes, bool unregistered, bool termsYes)
        : m_createYes(createYes), m_unregistered(unregistered), m_termsYes(termsYes) {}
    // The comma operator records the step first and then returns the prepared answer, so a
    // question shows in the trace whatever its answer is.
    bool AskToCreateProfile() override { return Note("ask-create"), m_createYes; }
    bool UnregisteredInThisZone() override { return Note("status-post"), m_unregistered; }
    void PrepareNewProfile() override { Note("new-profile"); }
    bool AcceptTerms() override { return Note("terms"), m_termsYes; }
    void OfferPasswordMail() override { Note("offer-password"); }
    void GiveSlotsTheLogin() override { Note("slots-login"); }
    void LoadMixArtist() override { Note("load-artist"); }
    void LoadProfile() override { Note("load-profile"); }
    void ShowPage(HarbrelPage page) override { Note("page " + std::to_string((int)page)); }
    // The whole run as one string; comparing it catches a step too many or out of order as well as
    // a missing one.
    const std::string& Trace() const { return m_trace; }

private:
    void Note(const std::string& step) { m_trace += (m_trace.empty() ? "" : ", ") + step; }
    // Fixed for the whole run. An answer to a question that is not asked has no influence on the
    // trace, so some rows below set one that never comes into play.
    bool m_createYes, m_unregistered, m_termsYes;
    std::string m_trace;
};

// Refused terms end the run on page 0 with no further step, whatever the status. The slots get the
// login before the artist or the profile is loaded. With status 0 and an unregistered zone page 1
// appears twice, once after the terms and again after the profile has been loaded.
TEST(HarbrelRules, TheLoginStepsByStatusBoxZoneAndAnswers) {
    const struct {
        int status;
        bool box, createYes, unregistered, termsYes;
        const char* trace;
    } cases[] = {
        // A returning user skips the profile pages; with the box, the profile is loaded.
        {0, false, false, false, false, "status-post, slots-login, load-artist, page 7"},
        {0, true, false, false, false, "status-post, slots-login, load-profile, page 1"},
        // Known, but not in this service: the terms, then a prefilled profile.
        {0, false, false, true, true,
         "status-post, new-profile, terms, page 1, slots-login, load-profile, page 1"},
        {0, true, false, true, true, "status-post, new-profile, terms, page 1, slots-login, load-profile, page 1"},
        {0, false, false, true, false, "status-post, new-profile, terms, page 0"},
        // Not a user: asked unless the box is ticked; the service is not asked about the zone.
        {1, false, true, false, true, "ask-create, new-profile, terms, page 1"},
        {1, false, false, false, true, "ask-create, page 0"},
        {1, false, true, false, false, "ask-create, new-profile, terms, page 0"},
        {1, true, false, true, true, "new-profile, terms, page 1"},
        {1, true, false, false, false, "new-profile, terms, page 0"},
        // A wrong password: the mail is offered and the page stays.
        {2, false, false, false, false, "status-post, offer-password"},
        {2, true, false, false, false, "status-post, offer-password"},
        {2, false, false, true, true, "status-post, new-profile, terms, page 1, offer-password"},
        {2, false, false, true, false, "status-post, new-profile, terms, page 0"},
    };
    for (const auto& c : cases) {
        RecordedLogin login(c.createYes, c.unregistered, c.termsYes);
        // Makes all its calls through the recorder before it returns, so the trace is complete on
        // the next line.
        RunLoginSteps(c.status, c.box, login);
        EXPECT_EQ(login.Trace(), c.trace) << "status " << c.status << " box " << c.box << " create " << c.createYes
                                          << " zone " << c.unregistered << " terms " << c.termsYes;
    }
}

// Runs a fresh queue until it has nothing more to give and returns the exports in the order they
// came, "P" for the preview and "R" for the remixable version.
std::string Order(bool preview, bool remixable, int previewResult = 1) {
    HarbrelExportQueue queue;
    std::string order;
    // kNone stands both for "finished" and for "one is still outstanding". The loop ends at the
    // right moment only because each round completes its export before asking again.
    for (HarbrelExport kind = queue.Next(preview, remixable); kind != HarbrelExport::kNone;
         kind = queue.Next(preview, remixable)) {
        order += kind == HarbrelExport::kPreview ? "P" : "R";
        EXPECT_EQ(queue.Next(preview, remixable), HarbrelExport::kNone) << "a second one while one is outstanding";
        // The remixable version is always completed with 0, so a failure there must end the run
        // too and not offer the same export again. Complete names the export it closed.
        EXPECT_EQ(queue.Complete(kind == HarbrelExport::kPreview ? previewResult : 0), kind);
    }
    EXPECT_FALSE(queue.Outstanding());
    return order;
}

TEST(HarbrelRules, TheExportsOneAtATimePreviewFirst) {
    EXPECT_EQ(Order(true, true), "PR");
    EXPECT_EQ(Order(true, true, 0), "PR") << "a failed preview does not stop the remixable version";
    EXPECT_EQ(Order(true, false), "P");
    EXPECT_EQ(Order(false, true), "R");
    EXPECT_EQ(Order(false, false), "");

    HarbrelExportQueue queue;
    // With nothing outstanding a completion is ignored; it must not mark the preview as done
    // before it has been started.
    EXPECT_EQ(queue.Complete(1), HarbrelExport::kNone) << "a completion nobody asked for";
    EXPECT_FALSE(queue.Done(HarbrelExport::kPreview));
    ASSERT_EQ(queue.Next(true, true), HarbrelExport::kPreview);
    // The value 7 has to survive the second completion below, which arrives when nothing is
    // outstanding and so may not overwrite it.
    queue.Complete(7);
    EXPECT_EQ(queue.Complete(1), HarbrelExport::kNone) << "a second completion";
    EXPECT_EQ(queue.Result(HarbrelExport::kPreview), 7);
    // A result of 0 also stands for an export that has not run; only Done tells that apart from a
    // failure.
    EXPECT_EQ(queue.Result(HarbrelExport::kRemixable), 0);
    EXPECT_FALSE(queue.Done(HarbrelExport::kRemixable));
}

// For the remixable version the chosen index goes into the upper 16 bits and the lower ones are 3,
// so index 2 gives 0x20003. The preview's value is fixed and ignores the index passed with it.
TEST(HarbrelRules, TheExportRequestsFormatAndQuality) {
    EXPECT_EQ(ExportRequestParam(HarbrelExport::kPreview, 3), 0x10000ul);
    const unsigned long remixable[] = {0x00003ul, 0x10003ul, 0x20003ul, 0x30003ul, 0x40003ul};
    for (int index = 0; index < 5; ++index)
        EXPECT_EQ(ExportRequestParam(HarbrelExport::kRemixable, index), remixable[index]) << index;
    // With nothing selected, -1 is treated like index 0. Shifted as it is, it would set all the
    // upper bits.
    EXPECT_EQ(ExportRequestParam(HarbrelExport::kRemixable, -1), 3ul) << "no compression chosen";
}

// One failed upload rules out generating the page, even if another went up. When nothing was sent
// and nothing failed, the user is told so, unless told is already set; then the run just ends.
TEST(HarbrelRules, ThePageIsGeneratedOnlyAfterUploadsThatAllWentUp) {
    const struct {
        int sent, failed;
        bool told;
        UploadEnding ending;
    } cases[] = {
        {1, 0, false, UploadEnding::kGenerateAndAsk}, {2, 0, false, UploadEnding::kGenerateAndAsk},
        {1, 0, true, UploadEnding::kGenerateAndAsk},   // the preview failed, the remixable version went up
        {0, 0, false, UploadEnding::kTellNothingSent}, {0, 0, true, UploadEnding::kEnd},
        {1, 1, false, UploadEnding::kEnd},             {0, 1, false, UploadEnding::kEnd},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EndingAfterUploads(c.sent, c.failed, c.told), c.ending) << c.sent << " " << c.failed << " " << c.told;
}

TEST(HarbrelRules, TheProfileTexts) {
    // The type is the last three characters in lower case, not the part after the dot, so ".JPEG"
    // gives "peg". A shorter name is returned whole.
    EXPECT_EQ(PictureImageType("C:\\Pictures\\Me.JPEG"), CString("peg"));
    EXPECT_EQ(PictureImageType("me.Gif"), CString("gif"));
    EXPECT_EQ(PictureImageType("ab"), CString("ab"));
    EXPECT_EQ(ProfileStateField("USA", "NY"), CString("NY"));
    // The state is kept for "USA" alone; any other country gets "--", even if a state was chosen.
    EXPECT_EQ(ProfileStateField("UK", "NY"), CString("--"));
    EXPECT_EQ(ProfileStateField("usa", "NY"), CString("--")) << "exactly \"USA\"";
    EXPECT_EQ(HarbrelPagePath("dj@example.org", 1234), CString("/myharbrel/index.html?email=dj@example.org&rnd=1234"));
    // "&" and "=" are escaped as %26 and %3D, while "@" and "." stay as they are. A negative
    // number keeps its sign.
    EXPECT_EQ(HarbrelPagePath("a&b=c@x.org", -5), CString("/myharbrel/index.html?email=a%26b%3Dc@x.org&rnd=-5"))
        << "an address cannot add parameters";
}

}  // namespace
