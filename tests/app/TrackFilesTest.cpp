// Track files: the follow-tempo rules, the render limits, damaged files and
// the settings a save gives back.
#include <gtest/gtest.h>

#include "app/FileDialogs.h"
#include "app/StudioGlobals.h"
#include "app/TrackFiles.h"
#include "app/TrackSaving.h"
#include "mixer/VGlobal.h"
#include "model/Song.h"
#include "model/Trk.h"
#include "tests/app/FailingFile.h"
#include "tests/app/ShellFixture.h"
#include "tests/app/TestTracks.h"
#include "tests/support/TestPaths.h"
#include "util/ResStrings.h"

namespace {

// Each row gives a track tempo, a target tempo, the current ratios, the two follow flags and the
// ratios expected back. Pitch is settled first and time is then worked out on the pitched track,
// so the order matters when both follow: pitch 120 / 100 = 1.2 already brings the track to 100,
// and time becomes (120 / 1.2) / 100 = 1.
TEST(FollowTempo, PitchFollowsFirstThenTimeAndEqualTemposKeepTheRatios)
{
    const struct {
        float trackTempo, target;
        double pitch, time;
        int pitchFollows, timeFollows;
        double pitchAfter, timeAfter;
    } cases[] = {
        {120, 100, 1.0, 1.0, 0, 0, 1.0, 1.0},   // nothing follows
        {120, 100, 1.0, 1.0, 1, 0, 1.2, 1.0},   // pitch: 120 / 100
        {120, 100, 1.0, 2.0, 1, 0, 0.6, 2.0},   // pitch of the time-scaled track: (120 / 2) / 100
        {120, 100, 1.0, 1.0, 0, 1, 1.0, 1.2},   // time
        {120, 100, 2.0, 1.0, 0, 1, 2.0, 0.6},   // time of the pitched track: (120 / 2) / 100
        {120, 100, 1.0, 1.0, 1, 1, 1.2, 1.0},   // both: only the pitch changes
        {120, 120, 0.5, 0.5, 1, 1, 0.5, 0.5},   // already at the target: kept
        {120, 240, 2.0, 1.0, 1, 0, 0.5, 1.0},   // time ratio 1: 120 / 240
        {0, 100, 1.0, 1.0, 1, 1, 1.0, 1.0},     // no tempo: nothing to follow
        {120, 60, 1.0, 0.5, 0, 1, 1.0, 2.0},    // pitch 1 divides nothing
    };
    for (const auto& c : cases) {
        const FollowTempoRatios r = FollowTempo(c.trackTempo, c.target, c.pitch, c.time, c.pitchFollows, c.timeFollows);
        // Compared within a few units in the last place, because a quotient such as 120 / 100 has
        // no exact binary form.
        EXPECT_DOUBLE_EQ(r.pitch, c.pitchAfter) << c.trackTempo << "->" << c.target << " " << c.pitchFollows << c.timeFollows;
        EXPECT_DOUBLE_EQ(r.time, c.timeAfter) << c.trackTempo << "->" << c.target << " " << c.pitchFollows << c.timeFollows;
    }
}

TEST(FollowTempo, TheRenderedTimeRatioStaysWithin1Over256And8)
{
    // Each pair is the ratio asked for and the ratio applied. 16 comes down to 8, 0.001 goes up to
    // 1/256 (about 0.0039), both limits map to themselves, and zero or a negative ratio lands on
    // the lower limit.
    const double cases[][2] = {{16.0, 8.0}, {8.0, 8.0}, {0.001, 1.0 / 256}, {1.0 / 256, 1.0 / 256}, {1.0, 1.0},
                               {0.0, 1.0 / 256}, {-2.0, 1.0 / 256}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(AppliedTimeRatio(c[0]), c[1]) << c[0];
}

// Gives each test a scratch folder and its own track at tempo 100, with options that differ from
// the neutral 1.0. A save that forgot to put the settings back would therefore show in
// ExpectSettingsKept.
class TrackFiles : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        m_dir = testsupport::ScratchDir("track_files");
        m_track = MakeTestTrack(100.0f, "loop.trk");
        // A failure here skips the test body but TearDown still runs, which is why TearDown checks
        // the pointer for null.
        ASSERT_TRUE(m_track);
        m_track->SetLoadOption(2, 0.75);
        m_track->SetLoadOption(3, 1.5);
        m_track->SetLoadFlag(2, 1);
        m_track->SetLoadFlag(3, 0);
    }
    void TearDown() override
    {
        if (m_track) {
            m_track->DeleteContents();
            delete m_track;
        }
        // An empty factory is set after every test, so one left from a test that ended early does
        // not reach the next.
        SetStoreFileFactory({});
        ShellFixture::TearDown();
    }
    // Compares against the values SetUp chose. They are exact in binary, so plain equality works,
    // and the checks do not stop at the first mismatch; what names the save that was tried.
    void ExpectSettingsKept(const char* what)
    {
        EXPECT_EQ(m_track->GetTempo(), 100.0f) << what;
        EXPECT_EQ(m_track->GetLoadOption(2), 0.75) << what;
        EXPECT_EQ(m_track->GetLoadOption(3), 1.5) << what;
        EXPECT_EQ(m_track->GetLoadFlag(2), 1) << what;
        EXPECT_EQ(m_track->GetLoadFlag(3), 0) << what;
    }
    std::string m_dir;
    CTrk* m_track = nullptr;
};

// The three saves run one after another on the same track, so each starts from the settings the
// one before had to give back.
TEST_F(TrackFiles, SaveGivesBackTheFiveValuesOnEveryOutcome)
{
    const std::string path = m_dir + "/saved.trk";
    EXPECT_EQ(SaveTrackFileAs(m_track, path.c_str(), 140.0f, 1), 0);
    ExpectSettingsKept("written");
    EXPECT_EQ(SaveTrackFileAs(m_track, (m_dir + "/no folder/x.trk").c_str(), 140.0f, 1), -1);
    ExpectSettingsKept("cannot create");
    // One box after two saves: the successful one showed nothing and the failed one reported once.
    EXPECT_EQ(m_boxes.size(), 1u);
    {
        // Stores fail only inside this block, so the load further down reads through the normal
        // ones.
        FailingStores failing(CFileException::diskFull, 64);
        EXPECT_EQ(SaveTrackFileAs(m_track, path.c_str(), 140.0f, 1), -1);
    }
    ExpectSettingsKept("write fails");
    EXPECT_EQ(m_boxes.back(), LoadResString(28).GetString());

    // The file holds the track neutral at the given tempo.
    CTrk* loaded = LoadTrackFile(path.c_str());
    // Only the first save to this path succeeded, so loading it also shows that the failed write
    // left the earlier file readable.
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetTempo(), 140.0f);
    // The track in memory still has 0.75 and flag 1 here, so 1.0 and 0 can only come from what the
    // save wrote.
    EXPECT_EQ(loaded->GetLoadOption(2), 1.0);
    EXPECT_EQ(loaded->GetLoadFlag(2), 0);
    loaded->DeleteContents();
    delete loaded;
}

TEST_F(TrackFiles, DamagedTrackFilesFailWithOneMessageAndThePoolPutBack)
{
    const std::string good = m_dir + "/good.trk";
    ASSERT_EQ(SaveTrackFileAs(m_track, good.c_str(), 100.0f, 0), 0);
    const std::string bytes = FileText(good);
    // All the damage is made from one good file: nothing at all, the first half, the first six
    // bytes, and the whole length with its first two bytes replaced by FF.
    const struct {
        const char* name;
        std::string contents;
    } cases[] = {{"empty.trk", ""},
                 {"cut.trk", bytes.substr(0, bytes.size() / 2)},
                 {"header.trk", bytes.substr(0, 6)},
                 {"version.trk", std::string("\xFF\xFF", 2) + bytes.substr(2)}};
    // Taken before the loads; a load that fails part way must leave the global pointing at this
    // same pool.
    CVGlobal* const pool = g_pCurrentPool;
    for (const auto& c : cases) {
        WriteText(m_dir + "/" + c.name, c.contents);
        // Cleared for each file, so the single box counted below belongs to this file alone.
        m_boxes.clear();
        EXPECT_EQ(LoadTrackEx((m_dir + "/" + c.name).c_str(), 0, 1.0, 1.0, 0, 0, 1, 0, nullptr, 0, 0), nullptr) << c.name;
        EXPECT_EQ(g_pCurrentPool, pool) << c.name;
        EXPECT_EQ(m_boxes.size(), 1u) << c.name;
    }
    m_boxes.clear();
    // A file that is not there gives null without a box, unlike the damaged ones.
    EXPECT_EQ(LoadTrackFile((m_dir + "/missing.trk").c_str()), nullptr);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(TrackFiles, ATimeRatioOf16IsStoredAndRenderedAs8)
{
    const std::string path = m_dir + "/ratio.trk";
    m_track->SetLoadFlag(2, 0);
    ASSERT_EQ(SaveTrackFileAs(m_track, path.c_str(), 100.0f, 0), 0);
    CTrk* loaded = LoadTrackEx(path.c_str(), 0, 1.0, 16.0, 0, 0, 1, 0, nullptr, 0, 0);
    ASSERT_TRUE(loaded);
    // The track keeps the 16 it was asked for; only the applied ratio is held to the limit of 8,
    // as in AppliedTimeRatio.
    EXPECT_EQ(loaded->GetLoadOption(3), 16.0);
    EXPECT_EQ(loaded->GetAppliedTimeRatio(), 8.0);
    EXPECT_EQ(loaded->GetAppliedPitchRatio(), 1.0);
    loaded->DeleteContents();
    delete loaded;
    // Plain load: the neutral settings replace the stored ones.
    loaded = LoadTrack(path.c_str());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetLoadOption(3), 1.0);
    EXPECT_EQ(loaded->GetAppliedTimeRatio(), 1.0);
    EXPECT_EQ(std::string(loaded->GetOriginalPath().GetString()), std::string(loaded->GetPathName().GetString()));
    loaded->DeleteContents();
    delete loaded;
}

TEST_F(TrackFiles, ClearDeckSlotZeroesOnlyThatDecksEntries)
{
    // Every cell starts at 5, so a cell cleared by mistake in another deck's column shows as 0.
    for (int entry = 0; entry < 3; ++entry)
        for (int deck = 0; deck < CSong::kDecks; ++deck) m_song->m_perDeckDialogValues[entry][deck] = 5;
    ClearDeckSlot(3);
    for (int entry = 0; entry < 3; ++entry)
        for (int deck = 0; deck < CSong::kDecks; ++deck)
            EXPECT_EQ(m_song->m_perDeckDialogValues[entry][deck], deck == 3 ? 0 : 5) << entry << " " << deck;
}

TEST_F(TrackFiles, SaveTrackAsProposesATrkNameAndSavesOnlyAChosenName)
{
    EXPECT_EQ(std::string(ProposedTrackName(*m_track).GetString()), "loop.trk");
    // SaveTrackAs is given no track; the test selects one through these globals. They are reset at
    // the end because TearDown deletes the track.
    g_pCurrentTrack = m_track;
    g_bTrackSelected = TRUE;
    const std::string path = m_dir + "\\as.trk";
    // Stands in for the file dialog: returning 1 accepts choice.path and returning 0 cancels. The
    // lambda refers to locals of this test, so the hook must be removed before they go out of
    // scope.
    SetFileDialogHook([&](const FileDialogRequest&, FileDialogChoice& choice) {
        choice.path = path.c_str();
        return 1;
    });
    EXPECT_EQ(SaveTrackAs(1), 1);
    EXPECT_NE(FileText(path), "<missing>");
    SetFileDialogHook([](const FileDialogRequest&, FileDialogChoice&) { return 0; });
    EXPECT_EQ(SaveTrackAs(1), 0);

    // A save that fails under the new name reports it and leaves the track
    // pointing at the file it has, not at one never written.
    const std::string failed = m_dir + "\\failed.trk";
    SetFileDialogHook([&](const FileDialogRequest&, FileDialogChoice& choice) {
        choice.path = failed.c_str();
        return 1;
    });
    {
        // Both argument values are tried while every store fails, and both must return 0.
        FailingStores stores(CFileException::diskFull);
        EXPECT_EQ(SaveTrackAs(1), 0);
        EXPECT_EQ(SaveTrackAs(0), 0);
    }
    EXPECT_EQ(FileText(failed), "<missing>");
    // Still the name from the first, successful save, after one cancelled dialog and two failed
    // saves.
    EXPECT_EQ(std::string(m_track->GetPathName().GetString()), path);
    SetFileDialogHook({});
    g_pCurrentTrack = nullptr;
    g_bTrackSelected = FALSE;
}

}  // namespace
