// Folder listings and the quick-browse popups over small folder trees made
// by each test: which names match a type, the popup's order, the folder
// steps, loading a chosen file onto a deck, and the failures.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/StudioGlobals.h"
#include "model/Song.h"
#include "model/Trk.h"
#include "rooms/FileLists.h"
#include "rooms/QuickBrowse.h"
#include "rooms/RemixRoomState.h"
#include "rooms/RoomInput.h"
#include "rooms/RoomServices.h"
#include "rooms/ShellServices.h"
#include "tests/rooms/RoomHarness.h"
#include "tests/support/TestPaths.h"

namespace roomtest {
namespace {

// A folder as the Windows calls take it, with a trailing backslash.
std::string WindowsFolder(std::string path)
{
    // A Unix path goes under Wine's Z: drive, so "/tmp/x" becomes "Z:\tmp\x\". The path must not
    // be empty, since its last character is looked at below.
    if (!path.empty() && path[0] == '/') path = "Z:" + path;
    for (char& c : path)
        if (c == '/') c = '\\';
    if (path.back() != '\\') path += '\\';
    return path;
}

// A failed ASSERT here returns from Touch alone; the calling test is marked as failed but runs on.
void Touch(const std::string& path, const std::string& content = "x")
{
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    fwrite(content.data(), 1, content.size(), file);
    fclose(file);
}

// Goes through WindowsFolder because Windows gives the current folder without a trailing
// backslash, while m_program has one; the two can then be compared as strings.
std::string CurrentFolder()
{
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, folder);
    return WindowsFolder(folder);
}

TEST(FileTypeTest, NamesMatchTheirTypeCodes)
{
    // Type codes are passed as a zero-terminated list, so one call can accept several types. These
    // lists hold one code each, while kTrackBrowseTypes below accepts sound files too.
    const char tracks[] = {kTypeTrack, 0}, effects[] = {kTypeEffect, 0}, settings[] = {kTypeSettings, 0},
               folders[] = {kTypeFolder, 0}, everything[] = {kTypeEverything, 0}, unknown[] = {42, 0};
    const struct {
        const char* name;
        bool isFolder;
        const char* codes;
        bool matches;
    } rows[] = {
        {"a.trk", false, tracks, true},
        {"A.TRK", false, tracks, true},
        {"songs.trk.bak", false, tracks, false},  // the extension part is ".BAK"
        {"trk", false, tracks, false},
        {"x.trkz", false, tracks, true},          // the extension part contains ".TRK"
        {"Reverb.FX", false, effects, true},
        {"chain.MFX", false, effects, false},
        {"SETTINGS.TXT", false, settings, true},
        {"old settings.txt", false, settings, true},  // anywhere in the name
        {"Loops", true, folders, true},
        {"a.trk", false, folders, false},
        {"Loops", true, tracks, false},
        {"anything.bin", false, everything, true},
        {"a.trk", false, unknown, false},
        {"a.wav", false, kTrackBrowseTypes, true},
        {"a.rfx", false, kEffectBrowseTypes, true},
        {"a.mid", false, kTrackBrowseTypes, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(MatchesFileType(row.name, row.isFolder, row.codes), row.matches) << row.name;
}

TEST(FileTypeTest, PopupOrderPutsFoldersFirstAndSortsFilesWithoutCase)
{
    // In the order a folder listing finds them.
    const std::vector<std::pair<std::string, bool>> found = {
        {"zed.trk", false}, {"[..]", true},      {"Beta.wav", false}, {"[Loops]", true},
        {"alpha.trk", false}, {"_under.trk", false}, {"10 bars.trk", false}, {"[2nd]", true},
    };
    std::vector<std::string> texts;
    std::vector<UINT> ids;
    for (const BrowseItem& item : OrderBrowseItems(found)) {
        texts.push_back(item.text);
        ids.push_back(item.id);
    }
    // "_under.trk" comes before "10 bars.trk", which plain character codes would not give, as '_'
    // is above '1' in ASCII. The folders do not keep the order found either: "[2nd]" was found
    // after "[Loops]".
    EXPECT_EQ(texts, (std::vector<std::string>{"[..]", "[2nd]", "[Loops]", "_under.trk", "10 bars.trk", "alpha.trk",
                                               "Beta.wav", "zed.trk"}));
    // Ids follow the order found, from the first id.
    EXPECT_EQ(ids, (std::vector<UINT>{2, 8, 4, 6, 7, 5, 3, 1}));
}

TEST(FileTypeTest, FolderStepsStayWithinTheirBuffer)
{
    // A refused step has two forms: atRoot is true when there is no parent to go to, and stays
    // false when the new path would be too long. In both the folder text is left as it was.
    const struct {
        const char* folder;
        const char* entry;
        bool stepped, atRoot;
        const char* result;
    } rows[] = {
        {"C:\\Tracks\\", "[Loops]", true, false, "C:\\Tracks\\Loops\\"},
        {"C:\\Tracks\\Loops\\", "[..]", true, false, "C:\\Tracks\\"},
        {"C:\\Tracks\\", "[..]", true, false, "C:\\"},
        {"C:\\", "[..]", false, true, "C:\\"},
        {"Tracks\\", "[..]", false, true, "Tracks\\"},
    };
    for (const auto& row : rows) {
        CString folder = row.folder;
        bool atRoot = false;
        EXPECT_EQ(StepIntoFolder(folder, row.entry, atRoot), row.stepped) << row.folder << " " << row.entry;
        EXPECT_EQ(atRoot, row.atRoot) << row.folder << " " << row.entry;
        EXPECT_STREQ(folder, row.result);
    }
    // The folder is 3 + 240 + 1 = 244 characters; a 30-letter name and its backslash would make
    // 275, beyond MAX_PATH (260).
    CString deep = ("C:\\" + std::string(240, 'd') + "\\").c_str();
    const CString before = deep;
    bool atRoot = false;
    EXPECT_FALSE(StepIntoFolder(deep, ("[" + std::string(30, 'n') + "]").c_str(), atRoot));
    EXPECT_FALSE(atRoot);
    EXPECT_STREQ(deep, before) << "a folder that would not fit is not entered";
    // A folder that fits but whose listing pattern would not is as good as
    // missing: it is not entered either.
    for (const size_t length : {MAX_PATH - 3, MAX_PATH - 2, MAX_PATH - 1}) {
        // With length 257 the name has 253 letters, and "C:\", the name and a backslash make 257.
        // That fits a MAX_PATH buffer, but "*.*" and the terminator bring it to 261.
        CString folder = "C:\\";
        const std::string entry = "[" + std::string(length - 4, 'n') + "]";
        EXPECT_FALSE(StepIntoFolder(folder, entry.c_str(), atRoot)) << length;
        EXPECT_STREQ(folder, "C:\\") << length;
    }
    CString listable = "C:\\";
    // One character shorter than the smallest refused case: 3 + 252 + 1 = 256, and "*.*" with the
    // terminator fills the 260 bytes exactly.
    EXPECT_TRUE(StepIntoFolder(listable, ("[" + std::string(MAX_PATH - 8, 'n') + "]").c_str(), atRoot));
    char pattern[MAX_PATH];
    EXPECT_TRUE(JoinFolderPath(pattern, listable, "*.*")) << "the longest folder entered can be listed";
}

// Gives each test a small folder tree and a separate program folder, and replaces the popup call
// with Choose, so that a script picks the entries instead of a user. What each popup showed, and
// where, is recorded for the test to check.
class QuickBrowseTest : public RoomHarness {
protected:
    void SetUp() override
    {
        RoomHarness::SetUp();
        m_root = WindowsFolder(testsupport::ScratchDir("rooms-quick-browse"));
        CreateDirectoryA((m_root + "Loops").c_str(), nullptr);
        CreateDirectoryA((m_root + "Empty").c_str(), nullptr);
        Touch(m_root + "b.trk");
        Touch(m_root + "songs.trk.bak");
        Touch(m_root + "notes.txt");
        Touch(m_root + "A.WAV");
        // Browsing leaves the start folder as the process's current folder, so the earlier one is
        // kept here for TearDown to put back.
        GetCurrentDirectoryA(MAX_PATH, m_previous);
        m_program = WindowsFolder(testsupport::ScratchDir("rooms-program-folder"));
        strcpy(g_szStartFolder, m_program.c_str());
        Rooms().trackPopupMenu = [this](HMENU menu, UINT, int x, int y, HWND) { return Choose(menu, x, y); };
    }
    void TearDown() override
    {
        // A dismissed popup stays made, so it is closed here, before the start folder is cleared
        // and the harness is taken down.
        CloseQuickBrowse();
        g_szStartFolder[0] = '\0';
        SetCurrentDirectoryA(m_previous);
        RoomHarness::TearDown();
    }
    // The popup as the user sees it, and the next entry of the script
    // chosen (none: the popup is dismissed).
    int Choose(HMENU menu, int x, int y)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            char text[MAX_PATH] = {};
            GetMenuStringA(menu, i, text, MAX_PATH, MF_BYPOSITION);
            texts.push_back(text);
        }
        m_shown.push_back(texts);
        // Only the latest popup's ids are kept, while m_shown and m_at gain one entry per popup.
        // Tests use these ids to send WM_COMMAND themselves.
        m_ids.clear();
        for (int i = 0; i < GetMenuItemCount(menu); ++i) m_ids[texts[i]] = GetMenuItemID(menu, i);
        m_at.push_back({x, y});
        if (m_script.empty()) return 0;
        const std::string next = m_script.front();
        m_script.erase(m_script.begin());
        // A leading "+" marks an entry to add: "+n.trk" appends "n.trk" to the popup and chooses
        // it.
        if (next.rfind("+", 0) == 0) {
            // An entry the listing did not give (a name or a parent entry the
            // test needs), added under an id of its own.
            AppendMenuA(menu, MF_STRING, 999, next.c_str() + 1);
            return 999;
        }
        for (int i = 0; i < GetMenuItemCount(menu); ++i)
            if (texts[i] == next) return static_cast<int>(GetMenuItemID(menu, i));
        // The test fails, but 0 is still returned as for a dismissed popup, so the browse call can
        // end normally.
        ADD_FAILURE() << next << " is not in the popup";
        return 0;
    }
    // A reference into the song's preferences: tests set a deck's folder through it and read back
    // where the browsing left it.
    CString& DeckFolder(int deck) { return g_pSong->m_prefs.m_folders[deck]; }
    // Both end in a backslash, so a file or folder name can be appended directly.
    std::string m_root, m_program;
    char m_previous[MAX_PATH] = {};
    // Used up from the front, one entry per popup. Once it is empty the next popup is dismissed,
    // which ends a walk through folders.
    std::vector<std::string> m_script;
    std::vector<std::vector<std::string>> m_shown;
    std::vector<POINT> m_at;
    std::map<std::string, UINT> m_ids;
};

TEST_F(QuickBrowseTest, TheTrackPopupListsFoldersThenTracksAndSoundFiles)
{
    DeckFolder(4) = m_root.c_str();
    QuickBrowseTrack(4, 300, 200);
    ASSERT_EQ(m_shown.size(), 1u);
    // "notes.txt" and "songs.trk.bak" are in the folder but match no track type, so they are left
    // out.
    EXPECT_EQ(m_shown[0], (std::vector<std::string>{"[..]", "[Empty]", "[Loops]", "A.WAV", "b.trk"}));
    EXPECT_EQ(m_at[0].x, 300);
    EXPECT_EQ(g_nQuickBrowseDeck, 4);
    EXPECT_EQ(g_pCurrentTrack, g_pSong->GetDeckTrack(4));
    EXPECT_EQ(g_bPopupMenuOpen, 1) << "a dismissed popup waits for the next click";
    EXPECT_EQ(CurrentFolder(), m_program) << "the program's folder is current again";
}

TEST_F(QuickBrowseTest, FolderEntriesWalkTheDeckFolderAndOpenThePopupAgain)
{
    DeckFolder(1) = m_root.c_str();
    g_PopupPoint = {40, 50};
    // Three choices make four popups: the root, Loops, the root again, and Empty, where the script
    // has run out and the popup is dismissed.
    m_script = {"[Loops]", "[..]", "[Empty]"};
    QuickBrowseTrack(1, 40, 50);
    ASSERT_EQ(m_shown.size(), 4u);
    EXPECT_EQ(m_shown[1], (std::vector<std::string>{"[..]"})) << "a folder with no tracks still has its parent";
    EXPECT_EQ(m_shown[2], m_shown[0]);
    EXPECT_EQ(m_at[3].x, 40);
    EXPECT_EQ(m_at[3].y, 50);
    EXPECT_STREQ(DeckFolder(1), (m_root + "Empty\\").c_str());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(QuickBrowseTest, TheParentEntryAtTheTopShowsMessage22AndReturns1)
{
    DeckFolder(0) = m_root.c_str();
    // With no script the popup is dismissed but its ids stay valid, so the command can be sent by
    // hand further down.
    QuickBrowseTrack(0, 0, 0);
    ASSERT_EQ(g_bPopupMenuOpen, 1) << "the dismissed popup stays made";
    ASSERT_TRUE(m_ids.count("[..]"));
    // The deck's folder is a top folder by the time the entry is chosen.
    DeckFolder(0) = "Tracks\\";
    EXPECT_EQ(RemixRoomProc(m_window, WM_COMMAND, m_ids["[..]"], 0), 1);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Can't change drives this way."});
    EXPECT_STREQ(DeckFolder(0), "Tracks\\");
    EXPECT_EQ(m_shown.size(), 1u) << "the popup is not opened again";
    EXPECT_EQ(g_bPopupMenuOpen, 0);
    // The same id is sent again: the first command closed the popup, so this one is no longer
    // taken and gives 0 instead of 1.
    EXPECT_EQ(RemixRoomProc(m_window, WM_COMMAND, m_ids["[..]"], 0), 0) << "no popup: no command";
}

TEST_F(QuickBrowseTest, AFileEntryLoadsTheTrackOntoTheDeck)
{
    // The load has to succeed here, so the file is a real wave rather than the one-byte content
    // Touch writes.
    ASSERT_TRUE(WriteToneWave(m_root + "Loops\\tone.wav", 44100));
    DeckFolder(6) = (m_root + "Loops\\").c_str();
    // A nonzero mark in deck 6's first slot, so that the 0 checked below shows the load cleared
    // it. The slot is the first index and the deck the second.
    g_pSong->m_perDeckDialogValues[0][6] = 7;
    m_script = {"tone.wav"};
    QuickBrowseTrack(6, 0, 0);
    ASSERT_FALSE(g_pSong->IsDeckTrackEmpty(6)) << ::testing::PrintToString(BoxTexts());
    EXPECT_TRUE(g_pSong->GetDeckTrack(6)->IsMadeFromWave());
    EXPECT_EQ(g_pSong->m_perDeckDialogValues[0][6], 0) << "a sound file clears the deck's slot values";
    EXPECT_EQ(g_pSong->GetCurrentDeck(), 6);
    EXPECT_EQ(g_bPopupMenuOpen, 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(QuickBrowseTest, AFileWhoseNameBeginsWithABracketLoadsAndIsNoFolder)
{
    // Names such as "[Live] set.wav" are common; only a listed folder walks.
    ASSERT_TRUE(WriteToneWave(m_root + "Loops\\[Live] set.wav", 44100));
    const std::string loops = m_root + "Loops\\";
    DeckFolder(5) = loops.c_str();
    m_script = {"[Live] set.wav"};
    QuickBrowseTrack(5, 0, 0);
    // Taking the name for a folder would step into it and open a popup again, or ask the shell
    // about a folder that is not there; this check and the last one rule out both.
    ASSERT_EQ(m_shown.size(), 1u) << "no second popup of a made-up folder";
    EXPECT_FALSE(g_pSong->IsDeckTrackEmpty(5)) << ::testing::PrintToString(BoxTexts());
    EXPECT_STREQ(DeckFolder(5), loops.c_str());
    EXPECT_EQ(std::count(Shell().calls.begin(), Shell().calls.end(), "CheckDefaultTrackDirectory"), 0);
}

TEST_F(QuickBrowseTest, ANameTooLongForThePathIsAFailedLoad)
{
    // The folder is padded to 230 characters and a backslash, short enough to be listed. The
    // 44-character name chosen below makes 275, too long for MAX_PATH.
    std::string folder = m_root;
    while (folder.size() < 230) folder += "d";
    folder += "\\";
    DeckFolder(2) = folder.c_str();
    CreateDirectoryA(folder.c_str(), nullptr);
    Touch(folder + "a.trk");
    // The name is added by the script because no file with so long a path is made on disk.
    m_script = {"+" + std::string(40, 'n') + ".trk"};
    QuickBrowseTrack(2, 0, 0);
    EXPECT_TRUE(g_pSong->IsDeckTrackEmpty(2));
    EXPECT_EQ(boxes.size(), 1u) << "the shell's load-failure message";
}

TEST_F(QuickBrowseTest, AnUnopenableFolderAsksTheShellOnceAndRestoresTheProgramFolder)
{
    DeckFolder(3) = (m_root + "missing\\").c_str();
    // The shell answers the folder check once with 1, but the folder is still missing, so the
    // second listing fails as well and must not lead to another check.
    Shell().folderCheckAnswers = {1};
    QuickBrowseTrack(3, 0, 0);
    EXPECT_TRUE(m_shown.empty());
    EXPECT_EQ(std::count(Shell().calls.begin(), Shell().calls.end(), "CheckDefaultTrackDirectory"), 1)
        << "a listing that still fails after the check stops";
    EXPECT_EQ(g_bPopupMenuOpen, 0);
    // Called directly, the listing reports an unopenable folder as -1, and the program's folder is
    // still current afterwards.
    EXPECT_EQ(QuickBrowseMenu(CreatePopupMenu(), (m_root + "missing\\").c_str(), kTrackBrowseTypes), -1);
    EXPECT_EQ(CurrentFolder(), m_program);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(QuickBrowseTest, AnEffectFolderThatVanishedStartsTheNextPopupInTheEffectsFolder)
{
    char swev[MAX_PATH];
    strcpy(swev, g_szSwevFolder);
    // The effects folder is a global, so it is pointed at the test's tree for this test, with the
    // old text kept in swev.
    strcpy(g_szSwevFolder, m_root.c_str());
    Touch(m_root + "wah.rfx");
    const std::string gone = m_root + "Gone\\";
    strcpy(g_szEffectBrowseFolder, gone.c_str());
    BrowseEffectPresetMenu(2);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Can't open your Effects directory."});
    EXPECT_TRUE(m_shown.empty());
    // The test changes nothing between the two calls, so the move from the vanished folder to the
    // effects folder is the browse code's own work. The first call shows only the message, the
    // second the popup.
    BrowseEffectPresetMenu(2);
    ASSERT_EQ(m_shown.size(), 1u) << "the popup is not lost for good";
    EXPECT_EQ(m_shown[0], (std::vector<std::string>{"[..]", "[Empty]", "[Loops]", "wah.rfx"}));
    strcpy(g_szSwevFolder, swev);
    g_szEffectBrowseFolder[0] = '\0';
}

TEST_F(QuickBrowseTest, TheListBoxShowsTheFolderAndItsMatchingEntries)
{
    // A plain window serves as the dialog, since the dialog item calls need only child windows
    // with ids: 100 is the list box and 101 the folder text.
    HWND dialog = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    CreateWindowExA(0, "LISTBOX", "", WS_CHILD | LBS_SORT, 0, 0, 100, 100, dialog, (HMENU)100, nullptr, nullptr);
    CreateWindowExA(0, "STATIC", "before", WS_CHILD, 0, 0, 100, 20, dialog, (HMENU)101, nullptr, nullptr);
    EXPECT_EQ(FillFileListBox(dialog, 100, (m_root + "missing\\").c_str(), kTrackBrowseTypes, 0, 101), 0);
    char text[MAX_PATH] = {};
    GetDlgItemTextA(dialog, 101, text, MAX_PATH);
    EXPECT_STREQ(text, "before") << "a folder that cannot be opened changes nothing";
    ASSERT_EQ(FillFileListBox(dialog, 100, m_root.c_str(), kTrackBrowseTypes, 0, 101), 1);
    GetDlgItemTextA(dialog, 101, text, MAX_PATH);
    EXPECT_EQ(std::string(text), m_root);
    std::vector<std::string> entries;
    for (int i = 0; i < SendDlgItemMessageA(dialog, 100, LB_GETCOUNT, 0, 0); ++i) {
        SendDlgItemMessageA(dialog, 100, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        entries.push_back(text);
    }
    EXPECT_EQ(entries, (std::vector<std::string>{"[..]", "[Empty]", "[Loops]", "A.WAV", "b.trk"}));

    char out[MAX_PATH] = "untouched";
    EXPECT_EQ(GetFileListSelection(dialog, out, MAX_PATH, 100), 0);
    EXPECT_STREQ(out, "untouched") << "nothing selected";
    // Entry 2 is "[Loops]". A folder gives 1 and its name without brackets but with a backslash,
    // ready to append to a path.
    SendDlgItemMessageA(dialog, 100, LB_SETCURSEL, 2, 0);
    EXPECT_EQ(GetFileListSelection(dialog, out, MAX_PATH, 100), 1);
    EXPECT_STREQ(out, "Loops\\");
    // "Loops\" needs 7 bytes with its terminator. In a 4-byte buffer the text comes back empty
    // rather than cut short, yet the result is still 1 for a folder.
    EXPECT_EQ(GetFileListSelection(dialog, out, 4, 100), 1);
    EXPECT_STREQ(out, "") << "longer than the buffer";
    SendDlgItemMessageA(dialog, 100, LB_SETCURSEL, 4, 0);
    // A file gives 0, the same as no selection, so a caller can tell them apart only by whether
    // the buffer was written.
    EXPECT_EQ(GetFileListSelection(dialog, out, MAX_PATH, 100), 0);
    EXPECT_STREQ(out, "b.trk");
    DestroyWindow(dialog);
    EXPECT_EQ(CurrentFolder(), m_program);
}

TEST_F(QuickBrowseTest, DriveLettersAreTheDrivesThatExistInOrder)
{
    // Room for 26 drive letters and the terminator.
    char letters[27] = {};
    const short count = ListDriveLetters(letters);
    ASSERT_EQ(count, static_cast<short>(strlen(letters)));
    EXPECT_NE(strchr(letters, 'C'), nullptr);
    // Strictly rising letters also rule out a drive listed twice.
    for (short i = 1; i < count; ++i) EXPECT_LT(letters[i - 1], letters[i]);
    for (short i = 0; i < count; ++i) {
        const char root[] = {letters[i], ':', '\\', 0};
        // GetDriveTypeA gives DRIVE_NO_ROOT_DIR for a root path that does not exist, so each
        // listed letter must name a real drive.
        EXPECT_NE(GetDriveTypeA(root), static_cast<UINT>(DRIVE_NO_ROOT_DIR)) << root;
    }
}

}  // namespace
}  // namespace roomtest
