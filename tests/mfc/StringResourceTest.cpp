// Texts from the program's string table (Windows builds).
#include "mfc/String.h"

#include <gtest/gtest.h>

TEST(StringResource, LoadAndFormatById) {
    CString text;
    EXPECT_TRUE(text.LoadString(101));
    EXPECT_EQ(text, "Disk is full!");
    text.Format(102, 3, "Mix");
    EXPECT_EQ(text, "Track 3 of Mix");
    EXPECT_TRUE(text.LoadString(103));  // longer than the first buffer
    EXPECT_EQ(text.GetLength(), 280);
    EXPECT_EQ(text.Right(3), "789");
    EXPECT_FALSE(text.LoadString(999));
    EXPECT_TRUE(text.IsEmpty());
}
