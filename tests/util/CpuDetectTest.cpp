/*
 * Runs the detection on the processor that executes the tests, so it expects ranges and relations
 * instead of exact values. The tests share the global g_CpuInfo, and some force its flags to reach
 * a certain branch; the fixture detects afresh after each one.
 */
#include "util/CpuDetect.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class CpuDetect : public ::testing::Test {
protected:
    // The reset comes first because StoreCpuVendor never clears notIntel: a 1 forced by a test has
    // to be wiped before the record is filled again.
    void TearDown() override {
        ResetCpuInfo(g_CpuInfo);
        DetectCpu();
    }
};

TEST_F(CpuDetect, ModernProcessorsAnswerThroughCpuid) {
    EXPECT_EQ(CpuidPresent(), 1);
    EXPECT_EQ(IsCpu8086(), 0xFF);
    EXPECT_EQ(IsCpu80386(), 0xFF);
    ResetCpuInfo(g_CpuInfo);
    BYTE family = DetectCpu();
    EXPECT_EQ(family, g_CpuInfo.family);
    EXPECT_GE(family, 5);
    EXPECT_NE(std::strcmp(g_CpuInfo.vendor, "------------"), 0);
    EXPECT_EQ(g_CpuInfo.tsc, 1);
    EXPECT_EQ(g_CpuInfo.notIntel, std::strcmp(g_CpuInfo.vendor, "GenuineIntel") != 0 ? 1 : 0);
    EXPECT_EQ(OsSupportsSse(), 1);
}

TEST_F(CpuDetect, ClockIsMeasuredOnlyForIntelWithATimeStampCounter) {
    CpuSpeed speed;
    // The 0xAB fill makes untouched fields visible, so a zero afterwards was written by
    // GetCpuSpeed.
    std::memset(&speed, 0xAB, sizeof(speed));
    g_CpuInfo.notIntel = 1;
    EXPECT_EQ(GetCpuSpeed(&speed), -1);
    EXPECT_EQ(speed.normalisedMHz, 0u);

    std::memset(&speed, 0xAB, sizeof(speed));
    g_CpuInfo.notIntel = 0;
    g_CpuInfo.tsc = 0;
    // A missing time stamp counter also returns 0, with every field zero; callers can tell it from
    // a real measurement only by the speed itself.
    EXPECT_EQ(GetCpuSpeed(&speed), 0);
    EXPECT_EQ(speed.totalCycles, 0u);
    EXPECT_EQ(speed.totalMicroseconds, 0u);
    EXPECT_EQ(speed.rawMHz, 0u);
    EXPECT_EQ(speed.normalisedMHz, 0u);

    g_CpuInfo.tsc = 1;
    EXPECT_EQ(GetCpuSpeed(&speed), 0);
    EXPECT_GT(speed.normalisedMHz, 100u);
    EXPECT_LT(speed.normalisedMHz, 20000u);
    EXPECT_GE(speed.normalisedMHz, speed.rawMHz);
}

TEST_F(CpuDetect, MegahertzFollowTheVendor) {
    unsigned mhz = GetCpuMHz();
    if (g_CpuInfo.notIntel) {
        EXPECT_EQ(mhz, 0u);
    } else {
        EXPECT_GT(mhz, 100u);
    }
}

}  // namespace
