// The FX Studio on a real screen with its generated graphics files: the
// slots, what the mouse hits on the room's own rectangles, the working copy
// with real tracks and a cheap effect (Volume Sweep) and its undo files,
// the parameter dialogs, the window procedure, and screenshots of the room
// and of a busy frame during a long render.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/EffectSettingsFiles.h"
#include "app/FileDialogs.h"
#include "app/MainWnd.h"
#include "app/StudioGlobals.h"
#include "fxoffline/DSPEffect.h"
#include "fxoffline/DSPPreset.h"
#include "fxoffline/DSPRenderer.h"
#include "fxoffline/TrackEffectRendering.h"
#include "mfc/BoxSeam.h"
#include "model/Song.h"
#include "model/Trk.h"
#include "render/SongUI.h"
#include "rooms/DSPUI.h"
#include "rooms/FxRoom.h"
#include "rooms/RemixRoom.h"
#include "rooms/RoomInput.h"
#include "rooms/RoomServices.h"
#include "tests/rooms/SkinnedRoom.h"
#include "tests/support/TestPaths.h"

namespace roomtest {
namespace {

using namespace fxlayout;

// SetSweep fills this type's first two values with the start and end percentages.
constexpr WORD kVolumeSweep = 37;

bool Exists(const CString& path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

// Runs the room's real screens and window procedure while waits, dialogs and the effect renderer
// go through hooks. A test loads a tone, calls Enter, fills slots with SetSweep and then clicks,
// sends keys or calls the room's functions directly. The room, its screens and the hooks are
// global, so SetUp and TearDown both put them back.
class FxStudioTest : public SkinnedRoom {
protected:
    std::vector<std::string> ExtraSkinFiles() const override
    {
        // The room screens are made together: the Editing Studio's file too.
        return {"DSP8.kdf", "fx8.kdf", "editor8.kdf", "editor16.kdf", "editor24.kdf"};
    }

    void SetUp() override
    {
        // A fatal failure in the base class returns only from its own SetUp, so it has to be asked
        // for before the screens are built on top of it.
        SkinnedRoom::SetUp();
        if (HasFatalFailure()) return;
        InstallDSPRenderer();
        InstallTrackEffectRendering();
        // Records the wait instead of sleeping, which keeps the tests quick and lets them check
        // how long Play would have waited.
        Rooms().wait = [this](DWORD ms) { m_waits.push_back(ms); };
        FxRoom() = FxRoomState();
        CreateRoomScreens();
        ASSERT_NE(g_pDSPUI, nullptr);
        ASSERT_TRUE(g_pDSPUI->IsLoaded()) << g_pDSPUI->GraphicsPath();
        ASSERT_EQ(FxEffectSprites().GetSize(), kFxPictureCount);
        m_dir = testsupport::ScratchDir("fx-studio");
    }
    void TearDown() override
    {
        // The hooks may still hold lambdas that capture this fixture or a test's locals, so they
        // are replaced before either is gone.
        SetFileDialogHook(nullptr);
        SetDialogDriver(nullptr);
        InstallTrackEffectRendering();
        DeleteRoomScreens();
        FxRoom() = FxRoomState();
        SkinnedRoom::TearDown();
    }

    // Enters the room from the Remixing Studio with `deck` selected (-1: none).
    void Enter(int deck)
    {
        m_ui->ShowRemixRoom();
        if (deck >= 0) SelectTrack(deck);
        // A failure here leaves Enter but not the calling test.
        ASSERT_EQ(PrepareFxRoom(), 1);
        g_pDSPUI->Show();
    }
    // A Volume Sweep from `from` % to `to` % in slot n.
    void SetSweep(int n, double from, double to)
    {
        CDSPEffect effect;
        effect.SetType(kVolumeSweep);
        effect.m_values[0] = from;
        effect.m_values[1] = to;
        AttachFxPictures(&effect);
        ASSERT_EQ(g_pDSPUI->SetSlotEffect(n, effect), 1);
        // Marks the chain as changed but leaves the undo files alone. A test that wants an already
        // rendered slot rendered again also calls DeleteFxUndoFiles for it.
        FxRoom().renderPending = true;
    }
    // The centre of an item's rectangle on the screen.
    POINT Centre(int item) const
    {
        const RECT& r = g_pDSPUI->Sprite(item)->DestRect();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // Turns a position given in the room's own layout into mouse coordinates by adding the room's
    // origin.
    POINT Layout(int x, int y) const
    {
        const POINT o = g_pDSPUI->GetOrigin();
        return {o.x + x, o.y + y};
    }
    // Calls the window procedure directly, so the message has been handled in full when this
    // returns and no message loop is needed.
    LRESULT Send(UINT message, POINT at, WPARAM flags = 0) { return FxRoomProc(m_window, message, flags, MAKELPARAM(at.x, at.y)); }
    void Click(POINT at)
    {
        // The button flag is set on the press and absent on the release, as Windows sends them.
        Send(WM_LBUTTONDOWN, at, MK_LBUTTON);
        Send(WM_LBUTTONUP, at);
    }
    // Records each slot's first value as the track model renders it.
    void RecordRenders()
    {
        SetTrackEffectRenderer([this](const TrackEffectSlot& slot, CTrk& track, float tempo) {
            // The first value serves as the slot's mark: tests give their slots different start
            // percentages and read from this list which ones were rendered, and in what order.
            m_rendered.push_back(slot.values[0]);
            CDSPEffect effect;
            EffectFromTrackSlot(slot, effect);
            // Runs in the middle of the render, before the effect is applied, so a test can look
            // at the busy state or the screen at that moment.
            if (m_onRender) m_onRender();
            // The effect is really applied, so the working copy and the undo files hold real
            // results.
            return effect.Apply(&track, tempo) != 0;
        });
    }

    // Milliseconds asked for through Rooms().wait, in order.
    std::vector<DWORD> m_waits;
    std::vector<double> m_rendered;
    std::function<void()> m_onRender;
    std::string m_dir;
};

// Reading a slot outside 0 to 4 gives slot 0, but writing to one is refused with 0, so a wrong
// index cannot overwrite the first slot.
TEST_F(FxStudioTest, SlotsOutsideTheFiveAreSlotZero)
{
    Enter(-1);
    CDSPUI& ui = *g_pDSPUI;
    EXPECT_EQ(ui.GetSlot(5), ui.GetSlot(0));
    EXPECT_EQ(ui.GetSlot(-1), ui.GetSlot(0));
    // Guards the two checks above: they would also pass if GetSlot gave the same slot for every
    // index.
    EXPECT_NE(ui.GetSlot(4), ui.GetSlot(0));
    CDSPEffect effect;
    effect.SetType(kVolumeSweep);
    EXPECT_EQ(ui.CopyIntoSlot(5, effect), 0);
    for (int n = 0; n < kSlots; ++n) EXPECT_EQ(ui.GetSlot(n)->m_type, 0) << n;
    // No deck selected: the empty track, no lit lamp, nothing to play.
    EXPECT_EQ(FxRoom().sourceDeck, -1);
    EXPECT_TRUE(FxRoom().trackPath.IsEmpty());
    EXPECT_EQ(ui.ChosenDeck(), -1);
    Click(Centre(kItemTransportDown + 1));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"You must load a track first."});
    EXPECT_TRUE(Shell().previews.empty());
}

TEST_F(FxStudioTest, PressReleaseAndDragOnTheRoomsRectangles)
{
    LoadTone(2);
    Enter(2);
    CDSPUI& ui = *g_pDSPUI;
    SetSweep(0, 100, 50);
    // Volume Sweep: P0 and P1 whole numbers (kind 1), P2 a curve (kind 10), P3-P5 unused.
    const POINT nowhere = Layout(320, 300 - 280);
    // pressResult is what OnLButtonDown returns, command what OnLButtonUp returns. A button gives
    // its command even when the mouse is released on an empty part of the room, because the press
    // decides it. Parameter names differ: name 1 gives 8 when released over itself and 26 over
    // another name, and a button released over a name gives 26 as well.
    const struct {
        const char* what;
        POINT press, release;
        int pressResult, command;
    } cases[] = {
        {"Stop released elsewhere", Centre(kItemTransportDown + 0), nowhere, 26, 0},
        {"Play", Centre(kItemTransportDown + 1), Centre(kItemTransportDown + 1), 26, 1},
        {"Back", Centre(kItemTransportDown + 5), nowhere, 26, 28},
        {"loop increase", Centre(kItemLoopUpDown), nowhere, 26, 32817},
        {"save preset", Centre(kItemSavePresetDown), nowhere, 26, 7},
        {"a name released over itself", Layout(ParamNameArea(1).left + 5, 225), Layout(ParamNameArea(1).left + 9, 230), 26, 8},
        {"a name released over another used name", Layout(ParamNameArea(1).left + 5, 225), Layout(ParamNameArea(0).left + 5, 225), 26, 26},
        {"Stop released over an unused name", Centre(kItemTransportDown + 0), Layout(ParamNameArea(5).left + 5, 225), 26, 26},
        {"a whole-number fader's track off its knob", Layout(kFaderX[1] + 33, kKnobTop + 60), nowhere, 26, 26},
        {"a curve fader's track off its knob", Layout(kFaderX[2] + 33, kKnobTop + 60), nowhere, 26, 26},
    };
    // The rows share one room, so a press left unfinished by one row would show up in the next.
    for (const auto& c : cases) {
        EXPECT_EQ(ui.OnLButtonDown(c.press.x, c.press.y, g_pSong), c.pressResult) << c.what;
        EXPECT_EQ(ui.OnLButtonUp(c.release.x, c.release.y, g_pSong), c.command) << c.what;
    }
    // A held fader follows the mouse onto another fader's track.
    const double p1 = ui.GetCurrentEffect()->m_values[1];
    // The first value is 100, so this knob stands near the top of its track. Pressing the knob
    // itself takes hold of the fader and returns 0, unlike the track presses in the table.
    const POINT knob0 = Layout(kFaderX[0] + 30, kKnobTop + 5);
    EXPECT_EQ(ui.OnLButtonDown(knob0.x, knob0.y, g_pSong), 0);
    // This point lies two below the end of the travel, so the value has to stop at the parameter's
    // minimum instead of running past it.
    const POINT track1Bottom = Layout(kFaderX[1] + 30, kDragTop + kKnobTravel + 2);
    EXPECT_EQ(ui.OnMouseDrag(track1Bottom.x, track1Bottom.y, g_pSong), 1);
    EXPECT_DOUBLE_EQ(ui.GetCurrentEffect()->m_values[1], ui.GetCurrentEffect()->m_minimums[1]);
    // Shows that the drag moved the value, which the check against the minimum alone would not if
    // it had started there.
    EXPECT_NE(ui.GetCurrentEffect()->m_values[1], p1);
    ui.OnLButtonUp(track1Bottom.x, track1Bottom.y, g_pSong);

    // A switch's track (Reverse) moves its knob from anywhere on the travel.
    CDSPEffect reverse;
    reverse.SetType(30);
    reverse.m_values[0] = 0;
    ASSERT_EQ(ui.SetSlotEffect(1, reverse), 1);
    // Ten below the top of the travel is the upper end of the switch. The press alone takes the
    // value from 0 to 1, with no drag.
    const POINT high = Layout(kFaderX[0] + 33, kDragTop + 10);
    EXPECT_EQ(ui.OnLButtonDown(high.x, high.y, g_pSong), 0);
    EXPECT_DOUBLE_EQ(ui.GetCurrentEffect()->m_values[0], 1.0);
    ui.OnLButtonUp(high.x, high.y, g_pSong);
}

TEST_F(FxStudioTest, ChangingSlot3KeepsTheEarlierUndoFilesAndRendersFromThere)
{
    LoadTone(1);
    Enter(1);
    // Slot n starts at 100 - n, so a full render records 100, 99, 98, 97, 96 and a partial one
    // shows where it began.
    for (int n = 0; n < kSlots; ++n) SetSweep(n, 100 - n, 90);
    RecordRenders();
    ASSERT_EQ(FxRenderEffects(), 1);
    EXPECT_EQ(m_rendered, (std::vector<double>{100, 99, 98, 97, 96}));
    // File k holds the result after the first k slots, so five slots leave files 1 to 5.
    for (int k = 1; k <= kSlots; ++k) EXPECT_TRUE(Exists(FxUndoFilePath(k))) << k;
    EXPECT_TRUE(FxRoom().modified);
    EXPECT_FALSE(FxRoom().renderPending);

    // Slot 3 (the fourth) changes: the results after it go.
    SetSweep(3, 50, 40);
    // The argument is the changed slot: file 3, the result of slots 0 to 2, is still valid, while
    // files 4 and 5 contain the old slot 3.
    DeleteFxUndoFiles(3);
    EXPECT_TRUE(Exists(FxUndoFilePath(3)));
    EXPECT_FALSE(Exists(FxUndoFilePath(4)));
    EXPECT_FALSE(Exists(FxUndoFilePath(5)));
    m_rendered.clear();
    ASSERT_EQ(FxRenderEffects(), 1);
    // The render goes on from file 3, so slots 0 to 2 are not applied again. Only the new slot 3
    // with 50 and the unchanged slot 4 with 96 are.
    EXPECT_EQ(m_rendered, (std::vector<double>{50, 96}));
    // Going on from an undo file must not add the slots' settings to those already stored with the
    // track; the count stays at five.
    EXPECT_EQ(FxRoom().workingCopy->GetEffectCount(), kSlots);
}

TEST_F(FxStudioTest, ALoopTooShortForTheTrackIsRefusedAndStaysPending)
{
    CTrk* track = LoadTone(0);
    // Move the only note past the first bar.
    track->GetTriggerPart()->GetPattern()->Reset(0, 1, TICKS_PER_BEAT);
    // MIDI messages for note 60: note on at full velocity and its note off.
    const BYTE on[3] = {0x90, 60, 127}, off[3] = {0x80, 60, 0x80};
    track->GetTriggerPart()->GetPattern()->WriteEvent(4 * TICKS_PER_BEAT + 10, on);
    track->GetTriggerPart()->GetPattern()->WriteEvent(479, off);
    track->GetTriggerPart()->GetPattern()->FinishTrack();
    track->SetLoopBeats(8);
    Enter(0);
    SetSweep(0, 100, 50);
    // This call also sets the loop length. A length of 1 is too short because the note begins ten
    // ticks after the fourth beat.
    g_pDSPUI->DrawLoopLength(1);
    EXPECT_EQ(FxRenderEffects(), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Your loop length setting is too short for this track."});
    // The flag has to survive the refusal, or a later Play with a longer loop would take the track
    // as already rendered.
    EXPECT_TRUE(FxRoom().renderPending);
}

TEST_F(FxStudioTest, LoadToMixKeepsTheDecksSettingsOrFindsAnEmptyDeck)
{
    CTrk* track = LoadTone(4);
    // Settings made on the deck before the room is entered. The rendered track is another object,
    // so they reach the mix only if they are carried over.
    track->SetPan(20);
    track->SetVolume(90);
    track->SetTranspose(-3);
    Enter(4);
    SetSweep(0, 100, 60);
    ASSERT_EQ(FxRenderEffects(), 1);
    CTrk* rendered = FxRoom().workingCopy;
    FxLoadToMix(true);
    // The deck takes the working copy itself, not a clone, so the pointer stays valid after the
    // room lets go of it.
    EXPECT_EQ(g_pSong->GetDeckTrack(4), rendered);
    EXPECT_EQ(rendered->GetPan(), 20);
    EXPECT_EQ(rendered->GetLevel(), 90);
    EXPECT_EQ(rendered->GetTranspose(), -3);
    EXPECT_TRUE(rendered->HasEffects());
    DiscardFxTrack();

    // A track from a file goes to the first empty deck; with all sixteen full, message 407.
    const struct {
        // Only the sign of deck is read: below zero means that no empty deck is expected.
        // Otherwise the track should land on the deck numbered filled; with 3 filled, decks 0 to 2
        // are taken and it goes to deck 3.
        int filled;
        int deck;
    } cases[] = {{3, 0}, {16, -1}};
    for (const auto& c : cases) {
        // Deck 4 still holds the rendered track from above, so only empty decks are loaded.
        for (int d = 0; d < c.filled; ++d)
            if (g_pSong->IsDeckTrackEmpty(d)) LoadTone(d);
        boxes.clear();
        FxRoomState& room = FxRoom();
        room.baseTrack = MakeToneTrack("From File");
        // No deck holds this track, so the room owns it and has to free it.
        room.ownsBaseTrack = true;
        room.sourceDeck = -1;
        room.workingCopy = room.baseTrack->Clone();
        // Kept apart because a successful load takes the track out of the room's hands.
        CTrk* copy = room.workingCopy;
        FxLoadToMix(true);
        if (c.deck < 0) {
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{"No empty tracks available. Please save and load manually."});
            // When no deck is free the working copy stays with the room, so it can still be saved
            // by hand.
            EXPECT_EQ(room.workingCopy, copy);
        } else {
            // Looks for the track by its address; first ends at 16 if it is on no deck.
            int first = 0;
            while (first < 16 && g_pSong->GetDeckTrack(first) != copy) ++first;
            EXPECT_EQ(first, c.filled) << "the first empty deck";
        }
        DiscardFxTrack();
    }
}

TEST_F(FxStudioTest, CancelledSaveAsLeavesTheFiveSlotsStoredOnce)
{
    LoadTone(6);
    Enter(6);
    SetSweep(0, 100, 70);
    // Returning 0 is the answer of a cancelled file box.
    SetFileDialogHook([](const FileDialogRequest&, FileDialogChoice&) { return 0; });
    FxSaveAsTrack();
    FxSaveAsTrack();
    // Saving stores the slots with the working copy before the box is answered. Two cancelled
    // attempts would leave ten effects if the second added to the first instead of replacing it.
    EXPECT_EQ(FxRoom().workingCopy->GetEffectCount(), kSlots);
    EXPECT_EQ(FxRoom().workingCopy->GetEffectType(0), kVolumeSweep);
}

TEST_F(FxStudioTest, PlayRendersUnderTheBusyThreadThenPreviews)
{
    LoadTone(3);
    Enter(3);
    SetSweep(0, 100, 30);
    RecordRenders();
    bool busyDuringRender = false;
    m_onRender = [&] { busyDuringRender = IsFxBusy(); };
    Click(Centre(kItemTransportDown + 1));
    EXPECT_TRUE(busyDuringRender);
    EXPECT_FALSE(IsFxBusy());
    // Exactly one wait of 500 ms comes with a successful Play; the failed one below records none.
    EXPECT_EQ(m_waits, std::vector<DWORD>{500});
    ASSERT_EQ(Shell().previews.size(), 1u);
    EXPECT_EQ(Shell().previews[0].first, FxRoom().workingCopy);
    EXPECT_EQ(g_pSong->GetDeckTrack(3)->HasEffects(), FALSE) << "the deck's track itself is untouched";

    // A failed render: Play comes up and nothing plays.
    SetSweep(1, 100, 30);
    // From here each effect fails, so the render stops before anything can be played.
    SetTrackEffectRenderer([](const TrackEffectSlot&, CTrk&, float) { return false; });
    Shell().previews.clear();
    m_waits.clear();
    Click(Centre(kItemTransportDown + 1));
    EXPECT_TRUE(Shell().previews.empty());
    EXPECT_TRUE(m_waits.empty());
    EXPECT_FALSE(IsFxBusy());
}

TEST_F(FxStudioTest, InputIsIgnoredWhileBusyAndAfterABox)
{
    LoadTone(5);
    Enter(5);
    SetSweep(2, 100, 50);
    const int slot = g_pDSPUI->GetCurrentSlot();
    // GetCurrentThread gives a pseudo handle that needs no closing. The field is set back to null
    // below, before anything could treat it as a thread to stop.
    FxRoom().busyThread = GetCurrentThread();  // stands for a running busy thread
    FxRoomProc(m_window, WM_KEYDOWN, VK_DELETE, 0);
    // The Delete key would empty the current slot and this click would select slot 0; the two
    // checks that follow cover one each.
    Click(Centre(kItemSlotButtons));
    EXPECT_EQ(g_pDSPUI->GetSlot(2)->m_type, kVolumeSweep);
    EXPECT_EQ(g_pDSPUI->GetCurrentSlot(), slot);
    FxRoom().busyThread = nullptr;

    // The release after a file box is swallowed.
    Click(Centre(kItemLoadPresetDown));  // the box is cancelled
    // The command runs on the release inside Click, so the flag set after the box is still there
    // for the next release, whatever that one lies over.
    EXPECT_TRUE(FxRoom().swallowRelease);
    Send(WM_LBUTTONUP, Centre(kItemTransportDown + 5));
    EXPECT_FALSE(FxRoom().swallowRelease);
    EXPECT_EQ(g_pSongUI->m_room, kRoomFxStudio) << "the swallowed release was no Back";
}

TEST_F(FxStudioTest, BackOffersTheRenderedTrackToItsDeck)
{
    // Both answers run the same steps. Yes puts the rendered track on deck 7; No leaves the
    // pointer that LoadTone returned.
    for (int answer : {IDYES, IDNO}) {
        CTrk* original = LoadTone(7);
        Enter(7);
        SetSweep(0, 100, 50);
        ASSERT_EQ(FxRenderEffects(), 1);
        CTrk* rendered = FxRoom().workingCopy;
        boxes.clear();
        // Answers are used up in order, one for a box, so this one goes to the question that Back
        // asks.
        answers.push_back(answer);
        Click(Centre(kItemTransportDown + 5));
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{"You have modified this track.  Do you want to load it back to the mix?"});
        EXPECT_EQ(g_pSongUI->m_room, kRoomControlRoom);
        EXPECT_EQ(g_pSong->GetDeckTrack(7) == rendered, answer == IDYES);
        if (answer == IDNO) EXPECT_EQ(g_pSong->GetDeckTrack(7), original);
        EXPECT_EQ(FxRoom().workingCopy, nullptr);
        for (int k = 1; k <= kSlots; ++k) EXPECT_FALSE(Exists(FxUndoFilePath(k)));
        g_pSongUI->m_room = kRoomFxStudio;
    }
}

TEST_F(FxStudioTest, EffectFilesLoadAndSaveThroughThePresetButtons)
{
    LoadTone(8);
    Enter(8);
    for (int n = 0; n < kSlots; ++n) SetSweep(n, 90 - n, 10);
    // One .fx through Load FX Preset replaces the whole chain.
    CDSPEffect single;
    single.SetType(kVolumeSweep);
    single.m_values[0] = 42;
    const std::string fx = m_dir + "\\single.fx";
    ASSERT_EQ(SaveFxFile(fx.c_str(), &single), 1);
    Shell().effectFileAnswers.push_back(fx);
    Click(Centre(kItemLoadPresetDown));
    EXPECT_DOUBLE_EQ(g_pDSPUI->GetSlot(0)->m_values[0], 42);
    for (int n = 1; n < kSlots; ++n) EXPECT_EQ(g_pDSPUI->GetSlot(n)->m_type, 0) << n;
    EXPECT_TRUE(FxRoom().renderPending);
    EXPECT_NE(g_pDSPUI->GetSlot(0)->GetTitleGraphic(), nullptr) << "its pictures are attached";

    // With one used slot, Save writes a .fx of the current slot, even when that slot is empty.
    g_pDSPUI->ChangeSlot(3);
    const std::string saved = m_dir + "\\current.fx";
    Shell().effectFileAnswers.push_back(saved);
    // Without this release the swallow flag would eat the one in the next Click, and Save would
    // not run.
    Send(WM_LBUTTONUP, {0, 0});  // the release swallowed after the last box
    Click(Centre(kItemSavePresetDown));
    EXPECT_TRUE(Shell().Called("BrowseFxFileToSave"));
    EXPECT_FALSE(Shell().Called("BrowseMfxFileToSave"));
    CDSPEffect back;
    ASSERT_EQ(LoadFxFile(saved.c_str(), &back), 1);
    // Type 0 is the empty slot 3; slot 0 would have given the Volume Sweep.
    EXPECT_EQ(back.m_type, 0);
    // The effect's name comes back as the file name without its folder and extension.
    EXPECT_EQ(back.m_name, CString("current"));
}

TEST_F(FxStudioTest, KeysStepSlotsAndClearTheCurrentOne)
{
    LoadTone(9);
    Enter(9);
    g_pDSPUI->ChangeSlot(0);
    // The slots form a ring: Up from slot 0 goes to slot 4, and Down from there returns to 0.
    FxRoomProc(m_window, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(g_pDSPUI->GetCurrentSlot(), 4);
    FxRoomProc(m_window, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(g_pDSPUI->GetCurrentSlot(), 0);
    SetSweep(0, 100, 20);
    // SetSweep has just set the flag, so it is cleared first; otherwise the check after Delete
    // would prove nothing.
    FxRoom().renderPending = false;
    FxRoomProc(m_window, WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(g_pDSPUI->GetSlot(0)->m_type, 0);
    EXPECT_TRUE(FxRoom().renderPending);
    // The loop length goes down to 1 and no further; up has no limit.
    for (int i = 0; i < 6; ++i) Click(Centre(kItemLoopDownDown));
    EXPECT_EQ(g_pDSPUI->LoopLength(), 1);
    // Forty steps up from 1 give 41.
    for (int i = 0; i < 40; ++i) Click(Centre(kItemLoopUpDown));
    EXPECT_EQ(g_pDSPUI->LoopLength(), 41);
}

TEST_F(FxStudioTest, BackspaceAndQLeaveTheRoom)
{
    CTrk* original = LoadTone(11);
    Enter(11);
    SetSweep(0, 100, 50);
    ASSERT_EQ(FxRenderEffects(), 1);
    // Answers the question about the modified track, which Backspace asks just as the Back button
    // does.
    answers.push_back(IDNO);
    FxRoomProc(m_window, WM_KEYDOWN, VK_BACK, 0);
    EXPECT_EQ(g_pSongUI->m_room, kRoomControlRoom);
    EXPECT_EQ(g_pSong->GetDeckTrack(11), original) << "No: the track is discarded";
    EXPECT_EQ(FxRoom().workingCopy, nullptr);

    for (bool ctrl : {false, true}) {
        // Entered without a deck, so there is no rendered track to ask about and Q leaves at once,
        // with or without Ctrl.
        Enter(-1);
        if (ctrl) Hold(VK_CONTROL);
        FxRoomProc(m_window, WM_KEYDOWN, 'Q', 0);
        Release(VK_CONTROL);
        EXPECT_EQ(g_pSongUI->m_room, kRoomCredits) << (ctrl ? "Ctrl+Q" : "Q");
        DiscardFxTrack();
    }
}

TEST_F(FxStudioTest, ASecondEntryLoadsNoPicturesAgain)
{
    Enter(-1);
    // The same object at the same place after the second entry, and an unchanged count, show that
    // the list was neither rebuilt nor added to.
    CObject* first = FxEffectSprites()[0];
    DiscardFxTrack();
    Enter(-1);
    EXPECT_EQ(FxEffectSprites()[0], first);
    EXPECT_EQ(FxEffectSprites().GetSize(), kFxPictureCount);
}

// Picks the menu item with the given text (0: dismissed) and lists what it offered.
int PickItem(HMENU menu, const std::string& wanted, std::vector<std::string>& offered)
{
    // Stays 0 when no text matches, which the room takes as a dismissed menu.
    int picked = 0;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[MAX_PATH] = {};
        GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
        offered.push_back(text);
        // Folders such as [Sweeps] are plain items with their own ids; choosing one makes the room
        // open a further menu.
        if (wanted == text) picked = static_cast<int>(GetMenuItemID(menu, i));
    }
    return picked;
}

TEST_F(FxStudioTest, TheEffectMenuWalksTheFolderIntoASlot)
{
    LoadTone(10);
    Enter(10);
    const std::string root = m_dir + "\\Effects\\";
    CreateDirectoryA((m_dir + "\\Effects").c_str(), nullptr);
    CreateDirectoryA((root + "Sweeps").c_str(), nullptr);
    CDSPEffect deep;
    deep.SetType(kVolumeSweep);
    deep.m_values[0] = 77;
    ASSERT_EQ(SaveFxFile((root + "Sweeps\\deep.fx").c_str(), &deep), 1);
    snprintf(g_szEffectsFolder, sizeof g_szEffectsFolder, "%s", root.c_str());
    // One entry is used for each menu that opens: first the folder, then the file in it.
    std::vector<std::string> picks{"[Sweeps]", "deep.fx"};
    std::vector<std::vector<std::string>> menus;
    Rooms().trackPopupMenu = [&](HMENU menu, UINT, int, int, HWND) {
        // Added before anything is picked, so the size of menus counts the menus opened, even
        // dismissed ones.
        menus.emplace_back();
        if (picks.empty()) return 0;
        // Copied, because erasing the first entry would invalidate a reference to it.
        const std::string wanted = picks.front();
        picks.erase(picks.begin());
        return PickItem(menu, wanted, menus.back());
    };
    // Each slot has two items in a row, so the button of slot 2 is at offset 4.
    Send(WM_RBUTTONUP, Centre(kItemSlotButtons + 2 * 2));
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_NE(std::find(menus[0].begin(), menus[0].end(), "[Sweeps]"), menus[0].end());
    EXPECT_NE(std::find(menus[1].begin(), menus[1].end(), "deep.fx"), menus[1].end());
    EXPECT_DOUBLE_EQ(g_pDSPUI->GetSlot(2)->m_values[0], 77);
    EXPECT_EQ(g_pDSPUI->GetCurrentSlot(), 2);
    EXPECT_TRUE(FxRoom().renderPending);

    // While the song plays, a right click opens no menu.
    menus.clear();
    g_pSong->m_playing = 1;
    Send(WM_RBUTTONUP, Centre(kItemSlotButtons));
    g_pSong->m_playing = 0;
    EXPECT_TRUE(menus.empty());
}

// ---- parameter dialogs, driven on their real windows ----

struct DialogSteps {
    // The members down to typedMaximum tell Drive what to do; the rest is what it reads back.
    // Assigning a short list such as {1, false} sets the others to their defaults, so nothing is
    // left over from the dialog before.
    int unitChoice = -1;  // list index chosen, -1 none
    bool ok = true;
    const char* typedValue = nullptr;  // texts typed into the three edits, null: left as shown
    const char* typedMinimum = nullptr;
    const char* typedMaximum = nullptr;
    std::string value, unitShown, minimumShown, maximumShown;
    bool integerChecked = false;
};

// Drive is a plain function and cannot capture a test's local, so it finds its steps here. It must
// point to a living object whenever a dialog opens.
DialogSteps* g_steps = nullptr;

// Works the dialog as a user would: picks the unit, types the texts, reads back what is shown and
// closes with OK or Cancel. The order matters, since a unit change rewrites the edits and would
// replace texts typed before it.
void Drive(UINT, HWND dialog)
{
    DialogSteps& s = *g_steps;
    if (s.unitChoice >= 0) {
        const HWND list = GetDlgItem(dialog, 1275);
        SendMessageA(list, CB_SETCURSEL, s.unitChoice, 0);
        // CB_SETCURSEL does not notify the parent window, so the selection change is reported by
        // hand; without it nothing would be converted.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(1275, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    }
    if (s.typedValue) SetDlgItemTextA(dialog, 1003, s.typedValue);
    if (s.typedMinimum) SetDlgItemTextA(dialog, 1273, s.typedMinimum);
    if (s.typedMaximum) SetDlgItemTextA(dialog, 1274, s.typedMaximum);
    char text[64] = {};
    GetDlgItemTextA(dialog, 1003, text, sizeof text);
    s.value = text;
    GetDlgItemTextA(dialog, 1273, text, sizeof text);
    s.minimumShown = text;
    GetDlgItemTextA(dialog, 1274, text, sizeof text);
    s.maximumShown = text;
    s.integerChecked = IsDlgButtonChecked(dialog, 1052) == BST_CHECKED;
    // Posted, so the dialog closes from its own message loop after Drive has returned.
    PostMessageA(dialog, WM_COMMAND, s.ok ? IDOK : IDCANCEL, 0);
}

TEST_F(FxStudioTest, ParameterDialogsConvertUnitsOnlyOnOk)
{
    SetDialogHook([](UINT, CDialog&) { return kShowDialog; });
    SetDialogDriver(Drive);
    DialogSteps steps;
    g_steps = &steps;
    CDSPEffect effect;
    effect.SetType(31);  // Comb Filter: its first three parameters are frequencies
    // Puts the first parameter back to a real number with the range 0 to 20000, so that each case
    // starts free of the one before.
    const auto frequency = [&](double value, short unit) {
        effect.m_values[0] = value;
        effect.m_units[0] = unit;
        effect.m_kinds[0] = kKindReal;
        effect.m_minimums[0] = 0;
        effect.m_maximums[0] = 20000;
    };

    // 440 Hz to kHz shows 0.440000; Cancel leaves value, unit and range.
    frequency(440, kUnitHz);
    // List index 1 is kilohertz: 440 / 1000 shows as 0.440000 and the maximum 20000 as 20.000000.
    // Cancel must drop all of it.
    steps = {1, false};
    EditFxFrequencyParam(&effect, 0);
    EXPECT_EQ(steps.value, "0.440000");
    EXPECT_EQ(steps.maximumShown, "20.000000");
    EXPECT_DOUBLE_EQ(effect.m_values[0], 440);
    EXPECT_EQ(effect.m_units[0], kUnitHz);
    EXPECT_DOUBLE_EQ(effect.m_maximums[0], 20000);

    // To a note name: 69, "Integer Values" checked; OK stores an integer note.
    steps = {2, true};
    EditFxFrequencyParam(&effect, 0);
    EXPECT_EQ(steps.value, "69.000000");
    EXPECT_TRUE(steps.integerChecked);
    EXPECT_EQ(effect.m_units[0], kUnitNote);
    EXPECT_EQ(effect.m_kinds[0], kKindInteger);
    EXPECT_DOUBLE_EQ(effect.m_values[0], 69);

    // Note 60 to hertz: about 261.6.
    frequency(60, kUnitNote);
    // Nine semitones below that A: 440 * 2^(-9/12) is about 261.63.
    steps = {0, false};
    EditFxFrequencyParam(&effect, 0);
    EXPECT_NEAR(std::atof(steps.value.c_str()), 261.6, 0.05);

    // Milliseconds to bars keeps the number, with the range 0 to 32.
    effect.m_values[0] = 250;
    effect.m_units[0] = kUnitMs;
    effect.m_minimums[0] = 0;
    effect.m_maximums[0] = 1000;
    // A time has no fixed length in bars, so 250 stays as it is although the new range ends at 32.
    steps = {6, true};
    EditFxTimeParam(&effect, 0);
    EXPECT_EQ(steps.value, "250.000000");
    EXPECT_EQ(steps.minimumShown, "0.000000");
    EXPECT_EQ(steps.maximumShown, "32.000000");
    EXPECT_EQ(effect.m_units[0], kUnitBars);
    g_steps = nullptr;
}

TEST_F(FxStudioTest, TypedNumbersThatAreNoNumbersLeaveTheParameter)
{
    LoadTone(3);
    Enter(3);
    SetSweep(0, 100, 50);
    SetDialogHook([](UINT, CDialog&) { return kShowDialog; });
    SetDialogDriver(Drive);
    DialogSteps steps;
    g_steps = &steps;
    CDSPEffect& effect = *g_pDSPUI->GetCurrentEffect();
    const double value = effect.m_values[0], minimum = effect.m_minimums[0], maximum = effect.m_maximums[0];
    // "nan" and "inf" read as numbers with "%lf": they are not numbers a fader can hold.
    const char* const texts[] = {"nan", "inf", "-inf", "1e999"};
    for (const char* text : texts) {
        steps = {};
        // All three edits get the text at once, so the value and both ends of the range have to
        // refuse it.
        steps.typedValue = steps.typedMinimum = steps.typedMaximum = text;
        EditFxParam(&effect, 0);
        EXPECT_DOUBLE_EQ(effect.m_values[0], value) << text;
        EXPECT_DOUBLE_EQ(effect.m_minimums[0], minimum) << text;
        EXPECT_DOUBLE_EQ(effect.m_maximums[0], maximum) << text;
    }
    // A minimum above the maximum and huge numbers are kept as typed, within the type's limits.
    steps = {};
    steps.typedValue = "1e300";
    steps.typedMinimum = "80";
    steps.typedMaximum = "-1e300";
    EditFxParam(&effect, 0);
    g_steps = nullptr;
    // Drawing and rendering must both get through a range turned upside down and a value far
    // outside it.
    g_pDSPUI->DrawFader(0);
    EXPECT_EQ(FxRenderEffects(), 1);
}

TEST_F(FxStudioTest, TheBusyThreadStartsOnceAndStopsOnce)
{
    Enter(-1);
    // The second round shows that a stopped thread can be started again.
    for (int round = 0; round < 2; ++round) {
        StartFxBusyThread();
        const HANDLE first = FxRoom().busyThread;
        ASSERT_NE(first, nullptr);
        StartFxBusyThread();
        EXPECT_EQ(FxRoom().busyThread, first) << "a second start while one runs starts no second thread";
        StopFxBusyThread();
        EXPECT_FALSE(IsFxBusy());
        // A second stop finds no thread and must come back without waiting for one.
        StopFxBusyThread();
        EXPECT_FALSE(IsFxBusy());
    }
}

TEST_F(FxStudioTest, AFailedRenderPutsNothingIntoTheMix)
{
    // The key and the button reach the same command, so both are held to the same result.
    for (bool key : {false, true}) {
        CTrk* original = LoadTone(2);
        Enter(2);
        SetSweep(0, 100, 50);
        SetTrackEffectRenderer([](const TrackEffectSlot&, CTrk&, float) { return false; });
        boxes.clear();
        // With a render pending the room first asks whether to process the sound; Yes starts the
        // render that then fails.
        answers.push_back(IDYES);  // process the sound first
        if (key) {
            Hold(VK_CONTROL);
            FxRoomProc(m_window, WM_KEYDOWN, 'L', 0);
            Release(VK_CONTROL);
        } else {
            Click(Centre(kItemTransportDown + 2));
        }
        EXPECT_EQ(g_pSong->GetDeckTrack(2), original) << (key ? "Ctrl+L" : "Load to Mix");
        EXPECT_EQ(g_pSongUI->m_room, kRoomFxStudio) << "the room stays with its settings";
        EXPECT_TRUE(FxRoom().renderPending);
        // Brings the working renderer back and drops the room's track, so the second round does
        // not begin with leftovers.
        InstallTrackEffectRendering();
        DiscardFxTrack();
    }
}

TEST_F(FxStudioTest, UndoFilesLeftBehindOrDamagedAreNotRenderedFrom)
{
    LoadTone(1);
    Enter(1);
    // A read-only result of an earlier run goes on the next entry.
    const CString stale = FxUndoFilePath(5);
    FILE* file = std::fopen(stale, "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("left by another run", file);
    std::fclose(file);
    // Windows refuses to delete a read-only file, so the next entry has to clear the attribute
    // before it deletes.
    SetFileAttributesA(stale, FILE_ATTRIBUTE_READONLY);
    Enter(1);
    EXPECT_FALSE(Exists(stale));
    // Clears up if the check above failed, so the file does not spoil the rest of the test;
    // otherwise both calls find nothing.
    SetFileAttributesA(stale, FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(stale);

    // A damaged newest file: reported, the render starts from the base track, the file goes.
    SetSweep(0, 100, 80);
    SetSweep(1, 90, 80);
    // Nothing has been rendered since the entry, so file 5 looks like the finished chain. Had it
    // been accepted, no slot would have been rendered at all.
    file = std::fopen(FxUndoFilePath(5), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("damaged", file);
    std::fclose(file);
    RecordRenders();
    boxes.clear();
    EXPECT_EQ(FxRenderEffects(), 1);
    EXPECT_EQ(m_rendered, (std::vector<double>{100, 90}));
    EXPECT_FALSE(BoxTexts().empty()) << "the damaged file is reported";
    EXPECT_FALSE(Exists(FxUndoFilePath(5)));
    boxes.clear();
    m_rendered.clear();
    SetSweep(1, 70, 80);
    // File 1, the result of slot 0, stays valid, so only slot 1 with its new 70 is rendered.
    DeleteFxUndoFiles(1);
    EXPECT_EQ(FxRenderEffects(), 1);
    EXPECT_EQ(m_rendered, std::vector<double>{70}) << "the render goes on from the first slot's file";
    EXPECT_TRUE(BoxTexts().empty());

    // A temporary folder that cannot be written: the render works, only nothing is kept.
    std::snprintf(FxRoom().tempBase, sizeof FxRoom().tempBase, "%s\\missing\\dsptemp", m_dir.c_str());
    m_rendered.clear();
    // No slot has changed since the last render. Both run again because the undo path now points
    // into a folder that does not exist, where no earlier result can be found.
    EXPECT_EQ(FxRenderEffects(), 1);
    EXPECT_EQ(m_rendered, (std::vector<double>{100, 70}));
    EXPECT_FALSE(Exists(FxUndoFilePath(1)));
}

TEST_F(FxStudioTest, AWaveTrackRendersFromItselfAndStaysAWaveTrack)
{
    LoadWaveTone(4);
    Enter(4);
    SetSweep(0, 100, 80);
    SetSweep(1, 90, 80);
    ASSERT_EQ(FxRenderEffects(), 1);
    EXPECT_TRUE(FxRoom().workingCopy->IsMadeFromWave());
    SetSweep(1, 60, 80);
    // Leaves the result of slot 0 in place, so this render can begin at another point than the
    // first one; the mark of a wave track has to survive that as well.
    DeleteFxUndoFiles(1);
    ASSERT_EQ(FxRenderEffects(), 1);
    EXPECT_TRUE(FxRoom().workingCopy->IsMadeFromWave()) << "the render after a change of slot 1";
}

TEST_F(FxStudioTest, AMixReplacedFromOutsideDuringAQuestionEndsTheCommand)
{
    // Another program asks for a new mix while the question is open: the box
    // lets its message in, the studio goes to the Remixing Studio and the
    // song with the deck's track is freed.
    bool asked = false;
    // The mix is replaced from inside the box, while the command that opened it is still running.
    // The command must look at the room again after the answer, since the tracks it knew are gone.
    SetMessageBoxHook([&](HWND, const char*, const char*, UINT) {
        // Later boxes just get Yes, so the mix is replaced once in each round.
        if (!asked) {
            asked = true;
            m_ui->ShowRemixRoom();
            NewMix(0);
        }
        return IDYES;
    });
    for (int button : {2, 5}) {  // Load to Mix (401), Back (404)
        LoadTone(2);
        Enter(2);
        SetSweep(0, 100, 50);
        // Back asks its question only about a rendered track, while Load to Mix asks while a
        // render is pending, so only Back needs the render first.
        if (button == 5) ASSERT_EQ(FxRenderEffects(), 1);
        asked = false;
        Click(Centre(kItemTransportDown + button));
        ASSERT_TRUE(asked);
        EXPECT_EQ(g_pSongUI->m_room, kRoomRemixingStudio) << button;
        EXPECT_TRUE(g_pSong->IsDeckTrackEmpty(2)) << button << ": nothing goes into the new mix";
    }
}

TEST_F(FxStudioTest, LoadSoundCancelledKeepsTheRenderedTrackOfferedBack)
{
    CTrk* original = LoadTone(6);
    Enter(6);
    SetSweep(0, 100, 50);
    ASSERT_EQ(FxRenderEffects(), 1);
    Shell().loadTrackResult = 0;  // the file box is cancelled
    answers.push_back(IDNO);      // not saved as a file
    Click(Centre(kItemTransportDown + 3));
    // Saying No to saving is not yet a loss of the track; the flag may go only once another track
    // has really taken its place.
    EXPECT_TRUE(FxRoom().modified) << "nothing replaced the rendered track";
    // Uses up the swallowed release, so that the click on Back below counts.
    Send(WM_LBUTTONUP, {0, 0});  // the release swallowed after the box
    boxes.clear();
    answers.push_back(IDYES);
    Click(Centre(kItemTransportDown + 5));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"You have modified this track.  Do you want to load it back to the mix?"});
    EXPECT_NE(g_pSong->GetDeckTrack(6), original) << "Back still offers it to its deck";
}

// ---- the room on the screen ----

TEST_F(FxStudioTest, ScreenshotsOfTheRoomAndOfABusyFrame)
{
    LoadTone(0, "Bass Loop");
    LoadTone(5, "Drums");
    g_pSong->m_title = "FX Smoke";
    Enter(5);
    SetSweep(0, 100, 40);
    SetSweep(1, 80, 100);
    g_pDSPUI->ChangeSlot(0);
    g_pDSPUI->RedrawAll();
    std::vector<DWORD> room = CaptureSkin();
    ASSERT_TRUE(KeepScreenshot("fx-studio", room));
    // Rules out a blank or nearly empty picture, which would be saved without complaint.
    EXPECT_GT(DistinctColours(room), 20);

    // A long render: the busy thread steps the animation meanwhile.
    std::vector<DWORD> busy;
    RecordRenders();
    m_onRender = [&] {
        // Two slots are rendered; the frame is taken during the first, and the second passes
        // straight through.
        if (!busy.empty()) return;
        // Holds up the render for a real 400 ms, since the recorded waits take no time, and so
        // lets the busy thread draw.
        Sleep(400);
        busy = CaptureSkin();
    };
    Click(Centre(kItemTransportDown + 1));
    ASSERT_FALSE(busy.empty());
    ASSERT_TRUE(KeepScreenshot("fx-studio-busy", busy));
    // The busy indicator shows another frame than the idle one.
    int differing = 0;
    // The captures are rows of 640 pixels, so the point x, y is at y * 640 + x. Comparing the
    // indicator alone keeps other changes on the screen out of the count.
    for (int y = kBusyIndicator.top; y < kBusyIndicator.bottom; ++y)
        for (int x = kBusyIndicator.left; x < kBusyIndicator.right; ++x) differing += busy[y * 640 + x] != room[y * 640 + x];
    EXPECT_GT(differing, 0) << "a busy frame was drawn during the render";
    EXPECT_EQ(Shell().previews.size(), 1u);
}

}  // namespace
}  // namespace roomtest
