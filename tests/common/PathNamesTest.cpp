/*
 * Checks path helpers against tables of inputs and exact expected strings, so odd results count as
 * fixed behaviour just as the plain ones do. Each test builds its own data and shares no state
 * with the others. Helpers that edit their argument are checked twice, on what they return or fill
 * in and on what they leave in the argument. One assertion serves a whole table, so the loops add
 * the input to the failure message to identify the row.
 */
#include "common/FileExtension.h"
#include "common/PathNames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PathNames, SplittingPaths) {
    struct Case {
        const char* path;
        const char* fileName;
        const char* folder;     // PathFolder
        // Differs from the column above in one row: a bare "file.wav" comes back whole here, while
        // PathFolder gives an empty string.
        const char* getFolder;  // GetPathFolder
    };
    // The backslash before the last part is dropped, except right after a drive: "C:\Music\" gives
    // "C:\Music", but "C:\file.wav" keeps "C:\".
    const Case cases[] = {
        {"C:\\file.wav", "file.wav", "C:\\", "C:\\"},
        {"C:\\Music\\a.b\\file.wav", "file.wav", "C:\\Music\\a.b", "C:\\Music\\a.b"},
        {"file.wav", "file.wav", "", "file.wav"},
        {"C:\\Music\\", "", "C:\\Music", "C:\\Music"},
        {"\\\\server\\share", "share", "\\\\server", "\\\\server"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(PathFileName(c.path), c.fileName) << c.path;
        EXPECT_STREQ(GetPathFileName(c.path), c.fileName) << c.path;
        EXPECT_STREQ(PathFolder(c.path), c.folder) << c.path;
        EXPECT_STREQ(GetPathFolder(c.path), c.getFolder) << c.path;
    }
}

TEST(PathNames, ExtensionsAreCutAtTheLastDot) {
    struct Case {
        const char* path;
        const char* stripped;
        const char* replaced;  // with "wav"
    };
    const Case cases[] = {
        {"x", "x", "x.wav"},
        {"a.b.trk", "a.b", "a.b.wav"},
        {"C:\\My.Folder\\song", "C:\\My", "C:\\My.wav"},  // the dot may lie in a folder
        {"", "", ".wav"},
    };
    for (const Case& c : cases) {
        CString path(c.path);
        EXPECT_STREQ(StripExtension(path), c.stripped) << c.path;
        EXPECT_STREQ(path, c.stripped) << "the argument changes too";
        // Starts again from the full path, because StripExtension has shortened it: "a.b.trk" is
        // now "a.b", and replacing from there would give "a.wav".
        path = c.path;
        EXPECT_STREQ(ReplaceExtension(path, "wav"), c.replaced) << c.path;
        EXPECT_STREQ(path, c.replaced);
    }
}

TEST(PathNames, ExtensionTest) {
    struct Case {
        const char* path;
        const char* ext;
        int result;
    };
    // Only the path's case is ignored, so callers must pass a lower-case extension. Its dot is
    // optional, but the path must contain one: "C:\Awav" fails. An empty extension matches only a
    // path ending in a dot.
    const Case cases[] = {
        {"C:\\A.WAV", "wav", 1}, {"C:\\A.WAV", ".wav", 1}, {"C:\\A.WAV", "WAV", 0},
        {"C:\\A.trk", "wav", 0}, {"wav", "wav", 0},        {"C:\\Awav", "wav", 0},
        {".wav", "wav", 1},      {"", "wav", 0},           {"a.mix", "", 0},
        {"a.", "", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(HasExtension(c.path, c.ext), c.result) << c.path << " " << c.ext;
    EXPECT_EQ(HasExtension(nullptr, "wav"), 0);
}

TEST(PathNames, PrefixTest) {
    struct Case {
        const char* text;
        const char* prefix;
        bool result;
    };
    const Case cases[] = {
        {"http://a", "http://", true}, {"HTTP://a", "http://", true}, {"http://a", "HTTP://", true},
        {"http:/", "http://", false},  {"", "", true},                {"ftp://a", "http://", false},
    };
    for (const Case& c : cases) EXPECT_EQ(StartsWithNoCase(c.text, c.prefix), c.result) << c.text << " " << c.prefix;
}

TEST(PathNames, BaseNamesAndParentFolders) {
    char out[260];
    struct Case {
        const char* path;
        const char* base;
        const char* parent;
    };
    // The base name is cut at the last dot of the whole path before the folder is removed, so
    // "C:\A.B\file" becomes "C:\A" and then "A".
    const Case cases[] = {
        {"C:\\A\\B\\file.wav", "file", "C:\\A\\"},
        {"C:\\A\\B\\", "", "C:\\A\\"},
        {"file.tar.gz", "file.tar", ""},
        {"C:\\A.B\\file", "A", "C:\\"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        GetFileBaseName(c.path, out);
        EXPECT_STREQ(out, c.base) << c.path;
        StripFileAndLastFolder(c.path, out);
        EXPECT_STREQ(out, c.parent) << c.path;
    }
    // Results are cut to the caller's buffer.
    char small[4];
    // Four bytes hold three characters and the terminating zero.
    GetFileBaseName("C:\\abcdefgh.wav", small, sizeof(small));
    EXPECT_STREQ(small, "abc");
}

TEST(PathNames, UpperCaseAndFirstElements) {
    char text[] = "c:\\Tracks\\mix1.trk";
    // The result is the text's full length, counting digits and punctuation too.
    EXPECT_EQ(UpperCaseInPlace(text), 18);
    EXPECT_STREQ(text, "C:\\TRACKS\\MIX1.TRK");

    CString path("C:\\A/B\\C"), first;
    const char* expected[] = {"C:", "A", "B", "C"};
    for (const char* e : expected) {
        // Each call moves the front element from path to first and drops the separator, either
        // slash, so four calls use the path up.
        SplitFirstPathElement(path, first);
        EXPECT_STREQ(first, e);
    }
    EXPECT_TRUE(path.IsEmpty());
    first = "kept";
    SplitFirstPathElement(path, first);
    EXPECT_STREQ(first, "kept") << "an empty path changes nothing";
}

}  // namespace
