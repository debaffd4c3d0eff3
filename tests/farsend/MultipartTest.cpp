/*
 * Pins the exact bytes of the form uploads: the boundary and content type first, then the bodies
 * of plain form posts and of streamed file posts. The expected text is spelled out here and not
 * built from the boundary constant, so a change to that constant cannot alter both sides of a
 * comparison.
 */
#include "farsend/Multipart.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Multipart, BoundaryAndContentType) {
    EXPECT_EQ(strlen(kMultipartBoundary), 42u);
    EXPECT_EQ(std::string(kMultipartBoundary, 27), std::string(27, '-'));
    EXPECT_EQ(strlen(kMultipartPreamble), 26u);
    EXPECT_EQ(MultipartContentType(), "multipart/form-data; boundary=---------------------------302262588112341");
}

TEST(Multipart, BodiesByteForByte) {
    // Delimiter lines carry two dashes more than the boundary itself, 29 against 27, and the
    // closing line ends with another two.
    const std::string open = "-----------------------------302262588112341\r\n";
    const std::string close = "-----------------------------302262588112341--\r\n";
    const std::string pre = "Connection: Keep-Alive\r\n\r\n";
    EXPECT_EQ(FormPostBody({}), pre + close);
    EXPECT_EQ(FormPostBody({{"email", "a@b.c"}, {"about", "line one\r\nline two"}}),
              pre + open + "Content-Disposition: form-data; name=\"email\"\r\n\r\na@b.c\r\n" + open +
                  "Content-Disposition: form-data; name=\"about\"\r\n\r\nline one\r\nline two\r\n" + close);
    EXPECT_EQ(StreamPostHead({{"id", "7"}}, false, "ignored") + StreamPostTail(),
              pre + open + "Content-Disposition: form-data; name=\"id\"\r\n\r\n7\r\n\r\n" + close);
    EXPECT_EQ(StreamPostHead({}, true, "mixfile"),
              pre + open +
                  "Content-Disposition: form-data; name=\"mixfile\"; filename=\"korvel.mp3\"\r\n"
                  "Content-Type: audio/mpeg\r\n\r\n");
}

}  // namespace
