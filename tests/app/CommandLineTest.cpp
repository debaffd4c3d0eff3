// The studio's command line: one quoted path of a mix or a track.
#include <gtest/gtest.h>

#include <string>

#include "app/CommandLine.h"

namespace {

std::string Same(const std::string& path) { return path; }
std::string Longer(const std::string& path) { return "C:\\Long Folder\\" + path; }

TEST(ParseCommandLine, NamesAMixATrackBothOrNothing)
{
    const struct {
        const char* line;
        const char* mix;
        const char* track;
    } cases[] = {
        {"", "", ""},
        {"\"C:\\Mixes\\Party.mix\"", "C:\\Mixes\\Party.mix", ""},
        {"\"C:\\Tracks\\Beat.TRK\"", "", "C:\\Tracks\\Beat.TRK"},
        // No quotes: the first and last characters go all the same, and
        // with them the name's last letter.
        {"C:\\Mixes\\Party.mix", "", ""},
        {"C:\\a.mixx", ":\\a.mix", ""},
        // Both names in one path: both are set (the mix is opened).
        {"\"C:\\x.mix\\y.trk\"", "C:\\x.mix\\y.trk", "C:\\x.mix\\y.trk"},
        {"\"C:\\Notes.txt\"", "", ""},
        {"\"\"", "", ""},
    };
    for (const auto& c : cases) {
        const CommandLineDocuments docs = ParseCommandLineText(c.line, Same);
        EXPECT_EQ(docs.mix, c.mix) << c.line;
        EXPECT_EQ(docs.track, c.track) << c.line;
    }
}

TEST(ParseCommandLine, LongPathsAreCutTo259CharactersBeforeAndAfterTheLongForm)
{
    const std::string path = std::string(300, 'a') + ".mix";
    const CommandLineDocuments docs = ParseCommandLineText(("\"" + path + "\"").c_str(), Same);
    EXPECT_EQ(docs.mix.size(), 0u) << "the cut removes the extension";
    const std::string shortPath = std::string(240, 'b') + ".mix";
    const CommandLineDocuments longer = ParseCommandLineText(("\"" + shortPath + "\"").c_str(), Longer);
    EXPECT_EQ(longer.mix.size(), 259u);
    EXPECT_EQ(longer.mix.rfind("C:\\Long Folder\\", 0), 0u);
}

TEST(ParseCommandLine, AForwardedPathIsSortedWithoutLosingCharacters)
{
    EXPECT_EQ(ClassifyDocumentPath("C:\\Tracks\\Beat.trk").track, "C:\\Tracks\\Beat.trk");
    EXPECT_EQ(ClassifyDocumentPath("C:\\Mixes\\Party.MIX").mix, "C:\\Mixes\\Party.MIX");
    const CommandLineDocuments none = ClassifyDocumentPath("");
    EXPECT_TRUE(none.mix.empty() && none.track.empty());
}

}  // namespace
