// The mix document commands against a song in memory: kinds of document,
// load failures by kind, saves that fail, and the save question.
#include <gtest/gtest.h>

#include <cstring>

#include "app/FileDialogs.h"
#include "app/MixDocuments.h"
#include "app/MissingTracks.h"
#include "app/SaveTracksServices.h"
#include "app/TrackFiles.h"
#include "app/StudioGlobals.h"
#include "app/TrackLoadingResources.h"
#include "mfc/BoxSeam.h"
#include "model/Preferences.h"
#include "model/Song.h"
#include "model/Trk.h"
#include "render/SongUI.h"
#include "tests/app/FailingFile.h"
#include "tests/app/ShellFixture.h"
#include "tests/app/TestTracks.h"
#include "tests/support/OwnWindows.h"
#include "tests/support/TestPaths.h"
#include "util/ResStrings.h"

namespace {

std::string Text(UINT id) { return LoadResString(id).GetString(); }

class MixDocuments : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        EnterRoom(kRoomNone);  // this renderer has no screen: nothing is redrawn
        m_dir = testsupport::ScratchDir("mix_documents");
        std::snprintf(g_szMixFolder, sizeof g_szMixFolder, "%s\\", m_dir.c_str());
        m_song->m_title = "Party";
    }
    void TearDown() override
    {
        SetFileDialogHook({});
        m_song = g_pSong;  // a load may have replaced it
        ShellFixture::TearDown();
    }
    void PutTrack() { ASSERT_EQ(g_pSong->LoadTrackOnDeck(MakeTestTrack(120.0f), 0, 1), 0); }
    // The save dialog answers with path (empty: Cancel).
    void AnswerSaveDialog(const std::string& path)
    {
        SetFileDialogHook([this, path](const FileDialogRequest& request, FileDialogChoice& choice) {
            m_dialogs.push_back(request.initialName.GetString());
            if (path.empty()) return 0;
            choice.path = path.c_str();
            choice.fileTitle = path.substr(path.find_last_of("\\/") + 1).c_str();
            return 1;
        });
    }
    std::string MixPath(const char* name) const { return m_dir + "\\" + name; }

    std::string m_dir;
    std::vector<std::string> m_dialogs;
};

TEST_F(MixDocuments, KindsAreFoundBySubstringFirstMatchFirst)
{
    const struct {
        const char* path;
        int kind;
    } cases[] = {
        {"C:\\a.mix", kDocMix},          {"C:\\A.MIXES\\x.trk", kDocMix}, {"C:\\b.plt", kDocPlatter},
        {"C:\\c.sng", kDocSong},         {"C:\\d.mid", kDocMidi},         {"C:\\settings.txt", kDocSettings},
        {"C:\\Names.Txt", kDocSettings}, {"C:\\index.txt", kDocIndex},    {"C:\\x.mix.plt", kDocMix},
        {"C:\\beat.trk", kDocNone},
    };
    for (const auto& c : cases) EXPECT_EQ(DocumentKindOf(c.path), c.kind) << c.path;
    // Only a mix is opened; a platter file is known but not loaded.
    EXPECT_EQ(ClassifyDocument((m_dir + "\\x.plt").c_str()), 0);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(MixDocuments, ASavedMixLoadsBackAsTheCurrentSong)
{
    PutTrack();
    g_pSong->m_mixPath = MixPath("Party.mix").c_str();
    g_pSong->m_modified = 1;
    ASSERT_EQ(SaveMix(), 1);
    EXPECT_EQ(g_pSong->m_modified, 0);
    EXPECT_EQ(LoadMixFile(MixPath("Party.mix").c_str()), 1);
    EXPECT_EQ(std::string(g_pSong->m_mixPath.GetString()), MixPath("Party.mix"));
    EXPECT_TRUE(m_boxes.empty());
}

// "Cancel All" in one mix's missing-track questions does not silence the
// next mix: its missing track is asked about, and the answer is its own.
TEST_F(MixDocuments, EachMixReadAsksAboutItsOwnMissingTracks)
{
    PutTrack();  // its file C:\Tracks\loop.trk does not exist
    g_pSong->m_mixPath = MixPath("Missing.mix").c_str();
    ASSERT_EQ(SaveMix(), 1);
    InstallTrackFileServices();
    int asked = 0;
    SetDialogHook([&](UINT id, CDialog&) -> INT_PTR {
        if (id != IDD_MISSING_TRACK_FILE) return kShowDialog;
        ++asked;
        return 0;  // Skip
    });
    g_bCancelAllMissingTracks = TRUE;  // left by the mix read before
    LoadMixFile(MixPath("Missing.mix").c_str());
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(g_bCancelAllMissingTracks);
}

TEST_F(MixDocuments, AMixOpensSavesAndOpensAgainThroughOpenDocument)
{
    InstallTrackFileServices();
    PutTrack();
    g_pSong->m_prefs.m_saveTracksWithMix = 1;  // its track is written beside it
    AnswerSaveDialog(MixPath("Again.mix"));
    ASSERT_EQ(SaveMixAs(0), 1);
    WIN32_FIND_DATAA found;
    HANDLE tracks = ::FindFirstFileA(MixPath("*.trk").c_str(), &found);
    EXPECT_NE(tracks, INVALID_HANDLE_VALUE);  // the track went beside the mix
    if (tracks != INVALID_HANDLE_VALUE) ::FindClose(tracks);
    std::string saved;
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(OpenDocument(MixPath("Again.mix").c_str()), 1) << round;
        ASSERT_TRUE(g_pSong) << round;
        EXPECT_EQ(std::string(g_pSong->m_mixPath.GetString()), MixPath("Again.mix")) << round;
        EXPECT_EQ(std::string(g_szMixFolder), m_dir + "\\") << round;
        EXPECT_FALSE(g_pSong->HasNoTracks()) << round;  // its track came back with it
        g_pSong->m_modified = 1;
        m_dialogs.clear();
        EXPECT_EQ(SaveMix(), 1) << round;  // named now: no dialog
        EXPECT_TRUE(m_dialogs.empty()) << round;
        EXPECT_EQ(g_pSong->m_modified, 0) << round;
        // Once opened and saved, the mix stays the same file.
        if (round == 0) saved = FileText(MixPath("Again.mix"));
        EXPECT_TRUE(FileText(MixPath("Again.mix")) == saved) << round;
    }
    // Every cut of the mix is refused with a message and leaves a song to work on.
    for (size_t length : {saved.size() / 4, saved.size() / 2, saved.size() - 1}) {
        WriteText(MixPath("Cut.mix"), saved.substr(0, length));
        m_boxes.clear();
        EXPECT_EQ(OpenDocument(MixPath("Cut.mix").c_str()), 0) << length;
        EXPECT_EQ(m_boxes.size(), 1u) << length;
        EXPECT_TRUE(g_pSong) << length;
    }
    EXPECT_TRUE(FileText(MixPath("Again.mix")) == saved);
}

// The Open Mix command: its question, its dialog and what each answer opens.
TEST_F(MixDocuments, OpenMixAsksForChangesThenOpensTheChosenMix)
{
    InstallTrackFileServices();
    PutTrack();
    g_pSong->m_prefs.m_saveTracksWithMix = 1;  // its track is written beside it
    g_pSong->m_mixPath = MixPath("Open.mix").c_str();
    ASSERT_EQ(SaveMix(), 1);
    WriteText(MixPath("Broken.mix"), std::string("\xFF\x7F\x00\x00", 4));
    CPreferences preferences;
    preferences.m_folders[17] = (m_dir + "\\").c_str();
    CPreferences* const previous = g_pPreferences;
    g_pPreferences = &preferences;
    std::vector<FileDialogRequest> requests;
    auto answer = [&](const std::string& path) {
        SetFileDialogHook([&requests, path](const FileDialogRequest& request, FileDialogChoice& choice) {
            requests.push_back(request);
            if (path.empty()) return 0;
            choice.path = path.c_str();
            return 1;
        });
    };
    // Changes kept by Cancel: no dialog, the song stays.
    g_pSong->m_modified = 1;
    m_boxAnswer = IDCANCEL;
    answer(MixPath("Open.mix"));
    CSong* const changed = g_pSong;
    EXPECT_EQ(OpenMix(), 0);
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(g_pSong, changed);
    EXPECT_EQ(g_pSong->m_modified, 1);
    g_pSong->m_modified = 0;
    // The dialog cancelled: nothing opened.
    answer("");
    m_boxes.clear();
    EXPECT_EQ(OpenMix(), 0);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].save);
    EXPECT_EQ(std::string(requests[0].filter.GetString()), "Mix Files (*.mix)|*.mix||");
    EXPECT_EQ(std::string(requests[0].defaultExt.GetString()), "mix");
    EXPECT_EQ(std::string(requests[0].initialFolder.GetString()), m_dir + "\\");
    EXPECT_EQ(requests[0].flags, DWORD(OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));
    EXPECT_EQ(g_bFileDialogOpen, FALSE);
    EXPECT_TRUE(Called("LoadDefaultScratchSettings"));
    // A mix chosen: it becomes the song.
    answer(MixPath("Open.mix"));
    EXPECT_EQ(OpenMix(), 1);
    ASSERT_TRUE(g_pSong);
    EXPECT_EQ(std::string(g_pSong->m_mixPath.GetString()), MixPath("Open.mix"));
    EXPECT_FALSE(g_pSong->HasNoTracks());
    EXPECT_TRUE(m_boxes.empty());
    // A damaged mix chosen: its message, and an empty mix instead.
    answer(MixPath("Broken.mix"));
    EXPECT_EQ(OpenMix(), 0);
    EXPECT_EQ(m_boxes, std::vector<std::string>{Text(27)});
    g_pPreferences = previous;
}

TEST_F(MixDocuments, LoadFailuresShowTheirMessageByKind)
{
    WriteText(MixPath("version.mix"), std::string("\xFF\x7F\x00\x00", 4));  // a version no mix has
    WriteText(MixPath("empty.mix"), "");
    const struct {
        const char* name;
        UINT text;  // 0: none
    } cases[] = {{"version.mix", 27}, {"empty.mix", 27}, {"missing.mix", 0}};
    for (const auto& c : cases) {
        m_boxes.clear();
        EXPECT_EQ(LoadMixFile(MixPath(c.name).c_str()), 0) << c.name;
        if (c.text)
            EXPECT_EQ(m_boxes, std::vector<std::string>{Text(c.text)}) << c.name;
        else
            EXPECT_TRUE(m_boxes.empty()) << c.name;
    }
    g_bGraphicsLoaded = FALSE;
    m_boxes.clear();
    EXPECT_EQ(LoadMixFile(MixPath("version.mix").c_str()), 0);
    EXPECT_EQ(m_boxes, std::vector<std::string>{Text(25)});
}

TEST_F(MixDocuments, AFailedWriteKeepsThePreviousFileAndTheChanges)
{
    PutTrack();
    g_pSong->m_mixPath = MixPath("Party.mix").c_str();
    const struct {
        int cause;
        UINT text;
    } cases[] = {{CFileException::directoryFull, 29}, {CFileException::diskFull, 28}, {CFileException::hardIO, 30}};
    for (const auto& c : cases) {
        WriteText(MixPath("Party.mix"), "previous");
        g_pSong->m_modified = 1;
        m_boxes.clear();
        FailingStores failing(c.cause, 100);
        EXPECT_EQ(SaveMix(), 0);
        EXPECT_EQ(m_boxes, std::vector<std::string>{Text(c.text)});
        EXPECT_EQ(g_pSong->m_modified, 1);
        EXPECT_EQ(FileText(MixPath("Party.mix")), "previous");
    }
}

// A mix whose tracks could not be saved with it is not written; the cause
// (when it has a message of its own) and then the unsaved mix are told.
TEST_F(MixDocuments, AMixWhoseTracksCannotBeSavedIsNotWrittenAndSaysSo)
{
    InstallTrackFileServices();
    PutTrack();  // its file C:\Tracks\loop.trk does not exist
    // Asked to supply the missing file, the user cancels.
    int missingPrompts = 0;
    SetDialogHook([&](UINT id, CDialog&) -> INT_PTR {
        if (id != IDD_MISSING_TRACK_PROMPT) return kShowDialog;
        ++missingPrompts;
        return IDCANCEL;
    });
    g_pSong->m_mixPath = MixPath("Kept.mix").c_str();
    enum Fault { TrackWriteFails, SourceMissing, TitleNotAFolder };
    const struct {
        const char* name;
        WORD mode;
        Fault fault;
        std::vector<std::string> boxes;
    } cases[] = {
        {"beside, disk full", 1, TrackWriteFails, {Text(28), Text(159)}},
        {"copied, source missing", 3, SourceMissing, {Text(159)}},
        {"folder per mix, title unusable", 2, TitleNotAFolder, {Text(159)}},
    };
    for (const auto& c : cases) {
        WriteText(MixPath("Kept.mix"), "previous");
        g_pSong->m_prefs.m_saveTracksWithMix = c.mode;
        g_pSong->m_title = c.fault == TitleNotAFolder ? "..\\up" : "Party";
        g_pSong->m_modified = 1;
        m_boxes.clear();
        std::unique_ptr<FailingStores> failing;
        if (c.fault == TrackWriteFails) failing = std::make_unique<FailingStores>(CFileException::diskFull);
        EXPECT_EQ(SaveMix(), 0) << c.name;
        EXPECT_EQ(m_boxes, c.boxes) << c.name;
        EXPECT_EQ(g_pSong->m_modified, 1) << c.name;
        EXPECT_EQ(FileText(MixPath("Kept.mix")), "previous") << c.name;
    }
    EXPECT_EQ(missingPrompts, 1);  // only the copy needs the source file
}

TEST_F(MixDocuments, CopySoundsPutsTheTrackFilesBesideTheMix)
{
    InstallTrackFileServices();
    PutTrack();
    const std::string source = m_dir + "\\source";
    ::CreateDirectoryA(source.c_str(), nullptr);
    CTrk* track = g_pSong->GetDeckTrack(0);
    ASSERT_EQ(SaveTrackFileAs(track, (source + "\\Copied.trk").c_str(), 120.0f, 0), 0);
    track->SetPathName((source + "\\Copied.trk").c_str());
    ::DeleteFileA(MixPath("Copied.trk").c_str());
    g_pSong->m_prefs.m_saveTracksWithMix = 3;
    g_pSong->m_mixPath = MixPath("Copies.mix").c_str();
    g_pSong->m_folder = (m_dir + "\\").c_str();
    EXPECT_EQ(SaveMix(), 1);
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_NE(FileText(MixPath("Copied.trk")), "<missing>");
    EXPECT_TRUE(FileText(MixPath("Copied.trk")) == FileText(source + "\\Copied.trk"));
    EXPECT_FALSE(testsupport::FindOwnWindow("Save Tracks with Mix File"));  // the progress window is gone
}

// A copy that fails part-way (the disk full after half the file) leaves the
// previous copy beside the mix as it was and nothing of its own; the next
// save, copying whole, replaces the previous copy even where it is read-only.
TEST_F(MixDocuments, CopySoundsKeepsThePreviousCopyUntilTheNewOneIsWhole)
{
    InstallTrackFileServices();
    PutTrack();
    const std::string source = m_dir + "\\source";
    ::CreateDirectoryA(source.c_str(), nullptr);
    CTrk* track = g_pSong->GetDeckTrack(0);
    ASSERT_EQ(SaveTrackFileAs(track, (source + "\\Kept Copy.trk").c_str(), 120.0f, 0), 0);
    track->SetPathName((source + "\\Kept Copy.trk").c_str());
    const std::string beside = MixPath("Kept Copy.trk");
    ::SetFileAttributesA(beside.c_str(), FILE_ATTRIBUTE_NORMAL);
    WriteText(beside, "previous copy");
    g_pSong->m_prefs.m_saveTracksWithMix = 3;
    g_pSong->m_mixPath = MixPath("Copies.mix").c_str();
    g_pSong->m_folder = (m_dir + "\\").c_str();
    SetTrackCopy([](const char* from, const char* to) {
        const std::string whole = FileText(from);
        WriteText(to, whole.substr(0, whole.size() / 2));
        ::SetLastError(ERROR_DISK_FULL);
        return false;
    });
    EXPECT_EQ(SaveMix(), 0);
    SetTrackCopy({});
    EXPECT_EQ(m_boxes, (std::vector<std::string>{Text(28), Text(159)}));
    EXPECT_TRUE(FileText(beside) == "previous copy") << "the previous copy was overwritten";
    EXPECT_EQ(FileText(beside + ".new"), "<missing>");

    ::SetFileAttributesA(beside.c_str(), FILE_ATTRIBUTE_READONLY);
    m_boxes.clear();
    EXPECT_EQ(SaveMix(), 1);
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_TRUE(FileText(beside) == FileText(source + "\\Kept Copy.trk"));
    EXPECT_EQ(FileText(beside + ".new"), "<missing>");
}

// The copy beside the mix on its own, where the file system gets in the way:
// a leftover "<target>.new" from a copy cut short (read-only, or held open by
// another program), a target held open, a source that has gone. A copy that
// cannot be made reports the system's error and leaves the previous copy as
// it was; none leaves a "<target>.new" behind that it could delete.
TEST_F(MixDocuments, CopyTrackOverKeepsThePreviousCopyWhateverStandsInTheWay)
{
    const std::string source = MixPath("source.trk"), target = MixPath("target.trk"), written = target + ".new";
    struct Case {
        const char* what;
        bool sourceThere, targetThere;
        const char* leftover;     // text of a "<target>.new" already there, or null
        bool leftoverReadOnly;
        bool holdTarget, holdLeftover;  // open with no sharing during the copy
        bool copied;
    };
    const Case cases[] = {
        {"a plain copy over the previous one", true, true, nullptr, false, false, false, true},
        {"the first copy", true, false, nullptr, false, false, false, true},
        {"a read-only leftover", true, true, "half a cop", true, false, false, true},
        {"a leftover held open", true, true, "half a cop", false, false, true, false},
        {"the previous copy held open", true, true, nullptr, false, true, false, false},
        {"a missing source", false, true, nullptr, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& path : {source, target, written}) {
            ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            ::DeleteFileA(path.c_str());
        }
        if (c.sourceThere) WriteText(source, "the new copy");
        if (c.targetThere) WriteText(target, "previous copy");
        if (c.leftover) WriteText(written, c.leftover);
        if (c.leftoverReadOnly) ::SetFileAttributesA(written.c_str(), FILE_ATTRIBUTE_READONLY);
        const auto hold = [](bool held, const std::string& path) {
            return held ? ::CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)
                        : INVALID_HANDLE_VALUE;
        };
        const HANDLE heldTarget = hold(c.holdTarget, target), heldLeftover = hold(c.holdLeftover, written);
        ASSERT_EQ(c.holdTarget, heldTarget != INVALID_HANDLE_VALUE);
        ASSERT_EQ(c.holdLeftover, heldLeftover != INVALID_HANDLE_VALUE);

        const unsigned long error = CopyTrackOver(source.c_str(), target.c_str());
        if (heldTarget != INVALID_HANDLE_VALUE) ::CloseHandle(heldTarget);
        if (heldLeftover != INVALID_HANDLE_VALUE) ::CloseHandle(heldLeftover);

        if (c.copied) {
            EXPECT_EQ(error, 0u);
            EXPECT_EQ(FileText(target), "the new copy");
            EXPECT_EQ(FileText(written), "<missing>");
            EXPECT_EQ(::GetFileAttributesA(target.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
        } else {
            EXPECT_NE(error, 0u);
            EXPECT_EQ(FileText(target), c.targetThere ? "previous copy" : "<missing>");
            EXPECT_EQ(FileText(source), c.sourceThere ? "the new copy" : "<missing>");
            if (!c.holdLeftover) {
                EXPECT_EQ(FileText(written), "<missing>");
            }
        }
    }
    {
        SCOPED_TRACE("a file copied onto itself");
        WriteText(target, "previous copy");
        EXPECT_EQ(CopyTrackOver(target.c_str(), target.c_str()), 0u);
        EXPECT_EQ(FileText(target), "previous copy");
        EXPECT_EQ(FileText(written), "<missing>");
    }
}

// A track already beside the mix, named another way (here its short name),
// is in place: it is not copied onto itself, and the mix saves.
TEST_F(MixDocuments, CopySoundsKnowsATrackBesideTheMixByAnyOfItsNames)
{
    InstallTrackFileServices();
    PutTrack();
    CTrk* track = g_pSong->GetDeckTrack(0);
    ASSERT_EQ(SaveTrackFileAs(track, MixPath("Already Beside.trk").c_str(), 120.0f, 0), 0);
    const std::string written = FileText(MixPath("Already Beside.trk"));
    char shortName[MAX_PATH] = {};
    ASSERT_NE(::GetShortPathNameA(MixPath("Already Beside.trk").c_str(), shortName, MAX_PATH), 0u);
    ASSERT_NE(std::string(shortName), MixPath("Already Beside.trk"));
    track->SetPathName(shortName);
    g_pSong->m_prefs.m_saveTracksWithMix = 3;
    g_pSong->m_mixPath = MixPath("InPlace.mix").c_str();
    g_pSong->m_folder = (m_dir + "\\").c_str();
    EXPECT_EQ(SaveMix(), 1);
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_TRUE(FileText(MixPath("Already Beside.trk")) == written);
}

TEST_F(MixDocuments, AMixThatCannotBeOpenedForWritingIsReported)
{
    g_pSong->m_mixPath = (m_dir + "\\no such folder\\Party.mix").c_str();
    g_pSong->m_modified = 1;
    EXPECT_EQ(SaveMix(), 0);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_NE(m_boxes[0].find("no such folder"), std::string::npos);
    EXPECT_EQ(g_pSong->m_modified, 1);
}

TEST_F(MixDocuments, SaveOnAPathOnlyProposedAsksAgain)
{
    PutTrack();
    AnswerSaveDialog("");
    EXPECT_EQ(SaveMix(), 0);  // new mix: Save As proposes My Mixes\Party.mix; cancelled
    const std::string proposed = m_dir + "\\My Mixes\\Party.mix";
    ASSERT_EQ(m_dialogs, std::vector<std::string>{proposed});
    EXPECT_EQ(std::string(g_pSong->m_mixPath.GetString()), proposed);
    // Save again: the dialog comes back instead of writing to the proposed path.
    EXPECT_EQ(SaveMix(), 0);
    EXPECT_EQ(m_dialogs.size(), 2u);
    AnswerSaveDialog(MixPath("Chosen.mix"));
    EXPECT_EQ(SaveMix(), 1);
    EXPECT_EQ(std::string(g_pSong->m_title.GetString()), "Chosen");
    EXPECT_NE(FileText(MixPath("Chosen.mix")), "<missing>");
    m_dialogs.clear();
    EXPECT_EQ(SaveMix(), 1);  // now named: no dialog
    EXPECT_TRUE(m_dialogs.empty());
}

TEST_F(MixDocuments, SaveQuestionAnswersYesOnlyWhenTheFileWasWritten)
{
    enum Save { Written, DialogCancelled, WriteFails, NoTracks };
    const struct {
        int answer;
        Save save;
        int result;
        int modifiedAfter;
    } cases[] = {
        {IDYES, Written, IDYES, 0},          {IDYES, DialogCancelled, IDCANCEL, 1}, {IDYES, WriteFails, IDCANCEL, 1},
        {IDYES, NoTracks, IDCANCEL, 1},      {IDNO, Written, IDNO, 1},              {IDCANCEL, Written, IDCANCEL, 1},
    };
    for (const auto& c : cases) {
        delete g_pSong;
        g_pSong = m_song = new CSong;
        m_song->m_title = "Party";
        if (c.save != NoTracks) PutTrack();
        m_song->m_modified = 1;
        m_boxAnswer = c.answer;
        AnswerSaveDialog(c.save == DialogCancelled ? "" : MixPath("Answer.mix"));
        WriteText(MixPath("Answer.mix"), "previous");
        std::unique_ptr<FailingStores> failing;
        if (c.save == WriteFails) failing = std::make_unique<FailingStores>(CFileException::diskFull);
        EXPECT_EQ(PromptSaveChanges(0), c.result) << c.answer << " " << c.save;
        EXPECT_EQ(m_song->m_modified, c.modifiedAfter) << c.answer << " " << c.save;
        const bool written = c.result == IDYES;
        EXPECT_EQ(FileText(MixPath("Answer.mix")) != "previous", written) << c.answer << " " << c.save;
    }
    m_song->m_modified = 0;
    EXPECT_EQ(PromptSaveChanges(0), IDNO);  // nothing to save: no question
}

TEST_F(MixDocuments, TheSaveDialogCheckBoxSwitchesTheModeBetween3And0)
{
    HWND dialog = CreateWindowExA(0, "#32770", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND box = CreateWindowExA(0, "BUTTON", "", WS_CHILD | BS_AUTOCHECKBOX, 0, 0, 5, 5, dialog,
                               (HMENU)(UINT_PTR)kCopySoundsCheckBox, nullptr, nullptr);
    ASSERT_TRUE(box);
    WORD& mode = g_pSong->m_prefs.m_saveTracksWithMix;
    mode = 3;
    EXPECT_EQ(SaveMixHookProc(dialog, WM_INITDIALOG, 0, 0), 1u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kCopySoundsCheckBox), (UINT)BST_CHECKED);
    const WPARAM click = MAKEWPARAM(kCopySoundsCheckBox, BN_CLICKED);
    EXPECT_EQ(SaveMixHookProc(dialog, WM_COMMAND, click, 0), 1u);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(SaveMixHookProc(dialog, WM_COMMAND, click, 0), 1u);
    EXPECT_EQ(mode, 3);
    mode = 1;  // beside the mix: one click copies them into its folder
    SaveMixHookProc(dialog, WM_COMMAND, click, 0);
    EXPECT_EQ(mode, 3);
    EXPECT_EQ(SaveMixHookProc(dialog, WM_PAINT, 0, 0), 0u);
    DestroyWindow(dialog);
}

}  // namespace
