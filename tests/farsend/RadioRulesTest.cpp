// The login's and the radio upload's rules that need no window.
#include "farsend/RadioRules.h"

#include <gtest/gtest.h>

namespace {

TEST(RadioRules, TheUserQuerysAnswers) {
    const struct {
        bool ok;
        const char* value;
        UserStatus status;
    } cases[] = {
        {true, "yesgoodpassword", kUserKnown}, {true, "notuser", kUserUnknown},
        {true, "yesbadpassword", kUserRefused}, {true, "maybe", kUserRefused},
        {true, "", kUserRefused},               {true, "YesGoodPassword", kUserRefused},
        {false, "yesgoodpassword", kUserRefused},  // the key missing or the query failed
    };
    for (const auto& c : cases) EXPECT_EQ(UserStatusFromReply(c.ok, c.value), c.status) << c.ok << " " << c.value;
}

TEST(RadioRules, TheValidationAnswers) {
    EXPECT_EQ(ValidatedFromReply(true, "emailnotvalidated"), 0);
    EXPECT_EQ(ValidatedFromReply(true, "ok"), 1);
    EXPECT_EQ(ValidatedFromReply(true, ""), 1);
    EXPECT_EQ(ValidatedFromReply(false, "ok"), 0);
}

TEST(RadioRules, OnlyALeadingHttpPrefixIsCut) {
    const struct {
        const char* url;
        bool cut;
        const char* left;
    } cases[] = {
        {"http://x", true, "x"},       {"a http://", false, "a http://"}, {"", false, ""},
        {"http://", true, ""},         {"HTTP://x", false, "HTTP://x"},   {"www.x.org", false, "www.x.org"},
        {"http:/x", false, "http:/x"},
    };
    for (const auto& c : cases) {
        CString url = c.url;
        EXPECT_EQ(StripHttpPrefix(url), c.cut) << c.url;
        EXPECT_STREQ(url, c.left) << c.url;
    }
}

TEST(RadioRules, TheTextsForTheStudioAndTheUploadRecord) {
    EXPECT_STREQ(DescriptionOnOneLine("one\r\ntwo\nthree\r"), "one  two three ");
    EXPECT_STREQ(ExportRequestText("C:\\t\\mxn1.tmp", "DJ X", "Late Set"), "C:\\t\\mxn1.tmp\tDJ X\tLate Set\t\t\t");
    // A tab pasted into artist or title would shift the studio's fields.
    EXPECT_STREQ(ExportRequestText("C:\\t\\mxn1.tmp", "DJ\tX", "Late\tSet\t(c) me"),
                 "C:\\t\\mxn1.tmp\tDJ X\tLate Set (c) me\t\t\t");
}

TEST(RadioRules, OnlyADoneExportWithDataIsUploaded) {
    EXPECT_TRUE(ExportCanBeUploaded(1, 1));
    EXPECT_FALSE(ExportCanBeUploaded(0, 1000)) << "the studio reported a failure";
    EXPECT_FALSE(ExportCanBeUploaded(1, 0)) << "the export wrote nothing";
}

// The typed address goes into the URL the browser is started with: nothing
// in it may end the URL, start a fragment or add a parameter or argument.
TEST(RadioRules, TheRadioSitesPageOfTheUser) {
    EXPECT_STREQ(RadioSitePath("new@example.org"), "/radio/index.html?user=new@example.org");
    EXPECT_STREQ(RadioSitePath("a b&c#d\"e=f"), "/radio/index.html?user=a%20b%26c%23d%22e%3Df");
}

}  // namespace
