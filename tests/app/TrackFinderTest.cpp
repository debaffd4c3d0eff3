// Moved tracks: the folder search, its folder list file, the places a
// missing track is looked for in their order, the Missing Track File
// dialog's buttons, and the default track folder questions per drive type.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/FileDialogs.h"
#include "app/FileFinder.h"
#include "app/MissingTracks.h"
#include "app/StudioGlobals.h"
#include "app/TrackLoadingResources.h"
#include "mfc/BoxSeam.h"
#include "model/PreferencesDefaults.h"
#include "model/Song.h"
#include "tests/app/FailingFile.h"
#include "tests/app/ShellFixture.h"
#include "tests/support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

std::string Backslashed(std::string path)
{
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

// A fresh folder for one test, as a Windows path ending in "\".
std::string Folder(const std::string& name) { return Backslashed(testsupport::ScratchDir(name)) + "\\"; }

void Touch(const std::string& path)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << "x";
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(FileFinder, ReadsAndWritesItsFolderListOneFolderALine)
{
    const std::string dir = Folder("finder_map");
    std::ofstream(dir + "map.txt") << "C:\\One\\\n\nC:\\Two\n\nC:\\One\\\nC:\\Three\\\n";
    CFileFinder finder;
    ASSERT_EQ(finder.LoadPaths((dir + "map.txt").c_str()), 1);
    ASSERT_EQ(finder.GetFolderCount(), 3);  // the folder listed twice is listed once
    EXPECT_STREQ(finder.GetFolder(1).GetString(), "C:\\Two\\");
    finder.AddDirectoryFront("C:\\Front\\", 1);
    finder.AddDirectoryFront("C:\\Two\\", 1);  // listed already: stays where it is
    ASSERT_EQ(finder.SavePaths((dir + "out.txt").c_str()), 1);
    EXPECT_EQ(ReadAll(dir + "out.txt"), "C:\\Front\\\r\nC:\\One\\\r\nC:\\Two\\\r\nC:\\Three\\\r\n");
    EXPECT_EQ(finder.LoadPaths((dir + "none.txt").c_str()), 0);
    EXPECT_EQ(finder.SavePaths((dir + "no\\such\\folder\\out.txt").c_str()), 0);
}

TEST(FileFinder, AFailedWriteOfItsFolderListKeepsThePreviousList)
{
    const std::string dir = Folder("finder_map_failed");
    const std::string map = dir + "TrackFinderMap.txt";
    WriteText(map, "C:\\Kept\\\r\n");
    CFileFinder finder;
    finder.AddDirectory("C:\\New\\", 1);
    {
        FailingStores full(CFileException::diskFull);
        EXPECT_EQ(finder.SavePaths(map.c_str()), 0);
    }
    EXPECT_EQ(FileText(map), "C:\\Kept\\\r\n");
    EXPECT_EQ(FileText(map + ".new"), "<missing>");
    ASSERT_EQ(finder.SavePaths(map.c_str()), 1);
    EXPECT_EQ(FileText(map), "C:\\New\\\r\n");
}

TEST(FileFinder, AnOverLongLineInItsFolderListIsDroppedWhole)
{
    const std::string dir = Folder("finder_long_map");
    std::ofstream(dir + "map.txt") << "C:\\" << std::string(700, 'x') << "\\\nC:\\Four\\\n";
    CFileFinder finder;
    ASSERT_EQ(finder.LoadPaths((dir + "map.txt").c_str()), 1);
    ASSERT_EQ(finder.GetFolderCount(), 1);
    EXPECT_STREQ(finder.GetFolder(0).GetString(), "C:\\Four\\");
}

TEST(FileFinder, FindsTheExactNameDepthFirstInListOrder)
{
    const std::string dir = Folder("finder_search");
    Touch(dir + "A\\deep\\x\\Beat.trk");
    Touch(dir + "B\\Beat.trk");
    const struct {
        const char* wanted;
        std::vector<std::pair<std::string, int>> folders;  // folder, recursive
        std::string expected;
    } cases[] = {
        {"Q:\\old\\Beat.trk", {{"A", 1}, {"B", 1}}, dir + "A\\deep\\x\\Beat.trk"},
        {"Q:\\old\\Beat.trk", {{"B", 1}, {"A", 1}}, dir + "B\\Beat.trk"},
        {"Beat.trk", {{"A", 0}, {"B", 0}}, dir + "B\\Beat.trk"},  // a plain folder is not entered
        {"Q:\\old\\beat.trk", {{"A", 1}}, ""},                     // names compare exactly
        {"Q:\\old\\Other.trk", {{"A", 1}, {"B", 1}}, ""},
    };
    for (const auto& c : cases) {
        CFileFinder finder;
        for (const auto& folder : c.folders) finder.AddDirectory((dir + folder.first).c_str(), folder.second);
        CString found = "stale";
        EXPECT_EQ(finder.Find(c.wanted, found, 1), c.expected.empty() ? 0 : 1) << c.wanted;
        EXPECT_STREQ(found.GetString(), c.expected.c_str()) << c.wanted;
        // Every one of these searches is quick: the progress window never shows.
        EXPECT_EQ(finder.GetProgressShownCount(), 0);
    }
}

TEST(FileFinder, DoesNotFollowALinkBackToAFolderAbove)
{
    const std::string dir = Folder("finder_loop");
    Touch(dir + "tree\\sub\\keep.txt");
    std::error_code error;
    fs::create_directory_symlink(dir + "tree", dir + "tree\\sub\\up", error);
    if (error) GTEST_SKIP() << "folder links cannot be made here: " << error.message();
    CFileFinder finder;
    finder.AddDirectory((dir + "tree").c_str(), 1);
    CString found;
    EXPECT_EQ(finder.Find("missing.trk", found, 0), 0);
    EXPECT_TRUE(found.IsEmpty());
}

// The shell's missing-track search over a content root of its own.
class MissingTrackTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        m_root = Folder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        g_PreferenceDefaults.SetContentRoot(m_root.c_str());
        lstrcpynA(g_szMixFolder, (m_root + "Mixes\\").c_str(), sizeof g_szMixFolder);
        fs::create_directories(m_root + "Mixes");
        fs::create_directories(m_root + "Tracks");
        m_map = TrackFinderMapPath().GetString();
        fs::create_directories(fs::path(m_map).parent_path());
        std::remove(m_map.c_str());
        g_bCancelAllMissingTracks = FALSE;
    }
    void TearDown() override
    {
        SetFileDialogHook(nullptr);
        ShellFixture::TearDown();
    }
    // Lets the Missing Track File dialog run and presses button on it,
    // recording whether "Always Do Full Search" was ticked.
    void AnswerMissingTrack(int button)
    {
        SetDialogHook([](UINT, CDialog&) { return kShowDialog; });
        SetDialogDriver([this, button](UINT id, HWND dialog) {
            if (id != IDD_MISSING_TRACK_FILE) return;
            ++m_dialogs;
            m_alwaysFull.push_back(IsDlgButtonChecked(dialog, IDC_MISSING_ALWAYS_FULL) == BST_CHECKED);
            CheckDlgButton(dialog, IDC_MISSING_ALWAYS_FULL, BST_UNCHECKED);  // no whole-drive search here
            PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        });
    }
    std::string Find(const std::string& path)
    {
        CString found = "stale";
        const int result = FindMissingTrack(path.c_str(), found);
        EXPECT_EQ(result, found.IsEmpty() ? 0 : 1) << path;
        return found.GetString();
    }

    std::string m_root, m_map;
    int m_dialogs = 0;
    std::vector<bool> m_alwaysFull;
};

// One run of the studio: the list file is read by the first search only,
// so the places are tried in one test, in order.
TEST_F(MissingTrackTest, TriesThePathTheMixFolderTheTracksFolderTheListAndThenAsks)
{
    const std::string remembered = m_root + "Remembered\\";
    std::ofstream(m_map) << remembered << "\n" << remembered << "\n";
    Touch(m_root + "Mixes\\mixed.trk");
    Touch(m_root + "Tracks\\Sub\\mixed.trk");
    Touch(m_root + "Tracks\\Sub\\relative.trk");
    Touch(remembered + "deep\\relative.trk");
    Touch(remembered + "deep\\listed.trk");
    Touch(m_root + "Tracks\\listed.trk");
    Touch(m_root + "Elsewhere\\chosen.trk");
    const struct {
        std::string asked, expected;
    } places[] = {
        {m_root + "Tracks\\Sub\\relative.trk", m_root + "Tracks\\Sub\\relative.trk"},  // where the mix says
        {"Q:\\gone\\Tracks\\Sub\\mixed.trk", m_root + "Mixes\\mixed.trk"},           // the mix's folder first
        {"Q:\\gone\\Tracks\\Sub\\relative.trk", m_root + "Tracks\\Sub\\relative.trk"},  // then under Tracks
        {"Q:\\gone\\listed.trk", remembered + "deep\\listed.trk"},                   // the list before Tracks
    };
    for (const auto& place : places) EXPECT_EQ(Find(place.asked), place.expected) << place.asked;
    EXPECT_EQ(m_dialogs, 0);

    // Nowhere: the dialog asks; Manual Browse takes the file the user picks.
    AnswerMissingTrack(IDC_MISSING_BROWSE);
    CString browsedIn, browseTitle;
    SetFileDialogHook([&](const FileDialogRequest& request, FileDialogChoice& choice) {
        browsedIn = request.initialFolder;
        browseTitle = request.title;
        choice.path = (m_root + "Elsewhere\\chosen.trk").c_str();
        return 1;
    });
    EXPECT_EQ(Find("Q:\\gone\\chosen.trk"), m_root + "Elsewhere\\chosen.trk");
    EXPECT_STREQ(browsedIn.GetString(), m_root.c_str());
    EXPECT_STREQ(browseTitle.GetString(), "Browse for 'chosen.trk'");
    ASSERT_EQ(m_alwaysFull, std::vector<bool>{true});  // the run's first dialog ticks it
    // Each folder a track was found in goes first, the most recent on top.
    const std::string map = ReadAll(m_map);
    EXPECT_EQ(map.rfind(m_root + "Elsewhere\\\r\n" + remembered + "deep\\\r\n" + remembered + "\r\n", 0), 0u)
        << map;
    // And the next search looks there at once.
    Touch(m_root + "Elsewhere\\next.trk");
    EXPECT_EQ(Find("Q:\\gone\\next.trk"), m_root + "Elsewhere\\next.trk");

    // Skip gives up on this track; Cancel All on the whole mix.
    AnswerMissingTrack(IDC_MISSING_SKIP);
    EXPECT_EQ(Find("Q:\\gone\\nowhere.trk"), "");
    EXPECT_FALSE(g_bCancelAllMissingTracks);
    AnswerMissingTrack(IDC_MISSING_CANCEL_ALL);
    EXPECT_EQ(Find("Q:\\gone\\nowhere.trk"), "");
    EXPECT_TRUE(g_bCancelAllMissingTracks);
    EXPECT_EQ(m_alwaysFull, (std::vector<bool>{true, false, false}));  // the unticked box is kept
    // The rest of that mix is not asked about, nor searched for; a track
    // still where the mix says is still found.
    EXPECT_EQ(Find("Q:\\gone\\next.trk"), "");
    EXPECT_EQ(Find(m_root + "Tracks\\listed.trk"), m_root + "Tracks\\listed.trk");
    EXPECT_EQ(m_dialogs, 3);
}

TEST_F(MissingTrackTest, ATrackFoundUnderTracksRemembersItsFolderAndTheTracksFolderFirst)
{
    RememberTrackFolder((m_root + "Tracks\\Loops\\beat.trk").c_str());
    const std::string map = ReadAll(m_map);
    EXPECT_EQ(map.rfind(m_root + "Tracks\\\r\n" + m_root + "Tracks\\Loops\\\r\n", 0), 0u) << map;
    ASSERT_GE(g_TrackFinder.GetFolderCount(), 2);
    EXPECT_STREQ(g_TrackFinder.GetFolder(0).GetString(), (m_root + "Tracks\\").c_str());
}

// The default track folder questions, by the kind of drive it is on.
class DefaultTrackFolderTest : public ShellFixture {
protected:
    void TearDown() override
    {
        SetDriveTypeQuery(nullptr);
        ShellFixture::TearDown();
    }
};

TEST_F(DefaultTrackFolderTest, AsksByDriveTypeAndRetriesUntilTheDiskIsThere)
{
    const std::string dir = Folder("default_track_folder");
    const std::string missing = dir + "Missing\\";
    const struct {
        UINT driveType;
        std::vector<int> answers;
        bool createOnRetry;
        int expected;
        std::vector<std::string> starts;  // how each box's text begins after the folder line
    } cases[] = {
        {DRIVE_FIXED, {IDNO}, false, 0, {"Cannot find this default track directory on your hard disk."}},
        {DRIVE_REMOTE, {IDNO}, false, 0, {"Cannot find this default track directory.  It appears"}},
        {DRIVE_CDROM, {IDRETRY, IDCANCEL, IDNO}, false, 0,
         {"Cannot find this default track directory.\nPlease insert", "Cannot find", "Alternately"}},
        {DRIVE_REMOVABLE, {IDRETRY}, true, 1, {"Cannot find this default track directory.\nPlease insert"}},
    };
    for (const auto& c : cases) {
        fs::remove_all(missing);
        m_song->m_prefs.m_folders[3] = missing.c_str();
        SetDriveTypeQuery([&](const char*) { return c.driveType; });
        std::vector<std::string> texts;
        SetMessageBoxHook([&](HWND, const char* text, const char*, UINT) {
            texts.push_back(text);
            const int answer = c.answers[texts.size() - 1];
            if (answer == IDRETRY && c.createOnRetry) fs::create_directories(missing);
            return answer;
        });
        EXPECT_EQ(CheckDefaultTrackDirectory(3), c.expected) << c.driveType;
        ASSERT_EQ(texts.size(), c.starts.size()) << c.driveType;
        for (size_t i = 0; i < texts.size(); ++i) {
            const std::string body = texts[i].rfind(missing, 0) == 0 ? texts[i].substr(missing.size() + 2) : texts[i];
            EXPECT_EQ(body.rfind(c.starts[i], 0), 0u) << texts[i];
        }
    }
    // An existing folder asks nothing.
    SetMessageBoxHook([](HWND, const char*, const char*, UINT) -> int { ADD_FAILURE(); return IDNO; });
    EXPECT_EQ(CheckDefaultTrackDirectory(3), 1);
}

}  // namespace
