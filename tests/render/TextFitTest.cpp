// Shortening of LCD texts with a fake measurer: every character is 5 pixels
// wide, so the display width says how many characters fit.
#include <gtest/gtest.h>

#include "render/TextFit.h"

namespace {

int CharsWide(const std::string& text) { return static_cast<int>(text.size()) * 5; }

std::string Fit(const std::string& text, int chars)
{
    int calls = 0;
    std::string shown = FitText(text, chars * 5, [&](const std::string& t) {
        ++calls;
        EXPECT_LT(calls, 1000) << "measuring never ends";
        return CharsWide(t);
    });
    return shown;
}

}  // namespace

TEST(TextFit, Table)
{
    struct Row {
        const char* text;
        int chars;  // what the display holds
        const char* shown;
    };
    const Row rows[] = {
        {"Party", 5, "Party"},                      // fits exactly
        {"", 3, ""},
        {"Party Mix", 6, "Par..."},                 // cut, then "..."
        {"Party Mix", 8, "Party..."},               // the blank before the cut goes too
        {"My Very Long Party Mix~q / 2.5 Meg", 20, "My Very... / 2.5 Meg"},  // tail kept
        {"Mix~q / 2.5 Meg", 13, "Mix / 2.5 Meg"},  // the marker is removed when it fits
        {"~q / 2.5 Meg", 3, " / 2.5 Meg"},         // empty head: never shortened
        {"M~q / 2.5 Meg", 3, "M / 2.5 Meg"},       // one-character head: never shortened
        {"W", 0, "W"},
        {"A     B", 4, "A..."},                    // every blank before the cut goes
        {"AB CD", 1, "A..."},                      // stops at one character even when still too wide
        {"Title~qpart~qmore", 16, "Titlepart~qmore"},  // only the first marker splits
    };
    for (const Row& row : rows)
        EXPECT_EQ(Fit(row.text, row.chars), row.shown) << row.text << " in " << row.chars;
}

TEST(TextFit, HeadOfBlanksEmptiesWithoutRunningPastItsStart)
{
    EXPECT_EQ(Fit("     x~qTAIL", 2), "...TAIL");
}
