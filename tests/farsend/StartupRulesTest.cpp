// The wizard's start-up decisions that need no window.
#include "farsend/Categories.h"
#include "farsend/HexText.h"
#include "farsend/StartupRules.h"
#include "farsend/VersionNumber.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A switch is found as a piece of text, so "x/Radioy" counts as /radio. The slash is needed:
// "radio myharbrel" sets neither.
TEST(StartupRules, SwitchesAreFoundAnywhereInAnyCase) {
    const struct {
        const char* line;
        bool radio, myHarbrel;
    } cases[] = {
        {"/radio", true, false},          {"/RADIO", true, false},         {"x/Radioy", true, false},
        {"/myharbrel", false, true},      {"/MyHarbrel /radio", true, true}, {"/radio/myharbrel", true, true},
        {"", false, false},               {"/debug", false, false},        {"radio myharbrel", false, false},
    };
    for (const auto& c : cases) {
        const FarsendSwitches s = ParseSwitches(c.line);
        EXPECT_EQ(s.radio, c.radio) << c.line;
        EXPECT_EQ(s.myHarbrel, c.myHarbrel) << c.line;
    }
}

TEST(StartupRules, PasswordsOfLettersAndDigitsOnly) {
    // An empty password passes, so a caller that needs one has to check for that separately.
    for (const char* good : {"", "abcXYZ019", "Z", "0"}) EXPECT_TRUE(HasOnlyLettersAndDigits(good)) << good;
    // Bytes above 127 are refused even where a code page has a letter there, as with \xE9.
    for (const char* bad : {"a b", "a-b", "caf\xE9", "\x80", "pass_word", "a\tb"})
        EXPECT_FALSE(HasOnlyLettersAndDigits(bad)) << bad;
}

TEST(StartupRules, TheStudioProductComesFromItsFileName) {
    // "As Before" is the name passed in, and it comes back when the file name fits neither
    // product. In the third row the folder names the sibling but the file does not, so the folder
    // is ignored. Case does not matter, as the second row shows.
    const struct {
        const char* path;
        const char* name;
        bool sibling;
    } cases[] = {
        {"C:\\Korvel\\VelmaroLimited.exe", "Korvel Velmaro", false},
        {"C:\\Programs\\dj tolvane remixer.exe", "DJ Tolvane Remixer", true},
        {"C:\\DJ Tolvane\\Velmaro.exe", "Korvel Velmaro", false},  // the file name only
        {"C:\\Korvel\\Studio.exe", "As Before", false},
        {"", "As Before", false},
    };
    for (const auto& c : cases) {
        const StudioProduct product = IdentifyStudio(c.path, "As Before");
        EXPECT_STREQ(product.name, c.name) << c.path;
        EXPECT_EQ(product.sibling, c.sibling) << c.path;
    }
}

TEST(StartupRules, TheVersionGateStartsAt4_0_20) {
    // Text without a version, as after a failed lookup, is refused like an old one.
    for (const char* refused : {"4.0.19", "3.9.999", "", "4.0.0"})
        EXPECT_FALSE(PassesVersionGate(VersionStringToNumber(refused))) << refused;
    for (const char* passed : {"4.0.20", "5.0.17", "4.1.0", "4.0.21"})
        EXPECT_TRUE(PassesVersionGate(VersionStringToNumber(passed))) << passed;
}

TEST(StartupRules, TheStudioUpdateOffer) {
    // The installed version stays at 5.0.17 for the whole table. "5.0.9" is not newer because 9 is
    // less than 17 as a number, although it would sort later as text.
    const double studio = VersionStringToNumber("5.0.17");
    // The reminder setting silences just the version it names: with 5.0.17 stored, 5.0.18 is still
    // offered, while 5.0.18 stored stops it.
    const struct {
        bool sibling;
        const char* noReminder;
        const char* newest;
        bool offer;
    } cases[] = {
        {false, "", "5.0.18", true},       {true, "", "5.0.18", false},   // the sibling product
        {false, "5.0.18", "5.0.18", false},                                // no more reminders
        {false, "5.0.17", "5.0.18", true}, {false, "", "5.0.17", false},  // not newer
        {false, "", "5.0.9", false},       {false, "", "", false},        // the check failed
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShouldOfferStudioUpdate(c.sibling, c.noReminder, c.newest, studio), c.offer)
            << c.sibling << " " << c.noReminder << " " << c.newest;
}

TEST(StartupRules, WizardNumbers) {
    // Leading blanks and a sign are accepted and reading stops at the first other character, so
    // "+60x" gives 60. Text without a number gives 0, and a number too large for an int is held at
    // 2147483647.
    const struct {
        const char* text;
        int number;
    } versionFile[] = {{"58", 58}, {"  57", 57}, {"+60x", 60}, {"-3", -3}, {"text", 0}, {"", 0},
                       {"99999999999999999999", 2147483647}};
    for (const auto& c : versionFile) EXPECT_EQ(ReadWizardNumberText(c.text), c.number) << c.text;
    // The number is what follows the last dot, or the whole text when there is none: "1.0.57"
    // gives 57 and "58" gives 58. Nothing usable after the dot gives 0.
    const struct {
        const char* version;
        int number;
    } programs[] = {{"1.0.57", 57}, {"1.0.58", 58}, {"58", 58}, {"", 0}, {"1.0.", 0}, {"1.0.x", 0}};
    for (const auto& c : programs) EXPECT_EQ(WizardNumberOfVersion(c.version), c.number) << c.version;
}

TEST(StartupRules, OnlyAbsoluteWebAddressesAreOpened) {
    for (const char* good : {"http://website/update.html", "HTTPS://example.com", "http://a"})
        EXPECT_TRUE(IsWebAddress(good)) << good;
    for (const char* bad : {"", "update.html", "file:///C:/Windows/notepad.exe", "C:\\Windows\\notepad.exe",
                            "http://", "http:///x", "javascript:alert(1)", "http://a\r\nb", " http://a"})
        EXPECT_FALSE(IsWebAddress(bad)) << bad;
}

TEST(Categories, NamesInOrderWithoutIdentifiers) {
    // Entries are split at "//" and lose the text up to their first colon, so "7:Drum:Bass" keeps
    // "Drum:Bass". Line breaks are dropped from the names, yet a lone one after the last separator
    // still yields an entry, which is then empty.
    const struct {
        const char* value;
        std::vector<std::string> names;
    } cases[] = {
        {"1:Rock//2:House", {"Rock", "House"}},
        {"1:Rock//2:House//\n", {"Rock", "House", ""}},  // a line break after the last separator
        {"Ambient//7:Drum:Bass", {"Ambient", "Drum:Bass"}},  // no colon: taken whole
        {"1:Hip\r\nHop", {"HipHop"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> names;
        for (const CString& name : CategoryNames(c.value)) names.push_back(name.str());
        EXPECT_EQ(names, c.names) << c.value;
    }
}

TEST(HexText, RoundTripAndRefusals) {
    // The zero byte is there to show that the length is used and not a terminator.
    const unsigned char bytes[] = {0x00, 0x7f, 0x80, 0xff, 0x10};
    const std::string hex = ToHex(bytes, sizeof bytes);
    EXPECT_EQ(hex, "007f80ff10");
    // FromHex appends, so the "x" already there has to survive in front of the decoded bytes.
    std::string back = "x";
    ASSERT_TRUE(FromHex("007F80ff10", back));
    EXPECT_EQ(back, std::string("x") + std::string((const char*)bytes, sizeof bytes));
    // An odd length and a wrong digit in either place are refused. The target must stay as it was,
    // so a caller finds no partly decoded bytes in it.
    for (const char* bad : {"0", "0g", "zz00"}) {
        std::string unchanged = "keep";
        EXPECT_FALSE(FromHex(bad, unchanged)) << bad;
        EXPECT_EQ(unchanged, "keep");
    }
}

}  // namespace
