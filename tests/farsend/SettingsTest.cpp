#include "farsend/Settings.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

const char kApp[] = "Korvel Online Test";

bool KeyExists(const char* section) {
    HKEY key;
    std::string path = std::string("Software\\Korvel Technologies, Inc.\\") + kApp + "\\" + section;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

TEST(Settings, ReadingAMissingSectionGivesTheDefaultAndCreatesNothing) {
    EXPECT_STREQ(ReadSetting(kApp, "Nowhere", "Email", "fallback"), "fallback");
    EXPECT_FALSE(KeyExists("Nowhere"));
    ASSERT_TRUE(WriteSetting(kApp, "User", "Email", "me@example.org"));
    EXPECT_TRUE(KeyExists("User"));
    EXPECT_STREQ(ReadSetting(kApp, "User", "Email", ""), "me@example.org");
    EXPECT_STREQ(ReadSetting(kApp, "User", "Missing", "d"), "d");
}

TEST(Settings, ValuesUpTo260BytesAreRead) {
    const std::string fits(260, 'a'), tooLong(261, 'b');
    ASSERT_TRUE(WriteSetting(kApp, "User", "Fits", fits.c_str()));
    ASSERT_TRUE(WriteSetting(kApp, "User", "TooLong", tooLong.c_str()));
    EXPECT_EQ(ReadSetting(kApp, "User", "Fits", "d").str(), fits);
    EXPECT_STREQ(ReadSetting(kApp, "User", "TooLong", "d"), "d");
}

TEST(Password, EveryByteSurvivesTheStoredForm) {
    std::string all;
    for (int b = 1; b <= 255; ++b) all += (char)b;
    CString text(all);
    ScramblePassword(text);
    EXPECT_NE(text.str(), all);
    EXPECT_EQ(text.str().find_first_not_of("0123456789abcdef"), std::string::npos) << "lower-case hex only";
    CString back = text;
    UnscramblePassword(back);
    EXPECT_EQ(back.str(), all);

    // Through the registry: the stored form is longer than an ordinary
    // setting may be, and still reads back.
    ASSERT_TRUE(WriteStoredPassword(CString(all)));
    EXPECT_STREQ(ReadSetting("Korvel Online", "User", "Password", "none"), "none");
    EXPECT_EQ(ReadStoredPassword().str(), all);

    CString empty;
    ScramblePassword(empty);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(Password, OlderFormIsStillRead) {
    struct Case {
        const char* stored;
        const char* password;
    };
    const Case cases[] = {
        {"6e6ca9ea6ca2c8d80d7e", "Secret#1 \xe9"},  // written by the earlier wizard
        {"6e6ca9ea6ca2c8d80d7", "Secret#1 "},       // a single last character is ignored
        {"", ""},
    };
    for (const Case& c : cases) {
        CString text = c.stored;
        UnscramblePassword(text);
        EXPECT_STREQ(text, c.password) << c.stored;
    }
}

TEST(Password, BrokenStoredFormGivesAnEmptyPassword) {
    CString text = "secret";
    ScramblePassword(text);
    printf("stored form of a 6-byte password: %d hex digits\n", text.GetLength());
    // Cut short, or with a character that is no hex digit. (Wine's data
    // protection does not check every byte of the protected data, so a
    // changed byte is not among the cases.)
    for (const std::string& bad : {text.str().substr(0, 200), text.str() + "zz"}) {
        CString back(bad);
        UnscramblePassword(back);
        EXPECT_TRUE(back.IsEmpty()) << bad;
    }
}

}  // namespace
