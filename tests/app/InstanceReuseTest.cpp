// The instance's release used again: a studio that started, shut down and
// starts once more in the same process, and the exit page's skip flag left
// by an installation.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "app/Requests.h"
#include "app/StudioApp.h"
#include "app/StudioGlobals.h"

namespace {

TEST(InstanceReuse, AStartAfterASecondInstanceReleasedOwnsTheStudio)
{
    // A start that found another studio, then released its instance.
    HANDLE other = CreateMutexA(nullptr, TRUE, kInstanceMutexName);
    ASSERT_NE(other, nullptr);
    FindRunningInstance();
    EXPECT_TRUE(g_bSecondInstance);
    ReleaseInstance();
    ReleaseMutex(other);
    CloseHandle(other);

    // The other studio has gone: this start is the first.
    FindRunningInstance();
    EXPECT_FALSE(g_bSecondInstance);
    EXPECT_EQ(g_hFirstInstanceWnd, nullptr);
    ASSERT_NE(g_hInstanceMutex, nullptr);
    ReleaseInstance();
    EXPECT_EQ(g_hInstanceMutex, nullptr);
    ReleaseInstance();
}

constexpr const char* kCdSetupKey = "Software\\Korvel Technologies, Inc.\\CD Setup";

TEST(InstanceReuse, TheExitPageSkipIsTakenOnceAndWrittenBackAsZero)
{
    // The installer's flag, however long its text, reads as 1 and is
    // replaced by exactly "0".
    for (const char* flag : {"1", "1 set by the installation of the content disc"}) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kCdSetupKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(key, "SkipLocalHTML", 0, REG_SZ, (const BYTE*)flag, (DWORD)std::strlen(flag) + 1);
        g_bExitPageRequested = TRUE;
        EXPECT_EQ(SpawnExitUrl(), 1);
        g_bExitPageRequested = FALSE;

        char value[512] = {};
        DWORD type = 0, size = sizeof value;
        ASSERT_EQ(RegQueryValueExA(key, "SkipLocalHTML", nullptr, &type, (BYTE*)value, &size), ERROR_SUCCESS);
        EXPECT_EQ(type, (DWORD)REG_SZ) << flag;
        EXPECT_EQ(size, 2u) << flag;
        EXPECT_STREQ(value, "0") << flag;
        RegCloseKey(key);
    }
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kCdSetupKey);
}

}  // namespace
