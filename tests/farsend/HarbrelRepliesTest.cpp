// The personal-page wizard's readings of the service's replies and the
// texts it sends: colour schemes, custom-tab data, the slot configuration
// and song list, the artist profile, and the mix information check.
#include "farsend/ArtistInfo.h"
#include "farsend/Categories.h"
#include "farsend/FarsendStrings.h"
#include "farsend/MixInfoCheck.h"
#include "farsend/ProfileLists.h"
#include "farsend/SchemeList.h"
#include "farsend/SlotList.h"
#include "farsend/TabData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Turns the result into std::string so that it can be compared with the tables' expected lists in
// one step, order and count included.
std::vector<std::string> Strings(const std::vector<CString>& names) {
    std::vector<std::string> out;
    for (const CString& n : names) out.push_back(n.str());
    return out;
}

// Every pair ends with the terminator, the last one too, so a case can append more text directly:
// Pairs(2) is "S1\tf1.bmp\nS2\tf2.bmp\n".
std::string Pairs(int count, const char* end = "\n") {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "S" + std::to_string(i) + "\tf" + std::to_string(i) + ".bmp" + end;
    return text;
}

TEST(SchemeList, Table) {
    struct Case {
        std::string value;
        std::string missingFile;  // the preview that does not load
        std::vector<std::string> names;
        // Holds every name handed to the loader, the one that fails included, so it can be one
        // longer than the list of schemes.
        std::vector<std::string> filesAsked;
    };
    // Eleven pairs give ten schemes, and the eleventh file is not even asked for. A failed preview
    // ends the list rather than leaving a gap: with f3.bmp missing, S3 is dropped and S4 is never
    // tried. Tabs and line breaks both separate words and runs of them collapse, so stray blanks
    // cannot shift names against files. In the length cases "Fit" ends at character 4,092 and is
    // read, while the file name of "Cut" would run to 4,100 and is not asked for.
    const std::vector<Case> cases = {
        {Pairs(11), "", {"S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8", "S9", "S10"},
         {"f1.bmp", "f2.bmp", "f3.bmp", "f4.bmp", "f5.bmp", "f6.bmp", "f7.bmp", "f8.bmp", "f9.bmp", "f10.bmp"}},
        {Pairs(4), "f3.bmp", {"S1", "S2"}, {"f1.bmp", "f2.bmp", "f3.bmp"}},
        {Pairs(2) + "Last\n", "", {"S1", "S2"}, {"f1.bmp", "f2.bmp"}},
        {"\n\tPlain\t\t\r\nplain.bmp\t\nDark\r\ndark.bmp", "", {"Plain", "Dark"}, {"plain.bmp", "dark.bmp"}},
        {"", "", {}, {}},
        // Read through 4,095 characters: a pair cut at the end loses its file.
        {std::string(4080, '\n') + "Cut\tcut-file-name.bmp\n", "", {}, {}},
        {std::string(4080, '\n') + "Fit\tfit.bmp\n", "", {"Fit"}, {"fit.bmp"}},
        // A preview is a file of the previews' folder: a name that leads
        // elsewhere is not opened and ends the list as a missing one does.
        {"One\tone.bmp\nUp\t..\\..\\boot.bmp\nThree\tthree.bmp\n", "", {"One"}, {"one.bmp"}},
        {"Drive\tC:\\x.bmp\n", "", {}, {}},
        {"One\tone.bmp\nSub\tsub/x.bmp\n", "", {"One"}, {"one.bmp"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> asked;
        std::vector<int> indexes;
        // The callback plays the preview loader: returning false means the file did not load,
        // which must keep that scheme out of the result.
        const auto names = ReadSchemeList(CString(c.value), [&](int index, const CString& file) {
            asked.push_back(file.str());
            indexes.push_back(index);
            return file.str() != c.missingFile;
        });
        EXPECT_EQ(Strings(names), c.names) << c.value.substr(0, 40);
        EXPECT_EQ(asked, c.filesAsked) << c.value.substr(0, 40);
        // The index given to the loader is the scheme's place in the list, counted from 0 without
        // gaps, and a preview that fails has used its index too.
        for (size_t i = 0; i < indexes.size(); ++i) EXPECT_EQ(indexes[i], (int)i);
    }
}

// Entries are separated by "//", and empty ones and line breaks around an entry are dropped. Only
// the first colon divides kind from name, so "list:Gigs:2006" keeps "Gigs:2006" as its name, and
// an entry without a colon has an empty kind.
TEST(TypedNames, TabKindsSplitAtTheFirstColon) {
    const auto items = SplitTypedNames("normal:Bio//list:Links\n//list:Gigs:2006//\r\nnormal:News//plain");
    // An ASSERT, because the loop below indexes the five expected rows by the number of items
    // returned.
    ASSERT_EQ(items.size(), 5u);
    const char* expected[][2] = {{"normal", "Bio"}, {"list", "Links"}, {"list", "Gigs:2006"}, {"normal", "News"},
                                 {"", "plain"}};
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_STREQ(items[i].type, expected[i][0]);
        EXPECT_STREQ(items[i].name, expected[i][1]);
    }
}

// Writes each tab and reads it back, which is not a full round trip: a tab without content is
// written as "null", so an empty list comes back with isList false. Only its name survives.
TEST(TabData, BuiltTextsAndWhatTheReaderMakesOfThem) {
    struct Case {
        TabContent tab;
        const char* data;
        // What reading "<PRE>" + data gives back.
        bool readIsList;
        std::vector<TabItem> readItems;
        // The builder adds a line break after the text and the reader takes one off again; breaks
        // inside the text, such as the "\r\n" here, must come through unchanged.
        const char* readText;
    };
    const Case cases[] = {
        {{true, "Links", {}, ""}, "null\nLinks\n0\n", false, {}, ""},
        {{true, "Links", {{"a.example", "A"}, {"b.example", ""}}, ""},
         "list\nLinks\n2\na.example\tA\nb.example\t\n", true, {{"a.example", "A"}, {"b.example", ""}}, ""},
        {{false, "Bio", {}, ""}, "null\nBio\n", false, {}, ""},
        {{false, "Bio", {}, "Hello\r\nworld"}, "normal\nBio\nHello\r\nworld\n", false, {}, "Hello\r\nworld"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(BuildTabData(c.tab), c.data);
        // The builder does not write the "<PRE>" mark, yet the reader finds nothing without it, so
        // the test puts it in front.
        const auto read = ReadTabData(CString("<PRE>") + c.data);
        // Has to stop the test on failure, since the lines below dereference the optional.
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->isList, c.readIsList) << c.data;
        EXPECT_STREQ(read->name, c.tab.name) << c.data;
        EXPECT_EQ(read->items, c.readItems) << c.data;
        EXPECT_STREQ(read->text, c.readText) << c.data;
    }
}

// The count line decides how many items there are, not the rows that follow: 3 with a single row
// still gives three items, and -4 gives none although a row is present.
TEST(TabData, ReadingTheServicesValues) {
    struct Case {
        const char* value;
        bool isList;
        const char* name;
        std::vector<TabItem> items;
        const char* text;
    };
    const Case cases[] = {
        {"<PRE>list\nLinks\n2\na\tb\nc\td\n", true, "Links", {{"a", "b"}, {"c", "d"}}, ""},
        {"<PRE>normal\nBio\nHello\n", false, "Bio", {}, "Hello"},
        // A line without a tab is all second column; missing lines are empty items.
        {"<PRE>list\nGigs\n3\nno tab here\n", true, "Gigs", {{"", "no tab here"}, {"", ""}, {"", ""}}, ""},
        {"<PRE>list\nGigs\n-4\nx\ty\n", true, "Gigs", {}, ""},
        {"<PRE>normal\nEmpty", false, "Empty", {}, ""},
        {"<PRE>", false, "", {}, ""},
        {"<PRE>null\nLinks\n0\n", false, "Links", {}, ""},
    };
    for (const Case& c : cases) {
        const auto read = ReadTabData(c.value);
        ASSERT_TRUE(read.has_value()) << c.value;
        EXPECT_EQ(read->isList, c.isList) << c.value;
        EXPECT_STREQ(read->name, c.name) << c.value;
        EXPECT_EQ(read->items, c.items) << c.value;
        EXPECT_STREQ(read->text, c.text) << c.value;
    }
    // No value differs from an empty one: "<PRE>" alone is read as a nameless text tab, while a
    // reply without the mark gives no result at all.
    EXPECT_FALSE(ReadTabData("list\nLinks\n0\n").has_value()) << "no <PRE>: nothing to read";
    EXPECT_FALSE(ReadTabData("").has_value());
    // 4000000000 is more than a signed 32-bit integer holds. It must not wrap to a negative count,
    // which would read as no items, nor be used as a size; the list stops at kMaxTabItems, filled
    // with empty items.
    const auto huge = ReadTabData("<PRE>list\nLinks\n4000000000\n");
    ASSERT_TRUE(huge.has_value());
    EXPECT_EQ(huge->items.size(), (size_t)kMaxTabItems) << "the service's count is bounded";
}

TEST(SlotConfiguration, Table) {
    struct Case {
        std::string reply;
        double limit;
        int slots;
    };
    // The values count only when KORVEL_GETCONFIG_DONE is present, wherever it stands; otherwise
    // the defaults of 1.5 and one slot apply. With the word present, a name that is absent gives 0
    // instead of its default. Negative and nan values become 0, and 101 slots are cut to
    // kMaxSlots. Words are not taken strictly in pairs: in "megabytes\tslots\t2" the limit reads
    // as 0 and "slots" is still recognised as a name.
    const std::vector<Case> cases = {
        {"slots\t3\nmegabytes\t2.5\nKORVEL_GETCONFIG_DONE\n", 2.5, 3},
        {"slots\t3\nmegabytes\t2.5\n", 1.5, 1},
        {"", 1.5, 1},
        {"KORVEL_GETCONFIG_DONE", 0.0, 0},
        {"megabytes\r\n4\r\nslots\r\n101\r\nKORVEL_GETCONFIG_DONE", 4.0, kMaxSlots},
        {"slots\t-7\tmegabytes\tnan\tKORVEL_GETCONFIG_DONE", 0.0, 0},
        {"megabytes\tslots\t2\tKORVEL_GETCONFIG_DONE", 0.0, 2},
        // Read through 2 KB: words past it do not count.
        {"KORVEL_GETCONFIG_DONE\tslots\t2\t" + std::string(2100, '\t') + "megabytes\t9\n", 0.0, 2},
    };
    for (const Case& c : cases) {
        const SlotConfiguration config = ReadSlotConfiguration(CString(c.reply));
        EXPECT_DOUBLE_EQ(config.limit, c.limit) << c.reply.substr(0, 60);
        EXPECT_EQ(config.slotCount, c.slots) << c.reply.substr(0, 60);
    }
}

TEST(SongList, Table) {
    struct Case {
        std::string value;
        int slotCount;
        // Counts the complete triples taken, including those that leave their slot empty.
        int read;
        std::vector<std::string> lines;  // the first `read` slots' lines
    };
    // A slot's size is the sum of its two numbers, so 1.25 and 0.5 show as 1.75 MB. A sum of zero
    // makes the slot empty and its title is not shown, but it keeps its place, so "Third" stays in
    // slot 3. An infinite or negative size counts as nothing, and an incomplete triple such as
    // "Half\t2" ends the reading.
    const std::vector<Case> cases = {
        {"First\t1.25\t0.5\nNamed but empty\t0\t0\nThird\t0\t2\n", 3, 3,
         {"\t1\tFirst\t1.75 MB", "\t2\t< empty >", "\t3\tThird\t2.00 MB"}},
        {"Only\t1\t1\nHalf\t2\n", 3, 1, {"\t1\tOnly\t2.00 MB"}},
        {"A\t1\t0\nB\t1\t0\n", 1, 1, {"\t1\tA\t1.00 MB"}},
        {"", 2, 0, {}},
        {"Bad\tinf\t-3\n", 1, 1, {"\t1\t< empty >"}},
    };
    for (const Case& c : cases) {
        SlotTable slots;
        EXPECT_EQ(ReadSongList(CString(c.value), c.slotCount, slots), c.read) << c.value;
        for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_STREQ(SlotLine((int)i, slots[i]), c.lines[i].c_str());
        // Slots beyond those read must still be in their initial empty state, up to the end of the
        // table.
        for (int i = c.read; i < kMaxSlots; ++i) {
            EXPECT_TRUE(slots[(size_t)i].empty);
            EXPECT_STREQ(slots[(size_t)i].title, "< empty >");
        }
    }
}

// Both limits are put to the test: 150 songs with a slot count of 101 must not write past the
// table, so the last one kept is Song99 at index 99.
TEST(SongList, CountsAndSizesAreBounded) {
    std::string value;
    for (int i = 0; i < 150; ++i) value += "Song" + std::to_string(i) + "\t0.01\t0\n";
    SlotTable slots;
    EXPECT_EQ(ReadSongList(CString(value), 101, slots), kMaxSlots) << "the table holds 100 records";
    EXPECT_STREQ(slots[99].title, "Song99");

    // 40 KB: only the first 32 KB are read.
    std::string big;
    while (big.size() < 40 * 1024) big += "Title padded to a good length here\t0.5\t0.5\n";
    // Each line has 43 characters, so the part that is read still holds over 700 triples and the
    // table fills completely.
    SlotTable bigSlots;
    const int read = ReadSongList(CString(big), kMaxSlots, bigSlots);
    EXPECT_EQ(read, kMaxSlots);
    std::string cut = std::string(20, 'x') + "\t";
    // Line breaks in front push the title and its tab to exactly 32,767 characters without adding
    // words. The two sizes and the whole "Beyond" triple then fall at or past the end, and neither
    // may be picked up.
    cut.insert(0, 32767 - cut.size(), '\n');
    cut += "1\t1\nBeyond\t1\t1\n";
    SlotTable cutSlots;
    EXPECT_EQ(ReadSongList(CString(cut), 2, cutSlots), 0) << "the triple cut at the work copy's end is incomplete";
}

TEST(SlotUsage, TotalsAndTheFirstEmptySlot) {
    SlotTable slots;
    EXPECT_EQ(ReadSongList("a\t1\t0.5\nb\t0\t0\nc\t1\t0\nd\t5\t0\n", 4, slots), 4);
    // Sums the sizes of the first slots: 1.5 + 0 + 1 = 2.5, and 7.5 with the fourth. A count of
    // 1000 is larger than the table and must be held to it.
    EXPECT_DOUBLE_EQ(TotalUsage(slots, 3), 2.5);
    EXPECT_DOUBLE_EQ(TotalUsage(slots, 4), 7.5);
    EXPECT_DOUBLE_EQ(TotalUsage(slots, 1000), 7.5);
    EXPECT_EQ(FirstEmptySlot(slots, 4), 1);
    SlotTable full;
    ReadSongList("a\t1\t0\nb\t1\t0\n", 2, full);
    // The result is an index from 0, so 0 can mean either that the first slot is free or that none
    // is; a caller that must know has to look at the slot itself.
    EXPECT_EQ(FirstEmptySlot(full, 2), 0) << "all occupied: slot #1";
}

TEST(ArtistInfo, NameAndProfile) {
    const CString all = "MIXuser::DJ One::MIXurl::http://x/::MIXstate::NY -- New York::MIXcity::Albany::"
                        "MIXcountry::USA::MIXpicture_name::me.jpg::";
    const auto profile = ReadArtistProfile(all);
    ASSERT_TRUE(profile.has_value());
    EXPECT_STREQ(profile->artist, "DJ One");
    EXPECT_STREQ(profile->city, "Albany");
    EXPECT_STREQ(profile->state, "NY -- New York");
    EXPECT_STREQ(profile->country, "USA");
    EXPECT_STREQ(profile->pictureName, "me.jpg");
    EXPECT_STREQ(ReadArtistName(all).value_or("-"), "DJ One");

    // Any one of the six missing: no profile.
    for (const char* key : kArtistInfoKeys) {
        // Renaming a key leaves its value in the text, so this shows that values are found by key
        // and not by position. The address is needed as well, although the profile checks above do
        // not look at it.
        CString five = all;
        five.Replace(key, "MIXother::");
        EXPECT_FALSE(ReadArtistProfile(five).has_value()) << key;
    }
    // An empty address is enough: the key has to be there, its value may be blank.
    EXPECT_STREQ(ReadArtistName("MIXuser::Solo::MIXurl::::").value_or("-"), "Solo");
    EXPECT_FALSE(ReadArtistName("MIXuser::Solo::").has_value()) << "the address is asked for too";
    EXPECT_FALSE(ReadArtistName("").has_value());
}

TEST(MixInfoCheck, Table) {
    struct Case {
        const char* artist;
        const char* title;
        bool preview, remixable;
        UINT message;
        int focus;
    };
    // The names are checked before the formats, so with everything missing the user hears about
    // the names first. One chosen format is enough. Message 0 means no problem, and focus 0 means
    // there is no edit field to go back to.
    const Case cases[] = {
        {"", "", true, true, IDS_FILL_ARTIST_AND_TITLE, kMixArtistEditId},
        {"", "T", true, true, IDS_FILL_ARTIST, kMixArtistEditId},
        {"A", "", true, true, IDS_FILL_TITLE, kMixTitleEditId},
        {"A", "T", false, false, IDS_NO_MIX_FORMAT, 0},
        {"", "", false, false, IDS_FILL_ARTIST_AND_TITLE, kMixArtistEditId},
        {"A", "T", true, false, 0, 0},
        {"A", "T", false, true, 0, 0},
    };
    for (const Case& c : cases) {
        const MixInfoProblem problem = CheckMixInfo(c.artist, c.title, c.preview, c.remixable);
        EXPECT_EQ(problem.messageId, c.message) << c.artist << "/" << c.title << c.preview << c.remixable;
        EXPECT_EQ(problem.focusId, c.focus);
    }
    // The table compares the constant with itself and would pass with any number, so the value is
    // fixed here.
    EXPECT_EQ(IDS_NO_MIX_FORMAT, 57390);
}

// The lists are used by index, so adding or moving an entry shifts everything behind it. The
// dashes at 9 take up an index of their own although they are no country.
TEST(ProfileLists, TheDefaultsAndTheSeparator) {
    EXPECT_STREQ(kProfileCountries[kDefaultCountry], "USA");
    EXPECT_STREQ(kProfileCountries[9], "------------");
    EXPECT_STREQ(kProfileCountries[73], "Other");
    EXPECT_STREQ(kProfileStates[kDefaultState], "CA -- California");
    EXPECT_STREQ(kProfileStates[8], "DC -- Washington, D.C.");
    EXPECT_STREQ(kProfileStates[50], "WY -- Wyoming");
}

}  // namespace
