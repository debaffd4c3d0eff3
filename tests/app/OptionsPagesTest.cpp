// The options pages' fields against the settings, without a sheet: pages
// built, fields set, StoreSettings called.
#include "app/ClassicOptions.h"
#include "app/EffectPresets.h"
#include "app/OptionsPages.h"
#include "app/OptionsResources.h"
#include "app/OptionsSettings.h"
#include "app/OptionsSheet.h"
#include "app/ProgramLookup.h"
#include "app/SoundCardSettings.h"
#include "app/StudioGlobals.h"
#include "mixer/MixerTypes.h"
#include "mixer/RealTimeDSPPresets.h"
#include "model/Performance.h"
#include "model/PerformanceSwitches.h"
#include "model/Preferences.h"
#include "model/PreferencesDefaults.h"
#include "tests/app/FailingFile.h"
#include "tests/app/OptionsFixture.h"
#include "util/Registry.h"

#include <shlwapi.h>

#include <initializer_list>

namespace {

using OptionsPages = OptionsFixture;

// The page shows the preference turned round: m_cutSamplesOnStop 1 gives longRelease 0, and
// storing longRelease 1 writes 0. Storing twice from one object is what repeated use of Apply
// does.
TEST_F(OptionsPages, AudioPageLongReleaseIsTheInverseOfCutAtStop) {
    g_pPreferences->m_cutSamplesOnStop = 1;
    CAudioOptionsTab page;
    EXPECT_EQ(page.Fields().longRelease, 0);
    page.Fields().longRelease = 1;
    page.StoreSettings();
    EXPECT_EQ(g_pPreferences->m_cutSamplesOnStop, 0);
    page.Fields().longRelease = 0;
    page.StoreSettings();
    EXPECT_EQ(g_pPreferences->m_cutSamplesOnStop, 1);
}

TEST_F(OptionsPages, AudioPageRecordsLoopMixesAsTheUsersChoiceOnlyWhenToggled) {
    // A mix forced looping on; the user's own choice is off.
    g_pPreferences->m_loopMixes = 1;
    // The two values differ on purpose: a page that copied its loopMixes field, here 1, into the
    // user's choice at each store would turn this 0 into 1.
    g_pPreferences->m_userLoopMixes = 0;
    {
        CAudioOptionsTab untouched;
        untouched.StoreSettings();
        EXPECT_EQ(g_pPreferences->m_userLoopMixes, 0);
        EXPECT_EQ(g_pPreferences->m_loopMixes, 1);
    }
    CAudioOptionsTab toggled;
    toggled.Fields().loopMixes = 0;
    toggled.StoreSettings();
    EXPECT_EQ(g_pPreferences->m_userLoopMixes, 0);
    EXPECT_EQ(g_pPreferences->m_loopMixes, 0);
    CAudioOptionsTab again;
    again.Fields().loopMixes = 1;
    again.StoreSettings();
    EXPECT_EQ(g_pPreferences->m_userLoopMixes, 1);
}

// StoreSettings must leave a bank behind whether the effects are on or off. The page is built
// before DestroyDSPPresets, so the pointer found afterwards can come only from the store, not from
// the constructor.
TEST_F(OptionsPages, AudioPageRebuildsTheEffectBankEvenWithSwevUnchanged) {
    for (int swev : {1, 0}) {
        g_pPreferences->m_enableRealTimeEffects = swev;
        CAudioOptionsTab page;
        DestroyDSPPresets();
        ASSERT_EQ(g_pDSPPresets, nullptr);
        page.StoreSettings();
        EXPECT_NE(g_pDSPPresets, nullptr) << swev;
        EXPECT_EQ(g_pPreferences->m_enableRealTimeEffects, swev);
    }
}

// Engine flag 1 and preference 0 disagree, so a field of 1 shows that the page reads the engine's
// flag. Storing writes that flag back, while real-time pitch changes go to both the engine and the
// preference.
TEST_F(OptionsPages, AudioPageWritesTheEngineWavePitchButNotThePreference) {
    g_bTempoChangesWavePitch = 1;
    g_pPreferences->m_tempoChangesWavePitch = 0;
    CAudioOptionsTab page;
    EXPECT_EQ(page.Fields().tempoChangesWavePitch, 1);
    page.Fields().tempoChangesWavePitch = 0;
    page.Fields().realTimePitchChanges = 1;
    page.StoreSettings();
    EXPECT_EQ(g_bTempoChangesWavePitch, 0);
    EXPECT_EQ(g_bRealTimePitchChanges, 1);
    EXPECT_EQ(g_pPreferences->m_realTimePitchChanges, 1);
}

TEST_F(OptionsPages, DisplayFactoryValuesClearOnlyCardMemoryAndTheOlderDialog) {
    CDisplayOptionsTab page;
    page.Fields() = {0, 0, 0, 1, 1, 0};
    page.SetDefaults();
    const DisplayOptions& f = page.Fields();
    EXPECT_EQ(f.showTips + f.soundCpuPriority + f.showTrackNames + f.toggleNumLock, 4);
    EXPECT_EQ(f.useDisplayCardRam + f.classicStyle, 0);
    page.Fields().useDisplayCardRam = 1;
    page.StoreSettings();
    EXPECT_EQ(g_pPerformance->m_useDisplayCardRam, 1);
}

// Settings hold seconds, the page whole milliseconds, cut and not rounded: 0.0505 s is 50.5 ms and
// shows as 50, and a level of -12.9 is cut towards zero to -12. Storing an untouched page
// therefore writes back 0.05 and -12.0.
TEST_F(OptionsPages, RecordingTimesAreCutToMillisecondsAndStoredBackAsSeconds) {
    g_pPerformance->m_silencePreTime = 0.0505;
    g_pPerformance->m_gainTargetLevel = -12.9;
    CRecordingOptionsTab page;
    EXPECT_EQ(page.Fields().preTime, 50u);
    EXPECT_EQ(page.Fields().gainTarget, -12);
    page.StoreSettings();
    EXPECT_DOUBLE_EQ(g_pPerformance->m_silencePreTime, 0.05);
    EXPECT_DOUBLE_EQ(g_pPerformance->m_gainTargetLevel, -12.0);
}

// The field holds a bare file name; StoreSettings puts g_szSwevFolder in front of it, so the
// preference gets a full path.
TEST_F(OptionsPages, RecordingFactoryOverdubFileIsReverbInTheEffectsFolder) {
    CRecordingOptionsTab page;
    page.SetDefaults();
    EXPECT_STREQ(page.Fields().overdubName, "Reverb.rfx");
    page.StoreSettings();
    EXPECT_STREQ(g_pPreferences->m_realTimeEffectsFile, CString(g_szSwevFolder) + "Reverb.rfx");
}

// One edit of a page made in a window: the text typed, the fields read back.
struct RangeCase {
    int control;
    const char* text;
    bool accepted;
};

// Works on a page's real dialog template instead of its Fields, so that the range checks meet
// typed text as they do when the user leaves the page.
class PageRanges : public OptionsFixture {
protected:
    // Each case typed into a fresh page of this template; a refusal must
    // come with the standard message.
    template <class Page>
    void Check(UINT templateId, std::initializer_list<RangeCase> cases) {
        for (const RangeCase& c : cases) {
            Page shown;
            CWnd parent;
            // The CWnd only borrows the fixture's window for the Create call. It is detached
            // before going out of scope, so the handle stays usable for the next case and is left
            // to TearDown to destroy.
            parent.Attach(Parent());
            ASSERT_TRUE(shown.Create(templateId, &parent));
            parent.Detach();
            SetDlgItemTextA(shown.GetSafeHwnd(), c.control, c.text);
            m_boxes.clear();
            EXPECT_EQ(shown.OnKillActive() != FALSE, c.accepted) << c.control << " " << c.text;
            EXPECT_EQ(m_boxes.empty(), c.accepted) << c.text;
            if (!c.accepted && !m_boxes.empty()) {
                // With position 0, rfind can match only at the start, so this is a prefix test;
                // the limits named after it differ by field.
                EXPECT_EQ(m_boxes[0].rfind("Please enter", 0), 0u) << m_boxes[0];
            }
            shown.DestroyWindow();
        }
    }
};

// The gain target is tried at both edges: -90 and 0 pass, -91 and 1 do not. Text without a number,
// such as abc, is refused like a number out of range.
TEST_F(PageRanges, RecordingRangesRefuseWithTheStandardMessage) {
    Check<CRecordingOptionsTab>(IDD_RECORDING_OPTIONS,
                                {{IDC_GAIN_TARGET, "-91", false},
                                 {IDC_GAIN_TARGET, "1", false},
                                 {IDC_GAIN_TARGET, "-90", true},
                                 {IDC_GAIN_TARGET, "0", true},
                                 {IDC_SILENCE_PRE, "10001", false},
                                 {IDC_SILENCE_PRE, "0", true},
                                 {IDC_SILENCE_PRE, "-1", false},
                                 {IDC_SILENCE_THRESHOLD, "-131", false},
                                 {IDC_SILENCE_POST, "abc", false}});
}

// 4294967297 is 2 to the power 32 plus 1. Cut to 32 bits it would become 1, a valid number of
// voices, so its refusal shows that overflow is noticed. Empty text is refused as well.
TEST_F(PageRanges, SoundCardVoicesAreOneTo255) {
    Check<CSoundCardOptionsTab>(IDD_SOUND_CARD_OPTIONS,
                                {{IDC_PAGE_MAX_VOICES, "0", false},
                                 {IDC_PAGE_MAX_VOICES, "", false},
                                 {IDC_PAGE_MAX_VOICES, "-1", false},
                                 {IDC_PAGE_MAX_VOICES, "4294967297", false},
                                 {IDC_PAGE_MAX_VOICES, "1", true},
                                 {IDC_PAGE_MAX_VOICES, "255", true},
                                 {IDC_PAGE_MAX_VOICES, "256", false},
                                 {IDC_PAGE_MAX_LATENCY, "101", false},
                                 {IDC_EDITOR_FILL, "500", true},
                                 {IDC_EDITOR_FILL, "501", false}});
}

// No output block at all is no sound: the DirectSound pump writes nothing
// with a minimum latency of 0, the Editing Studio nothing with a fill of 0.
TEST_F(PageRanges, SoundCardLatenciesAndEditorFillStartAtOne) {
    Check<CSoundCardOptionsTab>(IDD_SOUND_CARD_OPTIONS,
                                {{IDC_PAGE_MIN_LATENCY, "0", false},
                                 {IDC_PAGE_MIN_LATENCY, "1", true},
                                 {IDC_PAGE_NORMAL_LATENCY, "0", false},
                                 {IDC_PAGE_MAX_LATENCY, "0", false},
                                 {IDC_PAGE_MAX_LATENCY, "100", true},
                                 {IDC_EDITOR_FILL, "0", false},
                                 {IDC_EDITOR_FILL, "1", true}});
}

// The third argument of FactoryLatency picks the dialog's values instead of the page's. In these
// rows they differ only for DirectSound that is not emulated, where the page has a minimum of 8
// and the dialog one of 6.
TEST_F(OptionsPages, SoundCardFactoryTableByOutputTypePageAgainstDialog) {
    struct Case {
        int type;
        bool emulated;
        LatencyTriple page, dialog;
    } cases[] = {
        {MIXER_TYPE_DIRECTSOUND, true, {8, 12, 36}, {8, 12, 36}},
        {MIXER_TYPE_DIRECTSOUND, false, {8, 8, 12}, {6, 8, 12}},
        {MIXER_TYPE_ASIO, false, {2, 2, 16}, {2, 2, 16}},
        {MIXER_TYPE_WAVEOUT, false, {12, 12, 12}, {12, 12, 12}},
    };
    for (const Case& c : cases) {
        const LatencyTriple page = FactoryLatency(c.type, c.emulated, false);
        const LatencyTriple dialog = FactoryLatency(c.type, c.emulated, true);
        EXPECT_EQ(page.minimum, c.page.minimum) << c.type << c.emulated;
        EXPECT_EQ(page.normal, c.page.normal);
        EXPECT_EQ(page.maximum, c.page.maximum);
        EXPECT_EQ(dialog.minimum, c.dialog.minimum) << c.type << c.emulated;
        EXPECT_EQ(dialog.normal, c.dialog.normal);
        EXPECT_EQ(dialog.maximum, c.dialog.maximum);
    }
}

// Typed values are brought into range. In the first case the maximum 80 is held to 64 and the
// minimum 10 comes down to the normal latency 5, giving 5, 5, 64. Zero and negative entries become
// 1, and 200 voices become 128, a lower ceiling than the page's 255.
TEST_F(OptionsPages, SoundCardDialogCorrectsInsteadOfRefusing) {
    struct Case {
        TypedSoundCardValues typed;
        int minimum, normal, maximum, editorFill, voices;
    } cases[] = {
        {{10, 5, 80, 20, 48}, 5, 5, 64, 20, 48},
        {{4, 8, 12, 0, 0}, 4, 8, 12, 1, 1},
        {{0, 0, 0, -5, 200}, 1, 1, 1, 1, 128},
        {{3, 3, 3, 20, 300}, 3, 3, 3, 20, 128},
        // The engine holds the editor fill in 16 bits: no entry may wrap to 0.
        {{3, 3, 3, 65536, 48}, 3, 3, 3, 65535, 48},
        {{3, 3, 3, 4294967296LL, 48}, 3, 3, 3, 65535, 48},
    };
    for (const Case& c : cases) {
        CPerformance settings;
        StoreCorrectedSoundCardValues(c.typed, settings);
        EXPECT_EQ(settings.m_fillMin, c.minimum);
        EXPECT_EQ(settings.m_fillNormal, c.normal);
        EXPECT_EQ(settings.m_fillMax, c.maximum);
        EXPECT_EQ(settings.m_editorFill, c.editorFill);
        EXPECT_EQ(settings.m_maxVoices, c.voices);
        // Checked again after the copy to the engine, where the 16-bit limit applies: 65535 still
        // fits, while 65536 would arrive as 0.
        settings.ApplyToEngine();
        EXPECT_EQ(g_PerformanceSwitches.editorFill, c.editorFill) << c.typed.editorFill;
    }
}

// Both pages store into the same g_pPerformance, so each may write only its own values. The
// recording values and the display card flag set first must survive the sound card's store.
TEST_F(OptionsPages, SoundCardApplyKeepsTheRecordingPagesValues) {
    g_pPerformance->m_useDisplayCardRam = 1;
    CRecordingOptionsTab recording;
    recording.Fields().preTime = 1234;
    recording.Fields().gainTarget = -30;
    recording.StoreSettings();
    CSoundCardOptionsTab soundCard;
    soundCard.Fields() = {MIXER_TYPE_ASIO, 20, 64, 16, 2, 4};
    soundCard.SelectDriver(3);
    soundCard.StoreSettings();
    EXPECT_DOUBLE_EQ(g_pPerformance->m_silencePreTime, 1.234);
    EXPECT_DOUBLE_EQ(g_pPerformance->m_gainTargetLevel, -30.0);
    EXPECT_EQ(g_pPerformance->m_useDisplayCardRam, 1);
    EXPECT_EQ(g_pPerformance->m_maxVoices, 64);
    EXPECT_EQ(g_pPerformance->m_fillNormal, 4);
    EXPECT_EQ(g_pPerformance->m_outputDevice, 3);
    EXPECT_EQ(g_PerformanceSwitches.outputDevice, 3);
    EXPECT_EQ(g_PerformanceSwitches.fillMax, 16);
}

// A quoted program runs to the closing quote, or to the end of the text if there is none, and
// loses spaces at its end. An unquoted one skips leading spaces and stops at the next space.
TEST_F(OptionsPages, ProgramOfCommandCutsTheProgramOut) {
    const struct {
        const char* command;
        const char* program;
    } cases[] = {
        {"\"C:\\Program Files\\Ed\\ed.exe\" \"%1\"", "C:\\Program Files\\Ed\\ed.exe"},
        {"  cdplayer.exe /play %1", "cdplayer.exe"},
        {"notepad.exe", "notepad.exe"},
        {"\"C:\\no end quote.exe", "C:\\no end quote.exe"},
        {"\"C:\\trailing\\app.exe  \" -x", "C:\\trailing\\app.exe"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_STREQ(ProgramOfCommand(c.command), c.program) << c.command;
}

// The lookup takes two steps: the extension's default value names a file type, and that type's
// shell\open\command holds the command from which the program is cut. An extension without an
// entry gives an empty string.
TEST_F(OptionsPages, ShellOpenProgramWithOrWithoutTheDot) {
    ASSERT_EQ(WriteRegistryString(HKEY_CLASSES_ROOT, ".velmarotest", "", "VelmaroTest.File"), 1);
    ASSERT_EQ(WriteRegistryString(HKEY_CLASSES_ROOT, "VelmaroTest.File\\shell\\open\\command", "",
                                  "\"C:\\Sound Tools\\edit.exe\" \"%1\""),
              1);
    EXPECT_STREQ(GetShellOpenProgram("velmarotest"), "C:\\Sound Tools\\edit.exe");
    EXPECT_STREQ(GetShellOpenProgram(".velmarotest"), "C:\\Sound Tools\\edit.exe");
    EXPECT_STREQ(GetShellOpenProgram(".velmaronotype"), "");
    SHDeleteKeyA(HKEY_CLASSES_ROOT, ".velmarotest");
    SHDeleteKeyA(HKEY_CLASSES_ROOT, "VelmaroTest.File");
}

// Track folders come from g_PreferenceDefaults, while Mixes and Export, entries 17 and 18, hang
// below the content root. Once a Path is registered those two move to D:\Registered and the track
// folders stay where they were.
TEST_F(OptionsPages, RestoreFactorySettingsFollowsTheRegisteredRootAndWritesNothing) {
    g_PreferenceDefaults.tracksFolder = "C:\\Start Root\\Tracks\\";
    g_pPreferences->m_folders[3] = "Z:\\elsewhere\\";
    g_pPreferences->m_performanceFile = "Mine.pfm";
    RestoreFactorySettings();
    EXPECT_STREQ(g_pPreferences->m_folders[3], "C:\\Start Root\\Tracks\\");
    EXPECT_STREQ(g_pPreferences->m_folders[17], "C:\\Start Root\\Mixes\\");
    EXPECT_STREQ(g_pPreferences->m_folders[18], "C:\\Start Root\\Export\\");
    EXPECT_STREQ(g_pPreferences->m_performanceFile, "Default.pfm");

    ASSERT_EQ(WriteProductRegistryString("Path", "", "D:\\Registered"), 1);
    RestoreFactorySettings();
    EXPECT_STREQ(g_pPreferences->m_folders[17], "D:\\Registered\\Mixes\\");
    EXPECT_STREQ(g_pPreferences->m_folders[18], "D:\\Registered\\Export\\");
    EXPECT_STREQ(g_pPreferences->m_folders[0], "C:\\Start Root\\Tracks\\");
    EXPECT_FALSE(DriversFileExists("Default.prf"));
    EXPECT_FALSE(DriversFileExists("Default.pfm"));
}

// The performance settings are saved, reset in memory and then restored, so the 33 can come back
// only from Default.pfm. The engine's switches must show it too, because the restore applies what
// it loads.
TEST_F(OptionsPages, RestoreFactorySettingsLoadsTheDefaultPerformanceFile) {
    CPerformance saved;
    saved.m_fillMax = 33;
    g_pPreferences->m_performanceFile = "Default.pfm";
    *g_pPerformance = saved;
    SaveOptionSettings();
    ASSERT_TRUE(DriversFileExists("Default.pfm"));
    ASSERT_TRUE(DriversFileExists("Default.prf") || GetFileAttributesA(g_szPrefsPath) != INVALID_FILE_ATTRIBUTES);
    *g_pPerformance = CPerformance();
    RestoreFactorySettings();
    EXPECT_EQ(g_pPerformance->m_fillMax, 33);
    EXPECT_EQ(g_PerformanceSwitches.fillMax, 33);
}

// Both files hold known text first, so a save that emptied the old file before its write failed
// would be noticed. One message is expected for each of the two.
TEST_F(OptionsPages, ApplyWhoseWritesFailKeepsBothPreviousFiles) {
    const std::string prefs = g_szPrefsPath, performance = m_dir + "Drivers\\Default.pfm";
    WriteText(prefs, "previous preferences");
    WriteText(performance, "previous performance");
    CRecordingOptionsTab page;
    page.Fields().postTime = 300;
    {
        FailingStores failing(CFileException::diskFull, 10);
        page.StoreSettings();
        SaveOptionSettings();
    }
    EXPECT_EQ(FileText(prefs), "previous preferences");
    EXPECT_EQ(FileText(performance), "previous performance");
    EXPECT_EQ(m_boxes.size(), 2u);
}

// A program path with a space is one program: "Sound Editor.exe" must not
// start "Sound.exe" with "Editor.exe" as its argument.
TEST_F(OptionsPages, LaunchingAProgramWithASpaceStartsThatProgramOnly) {
    // Given an unquoted command line with spaces, CreateProcess tries each part up to a space as a
    // program, and Sound.exe would be found first. A copy of the system's hostname.exe waits there
    // as the decoy, while Sound Editor.exe does not exist and must be reported.
    char system[MAX_PATH] = "";
    ASSERT_GT(GetSystemDirectoryA(system, MAX_PATH), 0u);
    const std::string decoy = m_dir + "Sound.exe";
    ASSERT_TRUE(CopyFileA((std::string(system) + "\\hostname.exe").c_str(), decoy.c_str(), FALSE));
    const std::string program = m_dir + "Sound Editor.exe";
    EXPECT_EQ(LaunchProgram(program.c_str()), 0);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "Could not launch the following application:\n\n" + program);
    // The program itself still starts.
    EXPECT_EQ(LaunchProgram(decoy.c_str()), 1);
    // Gives the decoy time to finish, since Windows does not delete the file of a running program.
    Sleep(200);
    DeleteFileA(decoy.c_str());
}

// Target 16 stands for all tracks and is what the page opens with: a chosen folder fills entries 0
// to 16. With target 3 only that deck follows, and an empty choice returns false.
TEST_F(OptionsPages, DirectoriesAllTracksSetsEveryDeckAndOneDeckOnlyItself) {
    CDirectoriesTab page;
    EXPECT_EQ(page.Fields().target, 16);
    EXPECT_FALSE(page.ChooseFolder(""));
    ASSERT_TRUE(page.ChooseFolder("E:\\All\\"));
    for (int deck = 0; deck <= 16; ++deck) EXPECT_STREQ(page.Fields().folders[deck], "E:\\All\\");
    page.Fields().target = 3;
    page.ChooseFolder("E:\\Three\\");
    EXPECT_STREQ(page.Fields().folders[3], "E:\\Three\\");
    EXPECT_STREQ(page.Fields().folders[4], "E:\\All\\");
    page.StoreSettings();
    EXPECT_STREQ(g_pPreferences->m_folders[3], "E:\\Three\\");
    EXPECT_STREQ(g_pPreferences->m_folders[16], "E:\\All\\");
}

// Unlike RestoreFactorySettings, the page takes the track folders from the registered root as
// well, and its Export folder has no closing backslash.
TEST_F(OptionsPages, DirectoriesFactoryMixesIs17AndExportIs18) {
    ASSERT_EQ(WriteProductRegistryString("Path", "", "D:\\Root"), 1);
    CDirectoriesTab page;
    page.SetDefaults();
    EXPECT_STREQ(page.Fields().folders[17], "D:\\Root\\Mixes\\");
    EXPECT_STREQ(page.Fields().folders[18], "D:\\Root\\Export");
    EXPECT_STREQ(page.Fields().folders[5], "D:\\Root\\Tracks\\");
}

TEST(ClassicOptionsFolders, ParentFolderStopsAtTheDriveRoot) {
    CString parent = "unchanged";
    EXPECT_FALSE(ClassicParentFolder("C:\\", parent));
    EXPECT_STREQ(parent, "unchanged");
    ASSERT_TRUE(ClassicParentFolder("C:\\Mixes\\Old\\", parent));
    EXPECT_STREQ(parent, "C:\\Mixes\\");
    ASSERT_TRUE(ClassicParentFolder("C:\\Mixes\\", parent));
    EXPECT_STREQ(parent, "C:\\");
}

TEST(ClassicOptionsFolders, DriveChangeProposesTheTargetsFolderOnThatDrive) {
    const struct {
        int target;
        bool cdRom;
        const char* folder;
    } cases[] = {
        {3, false, "E:\\Root\\Tracks\\"},
        {kClassicAllTracks, true, "E:\\Korvel Technologies\\Tracks\\"},
        {kClassicMixes, true, "E:\\Korvel Technologies\\Mixes\\"},
        {kClassicMixes, false, "E:\\Root\\Mixes\\"},
        {kClassicExport, true, "E:\\Root\\Export\\"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(ClassicDriveFolder(c.target, 'E', c.cdRom, "C:\\Root\\"), c.folder) << c.target << c.cdRom;
}

// A left position of 7 is used as it stands; -1 asks for the mirrored place, as far from the left
// edge as Apply is from the right: 460 - 375 = 85. The width is Apply's plus two thirds, 75 + 50 =
// 125.
TEST(OptionsSheetGeometry, FactoryButtonSitsByTheTabsOrMirrorsApply) {
    const RECT apply = {300, 400, 375, 423};
    const RECT byTabs = COptionsTabbedDialog::FactoryButtonRect(460, apply, 7);
    EXPECT_EQ(byTabs.left, 7);
    EXPECT_EQ(byTabs.right - byTabs.left, 75 + 50);
    EXPECT_EQ(byTabs.top, 400);
    EXPECT_EQ(byTabs.bottom, 423);
    const RECT mirrored = COptionsTabbedDialog::FactoryButtonRect(460, apply, -1);
    EXPECT_EQ(mirrored.left, 85);
}

}  // namespace
