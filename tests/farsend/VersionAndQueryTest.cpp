/*
 * Checks three text helpers against tables of inputs and expected results: version strings turned
 * into comparable numbers, request texts built from a path and parameters, and values cut out of a
 * server's reply. Each loop prints the input of a failing row, so a new case needs just a new row.
 */
#include "farsend/VersionNumber.h"
#include "farsend/WebQueryText.h"

#include <gtest/gtest.h>

namespace {

TEST(VersionStringToNumber, Table) {
    struct Case {
        const char* text;
        double number;
    };
    // The second and third fields fill three decimals each: 6.10.999 gives 6 + 10/1000 +
    // 999/1000000 = 6.010999. Empty fields are skipped, so 5..17 reads like 5.17, and a negative
    // field counts as 0.
    const Case cases[] = {
        {"", 0.0},          {"5.0.17", 5.000017}, {"4.0.20", 4.00002},   {"5.1", 5.001},
        {"5..17", 5.017},   {".5.1.2", 5.001002}, {"5, 0, 17, 0", 5.0}, {"6.10.999", 6.010999},
        {"x.y.z", 0.0},     {"5.-3.2", 5.000002}, {"5.99999999999999999999.1", 5.999999999001},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(VersionStringToNumber(c.text), c.number) << c.text;
    EXPECT_LT(VersionStringToNumber("4.0.20"), VersionStringToNumber("5.0.17"));
    EXPECT_LT(VersionStringToNumber("5.0.17"), VersionStringToNumber("5.1"));
}

TEST(WebQueryText, RequestText) {
    struct Case {
        const char* path;
        std::vector<QueryParam> params;
        const char* text;
    };
    // Each parameter ends in &, the last one too. An & inside a value becomes %26, while @ stays
    // as it is.
    const Case cases[] = {
        {"/upload/isuser.html?", {{"password", "P"}, {"email", "E"}}, "/upload/isuser.html?password=P&email=E&"},
        {"/upload/cats.html", {}, "/upload/cats.html"},
        {"/upload/a b.html?", {{"title", "two words"}}, "/upload/a%20b.html?title=two%20words&"},
        {"/q?", {{"password", "a&b=c#d%e+f"}}, "/q?password=a%26b%3Dc%23d%25e%2Bf&"},
        {"/q?", {{"name", "caf\xE9\r\n"}}, "/q?name=caf%E9%0D%0A&"},
        {"/q?", {{"empty", ""}, {"mail", "me@example.org"}}, "/q?empty=&mail=me@example.org&"},
    };
    for (const Case& c : cases) EXPECT_STREQ(BuildQueryText(c.path, c.params), c.text) << c.path;
}

TEST(WebQueryText, ReplyValues) {
    struct Case {
        const char* reply;
        const char* key;
        bool found;
        const char* value;
    };
    // A key with no closing :: after it still counts as found, with an empty value.
    const Case cases[] = {
        {"<html>MIXresult::ok::</html>", "MIXresult::", true, "ok"},
        {"MIXresult::::", "MIXresult::", true, ""},
        {"MIXresult::no end", "MIXresult::", true, ""},
        {"MIXurl::http://x/::", "MIXuser::", false, ""},
        {"MIXcats::rock\r\npop\r\n::", "MIXcats::", true, "rock\r\npop\r\n"},
        {"MIXresult::first::MIXresult::second::", "MIXresult::", true, "first"},
        {"", "MIXresult::", false, ""},
        {"mixresult::ok::", "MIXresult::", false, ""},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected answer, so a call that leaves it unset fails.
        bool found = !c.found;
        EXPECT_STREQ(FindReplyValue(c.reply, c.key, found), c.value) << c.reply;
        EXPECT_EQ(found, c.found) << c.reply;
    }
}

}  // namespace
