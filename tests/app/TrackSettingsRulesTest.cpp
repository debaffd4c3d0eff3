// The Track Settings and classic Load Track dialogs' rules: box limits and
// the text they show, which option changes rebuild the track, the sound-file
// options' pull on each other, the song's per-deck options, the classic
// dialog's folder steps and its load choice.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>

#include "app/TrackSettingsRules.h"

namespace {

TEST(TrackSettingsRules, BoxesAreLimitedAndShowTheLimit)
{
    struct Case {
        const char* typed;
        bool halfSteps;
        const char* shown;
        bool limited;
    };
    const Case cases[] = {
        {"200", true, "96.00", true},       {"-200", true, "-96.00", true}, {"12", true, "12.00", false},
        {"0.001", false, "0.0039", true},   {"9", false, "8.0000", true},   {"0.5", false, "0.5000", false},
        {"nan", false, "0.0039", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const double typed = ScanDouble(c.typed, 1.0);
        const LimitedValue value = c.halfSteps ? LimitHalfSteps(typed) : LimitTimeRatio(typed);
        EXPECT_EQ(c.limited, value.limited);
        EXPECT_STREQ(c.shown, c.halfSteps ? FormatHalfSteps(value.value) : FormatTimeRatio(value.value));
    }
    // The lower ratio limit is exactly 1/256, not the four digits shown.
    EXPECT_EQ(1.0 / 256.0, LimitTimeRatio(0.001).value);
}

TEST(TrackSettingsRules, TextThatDoesNotParseKeepsThePreviousValue)
{
    EXPECT_EQ(2.5, ScanDouble("abc", 2.5));
    EXPECT_EQ(2.5, ScanDouble("", 2.5));
    EXPECT_EQ(-3.0, ScanDouble(" -3", 2.5));
    EXPECT_EQ(7, ScanLong("x7", 7));
    EXPECT_EQ(-480, ScanLong("-480", 7));
}

// Loop lengths typed or read from a mix stay a count of beats the track can
// hold: no beats, a negative count or one that rounded up to whole bars
// would pass 16 bits is limited, and a number too long for the box
// saturates rather than wrapping.
TEST(TrackSettingsRules, LoopBeatsAreLimitedToACountTheTrackCanHold)
{
    struct Case {
        const char* typed;
        long beats;
        bool limited;
    };
    const Case cases[] = {
        {"0", 1, true},           {"-5", 1, true},          {"4", 4, false},
        {"16384", 16384, false},  {"32767", 16384, true},   {"99999999999", 16384, true},
        {"-2147483648", 1, true}, {"-99999999999", 1, true}, {"nope", 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const LimitedValue beats = LimitLoopBeats(ScanLong(c.typed, 4));
        EXPECT_EQ(c.beats, static_cast<long>(beats.value));
        EXPECT_EQ(c.limited, beats.limited);
    }
    // The time shift is negated into the track: its scan never gives a value
    // whose negation overflows.
    EXPECT_EQ(-LONG_MAX, ScanLong("-99999999999999999999", 0));
    EXPECT_EQ(LONG_MAX, -ScanLong("-99999999999999999999", 0));

    LONG values[5][17] = {};
    for (LONG stored : {0L, -1L, 65535L, 2147483647L}) {
        values[4][2] = stored;
        const int read = ReadDeckSoundFileOptions(values, 2).loopBeats;
        EXPECT_TRUE(read >= 1 && read <= 16384) << stored << " read as " << read;
    }
}

TEST(TrackSettingsRules, HalfStepsBecomeARatio)
{
    EXPECT_NEAR(0.5, PitchRatioFromHalfSteps(12), 1e-6);
    EXPECT_NEAR(2.0, PitchRatioFromHalfSteps(-12), 1e-5);
    EXPECT_EQ(1.0, PitchRatioFromHalfSteps(0));
}

TEST(TrackSettingsRules, OnlyChangesBakedIntoTheSamplesRebuildTheTrack)
{
    struct Case {
        TrackOption option;
        bool reload;
    };
    const Case cases[] = {
        {TrackOption::AutoPitch, true},    {TrackOption::AutoTime, true},     {TrackOption::WavTempo, true},
        {TrackOption::WavLoop, true},      {TrackOption::ComputeTempo, true}, {TrackOption::LongRelease, false},
        {TrackOption::SyncStart, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.option));
        TrackOptionFlags flags;
        EXPECT_EQ(c.reload, ToggleTrackOption(flags, c.option));
    }
}

TEST(TrackSettingsRules, SoundFileTempoOptionsPullEachOtherAlong)
{
    // Tempo from beats: the given tempo goes off, the loop length on, and
    // with neither automatic flag automatic pitch shift goes on.
    TrackOptionFlags flags;
    flags.tempoGiven = 1;
    ToggleTrackOption(flags, TrackOption::ComputeTempo);
    EXPECT_EQ(1, flags.computeTempo);
    EXPECT_EQ(0, flags.tempoGiven);
    EXPECT_EQ(1, flags.loopGiven);
    EXPECT_EQ(1, flags.autoPitch);

    // With automatic time-scale on, automatic pitch shift is left alone.
    TrackOptionFlags timed;
    timed.autoTime = 1;
    ToggleTrackOption(timed, TrackOption::WavTempo);
    EXPECT_EQ(1, timed.tempoGiven);
    EXPECT_EQ(0, timed.autoPitch);

    // A given tempo clears the tempo from beats; switching it off clears
    // nothing else.
    TrackOptionFlags beats;
    beats.computeTempo = 1;
    beats.loopGiven = 1;
    ToggleTrackOption(beats, TrackOption::WavTempo);
    EXPECT_EQ(0, beats.computeTempo);
    ToggleTrackOption(beats, TrackOption::WavTempo);
    EXPECT_EQ(0, beats.tempoGiven);
    EXPECT_EQ(1, beats.loopGiven);
    EXPECT_EQ(1, beats.autoPitch);
}

TEST(TrackSettingsRules, SoundFileRebuildTempo)
{
    TrackOptionFlags flags;
    EXPECT_EQ(0.0f, SoundFileTempoArgument(flags, 98.5f, 8));
    flags.tempoGiven = 1;
    EXPECT_EQ(98.5f, SoundFileTempoArgument(flags, 98.5f, 8));
    flags.tempoGiven = 0;
    flags.computeTempo = 1;
    EXPECT_EQ(-8.0f, SoundFileTempoArgument(flags, 98.5f, 8));

    TrackOptionFlags given;
    given.tempoGiven = 1;
    FollowSoundFileTempo(given);
    EXPECT_EQ(1, given.autoPitch);
    TrackOptionFlags timed;
    timed.computeTempo = 1;
    timed.autoTime = 1;
    FollowSoundFileTempo(timed);
    EXPECT_EQ(0, timed.autoPitch);
}

TEST(TrackSettingsRules, EditedBoxesThatNeedARebuild)
{
    struct Case {
        const char* what;
        TrackBoxValues shown;
        bool soundFile;
        bool reload;
    };
    const TrackBoxValues kept{1.0, 1.0, 120.0f, 4};
    const Case cases[] = {
        {"unchanged", {1.0, 1.0, 120.0f, 4}, true, false},
        {"pitch within 0.001", {1.0009, 1.0, 120.0f, 4}, false, false},
        {"pitch beyond 0.001", {1.0011, 1.0, 120.0f, 4}, false, true},
        {"any time ratio", {1.0, 1.00001, 120.0f, 4}, false, true},
        {"sound-file tempo", {1.0, 1.0, 121.0f, 4}, true, true},
        {"sound-file beats", {1.0, 1.0, 120.0f, 8}, true, true},
        {"sound-file boxes of a track file", {1.0, 1.0, 121.0f, 8}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.reload, BoxesNeedReload(kept, c.shown, c.soundFile));
    }
}

TEST(TrackSettingsRules, PerDeckSoundFileOptions)
{
    LONG values[5][17] = {};
    int withoutDeck = 0;
    const DeckSoundFileOptions options{1, 1, 0, 97.5f, 8};

    StoreDeckSoundFileOptions(values, withoutDeck, 3, options);
    EXPECT_EQ(0, withoutDeck);
    const DeckSoundFileOptions read = ReadDeckSoundFileOptions(values, 3);
    EXPECT_EQ(1, read.tempoGiven);
    EXPECT_EQ(1, read.loopGiven);
    EXPECT_EQ(0, read.computeTempo);
    EXPECT_EQ(97.5f, read.tempo);
    EXPECT_EQ(8, read.loopBeats);

    // Without a deck only the flag is set: no slot changes.
    LONG before[5][17];
    std::memcpy(before, values, sizeof before);
    for (int deck : {16, -1}) {
        withoutDeck = 0;
        StoreDeckSoundFileOptions(values, withoutDeck, deck, DeckSoundFileOptions{0, 0, 1, 60.0f, 2});
        EXPECT_EQ(1, withoutDeck);
        EXPECT_EQ(0, std::memcmp(before, values, sizeof before));
    }
    // A deck out of range reads the no-deck slot.
    values[4][16] = 12;
    EXPECT_EQ(12, ReadDeckSoundFileOptions(values, 40).loopBeats);
}

TEST(TrackSettingsRules, ClassicFolderSteps)
{
    struct Case {
        const char* current;
        const char* entry;
        const char* folder;
        bool cannotChangeDrive;
    };
    const Case cases[] = {
        {"C:\\Tracks\\Drums\\", "..\\", "C:\\Tracks\\", false},
        {"C:\\Tracks\\", "..\\", "C:\\", false},
        {"C:\\", "..\\", "", true},
        {"C:\\Tracks\\", "Drums\\", "C:\\Tracks\\Drums\\", false},
        {"C:\\Tracks\\", "Drums", "C:\\Tracks\\Drums\\", false},
        {"C:\\Tracks\\", "D:", "D:\\", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.current) + " + " + c.entry);
        const FolderStep step = StepIntoFolder(c.current, c.entry);
        EXPECT_EQ(c.folder, step.folder);
        EXPECT_EQ(c.cannotChangeDrive, step.cannotChangeDrive);
    }
}

TEST(TrackSettingsRules, ClassicLoadChoice)
{
    struct Case {
        bool compact, sameAsLast, soundFile;
        ClassicLoad highlight, accept;
    };
    const Case cases[] = {
        {true, false, false, ClassicLoad::Plain, ClassicLoad::WithEffects},
        {true, true, false, ClassicLoad::Plain, ClassicLoad::WithEffects},
        {true, true, true, ClassicLoad::Plain, ClassicLoad::WithSettings},
        {false, false, false, ClassicLoad::WithEffects, ClassicLoad::WithEffects},
        {false, true, false, ClassicLoad::WithSettings, ClassicLoad::WithSettings},
        {false, false, true, ClassicLoad::WithSettings, ClassicLoad::WithSettings},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.compact << c.sameAsLast << c.soundFile);
        EXPECT_EQ(c.highlight, ChooseClassicLoad(c.compact, c.sameAsLast, c.soundFile));
        EXPECT_EQ(c.accept, ChooseClassicAcceptLoad(c.compact, c.sameAsLast, c.soundFile));
    }
    // The compact dialog's plain track file is loaded again for its effects;
    // its sound file only after a change.
    EXPECT_TRUE(ClassicAcceptReloads(false, false, true, false));
    EXPECT_FALSE(ClassicAcceptReloads(false, false, true, true));
    EXPECT_FALSE(ClassicAcceptReloads(false, false, false, false));
    EXPECT_TRUE(ClassicAcceptReloads(true, false, false, true));
    EXPECT_TRUE(ClassicAcceptReloads(false, true, false, false));
}

}  // namespace
