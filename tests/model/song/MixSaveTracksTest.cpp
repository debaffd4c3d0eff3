// Saving or copying the deck tracks beside a mix.
#include <memory>
#include <string>

#include "MixFixtures.h"
#include "SongTestSupport.h"
#include "mfc/Archive.h"
#include "tests/support/ArchiveLoad.h"
#include "model/Trk.h"

namespace songtest {
namespace {

class MixSaveTracksTest : public SongTest {
protected:
    void SetUp() override
    {
        SongTest::SetUp();
        g_SongServices.saveTrackFileAs = [this](CTrk&, const CString& path, float, BOOL) {
            m_saved.push_back(std::string(path));
            return m_saveResult;
        };
        g_SongServices.makeFolder = [this](const CString& path) {
            m_folders.push_back(std::string(path));
            return 0;
        };
        g_SongServices.messageBox = [this](UINT id, const CString&) { m_boxes.push_back(id); };
        m_song->m_mixPath = "D:\\Mixes\\night.mix";
    }
    std::vector<std::string> m_saved, m_folders;
    std::vector<UINT> m_boxes;
    int m_saveResult = 0;
};

TEST_F(MixSaveTracksTest, ModeOneSavesEachTrackBesideTheMix)
{
    LoadOn(0);
    LoadOn(7);
    m_song->m_prefs.m_saveTracksWithMix = 1;
    ASSERT_EQ(m_song->SaveTracksWithMix(), 0);
    EXPECT_EQ(m_saved, (std::vector<std::string>{"D:\\Mixes\\deck0.trk", "D:\\Mixes\\deck7.trk"}));
    EXPECT_EQ(std::string(m_song->GetDeckTrack(7)->GetPathName()), "D:\\Mixes\\deck7.trk");
    EXPECT_EQ(m_song->m_relativePaths, 1);
    EXPECT_EQ(std::string(m_song->m_folder), "D:\\Mixes\\");

    m_saveResult = 1;
    EXPECT_EQ(m_song->SaveTracksWithMix(), -1);
    m_song->m_mixPath = "";
    EXPECT_EQ(m_song->SaveTracksWithMix(), -1);
}

TEST_F(MixSaveTracksTest, ModeTwoUsesAFolderNamedAfterTheTitle)
{
    LoadOn(2);
    m_song->m_prefs.m_saveTracksWithMix = 2;
    m_song->m_title = "Saturday Night";
    ASSERT_EQ(m_song->SaveTracksWithMix(), 0);
    EXPECT_EQ(m_folders, std::vector<std::string>{"C:\\Tracks\\Saturday"});
    EXPECT_EQ(m_saved, std::vector<std::string>{"C:\\Tracks\\Saturday\\deck2.trk"});

    // The folder is named as Windows makes it: without trailing blanks or dots.
    for (const char* title : {"Weekend mix", "Mix no. 1", "Ab...... c"}) {
        m_folders.clear();
        m_saved.clear();
        m_song->m_title = title;
        ASSERT_EQ(m_song->SaveTracksWithMix(), 0) << title;
        ASSERT_EQ(m_folders.size(), 1u) << title;
        const std::string folder = m_folders[0];
        EXPECT_TRUE(folder.back() != ' ' && folder.back() != '.') << folder;
        EXPECT_EQ(m_saved, std::vector<std::string>{folder + "\\deck2.trk"}) << title;
    }

    // A title that would leave the track's folder builds nothing.
    for (const char* title : {"..\\..\\x", "a/b", "C:evil", "", "  ...   "}) {
        m_folders.clear();
        m_saved.clear();
        m_song->m_title = title;
        EXPECT_EQ(m_song->SaveTracksWithMix(), -1) << title;
        EXPECT_TRUE(m_folders.empty()) << title;
        EXPECT_TRUE(m_saved.empty()) << title;
    }
}

TEST_F(MixSaveTracksTest, ModeThreeReportsFailedCopies)
{
    LoadOn(0);
    LoadOn(1);
    m_song->m_prefs.m_saveTracksWithMix = 3;
    struct Case { DWORD error; int prompt; int result; std::vector<UINT> boxes; };
    const Case cases[] = {
        {0, 0, 0, {}},
        {0x50, 0, 0, {}},          // already there
        {0x70, 0, -1, {28}},       // disk full
        {31, 0, -1, {20}},         // anything else
        {2, 0, -1, {}},            // missing, prompt cancelled
    };
    for (const Case& c : cases) {
        m_boxes.clear();
        int prompts = 0;
        g_SongServices.copyFile = [&](const CString&, const CString&) { return c.error; };
        g_SongServices.showMissingTrackPrompt = [&](const CString&) {
            ++prompts;
            return c.prompt;
        };
        EXPECT_EQ(m_song->SaveTracksWithMix(), c.result) << c.error;
        EXPECT_EQ(m_boxes, std::vector<UINT>(c.boxes.size() ? 2 : 0, c.boxes.size() ? c.boxes[0] : 0)) << c.error;
        EXPECT_EQ(prompts, c.error == 2 ? 2 : 0) << c.error;
    }

    // OK on the prompt tries the same deck again.
    int calls = 0;
    g_SongServices.copyFile = [&](const CString&, const CString& to) {
        ++calls;
        EXPECT_EQ(std::string(to).substr(0, 10), "D:\\Mixes\\d");
        return calls == 1 ? DWORD(3) : DWORD(0);
    };
    g_SongServices.showMissingTrackPrompt = [](const CString&) { return 1; };
    EXPECT_EQ(m_song->SaveTracksWithMix(), 0);
    EXPECT_EQ(calls, 3);
}

// A track whose save fails keeps its own path (modes 1 and 2): a mix saved
// later must not point at a file that was never written.
TEST_F(MixSaveTracksTest, ATrackThatCannotBeSavedKeepsItsPath)
{
    CTrk* track = LoadOn(4);
    const std::string before(track->GetPathName());
    m_song->m_title = "Party";
    m_saveResult = 1;
    for (int mode : {1, 2}) {
        m_song->m_prefs.m_saveTracksWithMix = mode;
        EXPECT_EQ(m_song->SaveTracksWithMix(), -1) << mode;
        EXPECT_EQ(std::string(track->GetPathName()), before) << mode;
    }
}

// The copy shows its progress; closing the dialog stops the copying and
// fails the save, so the mix is not written pointing at tracks that were not
// copied.
TEST_F(MixSaveTracksTest, ModeThreeCopiesUnderTheProgressDialogAndStopsWhenItIsClosed)
{
    LoadOn(0);
    LoadOn(9);
    m_song->m_prefs.m_saveTracksWithMix = 3;
    std::vector<std::string> copied;
    g_SongServices.copyFile = [&](const CString& from, const CString&) {
        copied.push_back(std::string(from));
        return DWORD(0);
    };
    // The dialog as the copier sees it; Cancel hides it after a number of
    // bar steps (0: never).
    struct Dialog {
        size_t cancelAfter = 0;
        std::vector<std::string> shown;
        std::vector<int> positions;
        bool open = false;
        int opened = 0;
    } dialog;
    class View : public SaveTracksProgressView {
    public:
        explicit View(Dialog& d) : m_dialog(d) { m_dialog.open = true; }
        ~View() override { m_dialog.open = false; }
        bool IsShown() override { return !m_dialog.cancelAfter || m_dialog.positions.size() < m_dialog.cancelAfter; }
        void SetPosition(int percent) override { m_dialog.positions.push_back(percent); }
        void ShowFileName(const CString& name) override { m_dialog.shown.push_back(std::string(name)); }

    private:
        Dialog& m_dialog;
    };
    g_SongServices.openSaveTracksProgress = [&]() -> std::unique_ptr<SaveTracksProgressView> {
        ++dialog.opened;
        return std::make_unique<View>(dialog);
    };
    // Cancel while deck 4 is copied: the decks after it get no copy.
    dialog.cancelAfter = 10;
    EXPECT_EQ(m_song->SaveTracksWithMix(), -1);
    EXPECT_EQ(copied.size(), 1u);
    EXPECT_EQ(dialog.shown, std::vector<std::string>{"deck0.trk"});
    EXPECT_EQ(dialog.positions.size(), 10u);
    EXPECT_FALSE(dialog.open) << "closed when the copy stops";

    // Left open, the bar runs up to 100 and every deck's track shows.
    dialog = Dialog();
    copied.clear();
    EXPECT_EQ(m_song->SaveTracksWithMix(), 0);
    EXPECT_EQ(copied.size(), 2u);
    EXPECT_EQ(dialog.opened, 1);
    EXPECT_EQ(dialog.shown, (std::vector<std::string>{"deck0.trk", "deck9.trk"}));
    ASSERT_EQ(dialog.positions.size(), 32u);
    for (size_t i = 1; i < dialog.positions.size(); ++i)
        EXPECT_GT(dialog.positions[i], dialog.positions[i - 1]) << i;
    EXPECT_EQ(dialog.positions.back(), 100);
    EXPECT_FALSE(dialog.open);

    // Without a dialog (none can be shown) the copy still runs.
    g_SongServices.openSaveTracksProgress = [] { return std::unique_ptr<SaveTracksProgressView>(); };
    copied.clear();
    EXPECT_EQ(m_song->SaveTracksWithMix(), 0);
    EXPECT_EQ(copied.size(), 2u);
}

// A reopened mix whose tracks already lie beside it: a track that is its
// own destination (as Windows compares paths) is in place and not copied.
TEST_F(MixSaveTracksTest, ModeThreeLeavesTracksAlreadyBesideTheMixInPlace)
{
    CTrk* track = LoadOn(0);
    m_song->m_prefs.m_saveTracksWithMix = 3;
    std::vector<std::string> copied;
    g_SongServices.copyFile = [&](const CString& from, const CString& to) {
        copied.push_back(std::string(from));
        return std::string(from) == std::string(to) ? DWORD(32) : DWORD(0);  // sharing violation
    };
    const struct {
        const char* folder;
        const char* path;
    } cases[] = {
        {"D:\\Mixes\\", "D:\\Mixes\\deck0.trk"},
        {"D:\\Mixes\\", "d:\\MIXES\\DECK0.TRK"},
        {"D:/Mixes/", "D:\\Mixes\\deck0.trk"},
        {"D:\\Mixes\\", "D:\\Mixes\\.\\old\\..\\deck0.trk"},
    };
    for (const auto& c : cases) {
        const std::string path = std::string(c.folder) + " " + c.path;
        copied.clear();
        m_boxes.clear();
        m_song->m_folder = c.folder;
        track->SetPathName(c.path);
        EXPECT_EQ(m_song->SaveTracksWithMix(), 0) << path;
        EXPECT_TRUE(copied.empty()) << path;
        EXPECT_TRUE(m_boxes.empty()) << path;
    }
}

// Two decks whose tracks share a file name from two folders: the second
// gets a name of its own beside the mix and keeps to that file. A track
// already beside the mix keeps its name; the other one is renamed.
TEST_F(MixSaveTracksTest, TracksOfOneNameFromTwoFoldersGetTheirOwnFiles)
{
    struct Case {
        int mode;
        const char* first;   // deck 0's track
        const char* second;  // deck 3's track
        const char* firstBeside;
        const char* secondBeside;
    };
    const Case cases[] = {
        {1, "C:\\A\\loop.trk", "C:\\B\\Loop.trk", "D:\\Mixes\\loop.trk", "D:\\Mixes\\Loop (2).trk"},
        {3, "C:\\A\\loop.trk", "C:\\B\\Loop.trk", "D:\\Mixes\\loop.trk", "D:\\Mixes\\Loop (2).trk"},
        {3, "C:\\A\\loop.trk", "D:\\Mixes\\loop.trk", "D:\\Mixes\\loop (2).trk", "D:\\Mixes\\loop.trk"},
        {3, "C:\\A\\loop.trk", "C:\\A\\loop.trk", "D:\\Mixes\\loop.trk", "D:\\Mixes\\loop.trk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.first + " " + c.second);
        m_song.reset(new CSong);
        m_song->m_mixPath = "D:\\Mixes\\night.mix";
        m_song->m_prefs.m_saveTracksWithMix = c.mode;
        CTrk* first = LoadOn(0);
        CTrk* second = LoadOn(3);
        first->SetPathName(c.first);
        second->SetPathName(c.second);
        std::vector<std::string> written;
        m_saved.clear();
        g_SongServices.copyFile = [&](const CString&, const CString& to) {
            written.push_back(std::string(to));
            return DWORD(0);
        };
        ASSERT_EQ(m_song->SaveTracksWithMix(), 0);
        if (c.mode == 1)
            written = m_saved;
        std::vector<std::string> expected;
        for (const char* beside : {c.firstBeside, c.secondBeside})
            if (c.mode == 1 || std::string(beside) != (beside == c.firstBeside ? c.first : c.second))
                expected.push_back(beside);
        EXPECT_EQ(written, expected);
        EXPECT_EQ(std::string(m_song->m_folder) + std::string(first->GetFileName()), c.firstBeside);
        EXPECT_EQ(std::string(m_song->m_folder) + std::string(second->GetFileName()), c.secondBeside);
    }
}

// A mix saved with its tracks beside it (two of one name) and opened again
// from another folder reads each deck's own file from the mix's folder.
TEST_F(MixSaveTracksTest, MixSavedWithTracksBesideItReadsThemFromItsFolder)
{
    CTrk* first = LoadOn(0);
    CTrk* second = LoadOn(3);
    first->SetPathName("C:\\A\\loop.trk");
    second->SetPathName("C:\\B\\loop.trk");
    m_song->m_prefs.m_saveTracksWithMix = 3;
    g_SongServices.copyFile = [](const CString&, const CString&) { return DWORD(0); };
    ASSERT_EQ(m_song->SaveTracksWithMix(), 0);
    const std::vector<BYTE> bytes = mixfixtures::Stored([&](CArchive& ar) { m_song->Serialize(ar); });

    std::vector<std::string> read;
    g_SongServices.mixFolder = "E:\\Moved\\";
    g_SongServices.findMissingTrack = [](const CString& path, CString& found) {
        found = path;
        return 1;
    };
    g_SongServices.loadTrackEx = [&](const CString& path, int, double, double, int, int, float, float) {
        read.push_back(std::string(path));
        return MakeTrack(120.0f, "reread.trk");
    };
    CSong reopened;
    ASSERT_EQ(testsupport::LoadCause(bytes, [&](CArchive& ar) { reopened.Serialize(ar); }), -1);
    EXPECT_EQ(read, (std::vector<std::string>{"E:\\Moved\\loop.trk", "E:\\Moved\\loop (2).trk"}));
}

}  // namespace
}  // namespace songtest
