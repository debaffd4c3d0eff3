// The preferences and performance files and the file probe.
#include <gtest/gtest.h>

#include <direct.h>

#include <cstdio>

#include "app/EffectPresets.h"
#include "app/ShellDocuments.h"
#include "app/StudioGlobals.h"
#include "mfc/BoxSeam.h"
#include "mixer/MixerApi.h"
#include "mixer/RealTimeDSPPresets.h"
#include "model/Performance.h"
#include "model/Preferences.h"
#include "tests/app/FailingFile.h"
#include "tests/support/TestPaths.h"
#include "util/ResStrings.h"

namespace {

std::string CurrentFolder()
{
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof folder, folder);
    return std::string(folder) + "\\";
}

// Gives each test a scratch folder as the program folder, with fresh preferences and performance
// objects behind the globals, and collects message box texts in m_boxes.
class SettingsFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = testsupport::ScratchDir("settings_files");
        for (char& c : m_dir)
            if (c == '/') c = '\\';
        CreateDirectoryA((m_dir + "\\drivers").c_str(), nullptr);
        SetCurrentDirectoryA(m_dir.c_str());
        // Taken from the system after the change of folder, so it has exactly the form
        // CurrentFolder() returns when the probe test compares the two.
        std::snprintf(g_szStartFolder, sizeof g_szStartFolder, "%s", CurrentFolder().c_str());
        // _getdrive() reports the current drive, counting A as 1, so it too has to follow the
        // change of folder.
        g_nStartDrive = _getdrive();
        std::snprintf(g_szPrefsPath, sizeof g_szPrefsPath, "%sdrivers\\Default.prf", g_szStartFolder);
        std::snprintf(g_szSwevFolder, sizeof g_szSwevFolder, "%sSWEV Effects\\", g_szStartFolder);
        g_pPreferences = new CPreferences;
        g_pPerformance = new CPerformance;
        // Answering IDOK at once keeps a box from waiting for a user and stopping the test run.
        SetMessageBoxHook([this](HWND, const char* text, const char*, UINT) {
            m_boxes.push_back(text);
            return IDOK;
        });
    }
    void TearDown() override
    {
        // The presets and the mixer that LoadPreferences() brings up are closed while the
        // preferences and performance objects still exist. The pointers are then cleared so that
        // nothing later finds a deleted object.
        DestroyDSPPresets();
        MixerClose();
        delete g_pPreferences;
        delete g_pPerformance;
        g_pPreferences = nullptr;
        g_pPerformance = nullptr;
        g_bHaveSong = FALSE;
        ClearBoxHooks();
    }
    std::string m_dir;
    std::vector<std::string> m_boxes;
};

TEST_F(SettingsFiles, TheProbeAlwaysEndsInTheProgramFolder)
{
    WriteText(m_dir + "\\here.txt", "x");
    const struct {
        std::string path;
        int exists;
    } cases[] = {{m_dir + "\\here.txt", 1}, {m_dir + "\\missing.txt", 0}, {"Q:\\nowhere\\x.prf", 0}, {"..\\here.txt", 1}};
    for (const auto& c : cases) {
        // Each case starts away from the program folder; otherwise the check on the final folder
        // would pass even if the probe never moved.
        SetCurrentDirectoryA((m_dir + "\\drivers").c_str());
        EXPECT_EQ(FileExistsOnDrive(c.path.c_str()), c.exists) << c.path;
        EXPECT_EQ(CurrentFolder(), std::string(g_szStartFolder)) << c.path;
    }
}

TEST_F(SettingsFiles, EveryPreferencesFileStateEndsWithTheMixerOpen)
{
    const struct {
        const char* name;
        const char* contents;  // null: no file
        const char* box;       // null: none
    } cases[] = {{"missing", nullptr, nullptr}, {"corrupt", "\x01\x02", "Preferences file was corrupt"}};
    for (const auto& c : cases) {
        // A file left by an earlier row would spoil the case without one, so each row starts with
        // none.
        DeleteFileA(g_szPrefsPath);
        if (c.contents) WriteText(g_szPrefsPath, c.contents);
        m_boxes.clear();
        g_pPreferences->m_showTips = 0;  // any change the defaults put back
        LoadPreferences();
        EXPECT_EQ(g_pPreferences->m_showTips, 1) << c.name;
        EXPECT_TRUE(g_pDSPPresets) << c.name;
        EXPECT_LE(MixerError(), 256) << c.name;
        if (c.box) {
            ASSERT_EQ(m_boxes.size(), 1u) << c.name;
            EXPECT_NE(m_boxes[0].find(c.box), std::string::npos) << c.name;
        } else {
            EXPECT_TRUE(m_boxes.empty()) << c.name;
        }
    }
}

TEST_F(SettingsFiles, TheFileGetsTheUsersLoopChoiceAndTheValueInForceStays)
{
    // The value in force (1) and the user's choice (0) differ on purpose, so the value read back
    // shows which of them was written.
    g_bHaveSong = TRUE;
    g_pPreferences->m_loopMixes = 1;
    g_pPreferences->m_userLoopMixes = 0;
    SavePreferences();
    EXPECT_EQ(g_pPreferences->m_loopMixes, 1);
    LoadPreferences();
    EXPECT_EQ(g_pPreferences->m_loopMixes, 0);
    EXPECT_TRUE(m_boxes.empty());

    // A failed write: the old file stays, and so does the value in force.
    const std::string before = FileText(g_szPrefsPath);
    // The load above left 0 here, the same as in the file. Setting 1 lets the checks below tell
    // the value in force from the stored one.
    g_pPreferences->m_loopMixes = 1;
    {
        // The disk-full failure is confined to this block, so the file is read back under normal
        // conditions.
        FailingStores failing(CFileException::diskFull, 10);
        SavePreferences();
    }
    EXPECT_EQ(g_pPreferences->m_loopMixes, 1);
    EXPECT_EQ(FileText(g_szPrefsPath), before);
    EXPECT_EQ(m_boxes, std::vector<std::string>{LoadResString(28).GetString()});
}

TEST_F(SettingsFiles, ADamagedPerformanceFileGivesTheDefaults)
{
    const std::string path = m_dir + "\\drivers\\Test.pfm";
    CPerformance written;
    // The intact round trip comes first: it shows that 17 really travels through the file and
    // leaves it in the object for the next step.
    written.m_maxVoices = 17;
    SavePerformanceSettings(path.c_str(), &written);
    CPerformance read;
    LoadPerformanceSettings(path.c_str(), &read);
    EXPECT_EQ(read.m_maxVoices, 17);
    WriteText(path, "\x05");
    LoadPerformanceSettings(path.c_str(), &read);
    // The object still held 17 before this load, so getting the default value proves that a
    // damaged file resets it and does not just leave it alone.
    EXPECT_EQ(read.m_maxVoices, CPerformance().m_maxVoices);
    // One box in total: the save and the good load raised none.
    EXPECT_EQ(m_boxes.size(), 1u);
}

}  // namespace
