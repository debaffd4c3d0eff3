// Only a web address in a track file is ever handed to the shell.
#include <gtest/gtest.h>

#include "app/WebLinks.h"

TEST(WebLinks, OnlyAbsoluteWebAddressesAreLinks)
{
    // The scheme matches in any letter case and needs a host after the slashes. A leading space, a
    // quotation mark inside or a missing scheme is enough to refuse the text.
    const struct {
        const char* text;
        int link;
    } cases[] = {
        {"http://example.com/artist", 1},
        {"HTTPS://Example.com", 1},
        {"https://", 0},
        {"http:///etc/passwd", 0},
        {"file:///C:/Windows/System32/calc.exe", 0},
        {"C:\\Windows\\System32\\calc.exe", 0},
        {"calc.exe", 0},
        {"\\\\server\\share\\run.bat", 0},
        {"www.example.com", 0},
        {"http://example.com\" /c calc", 0},
        {" http://example.com", 0},
        {"", 0},
        {nullptr, 0},
    };
    // A null text is replaced for the message, since it cannot be streamed as a string.
    for (const auto& c : cases) EXPECT_EQ(IsWebLink(c.text), c.link) << (c.text ? c.text : "(null)");
}
