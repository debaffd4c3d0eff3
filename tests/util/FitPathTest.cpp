#include "util/FitPath.h"

#include <gtest/gtest.h>

namespace {

// Ten units per character.
int Measure(const CString& text) { return text.GetLength() * 10; }

TEST(FitPath, ShortensByTheFirstFormThatFits) {
    struct Case {
        const char* path;
        const char* root;
        int width;
        const char* expected;
    };
    const Case cases[] = {
        // Fits as it is.
        {"C:\\Music\\a.mix", "C:\\Music", 200, "C:\\Music\\a.mix"},
        // Under the content root: "..." + the rest.
        {"C:\\Korvel\\Mixes\\a.mix", "C:\\Korvel", 150, "...\\Mixes\\a.mix"},
        // A file name wider than the control loses its first characters.
        {"C:\\x\\abcdefghij.mix", "", 100, "...ij.mix"},
        // A folder path loses its last characters until strictly narrower.
        {"C:\\Folder\\Sub\\", "", 100, "C:\\Fol..."},
        // The name fits but the path does not: the folder is cut before the name.
        {"C:\\Long Folder\\Name\\a.mix", "", 150, "C:\\Lo...\\a.mix"},
        // Nothing of the folder fits.
        {"C:\\Long Folder\\a.mix", "", 90, "...\\a.mix"},
        // Not even "...\\" + name fits: the name is cut from the front.
        {"C:\\Long Folder\\abcdef.mix", "", 100, "...ef.mix"},
    };
    for (const Case& c : cases) {
        CString result = FitPathToWidth(c.path, c.root, c.width, Measure);
        EXPECT_STREQ(result, c.expected) << c.path << " at " << c.width;
    }
}

TEST(FitPath, ResultsFitTheWidthWheneverTheyCan) {
    const char* path = "D:\\Content\\Tracks\\Wav\\My Samples\\A rather long sample name.wav";
    for (int width = 60; width <= 700; width += 7) {
        CString result = FitPathToWidth(path, "D:\\Content", width, Measure);
        EXPECT_LE(Measure(result), width) << width << ": " << (const char*)result;
    }
}

TEST(FitPath, EmptyRootGivesNoShortForm) {
    EXPECT_STREQ(FitPathToWidth("C:\\a\\bcdefgh", "", 80, Measure), "...efgh");
}

}  // namespace
