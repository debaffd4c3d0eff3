// New Mix, the selection, delete and the track clipboard on a real song,
// graphics off, boxes answered and recorded.
#include <gtest/gtest.h>

#include <cstring>

#include "app/StudioGlobals.h"
#include "mixer/ScratchController.h"
#include "mixer/VGlobal.h"
#include "model/Song.h"
#include "model/Trk.h"
#include "render/SongUI.h"
#include "rooms/RemixRoom.h"
#include "rooms/RecorderInput.h"
#include "rooms/Recorder.h"
#include "rooms/RemixRoomState.h"
#include "rooms/RoomServices.h"
#include "rooms/ShellServices.h"
#include "tests/rooms/RoomHarness.h"

namespace roomtest {
namespace {

// Shared by paste, delete and load, which refuse an empty selection in the same words; copy and
// cut have their own text.
const char kNoTrackSelected[] = "No track selected:\nClick on one of the 16 track indicator lights to select a track.";

class TrackOperationsTest : public RoomHarness {
protected:
    // Replaces the whole selection and can light several decks at once. It goes straight to the
    // lights, whereas the room's SelectTrack takes one deck and heeds the current room.
    void Select(std::initializer_list<int> decks)
    {
        ClearTrackSelection();
        for (int deck : decks) g_pSongUI->SelectTrackLight(deck, g_pSong);
    }
    bool IsSelected(int deck) const { return g_pSong->GetDeckTrack(deck)->IsSelected() != 0; }
    // The song's table is indexed by value first and deck second, so a deck's five values lie in
    // five different rows. Slot 3 holds the bits of a float tempo, though the tests also put plain
    // marker numbers there.
    void SetDeckValues(int deck, std::array<LONG, 5> values)
    {
        for (int v = 0; v < 5; ++v) g_pSong->m_perDeckDialogValues[v][deck] = values[v];
    }
    std::array<LONG, 5> DeckValues(int deck) const
    {
        std::array<LONG, 5> values{};
        for (int v = 0; v < 5; ++v) values[v] = g_pSong->m_perDeckDialogValues[v][deck];
        return values;
    }
};

TEST_F(TrackOperationsTest, NewMixOnAnUntouchedSongKeepsItAndAsksNothing)
{
    CSong* before = g_pSong;
    // The argument 1 asks for the mix to be shown, which selects deck 6 even though the song
    // object stays the same.
    EXPECT_EQ(NewMix(1), 1);
    EXPECT_EQ(g_pSong, before);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(Shell().Called("PromptSaveChanges"));
    EXPECT_TRUE(IsSelected(6));
    EXPECT_EQ(CountSelectedTracks(), 1);
}

TEST_F(TrackOperationsTest, NewMixOnAModifiedSongAsksAndCancelKeepsIt)
{
    CTrk* track = LoadTone(3);
    CSong* before = g_pSong;
    // The answer has to be queued, since the fake prompt says No when its queue is empty and the
    // song would then be replaced.
    Shell().promptAnswers.push_back(IDCANCEL);
    // A cancelled prompt still returns 1, so the result doesn't tell whether a new song was made;
    // the pointers below do.
    EXPECT_EQ(NewMix(1), 1);
    EXPECT_TRUE(Shell().Called("PromptSaveChanges"));
    EXPECT_EQ(g_pSong, before);
    EXPECT_EQ(g_pSong->GetDeckTrack(3), track);
}

TEST_F(TrackOperationsTest, NewMixLeavesNothingPointingIntoTheOldSong)
{
    LoadTone(3);
    Select({3});
    CopyTrack();
    ASSERT_NE(ClipboardTrack(), nullptr);
    g_pSongUI->m_room = kRoomControlRoom;  // selecting deck 6 again needs the Remixing Studio
    SelectTrack(3);
    g_pSongUI->m_room = kRoomRemixingStudio;
    // Set directly, so that a pointer into the old song is sure to exist whatever SelectTrack did
    // in the other room.
    g_pCurrentTrack = g_pSong->GetDeckTrack(3);
    g_bTrackSelected = TRUE;
    Shell().promptAnswers.push_back(IDNO);
    // With 0 the mix isn't shown and no deck gets selected, so the current track can be seen to
    // stay null.
    ASSERT_EQ(NewMix(0), 1);
    EXPECT_EQ(ClipboardTrack(), nullptr);
    EXPECT_EQ(g_pCurrentTrack, nullptr) << "the track save commands' track was in the old pool";
    EXPECT_FALSE(g_bTrackSelected);
    EXPECT_TRUE(g_pSong->HasNoTracks());
    EXPECT_EQ(g_bUIReady, 1);
    ASSERT_EQ(Shell().scratchSettingsLoaded.size(), 1u);
    // Shown, it selects deck 6, which makes it the current track again.
    LoadTone(2);
    // The tone just loaded makes the song worth saving again, so NewMix asks once more, and No
    // lets the song go.
    Shell().promptAnswers.push_back(IDNO);
    ASSERT_EQ(NewMix(1), 1);
    EXPECT_TRUE(IsSelected(6));
    EXPECT_EQ(CountSelectedTracks(), 1);
    EXPECT_EQ(g_pCurrentTrack, g_pSong->GetDeckTrack(6));
    EXPECT_TRUE(g_bTrackSelected);
}

// New Mix can come while the mix plays (the shell extension asks for it):
// the transport stops before the song goes, so nothing keeps recording
// into the freed song's performance.
TEST_F(TrackOperationsTest, NewMixStopsAPlayingSongFirst)
{
    LoadTone(0);
    g_pSong->m_punchAutomation = 0;
    StartPerformanceRecording();
    g_pSong->TriggerDeck(0);
    // Shows that a scratch list really is being recorded; without this the null check after NewMix
    // would pass even if nothing had been stopped.
    ASSERT_NE(g_ScratchController.GetRecordingList(), nullptr) << "the take records scratches";
    Shell().promptAnswers.push_back(IDNO);
    ASSERT_EQ(NewMix(1), 1);
    EXPECT_EQ(g_ScratchController.GetRecordingList(), nullptr);
    EXPECT_FALSE(g_pSong->IsPlaying());
}

TEST_F(TrackOperationsTest, NewMixTakesTheMixFolderAndItsDrive)
{
    g_pSong->m_folder = "D:\\Mixes\\";
    g_pSong->m_tempoIsDefault = 0;
    ASSERT_EQ(NewMix(0), 1);
    g_pSong->m_folder = "D:\\Mixes\\";
    g_pSong->m_tempoIsDefault = 0;
    // The new song's own folder is what the shell's mix folder follows.
    ASSERT_EQ(NewMix(0), 1);
    EXPECT_STREQ(g_szMixFolder, g_pSong->m_folder);
    const CString folder = g_pSong->m_folder;
    // Drives count from 1 for A, so a folder on D: gives 4, in either letter case. A folder
    // without a drive letter falls back to the start drive. The expected number comes from the new
    // song's folder, not from the one set above.
    const int expected = folder.GetLength() > 1 && folder[1] == ':' ? std::toupper(folder[0]) - 'A' + 1 : g_nStartDrive;
    EXPECT_EQ(g_nMixDrive, expected);
}

TEST_F(TrackOperationsTest, NewMixWithoutGraphicsSaysSoAndKeepsTheSong)
{
    g_bGraphicsLoaded = FALSE;
    CSong* before = g_pSong;
    // This refusal returns 0, unlike a cancelled prompt, which returns 1.
    EXPECT_EQ(NewMix(1), 0);
    EXPECT_EQ(g_pSong, before);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Song graphics haven't been loaded, so I can't create a mix file."});
}

TEST_F(TrackOperationsTest, CutThenPasteMovesTheTrackAndItsWaveValues)
{
    LoadTone(2, "Moving");
    SetDeckValues(2, {7, 2, 3, 1234, 5});
    Select({2});
    CutTrack();
    EXPECT_TRUE(g_pSong->IsDeckTrackEmpty(2));
    float tempo = 0.0f;
    // Slot 3 holds the tempo as raw float bits, so it is copied byte for byte. 120.0f is stored as
    // 0x42F00000, and a numeric cast would give 1123024896 instead of 120.
    const LONG cutTempo = DeckValues(2)[3];
    std::memcpy(&tempo, &cutTempo, sizeof tempo);
    // Cutting doesn't leave the marker values behind: the deck goes back to values of its own,
    // such as 0 in the first slot and 4 in the last.
    EXPECT_EQ(DeckValues(2)[0], 0);
    EXPECT_EQ(DeckValues(2)[4], 4);
    EXPECT_EQ(tempo, 120.0f);
    EXPECT_EQ(g_pSong->m_modified, 1);
    EXPECT_EQ(CountSelectedTracks(), 0);

    // The cut cleared the selection, and paste needs a selected deck to aim at.
    Select({9});
    PasteTrack();
    ASSERT_FALSE(g_pSong->IsDeckTrackEmpty(9));
    EXPECT_EQ(CString(g_pSong->GetDeckTrack(9)->GetTitle()), CString("Moving"));
    EXPECT_TRUE(IsSelected(9));
    EXPECT_EQ(g_pSong->GetCurrentDeck(), 9);
    // A second paste puts another copy elsewhere; the clipboard keeps its own.
    Select({12});
    PasteTrack();
    ASSERT_FALSE(g_pSong->IsDeckTrackEmpty(12));
    // The pointers must differ from both the first paste and the clipboard; a shared track would
    // let an edit or delete on one deck reach the other copy.
    EXPECT_NE(g_pSong->GetDeckTrack(12), g_pSong->GetDeckTrack(9));
    EXPECT_NE(g_pSong->GetDeckTrack(12), ClipboardTrack());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(TrackOperationsTest, PasteRestoresTheWaveValuesOnlyOfATrackMadeFromASoundFile)
{
    LoadWaveTone(2);
    LoadTone(3);
    SetDeckValues(2, {7, 2, 3, 1234, 5});
    SetDeckValues(3, {8, 0, 1, 4321, 6});
    // The target decks start with ones, so a deck that paste leaves alone can be told from one
    // that receives the source's values.
    SetDeckValues(5, {1, 1, 1, 1, 1});
    SetDeckValues(6, {1, 1, 1, 1, 1});
    // Deck 2 holds the track made from a sound file and goes to 5; deck 3 holds the other kind and
    // goes to 6.
    for (const auto& [from, to] : {std::pair{2, 5}, std::pair{3, 6}}) {
        Select({from});
        CopyTrack();
        Select({to});
        PasteTrack();
        ASSERT_FALSE(g_pSong->IsDeckTrackEmpty(to));
    }
    EXPECT_EQ(DeckValues(5), (std::array<LONG, 5>{7, 2, 3, 1234, 5})) << "made from a sound file";
    EXPECT_EQ(DeckValues(6), (std::array<LONG, 5>{1, 1, 1, 1, 1})) << "a track file keeps the deck's";
}

TEST_F(TrackOperationsTest, PasteWithoutMemoryPastesNothingAndKeepsTheClipboard)
{
    LoadTone(2, "Kept");
    Select({2});
    CopyTrack();
    ASSERT_NE(ClipboardTrack(), nullptr);
    CVGlobal full;
    ASSERT_TRUE(full.ReserveMemoryPool(4096));
    // Takes 64-byte blocks until the pool refuses, so that the paste below can't get its memory.
    while (full.VAlloc(64)) {
    }
    CVGlobal* previous = g_pCurrentPool;
    g_pCurrentPool = &full;
    Select({9});
    boxes.clear();
    PasteTrack();
    // Put back before anything is checked, as the pool is a local of this test and the second
    // paste needs working memory.
    g_pCurrentPool = previous;
    EXPECT_TRUE(g_pSong->IsDeckTrackEmpty(9));
    EXPECT_FALSE(boxes.empty()) << "the pool says it is out of memory";
    ASSERT_NE(ClipboardTrack(), nullptr);
    // The same paste now succeeds, which shows that the failed one neither used up nor damaged the
    // clipboard's copy.
    Select({9});
    PasteTrack();
    ASSERT_FALSE(g_pSong->IsDeckTrackEmpty(9));
    EXPECT_EQ(CString(g_pSong->GetDeckTrack(9)->GetTitle()), CString("Kept"));
}

TEST_F(TrackOperationsTest, PasteWithSeveralSelectedFillsTheLowest)
{
    LoadTone(1);
    Select({1});
    CopyTrack();
    // The decks are lit out of order on purpose: 13 comes first, yet 4 is filled because it is the
    // lowest. Afterwards one deck remains selected.
    Select({13, 4, 10});
    PasteTrack();
    EXPECT_FALSE(g_pSong->IsDeckTrackEmpty(4));
    EXPECT_TRUE(g_pSong->IsDeckTrackEmpty(10));
    EXPECT_TRUE(g_pSong->IsDeckTrackEmpty(13));
    EXPECT_EQ(CountSelectedTracks(), 1);
}

// One row of the refusal table: a command, the decks selected before it and the box it must show.
// The list of decks doesn't own its numbers; they live as long as the table that was initialised
// with them, so a row shouldn't be copied to outlive it.
struct ClipboardRefusal {
    void (*command)();
    std::initializer_list<int> selected;
    const char* text;
};

TEST_F(TrackOperationsTest, ClipboardCommandsRefuseWithTheirMessages)
{
    LoadTone(0);
    LoadTone(1);
    // The order matters: the paste row is last and expects an empty clipboard, so it would fail if
    // a copy or cut above had stored a track. Decks 0 and 1 are loaded, while 3 and 7 are empty.
    const ClipboardRefusal rows[] = {
        {CopyTrack, {}, "You must select a track first!"},
        {CutTrack, {}, "You must select a track first!"},
        {CopyTrack, {0, 1}, "You can't copy multiple tracks."},
        {CutTrack, {0, 1}, "You can't cut multiple tracks."},
        {CopyTrack, {7}, "You can't copy an empty track."},
        {CutTrack, {7}, "You can't cut an empty track."},
        {PasteTrack, {3}, "There is no track to paste."},
    };
    for (const ClipboardRefusal& row : rows) {
        boxes.clear();
        Select(row.selected);
        row.command();
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{row.text});
    }
    EXPECT_EQ(ClipboardTrack(), nullptr);
    EXPECT_FALSE(g_pSong->IsDeckTrackEmpty(0));
    Select({0});
    // With a track now on the clipboard, paste gets past its empty-clipboard message and complains
    // about the missing selection instead.
    CopyTrack();
    boxes.clear();
    ClearTrackSelection();
    PasteTrack();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kNoTrackSelected});
}

TEST_F(TrackOperationsTest, DeleteAsksByHowManyDecksAreSelected)
{
    LoadTone(0, "Kick");
    LoadTone(5);
    LoadTone(9);
    LoadTone(14);
    g_pSong->m_title = "Party";
    // The first two deletes, with nothing selected and with an empty deck, are refused without a
    // question, so just the third one needs a queued answer.
    ClearTrackSelection();
    DeleteSelectedTracks();
    Select({3});
    DeleteSelectedTracks();
    Select({0});
    answers.push_back(IDNO);
    DeleteSelectedTracks();
    EXPECT_FALSE(g_pSong->IsDeckTrackEmpty(0)) << "No keeps it";
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kNoTrackSelected, "You can't delete an empty track.",
                                                    "Delete 'Kick' from the 'Party' mix?"}));
    // Masked, because the box type can also carry flags for an icon or a default button.
    EXPECT_EQ(boxes.back().type & MB_YESNO, static_cast<UINT>(MB_YESNO));

    boxes.clear();
    // With several decks selected the question speaks of all tracks, but just the selected ones
    // go: the track on deck 0 has to survive.
    Select({5, 9, 14});
    answers.push_back(IDYES);
    DeleteSelectedTracks();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Delete all tracks from mix?"});
    EXPECT_TRUE(g_pSong->IsDeckTrackEmpty(5));
    EXPECT_TRUE(g_pSong->IsDeckTrackEmpty(9));
    EXPECT_TRUE(g_pSong->IsDeckTrackEmpty(14));
    EXPECT_FALSE(g_pSong->IsDeckTrackEmpty(0));
    EXPECT_EQ(CountSelectedTracks(), 0);
}

TEST_F(TrackOperationsTest, DeletingTheCurrentTrackLetsTheSaveCommandsForgetIt)
{
    LoadTone(4);
    // The room's own command is used here rather than the fixture's Select, because the test needs
    // g_pCurrentTrack to follow the selection.
    SelectTrack(4);
    ASSERT_EQ(g_pCurrentTrack, g_pSong->GetDeckTrack(4));
    answers.push_back(IDYES);
    DeleteSelectedTracks();
    EXPECT_TRUE(g_pSong->IsDeckTrackEmpty(4));
    EXPECT_EQ(g_pCurrentTrack, nullptr);
    EXPECT_FALSE(g_bTrackSelected);
}

TEST_F(TrackOperationsTest, SelectionFollowsTheRoomAndTheCommands)
{
    // One call has to keep four things in step: the light, the song's current deck, the
    // quick-browse deck and the single selection.
    SelectTrack(11);
    EXPECT_EQ(FirstSelectedTrack(), 11);
    EXPECT_EQ(g_pSong->GetCurrentDeck(), 11);
    EXPECT_EQ(g_nQuickBrowseDeck, 11);
    EXPECT_EQ(GetSingleSelectedTrack(), 11);
    SelectAllTracks();
    EXPECT_EQ(CountSelectedTracks(), 16);
    boxes.clear();
    // With 16 decks lit there is no single one to give, so the result is -1 and a box says why;
    // FirstSelectedTrack serves callers that accept the lowest.
    EXPECT_EQ(GetSingleSelectedTrack(), -1);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"You must select a single track first."});
    SelectAllTracks();
    EXPECT_EQ(CountSelectedTracks(), 0) << "all selected: the command clears them";
    g_pSongUI->m_room = kRoomControlRoom;
    SelectTrack(2);
    EXPECT_EQ(CountSelectedTracks(), 0) << "only the Remixing Studio selects";
    g_pSongUI->m_room = kRoomRemixingStudio;
    // The room is right again, so this flag alone is what stops the selection.
    g_bUIReady = 0;
    SelectTrack(2);
    EXPECT_EQ(CountSelectedTracks(), 0);
}

TEST_F(TrackOperationsTest, LoadTrackGoesToTheOneSelectedDeck)
{
    Select({2, 3});
    LoadTrackToSelectedDeck();
    Select({});
    LoadTrackToSelectedDeck();
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"You can't import multiple Tracks!", kNoTrackSelected}));
    // Both refusals must come before the load dialog is reached.
    EXPECT_FALSE(Shell().Called("LoadTrackCommand"));
    Select({7});
    LoadTrackToSelectedDeck();
    EXPECT_TRUE(Shell().Called("LoadTrackCommand"));
    EXPECT_EQ(g_nQuickBrowseDeck, 7);
    EXPECT_EQ(FirstSelectedTrack(), 7);
    // Passes when no track is marked as current, or when the current one is deck 7's; what must
    // not happen is a mark on some other deck's track.
    EXPECT_FALSE(g_bTrackSelected && g_pCurrentTrack != g_pSong->GetDeckTrack(7));
    // The dialog's request for the Recording Studio.
    Shell().loadTrackResult = 4;
    // Deck 7 is still selected, so the command reaches the dialog again, and the result 4 now
    // sends the studio to the other room.
    LoadTrackToSelectedDeck();
    EXPECT_EQ(g_pSongUI->m_room, kRoomRecordingStudio);
    EXPECT_EQ(g_pSongUI->m_prevRoom, kRoomRemixFromRoomProc);
    EXPECT_TRUE(Recorder().recorderReady);
    // The switch of room made the recorder ready, so it is closed here before the harness takes
    // the song down.
    CloseRecorder();
}

}  // namespace
}  // namespace roomtest
