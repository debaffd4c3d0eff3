#include "mfc/WinTypes.h"

#include <gtest/gtest.h>

// Documents depend on these widths on every build.
TEST(WinTypes, ScalarWidthsMatchTheArchiveFormat) {
    EXPECT_EQ(sizeof(BYTE), 1u);
    EXPECT_EQ(sizeof(WORD), 2u);
    EXPECT_EQ(sizeof(DWORD), 4u);
    EXPECT_EQ(sizeof(LONG), 4u);
    EXPECT_EQ(sizeof(UINT), 4u);
    EXPECT_EQ(sizeof(BOOL), 4u);
}
