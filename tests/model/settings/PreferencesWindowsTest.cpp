/*
 * Checks how the preference defaults, a new CPreferences and the samples-folder lookup resolve
 * their paths, using real registry values and real folders. SetUp picks a test-only product key
 * and a scratch folder; TearDown deletes that key and resets the globals, so a path stored by one
 * test does not steer the next.
 */
#include "model/Preferences.h"
#include "model/PreferencesDefaults.h"
#include "tests/support/TestPaths.h"
#include "util/Files.h"
#include "util/Registry.h"

#include <gtest/gtest.h>

#include <shlwapi.h>

namespace {

class PreferencesOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        SetProductKeyName("Velmaro Preferences Test");
        root = testsupport::ScratchDir("preferences");
    }
    void TearDown() override {
        ::SHDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Korvel Technologies, Inc.\\Velmaro Preferences Test");
        // A test may leave this pointing at a CPreferences on its own stack, which is gone by now.
        g_pPreferences = nullptr;
        g_PreferenceDefaults = PreferenceDefaults();
    }
    std::string root;
};

}  // namespace

TEST_F(PreferencesOnDisk, ContentRootComesFromTheRegistryOrTheStartFolder) {
    LoadPreferenceDefaults("C:\\Fallback", "");
    EXPECT_STREQ(g_PreferenceDefaults.contentRoot, "C:\\Fallback\\");
    EXPECT_STREQ(g_PreferenceDefaults.tmxFolder, "C:\\Fallback\\TMX\\");

    ASSERT_EQ(WriteProductRegistryString("Path", "", root.c_str()), 1);
    // Same arguments as the first load, so the new root can only come from the registry value.
    // That was stored without a trailing backslash and comes back with one.
    LoadPreferenceDefaults("C:\\Fallback", "");
    const CString expected = CString(root.c_str()) + "\\";
    EXPECT_STREQ(g_PreferenceDefaults.contentRoot, expected);
    CPreferences prefs;
    EXPECT_STREQ(prefs.m_folders[17], expected + "Mixes");
}

TEST_F(PreferencesOnDisk, MissingSamplesFolderIsMadeUnderTheContentRoot) {
    ASSERT_EQ(WriteProductRegistryString("Path", "", root.c_str()), 1);
    CPreferences prefs;
    prefs.m_samplesFolder = "Z:\\no\\such\\folder\\here";
    g_pPreferences = &prefs;
    const CString folder = GetSamplesFolder();
    EXPECT_STREQ(folder, CString(root.c_str()) + "\\Tracks\\Wav\\My Samples\\");
    EXPECT_TRUE(IsExistingFolder(folder));
    EXPECT_STREQ(prefs.m_samplesFolder, folder);
    // An existing folder is kept as it is.
    prefs.m_samplesFolder = root.c_str();
    EXPECT_STREQ(GetSamplesFolder(), root.c_str());
}

TEST_F(PreferencesOnDisk, TracksFolderOnTheContentCdIsTaken) {
    // Of the two folders checked, only the tracks folder follows the second argument; the export
    // folder stays under the start folder.
    LoadPreferenceDefaults("C:\\Fallback", "E:\\data\\Tracks\\");
    CPreferences prefs;
    EXPECT_STREQ(prefs.m_folders[5], "E:\\data\\Tracks\\");
    EXPECT_STREQ(prefs.m_folders[18], "C:\\Fallback\\Export");
}
