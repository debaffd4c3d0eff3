// The studio's static objects as the program builds them: every group seen
// built, in the order start-up relies on, before the application object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/StudioApp.h"
#include "app/StudioStatics.h"
#include "mfc/WinApp.h"

TEST(StudioStatics, BuiltInTheirFixedOrderBeforeTheApplication)
{
    EXPECT_EQ(StudioStaticsBuilt(),
              (std::vector<std::string>{"controller bridge", "scratch controller", "memory pools", "application"}));
    EXPECT_NE(dynamic_cast<CStudioApp*>(AfxGetApp()), nullptr);
}
