/*
 * Checks the byte layout of the CPerformance record across its versions, and how the settings
 * travel to the engine switches and between objects. Records are built by hand as bytes and loaded
 * through Serialize, or stored by Serialize and compared byte for byte, so a change in field order
 * or width shows up. The version number steers both reading and copying: fields that a version
 * lacks keep their defaults.
 */
#include "model/Performance.h"
#include "model/PerformanceSwitches.h"

#include "RecordBytes.h"

#include <gtest/gtest.h>

using namespace record_test;

namespace {

// The .pfm fields of a version, written by hand in file order.
Bytes PfmRecord(WORD version, bool outputAfterLockSprites) {
    // These fields come to 67 bytes, the whole of a version 1 record. Their values differ from the
    // defaults where the tests look, such as 11 against 12 for m_fillMax, so a field that was not
    // read is noticed.
    Bytes b = Cat({Le16(version), Le32(6), Le32(7), Le32(11), Bytes{32}, Le32(1), Le32(0), Le32(1), Le32(0), Le32(1),
                   Le32(1), Le32(1), Le32(0), Le32(1), F64(-50.0), F64(-90.0)});
    if (version >= 2) b = Cat({b, Le32(1)});                 // mute extra track at start
    if (version >= 3) b = Cat({b, Le32(1), Le32(1)});        // display card RAM, lock sprites
    // Version 4 alone has the output fields here, as 2 and 3. Version 5 has none, and from version
    // 7 they stand at the end, as 1 and 4, so the two places can be told apart.
    if (outputAfterLockSprites) b = Cat({b, Le16(2), Le16(3)});
    if (version >= 5) b = Cat({b, F64(0.1), F64(0.5), Le32(0), Le32(0), Le32(1), Le32(1)});
    if (version >= 6) b = Cat({b, Le32(30)});
    if (version >= 7) b = Cat({b, Le16(1), Le16(4)});
    return b;
}

}  // namespace

TEST(PerformanceFile, DefaultRecordIsVersionSevenOf119Bytes) {
    CPerformance settings;
    const Bytes expected = Cat({Le16(7), Le32(8), Le32(8), Le32(12), Bytes{48}, Le32(1), Le32(1), Le32(1), Le32(1),
                                Le32(1), Le32(0), Le32(0), Le32(1), Le32(1), F64(-55.0), F64(-95.0), Le32(0), Le32(0),
                                Le32(0), F64(0.05), F64(0.25), Le32(1), Le32(1), Le32(0), Le32(0), Le32(20), Le16(0),
                                Le16(0)});
    ASSERT_EQ(expected.size(), 119u);
    EXPECT_EQ(Store([&](CArchive& ar) { settings.Serialize(ar); }), expected);
}

TEST(PerformanceFile, VersionMatrix) {
    const struct {
        WORD version;
        size_t size;
        int mute, cardRam, outputType, outputDevice, editorFill;
        double preTime;
    } cases[] = {
        {1, 67, 0, 0, 0, 0, 20, 0.05},
        {2, 71, 1, 0, 0, 0, 20, 0.05},
        {3, 79, 0, 1, 0, 0, 20, 0.05},  // the mute value is dropped from version 3 on
        {4, 83, 0, 1, 2, 3, 20, 0.05},  // output fields right after lock sprites
        {5, 111, 0, 1, 0, 0, 20, 0.1},
        {6, 115, 0, 1, 0, 0, 30, 0.1},
        {7, 119, 0, 1, 1, 4, 30, 0.1},
        {9, 119, 0, 1, 1, 4, 30, 0.1},  // any later number reads as the newest
    };
    for (const auto& c : cases) {
        const Bytes record = PfmRecord(c.version, c.version == 4);
        ASSERT_EQ(record.size(), c.size) << c.version;
        CPerformance settings;
        LoadResult r = Load(record, [&](CArchive& ar) { settings.Serialize(ar); });
        EXPECT_EQ(r.cause, -1) << c.version;
        // The consumed count matters because data following the record would be read from the
        // wrong place if a version took too many or too few bytes.
        EXPECT_EQ(r.consumed, c.size) << c.version;
        // The number from the file is kept as it is, 9 included.
        EXPECT_EQ(settings.m_version, c.version);
        EXPECT_EQ(settings.m_fillMax, 11);
        EXPECT_EQ(settings.m_maxVoices, 32);
        EXPECT_EQ(settings.m_gainTargetLevel, -50.0);
        EXPECT_EQ(settings.m_muteExtraTrackAtStart, c.mute) << c.version;
        EXPECT_EQ(settings.m_useDisplayCardRam, c.cardRam) << c.version;
        EXPECT_EQ(settings.m_outputType, c.outputType) << c.version;
        EXPECT_EQ(settings.m_outputDevice, c.outputDevice) << c.version;
        EXPECT_EQ(settings.m_editorFill, c.editorFill) << c.version;
        EXPECT_EQ(settings.m_silencePreTime, c.preTime) << c.version;
    }
}

TEST(PerformanceFile, CutShortRecordLeavesTheSettingsAsTheyWere) {
    const Bytes record = PfmRecord(7, false);
    // The cuts fall before the version, inside it, among the flags and one byte before the end. At
    // 40 bytes the fill values and the voice count are already complete, yet they must not reach
    // the object: m_fillMin stays 3 rather than the record's 6.
    for (size_t n : {size_t(0), size_t(1), size_t(40), record.size() - 1}) {
        CPerformance settings;
        settings.m_fillMin = 3;
        EXPECT_EQ(Load(Bytes(record.begin(), record.begin() + n), [&](CArchive& ar) { settings.Serialize(ar); }).cause,
                  CArchiveException::endOfFile) << n;
        EXPECT_EQ(settings.m_fillMin, 3) << n;
        EXPECT_EQ(settings.m_version, 7) << n;
        EXPECT_EQ(settings.m_maxVoices, 48) << n;
    }
}

TEST(PerformanceFile, SwitchesAndCopies) {
    // The switches are global, so they are saved here and put back below for the tests that
    // follow.
    const PerformanceSwitches saved = g_PerformanceSwitches;
    CPerformance settings;
    settings.m_fillMax = 70000;
    settings.m_outputType = 2;
    settings.m_pumpWhileDispatching = 1;
    settings.ApplyToEngine();
    // The engine's value has 16 bits: 70000 - 65536 = 4464. Reading it back gives the shortened
    // number, not 70000.
    EXPECT_EQ(g_PerformanceSwitches.fillMax, 4464);
    EXPECT_EQ(g_PerformanceSwitches.outputType, 2);
    CPerformance back;
    back.ReadFromEngine();
    EXPECT_EQ(back.m_fillMax, 4464);
    EXPECT_EQ(back.m_pumpWhileDispatching, 1);
    g_PerformanceSwitches = saved;

    // What is copied depends on the receiving object's version.
    CPerformance source;
    source.m_fillMin = 2;
    source.m_muteExtraTrackAtStart = 1;
    source.m_lockSprites = 1;
    source.m_trimSilence = 0;
    source.m_outputDevice = 5;
    // The source differs from the defaults in these fields, so an untouched target is visible. The
    // mute flag is copied from version 2 on, lock sprites from 3, trimming from 5 and the output
    // device from 6. Copying therefore doesn't match the file layout exactly: a version 6 record
    // has no output device, and reading drops the mute flag from version 3 on.
    const struct {
        WORD version;
        int mute, lock, trim, device;
    } cases[] = {{1, 0, 0, 1, 0}, {2, 1, 0, 1, 0}, {3, 1, 1, 1, 0}, {5, 1, 1, 0, 0}, {6, 1, 1, 0, 5}};
    for (const auto& c : cases) {
        CPerformance target;
        target.m_version = c.version;
        target.CopyFrom(source);
        EXPECT_EQ(target.m_fillMin, 2);
        EXPECT_EQ(target.m_muteExtraTrackAtStart, c.mute) << c.version;
        EXPECT_EQ(target.m_lockSprites, c.lock) << c.version;
        EXPECT_EQ(target.m_trimSilence, c.trim) << c.version;
        EXPECT_EQ(target.m_outputDevice, c.device) << c.version;
    }
}
