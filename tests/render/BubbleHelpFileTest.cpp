/*
 * Checks how a help text is cut into records, how a record is found by its key and how a file on
 * disk is read. A quoted line opens a record, the next line gives title and note, and the lines
 * after it are the text until one containing #E# closes it. Most cases go straight to
 * ParseHelpText with a string; the file tests go through ReadHelpEntries, which also has to report
 * whether it got anything.
 */
#include "render/BubbleHelpFile.h"

#include "RenderTestSupport.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// The note is the part of the title line from its first bracket on, bracket included, and is empty
// when there is none.
struct Expected {
    const char* key;
    const char* title;
    const char* note;
    const char* text;
};

// `file` is a plain C string, so these cases can't hold a NUL byte; the hostile cases further down
// use std::string for that.
struct ParseCase {
    const char* name;
    const char* file;
    std::vector<Expected> entries;
};

void ExpectEntries(const CBubbleHelpEntryList& got, const std::vector<Expected>& want, const char* name)
{
    // A wrong count leaves this helper before the loop indexes past the end of `got`. The
    // assertion returns from the helper only, so the caller still goes on to its next case.
    ASSERT_EQ(got.size(), want.size()) << name;
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(std::string(name) + ", record " + std::to_string(i));
        EXPECT_STREQ(got[i].key, want[i].key);
        EXPECT_STREQ(got[i].title, want[i].title);
        EXPECT_STREQ(got[i].note, want[i].note);
        EXPECT_STREQ(got[i].text, want[i].text);
    }
}

TEST(BubbleHelpFile, ParsesRecords)
{
    // In the bracket case "Pan (Editing Studio) (more)" splits into "Pan " and "(Editing Studio)
    // (more)": later brackets stay in the note and the blank before the first stays in the title.
    // Text lines are joined by a single CR with none after the last, so A, B, C give "A\rB\rC"
    // whichever line end the file uses.
    const ParseCase cases[] = {
        {"key line loses its quotes, LF ends lines",
         "preamble line\n\"hlpx_stop_mix\"\nStop\nStops the mix.\n#E#\n",
         {{"hlpx_stop_mix", "Stop", "", "Stops the mix."}}},
        {"CR LF ends lines, several text lines joined by CR",
         "\"k\"\r\nTitle\r\nA\r\nB\r\nC\r\n#E#\r\n",
         {{"k", "Title", "", "A\rB\rC"}}},
        {"title split at the first bracket, blank kept at the title's end",
         "\"k\"\nPan (Editing Studio) (more)\nx\n#E#\n",
         {{"k", "Pan ", "(Editing Studio) (more)", "x"}}},
        {"a capital W gets a leading blank, a small w does not",
         "\"a\"\nWave (x)\nt\n#E#\n\"b\"\nwave\nt\n#E#\n",
         {{"a", " Wave ", "(x)", "t"}, {"b", "wave", "", "t"}}},
        {"#E# as first text line: empty text, next key starts a new record",
         "\"a\"\nT\n#E#\n\"b\"\nU\nu\n#E#\n",
         {{"a", "T", "", ""}, {"b", "U", "", "u"}}},
        {"a line holding #E# anywhere ends the record",
         "\"a\"\nT\nline\n  end #E# here\n",
         {{"a", "T", "", "line"}}},
        {"a quote inside the text is text",
         "\"a\"\nT\nsay \"hi\"\n#E#\n",
         {{"a", "T", "", "say \"hi\""}}},
        {"an open record at the end of the file is dropped",
         "\"a\"\nT\nt\n#E#\n\"b\"\nU\nu\n",
         {{"a", "T", "", "t"}}},
        {"last line without a line end still counts",
         "\"a\"\nT\nt\n#E#",
         {{"a", "T", "", "t"}}},
        {"no key line: nothing", "just text\n#E#\n", {}},
        {"empty file", "", {}},
    };
    for (const ParseCase& c : cases)
        ExpectEntries(ParseHelpText(c.file), c.entries, c.name);
}

TEST(BubbleHelpFile, FindsTheFirstOfEqualKeysCaseCounts)
{
    const CBubbleHelpEntryList entries =
        ParseHelpText("\"k\"\nFirst\n1\n#E#\n\"k\"\nSecond\n2\n#E#\n\"K\"\nUpper\n3\n#E#\n");
    // Parsing keeps both records with the equal key; it is the lookup that settles on the first.
    ASSERT_EQ(entries.size(), 3u);
    ASSERT_NE(FindHelpEntry(entries, "k"), nullptr);
    EXPECT_STREQ(FindHelpEntry(entries, "k")->title, "First");
    EXPECT_STREQ(FindHelpEntry(entries, "K")->title, "Upper");
    EXPECT_EQ(FindHelpEntry(entries, "missing"), nullptr);
}

TEST(BubbleHelpFile, ReadsTheGeneratedHelpFileAndRefusesAMissingOne)
{
    CBubbleHelpEntryList entries;
    ASSERT_TRUE(ReadHelpEntries(rendertest::SkinPath("ehelp.txt").c_str(), entries));
    const CBubbleHelpEntry* play = FindHelpEntry(entries, "hlpx_play_mix");
    ASSERT_NE(play, nullptr);
    EXPECT_FALSE(play->text.IsEmpty());
    // Every key the rooms name in their hover tests has an entry.
    for (const char* key : {"hlpx_cross_fader", "hlpx_track_indicator_lights", "hlpx_swev_effect", "hlpx_quit",
                            "hlpx_help_off", "hlpx_remix_counter", "hlpx_return", "hlpx_none"})
        EXPECT_NE(FindHelpEntry(entries, key), nullptr) << key;

    const std::string missing = testsupport::ScratchDir("bubblehelp") + "/none.txt";
    // The list must hold something before the failing read, so that finding it empty afterwards
    // shows the read cleared it.
    entries.push_back(CBubbleHelpEntry());
    EXPECT_FALSE(ReadHelpEntries(missing.c_str(), entries));
    EXPECT_TRUE(entries.empty());
}

// Damaged help files read without fault: whatever complete records they hold
// come out, nothing else.
TEST(BubbleHelpFile, HostileFilesReadSafely)
{
    const std::string huge(1 << 20, 'x');
    std::string binary;
    // 7919 is odd, so each run of 256 bytes takes every byte value once, quotes and line ends
    // included. Each byte is 17 below the one before it, modulo 256, so '#' can't be followed by
    // 'E' and the end mark never appears.
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 7919 + 13) & 0xFF);
    // The length is given because a string built from the bare literal would stop at the first
    // NUL. The four lines are 6, 4, 4 and 4 bytes, 18 in all; change the literal and this number
    // must follow.
    const std::string withNul = std::string("\"k\0y\"\nT(\0\nt\0t\n#E#\n", 18);
    struct Case {
        const char* name;
        std::string file;
        std::size_t records;
    } const cases[] = {
        {"a huge key, title and text line", "\"" + huge + "\"\n" + huge + "(" + huge + "\n" + huge + "\n#E#\n", 1},
        {"a file of one line without a line end", "\"" + huge + "\"", 0},
        {"only line ends", std::string(100000, '\n'), 0},
        {"bare carriage returns do not end lines", "\"k\"\rT\rt\r#E#\r", 0},
        {"binary noise: no record ends in it", binary, 0},
        {"NUL bytes inside the lines", withNul, 1},
        {"a lone quote line", "\"", 0},
    };
    ASSERT_EQ(binary.find("#E#"), std::string::npos);  // so it can end no record
    const std::string path = testsupport::ScratchDir("bubblehelp") + "/hostile.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Binary mode keeps the bytes as given, since text mode on Windows would write each LF
            // as CR LF. The inner block closes the stream, so the data is on disk before it is
            // read back.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(c.file.data(), static_cast<std::streamsize>(c.file.size()));
        }
        CBubbleHelpEntryList entries;
        // The result is true only when at least one complete record came out: a file that exists
        // but yields none counts as a failed read.
        EXPECT_EQ(ReadHelpEntries(path.c_str(), entries), c.records > 0);
        EXPECT_EQ(entries.size(), c.records);
    }
    const CBubbleHelpEntryList big = ParseHelpText(cases[0].file);
    ASSERT_EQ(big.size(), 1u);
    EXPECT_EQ(big[0].key.GetLength(), static_cast<int>(huge.size()));
    // One more than the run of letters, because the note keeps its opening bracket.
    EXPECT_EQ(big[0].note.GetLength(), static_cast<int>(huge.size()) + 1);
    EXPECT_EQ(big[0].text.GetLength(), static_cast<int>(huge.size()));
}

}  // namespace
