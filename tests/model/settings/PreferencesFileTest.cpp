/*
 * Checks CPreferences: its record layout over the versions, its defaults, and the values it hands
 * on to the rest of the program. A new object takes its defaults from g_PreferenceDefaults, which
 * the fixture fills with fixed paths first, so the tests don't depend on the machine. Serialize
 * then loads hand-built records over those defaults or stores them for a byte comparison. The last
 * test covers CommandProgram, which extracts the program path from a command line.
 */
#include "model/Preferences.h"
#include "model/PreferencesDefaults.h"

#include "RecordBytes.h"

#include <gtest/gtest.h>

#include <string>

using namespace record_test;

namespace {

// Last volume handed to the hook, with -1 for no call yet. It is a global because a lambda
// converts to a plain function pointer only if it captures nothing.
int g_scratchVolumeSeen = -1;

class PreferencesFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The defaults are rebuilt before each test, since a test may change them, and they have
        // to be in place before a CPreferences is constructed.
        g_PreferenceDefaults = PreferenceDefaults();
        g_PreferenceDefaults.SetContentRoot("C:\\Korvel");
        g_PreferenceDefaults.soundEditor = "Edit.exe";
        g_PreferenceDefaults.cdPlayer = "Cdplayer.exe";
        g_scratchVolumeSeen = -1;
        g_pfnSetScratchVolume = [](int volume) { g_scratchVolumeSeen = volume; };
    }
    // The hook is a global pointer, so it is cleared once the test is over.
    void TearDown() override { g_pfnSetScratchVolume = nullptr; }
};

// A .prf record of any version with recognisable values: folder i is "F<i>"
// with pan i + 1, strings name their field, numbers are small and distinct.
Bytes PrfRecord(WORD version, const char* extraFolder = "X", WORD scratchVolume = 100) {
    Bytes b = Cat({Le16(version), Le16(1), Le16(1), Le16(0), Le32(4), Le32(1920), Le16(7), Le32(0), Le32(2), Le32(1),
                   Le32(3), Le32(0)});
    // Versions before 4 have no entry 18, the export folder, and versions before 3 have no pan
    // byte behind the names.
    const int entries = version < 4 ? 18 : 19;
    for (int i = 0; i < entries; ++i) {
        b = Cat({b, Str(("F" + std::to_string(i)).c_str())});
        if (version >= 3) b = Cat({b, Bytes{BYTE(i + 1)}});
    }
    b = Cat({b, Le16(2)});
    if (version >= 5) b = Cat({b, Str("Fast.pfm")});
    if (version >= 6) b = Cat({b, Str("ed"), Str("vol"), Str("cd")});
    if (version >= 7) b = Cat({b, Le32(1)});
    if (version >= 8) b = Cat({b, Le32(0), Le32(0)});
    if (version >= 9) b = Cat({b, Le32(1), Le32(1), Le32(1)});
    if (version >= 10) b = Cat({b, Le32(1)});
    if (version >= 11) b = Cat({b, Le32(0), Str("samples")});
    if (version >= 12) b = Cat({b, Str("s.scratch"), Str("l.wav"), Str("r.wav")});
    if (version >= 13) b = Cat({b, Le32(5), Le32(6), Le32(9)});
    if (version >= 14) {
        for (int i = 0; i < 8; ++i) b = Cat({b, Str("S")});
        // The third extra folder is left empty whatever the caller passes, to exercise the
        // fallback to the default.
        for (int i = 0; i < 5; ++i) b = Cat({b, Str(i == 2 ? "" : extraFolder)});
    }
    if (version >= 15) b = Cat({b, Str("")});
    if (version >= 16) b = Cat({b, Le16(scratchVolume)});
    return b;
}

}  // namespace

TEST_F(PreferencesFile, DefaultRecordHasTheVersion16Layout) {
    CPreferences prefs;
    Bytes expected = Cat({Le16(16), Le16(0), Le16(0), Le16(0), Le32(8), Le32(3840), Le16(0xFFFF), Le32(1), Le32(0),
                          Le32(0), Le32(0), Le32(1)});
    const BYTE pans[8] = {64, 76, 95, 76, 64, 50, 31, 50};
    for (int i = 0; i < 19; ++i) {
        const char* folder = i <= 16 ? "C:\\Korvel\\Tracks" : i == 17 ? "C:\\Korvel\\Mixes" : "C:\\Korvel\\Export";
        // The sixteen deck folders repeat the eight pan positions for the second platter; the
        // three entries after them are centred at 64.
        expected = Cat({expected, Str(folder), Bytes{BYTE(i < 16 ? pans[i % 8] : 64)}});
    }
    // Everything up to the programs is kept apart because the version 6 form below consists of
    // exactly these bytes.
    const Bytes head = Cat({expected, Le16(0), Str("Default.pfm"), Str("Edit.exe"), Str("Sndvol32.exe"),
                            Str("Cdplayer.exe")});
    expected = Cat({head, Le32(0), Le32(1), Le32(1), Le32(0), Le32(0), Le32(0), Le32(0), Le32(1),
                    Str("C:\\Korvel\\Tracks\\Wav\\My Samples"), Str("C:\\Korvel\\Scratch\\Default.scratch"),
                    Str("C:\\Korvel\\Scratch\\LeftDefaultScratch.wav"),
                    Str("C:\\Korvel\\Scratch\\RightDefaultScratch.wav"), Le32(0), Le32(0), Le32(8)});
    const char* mySamples = "C:\\Korvel\\Tracks\\Wav\\My Samples\\";
    for (int i = 0; i < 8; ++i) expected = Cat({expected, Str(mySamples)});
    for (const char* extra : {mySamples, "C:\\Korvel\\Tracks\\My Tracks\\", "C:\\Korvel\\Tracks\\", mySamples,
                              "C:\\Korvel\\TMX\\"})
        expected = Cat({expected, Str(extra)});
    expected = Cat({expected, Str("C:\\Korvel\\Effects\\SWEV\\Reverb.rfx"), Le16(95)});
    EXPECT_EQ(Store([&](CArchive& ar) { prefs.Serialize(ar); }), expected);
    // Storing hands the scratch volume to the hook as well, not just loading.
    EXPECT_EQ(g_scratchVolumeSeen, 95);

    // The mix file's form stops after the programs.
    Bytes v6 = head;
    // The version is stored low byte first, so changing the first byte turns 16 into 6. Storing in
    // this form also leaves 6 in m_version.
    v6[0] = 6;
    EXPECT_EQ(Store([&](CArchive& ar) { prefs.SerializeV6(ar); }), v6);
    EXPECT_EQ(prefs.m_version, 6);

    CPreferences back;
    // Set to 1 so that the 0 in the record has something to overwrite; m_userLoopMixes must follow
    // the loaded value.
    back.m_loopMixes = 1;
    EXPECT_EQ(Load(expected, [&](CArchive& ar) { back.Serialize(ar); }).consumed, expected.size());
    EXPECT_EQ(Store([&](CArchive& ar) { back.Serialize(ar); }), expected);
    EXPECT_EQ(back.m_userLoopMixes, back.m_loopMixes);
}

TEST_F(PreferencesFile, OlderVersionsKeepTheDefaultsOfWhatTheyLack) {
    const struct {
        WORD version;
        // For version 2 the fixed numbers take 38 bytes, 18 empty strings one length byte each and
        // the closing 16-bit value 2, together 58. Version 3 adds 18 pan bytes, which makes 76.
        size_t size;  // with empty folder names; 0: not checked
    } cases[] = {{2, 58}, {3, 76}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {10, 0}, {11, 0}, {13, 0}, {14, 0}, {15, 0}, {16, 0}};
    for (const auto& c : cases) {
        const Bytes record = PrfRecord(c.version);
        const size_t folderNames = 10 * 2 + 8 * 3;  // "F0".."F9", "F10".."F17"
        if (c.size) {
            EXPECT_EQ(record.size(), c.size + folderNames) << c.version;
        }
        CPreferences prefs;
        LoadResult r = Load(record, [&](CArchive& ar) { prefs.Serialize(ar); });
        ASSERT_EQ(r.cause, -1) << c.version;
        EXPECT_EQ(r.consumed, record.size()) << c.version;
        const WORD v = c.version;
        EXPECT_EQ(prefs.m_version, v);
        EXPECT_EQ(prefs.m_endDelayBeats, 4);
        EXPECT_EQ(prefs.m_autoPanning, 1);
        EXPECT_STREQ(prefs.m_folders[17], "F17");
        // The expectations below switch at the version that introduced the field: before it the
        // default must survive, from it on the record's value counts.
        EXPECT_STREQ(prefs.m_folders[18], v < 4 ? "C:\\Korvel\\Export" : "F18") << v;
        EXPECT_EQ(prefs.m_folderPans[1], v < 3 ? 76 : 2) << v;
        EXPECT_EQ(prefs.m_folderPans[18], v < 4 ? 64 : 19) << v;
        EXPECT_EQ(prefs.m_saveTracksWithMix, 2);
        EXPECT_STREQ(prefs.m_performanceFile, v < 5 ? "Default.pfm" : "Fast.pfm") << v;
        EXPECT_STREQ(prefs.m_cdPlayer, v < 6 ? "Cdplayer.exe" : "cd") << v;
        EXPECT_EQ(prefs.m_loopMixes, v < 7 ? 0 : 1) << v;
        EXPECT_EQ(prefs.m_userLoopMixes, prefs.m_loopMixes) << v;
        EXPECT_EQ(prefs.m_soundCpuPriority, v < 8 ? 1 : 0) << v;
        EXPECT_EQ(prefs.m_spritesInVideoMemory, v < 9 ? 0 : 1) << v;
        EXPECT_EQ(prefs.m_toggleNumLock, v < 11 ? 1 : 0) << v;
        EXPECT_STREQ(prefs.m_samplesFolder, v < 11 ? "C:\\Korvel\\Tracks\\Wav\\My Samples" : "samples") << v;
        EXPECT_EQ(prefs.m_reservedCount, v < 13 ? 8 : 9) << v;
        // An empty extra folder or effects file comes back with its default.
        EXPECT_STREQ(prefs.m_extraFolders[0], v < 14 ? "C:\\Korvel\\Tracks\\Wav\\My Samples\\" : "X") << v;
        EXPECT_STREQ(prefs.m_extraFolders[2], "C:\\Korvel\\Tracks\\") << v;
        EXPECT_STREQ(prefs.m_realTimeEffectsFile, "C:\\Korvel\\Effects\\SWEV\\Reverb.rfx") << v;
        EXPECT_EQ(prefs.m_scratchVolume, v < 16 ? 95 : 100) << v;
    }
}

TEST_F(PreferencesFile, BadVersionsAndCutRecordsLeaveThePreferencesAsTheyWere) {
    // The helper writes a complete body for these versions too, so the version number is what gets
    // the record refused.
    for (WORD version : {WORD(0), WORD(1)}) {
        CPreferences prefs;
        EXPECT_EQ(Load(PrfRecord(version), [&](CArchive& ar) { prefs.Serialize(ar); }).cause,
                  CArchiveException::badSchema) << version;
        EXPECT_EQ(prefs.m_version, 16);
    }
    const Bytes record = PrfRecord(16);
    // The cuts fall inside the version, inside the fixed numbers, halfway and one byte before the
    // end. Even the last, with nearly everything read, must leave the defaults: an end delay of 8
    // rather than the record's 4.
    for (size_t n : {size_t(1), size_t(30), record.size() / 2, record.size() - 1}) {
        CPreferences prefs;
        EXPECT_EQ(Load(Bytes(record.begin(), record.begin() + n), [&](CArchive& ar) { prefs.Serialize(ar); }).cause,
                  CArchiveException::endOfFile) << n;
        EXPECT_EQ(prefs.m_version, 16) << n;
        EXPECT_EQ(prefs.m_endDelayBeats, 8) << n;
        EXPECT_STREQ(prefs.m_folders[0], "C:\\Korvel\\Tracks") << n;
    }
}

TEST_F(PreferencesFile, ScratchVolumeIsKeptButHandedOnWithinRange) {
    CPreferences prefs;
    Load(PrfRecord(16, "X", 200), [&](CArchive& ar) { prefs.Serialize(ar); });
    // The member keeps 200, so storing it again would not alter the file's value; the limit of 127
    // applies to what the hook receives.
    EXPECT_EQ(prefs.m_scratchVolume, 200);
    EXPECT_EQ(g_scratchVolumeSeen, 127);
}

TEST_F(PreferencesFile, EndDelayCopiesAndPlaybackSwitches) {
    CPreferences prefs;
    prefs.SetEndDelayBeats(-3);
    EXPECT_EQ(prefs.m_endDelayBeats, 0);
    EXPECT_EQ(prefs.m_endDelayTicks, 0);

    CPreferences source;
    source.SetEndDelayBeats(2);
    source.m_autoPanning = 1;
    source.m_folders[3] = "D:\\Set";
    source.m_userLoopMixes = 1;
    source.m_scratchVolume = 10;
    source.m_version = 6;
    // The delay, auto-panning and folders are copied, 2 beats giving 960 ticks. The user's loop
    // setting, the scratch volume and the version stay the target's own.
    prefs.CopyFrom(source);
    EXPECT_EQ(prefs.m_endDelayTicks, 960);
    EXPECT_EQ(prefs.m_autoPanning, 1);
    EXPECT_STREQ(prefs.m_folders[3], "D:\\Set");
    EXPECT_EQ(prefs.m_userLoopMixes, 0);
    EXPECT_EQ(prefs.m_scratchVolume, 95);
    EXPECT_EQ(prefs.m_version, 16);

    // RestoreLoopMixes brings back the user's setting, 0 here, over a temporary change of
    // m_loopMixes.
    prefs.m_loopMixes = 1;
    prefs.RestoreLoopMixes();
    EXPECT_EQ(prefs.m_loopMixes, 0);

    prefs.m_realTimePitchChanges = 1;
    prefs.m_spritesInVideoMemory = 0;
    prefs.ApplyPlaybackOptions();
    EXPECT_EQ(g_bRealTimePitchChanges, 1);
    EXPECT_EQ(g_bTempoChangesWavePitch, 0);
    // The playback switches are globals that outlive this test, hence the second call with the
    // option off.
    prefs.m_realTimePitchChanges = 0;
    prefs.ApplyPlaybackOptions();
}

TEST_F(PreferencesFile, TracksOnTheContentCdBecomeTheTurntableFolders) {
    // This has to be set before the object below is constructed, because the folders are chosen
    // then. The mixes folder is not affected.
    g_PreferenceDefaults.cdTracksFolder = "E:\\data\\Tracks\\";
    CPreferences prefs;
    EXPECT_STREQ(prefs.m_folders[0], "E:\\data\\Tracks\\");
    EXPECT_STREQ(prefs.m_folders[16], "E:\\data\\Tracks\\");
    EXPECT_STREQ(prefs.m_folders[17], "C:\\Korvel\\Mixes");
}

TEST_F(PreferencesFile, HugeEndDelayStaysAWholeNumberOfTicks) {
    CPreferences prefs;
    // Multiplying this by 480 would overflow a 32-bit int, so the beats have to be limited as well
    // as the ticks. The product stays in range up to 4473924 beats, and the two values must still
    // agree after the limit.
    prefs.SetEndDelayBeats(0x7FFFFFFF);
    EXPECT_EQ(prefs.m_endDelayTicks, prefs.m_endDelayBeats * 480);
    EXPECT_GT(prefs.m_endDelayTicks, 0);
}

// The default sound editor and CD player are program paths: the arguments of
// the registered command go, whether the path is quoted or not.
TEST(CommandProgram, DropsTheArguments) {
    // A quoted path ends at its closing quote. Without quotes the first space is no guide, since
    // it would leave "C:\Program"; there the path runs through .exe or .com in either case. A name
    // with no extension, like player, ends at the space before its arguments. Leading spaces go,
    // and environment variables stay unexpanded.
    const struct {
        const char* command;
        const char* program;
    } cases[] = {
        {"\"C:\\Program Files\\Editor\\edit.exe\" \"%1\"", "C:\\Program Files\\Editor\\edit.exe"},
        {"C:\\Program Files\\Editor\\edit.exe \"%1\"", "C:\\Program Files\\Editor\\edit.exe"},
        {"%SystemRoot%\\system32\\mspaint.EXE /play %1", "%SystemRoot%\\system32\\mspaint.EXE"},
        {"C:\\Tools\\player /play", "C:\\Tools\\player"},
        {"  C:\\Tools\\cd.com %1", "C:\\Tools\\cd.com"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(std::string(CommandProgram(c.command)), c.program) << c.command;
}
