/*
 * Checks the clock arithmetic and the decoding of CPUID registers with fixed numbers, so the
 * results do not depend on the machine. The estimator tests feed made-up passes until AddPass
 * returns false, then read the averaged speed through Store.
 */
#include "util/CpuClock.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// 1234567 cycles in 1000 microseconds are 1234.567 MHz: the raw value is cut to 1234 and the
// normalised one rounds up to 1235. Exactly 1234.5 still rounds down.
TEST(CpuClock, WorkedExampleRoundsFromSixTenths) {
    DWORD raw = 0, normalised = 0;
    ComputeCpuMHz(1234567, 1000, &raw, &normalised);
    EXPECT_EQ(raw, 1234u);
    EXPECT_EQ(normalised, 1235u);
    ComputeCpuMHz(1234500, 1000, &raw, &normalised);
    EXPECT_EQ(raw, 1234u);
    EXPECT_EQ(normalised, 1234u);
}

TEST(CpuClock, StopsAfterThreeAgreeingPasses) {
    // 1 MHz counter: 1000 ticks are 1000 us.
    CpuClockEstimator estimator(1000000);
    // The passes measure 500, 501 and 502 MHz, close enough to count as agreeing. True asks for
    // another pass; the third returns false. The sums give 1503000 / 3000 = 501 MHz.
    EXPECT_TRUE(estimator.AddPass(500000, 1000));
    EXPECT_TRUE(estimator.AddPass(501000, 1000));
    EXPECT_FALSE(estimator.AddPass(502000, 1000));
    EXPECT_EQ(estimator.Passes(), 3);
    CpuSpeed speed;
    estimator.Store(&speed);
    EXPECT_EQ(speed.totalCycles, 1503000u);
    EXPECT_EQ(speed.totalMicroseconds, 3000u);
    EXPECT_EQ(speed.rawMHz, 501u);
    EXPECT_EQ(speed.normalisedMHz, 501u);
}

TEST(CpuClock, NeverRunsMoreThanTwentyPasses) {
    CpuClockEstimator estimator(1000000);
    int passes = 0;
    ULONGLONG cycles = 100000;
    while (estimator.AddPass(cycles, 1000)) {
        // Swings between 100 and 900 MHz, so only the pass limit can end the loop. The assertion
        // below stops a loop that would otherwise never finish.
        cycles = cycles == 100000 ? 900000 : 100000;  // never agree
        ASSERT_LT(++passes, 100);
    }
    EXPECT_EQ(estimator.Passes(), CpuClockEstimator::kMaxPasses);
}

// At 3 GHz, 1000 ticks last a third of a microsecond, which whole microseconds would cut to zero.
// A total of at least 3 shows that such short passes still count as time.
TEST(CpuClock, FastOrSlowCountersNeverDivideByZero) {
    for (ULONGLONG frequency : {1ull, 9ull, 1000000000ull, 3000000000ull}) {
        CpuClockEstimator estimator(frequency);
        while (estimator.AddPass(3000, 1000)) {
        }
        CpuSpeed speed;
        estimator.Store(&speed);
        EXPECT_GE(speed.totalMicroseconds, 3u) << frequency;
    }
    // Both start at 1 so that the zero below must have been written by the call.
    DWORD raw = 1, normalised = 1;
    ComputeCpuMHz(0, 0, &raw, &normalised);
    EXPECT_EQ(raw, 0u);
}

TEST(CpuInfoRecord, DecodesVendorAndSignature) {
    CpuInfo info;
    ResetCpuInfo(info);
    EXPECT_STREQ(info.vendor, "------------");
    // "GenuineIntel" as CPUID leaf 0 gives it in EBX, EDX, ECX.
    StoreCpuVendor(info, 0x756E6547, 0x49656E69, 0x6C65746E);
    EXPECT_STREQ(info.vendor, "GenuineIntel");
    EXPECT_EQ(info.notIntel, 0);
    StoreCpuVendor(info, 0x68747541, 0x69746E65, 0x444D4163);  // AuthenticAMD
    EXPECT_STREQ(info.vendor, "AuthenticAMD");
    EXPECT_EQ(info.notIntel, 1);
    StoreCpuVendor(info, 0x756E6547, 0x49656E69, 0x6C65746E);
    EXPECT_EQ(info.notIntel, 1) << "the flag is never cleared";

    // Signature 0x16A3 reads from the lowest hex digit up: stepping 3, model 10, family 6, type 1.
    // The feature word sets bits 4, 23, 15 and 0 but not bit 6, so pae stays 0.
    StoreCpuSignature(info, 0x000016A3, (1u << 4) | (1u << 23) | (1u << 15) | 1u);
    EXPECT_EQ(info.stepping, 3);
    EXPECT_EQ(info.model, 10);
    EXPECT_EQ(info.family, 6);
    EXPECT_EQ(info.type, 1);
    EXPECT_EQ(info.tsc, 1);
    EXPECT_EQ(info.mmx, 1);
    EXPECT_EQ(info.cmov, 1);
    EXPECT_EQ(info.fpu, 1);
    EXPECT_EQ(info.pae, 0);
}

}  // namespace
