// The level meter's frames and the stereo meters' LED counts by decibels,
// and the conversion of peak levels.
#include <gtest/gtest.h>

#include <climits>

#include "render/MeterScales.h"
#include "util/LevelMath.h"

using namespace meterscales;

TEST(MeterScales, LevelMeterFrameTable)
{
    struct Row {
        int db, frame;
    };
    const Row rows[] = {
        {-200, 0}, {-91, 0}, {-90, 1}, {-81, 1}, {-80, 2}, {-60, 4}, {-41, 7}, {-40, 8},
        {-24, 12}, {-3, 22}, {-2, 23}, {-1, 24}, {0, 24},  {10, 24}, {INT_MIN, 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(LevelMeterFrame(row.db), row.frame) << row.db;
}

TEST(MeterScales, StereoLedCountsDifferOnlyAtTheBottom)
{
    struct Row {
        int db, left, right;
    };
    const Row rows[] = {
        {-100, 0, 0}, {-70, 1, 0}, {-55, 2, 1}, {-50, 2, 2}, {-40, 3, 3},
        {-24, 5, 5},  {-3, 9, 9},  {-1, 9, 9},  {0, 10, 10}, {6, 10, 10},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(StereoLedCount(row.db, true), row.left) << row.db;
        EXPECT_EQ(StereoLedCount(row.db, false), row.right) << row.db;
    }
}

TEST(MeterScales, PeakLevelsTruncateTowardZero)
{
    // Find levels that convert to -1.5 and -2.5 units (within a unit's part).
    auto levelFor = [](double db) { return static_cast<long>(32767 * DbToGain(db) + 0.5); };
    EXPECT_EQ(PeakLevelDb(32767), 0);
    EXPECT_EQ(PeakLevelDb(levelFor(-1.5)), -1);
    EXPECT_EQ(LevelMeterFrame(PeakLevelDb(levelFor(-1.5))), 24);
    EXPECT_EQ(PeakLevelDb(levelFor(-2.5)), -2);
    EXPECT_EQ(LevelMeterFrame(PeakLevelDb(levelFor(-2.5))), 23);
    // Silence and out-of-range levels read the floor, far below every meter's first bound.
    for (long level : {0L, -5L, -40000L}) {
        EXPECT_LT(PeakLevelDb(level), -90) << level;
        EXPECT_EQ(LevelMeterFrame(PeakLevelDb(level)), 0) << level;
        EXPECT_EQ(StereoLedCount(PeakLevelDb(level), true), 0) << level;
    }
    EXPECT_EQ(PeakLevelDb(100000), 0);
}
