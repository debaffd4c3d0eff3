// The rooms' mouse buttons on the generated skin: which control a press at a
// manifest rectangle takes, what its release returns, what stays pending.
#include "SongUIInputFixture.h"

#include "model/SessionList.h"
#include "model/Song.h"
#include "model/Trk.h"
#include "render/SongUI.h"

#include <cstring>
#include <functional>

namespace rendertest {
namespace {

// The remix and credits screens share the same mouse handlers and differ only in the screen shown
// beforehand; the other two rooms have handlers of their own.
enum Room { kRemix, kCredits, kControl, kRecording };

// Where a row presses: the middle of a skin item, or a layout point.
struct Place {
    int item;        // 0: use x, y
    int x = 0, y = 0;
};

// One press and release with the results wanted from both. A return of 26 carries no command: it
// comes from a press that merely sets a control pending as well as from one that takes nothing, so
// the pending value is what tells the two apart. A pending value of -1 means no control waits for
// the release.
struct ClickRow {
    const char* name;
    Room room;
    bool busy;  // the song plays, or the Recording Studio records
    Place press;
    int pressReturns;
    int pendingAfterPress;
    int releaseReturns;
    int pendingAfterRelease;
    Place release{};  // where the button comes up; none given: where it went down
};

// Runs table rows against the shared renderer. Where resolves the place, Enter shows the room, and
// Press and Release choose the handler, so a row needs to name only the room and what it expects.
class SongUIMouseTest : public SongUIInputTest {
protected:
    Point Where(const Place& p) { return p.item ? Centre(p.item) : At(p.x, p.y); }

    void Enter(Room room)
    {
        switch (room) {
        case kRemix:
            s_ui->ShowRemixRoom();
            break;
        case kCredits:
            s_ui->ShowCreditsScreen();
            break;
        case kControl:
            s_ui->ShowControlRoom();
            break;
        case kRecording:
            s_ui->ShowRecordingRoom();
            break;
        }
    }

    // The song is handed to the remix handlers, which can read its playing state, while the
    // recording handler is told through its busy argument. The -1 after the switch is a value that
    // no row expects as a return.
    int Press(Room room, bool busy, Point p)
    {
        switch (room) {
        case kRemix:
        case kCredits:
            return s_ui->OnRemixLButtonDown(p.x, p.y, s_song);
        case kControl:
            return s_ui->OnControlRoomLButtonDown(p.x, p.y);
        case kRecording:
            return s_ui->OnRecordingLButtonDown(p.x, p.y, busy);
        }
        return -1;
    }

    // Only the remix handler receives the release point. The Control Room and Recording Studio
    // releases take no coordinates, so they have just the pending control, and for the latter the
    // busy flag, to go by.
    int Release(Room room, bool busy, Point p)
    {
        switch (room) {
        case kRemix:
        case kCredits:
            return s_ui->OnRemixLButtonUp(p.x, p.y, s_song);
        case kControl:
            return s_ui->OnControlRoomLButtonUp();
        case kRecording:
            return s_ui->OnRecordingLButtonUp(busy);
        }
        return -1;
    }

    void Run(const ClickRow& row)
    {
        SCOPED_TRACE(row.name);
        // The framework calls SetUp once per test, not per row, so it is repeated here. Without it
        // a control that stays pending after its release, such as play, would carry over into the
        // next row.
        SetUp();
        Enter(row.room);
        // Set after SetUp, which stops the song. For the Recording Studio, busy means recording
        // and travels as an argument instead, so the song stays stopped there.
        s_song->m_playing = row.busy && row.room != kRecording;
        const Point p = Where(row.press);
        EXPECT_EQ(Press(row.room, row.busy, p), row.pressReturns);
        EXPECT_EQ(s_ui->m_pendingControl, row.pendingAfterPress);
        // A release place with all members zero means none was given, so a row cannot ask for a
        // release at layout point (0, 0) itself.
        const bool releaseElsewhere = row.release.item || row.release.x || row.release.y;
        EXPECT_EQ(Release(row.room, row.busy, releaseElsewhere ? Where(row.release) : p), row.releaseReturns);
        EXPECT_EQ(s_ui->m_pendingControl, row.pendingAfterRelease);
    }
};

// Skin items of the controls (the manifest gives their rectangles).
constexpr int kFn = 166, kTrack = 24, kMode = 316, kPreset = 413, kTransformer = 467, kMacro = 443;
// The remix, control and recording rows share these two items for help and quit, whereas the
// credits screen has its own buttons, starting at item 331.
constexpr int kHelp = 324, kQuit = 325, kTurntable0 = 471, kTurntable1 = 481;
// First items of the three rooms' button groups; a row adds the button's number, as in 343 + 5 for
// the Control Room's door to the Remixing Studio.
constexpr int kCreditsButton = 331, kControlButton = 343, kRecordingButton = 364;

// Covers presses both with the song stopped and with it playing. Several buttons answer only while
// it is stopped; stop is the reverse, and play answers in both states. A refused press leaves
// nothing pending, so its release returns 26 as well.
TEST_F(SongUIMouseTest, RemixingStudioButtons)
{
    // A function button's pending value is its offset from kFn. Presets start at 60, so preset 11
    // gives 71. Macros 1 and 8 give 34 and 41, but macro 9 goes on at 113, while their press codes
    // run on from 112 to 123. A transformer's release code is its press code plus 2: 40984, then
    // 40986. Track buttons return the same key for press and release and are not held as pending.
    // Play, quit and the presets stay pending after the release; the other controls here are
    // cleared.
    const ClickRow rows[] = {
        {"stop, stopped", kRemix, false, {kFn + 0}, 26, -1, 26, -1},
        {"stop, playing", kRemix, true, {kFn + 0}, 26, 0, 32788, -1},
        {"play, stopped", kRemix, false, {kFn + 1}, 26, 1, 32787, 1},
        {"play, playing", kRemix, true, {kFn + 1}, 26, 1, 32787, 1},
        {"record, stopped", kRemix, false, {kFn + 2}, 26, 2, 124, -1},
        {"record, playing", kRemix, true, {kFn + 2}, 26, -1, 26, -1},
        {"open mix, stopped", kRemix, false, {kFn + 3}, 26, 3, 32771, -1},
        {"open mix, playing", kRemix, true, {kFn + 3}, 26, -1, 26, -1},
        {"save mix, stopped", kRemix, false, {kFn + 4}, 26, 4, 32774, -1},
        {"save mix, playing", kRemix, true, {kFn + 4}, 26, -1, 26, -1},
        {"back, stopped", kRemix, false, {kFn + 5}, 26, 5, 32775, -1},
        {"back, playing", kRemix, true, {kFn + 5}, 26, -1, 26, -1},
        {"FX Studio, stopped", kRemix, false, {kFn + 6}, 26, 6, 6, -1},
        {"FX Studio, playing", kRemix, true, {kFn + 6}, 26, -1, 26, -1},
        {"Editing Studio", kRemix, false, {kFn + 7}, 26, 7, 7, -1},
        {"volume controls", kRemix, false, {kFn + 8}, 26, 8, 8, -1},
        {"clear session", kRemix, false, {kFn + 9}, 26, 9, 9, -1},
        {"new mix", kRemix, false, {kFn + 10}, 26, 10, 10, -1},
        {"load track", kRemix, false, {kFn + 11}, 26, 11, 11, -1},
        {"Recording Studio", kRemix, false, {kFn + 12}, 26, 12, 12, -1},
        {"copy sound", kRemix, false, {kFn + 13}, 26, 13, 13, -1},
        {"cut sound", kRemix, false, {kFn + 14}, 26, 14, 14, -1},
        {"paste sound, stopped", kRemix, false, {kFn + 15}, 26, 15, 15, -1},
        {"paste sound, playing", kRemix, true, {kFn + 15}, 26, -1, 26, -1},
        {"track button 0", kRemix, false, {kTrack + 0}, 0x49, -1, 0x49, -1},
        {"track button 3", kRemix, true, {kTrack + 3}, 0xBE, -1, 0xBE, -1},
        {"track button 4", kRemix, false, {kTrack + 4}, 0xBC, -1, 0xBC, -1},
        {"track button 15", kRemix, false, {kTrack + 15}, 0x57, -1, 0x57, -1},
        {"pan area", kRemix, false, {0, 310, 350}, 26, -1, 26, -1},
        {"tempo mode button", kRemix, false, {kMode + 1}, 26, -1, 26, -1},
        {"effect preset 0, stopped", kRemix, false, {kPreset + 0}, 26, 60, 26, 60},
        {"effect preset 11, playing", kRemix, true, {kPreset + 11}, 26, 71, 26, 71},
        {"transformer A", kRemix, false, {kTransformer + 0}, 40984, 51, 40986, -1},
        {"transformer B", kRemix, true, {kTransformer + 1}, 40985, 52, 40987, -1},
        {"macro 1", kRemix, false, {kMacro + 0}, 112, 34, 34, -1},
        {"macro 8", kRemix, false, {kMacro + 7}, 119, 41, 41, -1},
        {"macro 9", kRemix, false, {kMacro + 8}, 120, 113, 113, -1},
        {"macro 12", kRemix, true, {kMacro + 11}, 123, 116, 116, -1},
        {"help, stopped", kRemix, false, {kHelp}, 26, 48, 29, -1},
        {"help, playing", kRemix, true, {kHelp}, 26, -1, 26, -1},
        {"quit, stopped", kRemix, false, {kQuit}, 26, 49, 32804, 49},
        {"quit, playing", kRemix, true, {kQuit}, 26, -1, 26, -1},
        {"scratch deck A", kRemix, true, {kTurntable0}, 105, -1, 26, -1},
        {"scratch deck B", kRemix, false, {kTurntable1}, 105, -1, 26, -1},
        {"crossfader groove", kRemix, false, {0, 300, 288}, 26, -1, 26, -1},
        {"empty screen", kRemix, false, {0, 5, 470}, 26, -1, 26, -1},
        // The release goes by what is pending, not by where it happens.
        {"open mix released on empty screen", kRemix, false, {kFn + 3}, 26, 3, 32771, -1, {0, 5, 470}},
        {"track button 1 released on track button 2", kRemix, false, {kTrack + 1}, 0x4F, -1, 0x4F, -1, {kTrack + 2}},
        {"help released on quit", kRemix, false, {kHelp}, 26, 48, 29, -1, {kQuit}},
    };
    // Row order does not matter for pending or held controls, because Run resets them first. A
    // failed EXPECT does not stop the loop, and the trace names the row it belongs to.
    for (const ClickRow& row : rows)
        Run(row);
}

// Shows how the same idea differs between rooms. Quit, which stays pending after its release in
// the Remixing Studio, is cleared in these two studios. On the credits screen a click beside the
// buttons is not ignored either: its release returns 91, as the web link's does.
TEST_F(SongUIMouseTest, CreditsControlRoomAndRecordingStudio)
{
    // Pending values follow the button's offset: 22 + n in the Control Room and 36 + n in the
    // Recording Studio. Recording buttons 6 to 11 return that very number on release, for example
    // 36 + 7 = 43 for gain, while the earlier ones return other codes. While recording, stop is
    // still accepted, but play and help are refused.
    const ClickRow rows[] = {
        {"credits help", kCredits, false, {kCreditsButton + 0}, 26, 48, 29, -1},
        {"credits return", kCredits, false, {kCreditsButton + 1}, 26, 49, 98, -1},
        {"credits web link", kCredits, false, {kCreditsButton + 2}, 26, 50, 91, 50},
        {"credits elsewhere", kCredits, false, {0, 320, 200}, 26, -1, 91, -1},
        {"credits help released on return", kCredits, false, {kCreditsButton + 0}, 26, 48, 29, -1, {kCreditsButton + 1}},
        {"control new mix", kControl, false, {kControlButton + 0}, 26, 22, 59, -1},
        {"control open mix", kControl, false, {kControlButton + 1}, 26, 23, 32771, -1},
        {"control save mix", kControl, false, {kControlButton + 2}, 26, 24, 32772, -1},
        {"control export", kControl, false, {kControlButton + 3}, 26, 25, 32805, -1},
        {"control options", kControl, false, {kControlButton + 4}, 26, 26, 32773, -1},
        {"control Remixing Studio", kControl, false, {kControlButton + 5}, 26, 27, 32800, -1},
        {"control Recording Studio", kControl, false, {kControlButton + 6}, 26, 28, 32802, -1},
        {"control Editing Studio", kControl, false, {kControlButton + 7}, 26, 29, 32801, -1},
        {"control FX Studio", kControl, false, {kControlButton + 8}, 26, 30, 32803, -1},
        {"control help", kControl, false, {kHelp}, 26, 48, 29, -1},
        {"control quit", kControl, false, {kQuit}, 26, 49, 32804, -1},
        {"control nothing", kControl, false, {0, 5, 470}, 26, -1, 26, -1},
        {"recording stop", kRecording, false, {kRecordingButton + 0}, 26, 36, 22, -1},
        {"recording stop while recording", kRecording, true, {kRecordingButton + 0}, 26, 36, 22, -1},
        {"recording play", kRecording, false, {kRecordingButton + 1}, 26, 37, 21, -1},
        {"recording play while recording", kRecording, true, {kRecordingButton + 1}, 26, -1, 26, -1},
        {"recording record", kRecording, false, {kRecordingButton + 2}, 26, 38, 77, -1},
        {"recording load to mix", kRecording, false, {kRecordingButton + 3}, 26, 39, 97, -1},
        {"recording save WAV", kRecording, false, {kRecordingButton + 4}, 26, 40, 32772, -1},
        {"recording back", kRecording, false, {kRecordingButton + 5}, 26, 41, 28, -1},
        {"recording metronome", kRecording, false, {kRecordingButton + 6}, 26, 42, 42, -1},
        {"recording gain", kRecording, false, {kRecordingButton + 7}, 26, 43, 43, -1},
        {"recording trim", kRecording, false, {kRecordingButton + 8}, 26, 44, 44, -1},
        {"recording edit", kRecording, false, {kRecordingButton + 9}, 26, 45, 45, -1},
        {"recording CD player", kRecording, false, {kRecordingButton + 10}, 26, 46, 46, -1},
        {"recording volume controls", kRecording, false, {kRecordingButton + 11}, 26, 47, 47, -1},
        {"recording help", kRecording, false, {kHelp}, 26, 48, 29, -1},
        {"recording help while recording", kRecording, true, {kHelp}, 26, -1, 26, -1},
        {"recording quit", kRecording, false, {kQuit}, 26, 49, 32804, -1},
    };
    for (const ClickRow& row : rows)
        Run(row);
}

// A release is judged by the state at that moment, not by the state when the button went down.
// These cases change the song or the recording flag between the two calls, which the tables above
// cannot express because a row has one busy value for both.
TEST_F(SongUIMouseTest, ReleasesThatDependOnWhatHappenedMeanwhile)
{
    // Back pressed while stopped and released once the song plays: stop.
    Point back = Centre(kFn + 5);
    s_ui->OnRemixLButtonDown(back.x, back.y, s_song);
    // Only the flag changes. With the song still stopped the same release would give 32775; 32788
    // is the code that the stop button gives.
    s_song->m_playing = 1;
    EXPECT_EQ(s_ui->OnRemixLButtonUp(back.x, back.y, s_song), 32788);

    // Play's release sets the play-session mode bit.
    SetUp();
    // SetUp has just cleared the mode bits, so bit 0 can only come from this press and release.
    Point play = Centre(kFn + 1);
    s_ui->OnRemixLButtonDown(play.x, play.y, s_song);
    s_ui->OnRemixLButtonUp(play.x, play.y, s_song);
    EXPECT_TRUE(s_song->m_modeBits & 1);

    // The Control Room's release does not look at the point.
    SetUp();
    s_ui->ShowControlRoom();
    Point door = Centre(kControlButton + 5);
    s_ui->OnControlRoomLButtonDown(door.x, door.y);
    EXPECT_EQ(s_ui->OnControlRoomLButtonUp(), 32800);

    // A recorded stop keeps answering while recording; the others keep pending.
    SetUp();
    s_ui->ShowRecordingRoom();
    Point gain = Centre(kRecordingButton + 7);
    s_ui->OnRecordingLButtonDown(gain.x, gain.y, FALSE);
    // The refused release keeps 43 pending instead of dropping it. That is why the second release,
    // with recording over, returns 43 without another press.
    EXPECT_EQ(s_ui->OnRecordingLButtonUp(TRUE), 26);
    EXPECT_EQ(s_ui->m_pendingControl, 43);
    EXPECT_EQ(s_ui->OnRecordingLButtonUp(FALSE), 43);

    // Pending 18 (no press of this room sets it) still gives the options.
    s_ui->m_pendingControl = 18;
    EXPECT_EQ(s_ui->OnRecordingLButtonUp(FALSE), 32773);
    EXPECT_EQ(s_ui->m_pendingControl, -1);
}

TEST_F(SongUIMouseTest, CreditsExitPagesAndTheQuitScreen)
{
    // A click on the credits screen chooses the page to leave for: the web link gives the site's
    // address, any other spot tried here gives the local page.
    struct Case {
        Place place;
        const char* page;
    } const cases[] = {
        {{kCreditsButton + 2}, "http://www.example.com/velmaro/"},
        {{0, 320, 200}, "HTML\\KorvelLocal.htm"},
    };
    for (const Case& c : cases) {
        // Empties m_exitPage and both flags, so the second case cannot pass on what the first one
        // left behind.
        SetUp();
        // The quit screen is the credits room shown on the way out, which is why the remix
        // handlers take the clicks that follow.
        s_ui->ShowQuitScreen();
        EXPECT_EQ(s_ui->m_room, kRoomCredits);
        const Point p = Where(c.place);
        s_ui->OnRemixLButtonDown(p.x, p.y, s_song);
        EXPECT_EQ(s_ui->OnRemixLButtonUp(p.x, p.y, s_song), 91);
        EXPECT_STREQ(s_ui->m_exitPage, c.page);
        EXPECT_EQ(s_ui->m_bQuitting, 1);
        EXPECT_EQ(s_ui->m_bLeaveAfterCredits, 1);
    }
}

TEST_F(SongUIMouseTest, PunchInAndTheRecordedPerformanceRefusePresetsMacrosAndTheCrossfader)
{
    // Being armed is enough to refuse the controls. The tick lies before the punch range of 1000
    // to 2000, and playing alone is no obstacle: the table above has a preset accepted while the
    // song plays.
    s_song->m_playing = 1;
    s_song->m_punchArmed = 1;
    s_song->m_punchIn = 1000;
    s_song->m_punchOut = 2000;
    s_song->m_currentTick = 0;  // outside the punch range
    for (int item : {kPreset + 2, kMacro + 3}) {
        const Point p = Centre(item);
        EXPECT_EQ(s_ui->OnRemixLButtonDown(p.x, p.y, s_song), 26) << item;
        EXPECT_EQ(s_ui->m_pendingControl, -1) << item;
    }
    const Point groove = At(300, 288);
    // The drag flag is the measure here, because a press on the groove returns 26 whether it is
    // accepted or not.
    s_ui->OnRemixLButtonDown(groove.x, groove.y, s_song);
    EXPECT_EQ(s_ui->m_crossfaderDrag, 0);

    // Playing while recording: a preset click does not change the preset.
    SetUp();
    s_song->m_playing = 1;
    // SetUp has disarmed the punch, so the refusal now rests on this mode bit together with the
    // playing flag.
    s_song->m_modeBits = 2;
    const Point preset = Centre(kPreset + 1);
    s_ui->OnRemixLButtonDown(preset.x, preset.y, s_song);
    EXPECT_EQ(s_ui->m_pendingControl, -1);
}

// Windows sends a double click as down, up, double-click, up, so the handler sees the second press
// in place of a normal one. What it does depends on what is still pending from the first press.
TEST_F(SongUIMouseTest, DoubleClicks)
{
    // Track button 3: press and release give its key; a double click gives it
    // once more but holds nothing, so the next release gives nothing.
    const Point track = Centre(kTrack + 3);
    EXPECT_EQ(s_ui->OnRemixLButtonDown(track.x, track.y, s_song), 0xBE);
    EXPECT_EQ(s_ui->OnRemixLButtonUp(track.x, track.y, s_song), 0xBE);
    // The key is returned but the button is not recorded as held. A normal press would have
    // recorded it, and the release below would then return 0xBE again instead of 26.
    EXPECT_EQ(s_ui->OnRemixLButtonDblClk(track.x, track.y, s_song), 0xBE);
    EXPECT_EQ(s_ui->OnRemixLButtonUp(track.x, track.y, s_song), 26);

    // Transformer B lights on a double click too.
    const Point transformer = Centre(kTransformer + 1);
    // Same result as a single press: code 40985 and 52 pending, so a release can still follow it.
    EXPECT_EQ(s_ui->OnRemixLButtonDblClk(transformer.x, transformer.y, s_song), 40985);
    EXPECT_EQ(s_ui->m_pendingControl, 52);

    // A double click on the groove centres the crossfader.
    SetUp();
    // Starts away from the centre so that the jump to 100, the middle of 0 to 200, shows.
    s_song->SetCrossfader(30);
    const Point groove = At(300, 288);
    EXPECT_EQ(s_ui->OnRemixLButtonDblClk(groove.x, groove.y, s_song), 26);
    EXPECT_EQ(s_song->GetCrossfader(), 100);
    EXPECT_EQ(s_ui->m_crossfaderHighlight, 1);

    // With play pending, a double click ends it.
    SetUp();
    const Point play = Centre(kFn + 1);
    // Play stays pending even after its own release, so something else has to end it. The double
    // click does that and returns 26 instead of a command.
    s_ui->OnRemixLButtonDown(play.x, play.y, s_song);
    EXPECT_EQ(s_ui->OnRemixLButtonDblClk(play.x, play.y, s_song), 26);
    EXPECT_EQ(s_ui->m_pendingControl, -1);

    // Any other pending control stays, and the double click does nothing else.
    SetUp();
    const Point openMix = Centre(kFn + 3);
    s_ui->OnRemixLButtonDown(openMix.x, openMix.y, s_song);
    // The double click lands on a track button while open mix is pending. Neither its key 0xBE nor
    // a held button may result, and open mix still waits for its release.
    EXPECT_EQ(s_ui->OnRemixLButtonDblClk(track.x, track.y, s_song), 26);
    EXPECT_EQ(s_ui->m_pendingControl, 3);
    EXPECT_EQ(s_ui->m_pressedTrackButton, 99);

    // On the credits screen a double click presses like a click.
    SetUp();
    s_ui->ShowCreditsScreen();
    const Point creditsReturn = Centre(kCreditsButton + 1);
    // Return becomes pending as 49 and the release gives 98, the same pair as for a single click
    // in the credits table.
    EXPECT_EQ(s_ui->OnRemixLButtonDblClk(creditsReturn.x, creditsReturn.y, s_song), 26);
    EXPECT_EQ(s_ui->m_pendingControl, 49);
    EXPECT_EQ(s_ui->OnRemixLButtonUp(creditsReturn.x, creditsReturn.y, s_song), 98);
}

// Each drag presses in a slider's area, moves pixel by pixel and reads the value before the
// release, so the change has to take effect during the drag and not when the button comes up.
TEST_F(SongUIMouseTest, SliderDragsChangeTheSelectedTrackAndTheTempo)
{
    // The pan, volume and pitch setters are called for the current deck, so the values are read
    // back from this track.
    CTrk* track = s_song->GetCurrentTrack();
    ASSERT_NE(track, nullptr);

    // One drag. Pan, volume and tempo move by 1 per pixel within their limits: 120 + 20 stops at
    // 127, and 50 - 7 gives 43. Pitch moves by half a step per pixel with the fraction dropped
    // towards zero, so 5 pixels give 2 and -5 give -2.
    struct Drag {
        const char* name;
        // Both the index into the areas below and the value the renderer must show as its drag
        // mode.
        int mode;
        int dx;
        // Puts the slider at its starting value. SetUp resets only held and pending state, so the
        // result of an earlier drag would otherwise remain.
        std::function<void()> before;
        std::function<int()> value;
        int want;
    } const drags[] = {
        {"pan 120 + 20", 0, 20, [] { s_song->SetPan(120, 1, CSong::kDeckMeansCurrent); },
         [track] { return int(track->GetPan()); }, 127},
        {"volume 50 - 7", 2, -7, [] { s_song->SetVolume(50, 1, CSong::kDeckMeansCurrent); },
         [track] { return int(track->GetLevel()); }, 43},
        {"pitch 0 + 5", 3, 5, [] { s_song->SetTranspose(0, 1, CSong::kDeckMeansCurrent); },
         [track] { return int(track->GetTranspose()); }, 2},
        {"pitch 0 - 5", 3, -5, [] { s_song->SetTranspose(0, 1, CSong::kDeckMeansCurrent); },
         [track] { return int(track->GetTranspose()); }, -2},
        {"tempo 100 + 30", 1, 30, [] { s_song->SetTempo(100.0f); }, [] { return int(s_song->GetTempo()); }, 130},
    };
    // Indexed by drag mode, so the order counts: 0 pan, 1 tempo, 2 volume, 3 pitch.
    static const Place areas[4] = {{0, 310, 350}, {0, 470, 320}, {0, 260, 350}, {0, 370, 350}};
    for (const Drag& d : drags) {
        SetUp();
        d.before();
        const Point start = Where(areas[d.mode]);
        s_ui->OnRemixLButtonDown(start.x, start.y, s_song);
        EXPECT_EQ(s_ui->m_sliderDragMode, d.mode) << d.name;
        EXPECT_EQ(s_ui->m_sliderMode, d.mode) << d.name;
        // Moves one pixel at a time in the drag's direction, the last one at d.dx itself: for -7
        // the loop sends -1 to -7 and stops at -8.
        const int step = d.dx > 0 ? 1 : -1;
        for (int dx = step; dx != d.dx + step; dx += step)
            EXPECT_EQ(s_ui->OnSliderDrag(start.x + dx, start.y, s_song), 26);
        EXPECT_EQ(d.value(), d.want) << d.name;
        s_ui->OnRemixLButtonUp(start.x + d.dx, start.y, s_song);
        EXPECT_EQ(s_ui->m_sliderDragMode, 99) << d.name;
    }

    // Tempo: left from 25 by 10 pixels stops at 20; 3 pixels back gives 23 at once.
    SetUp();
    s_song->SetTempo(25.0f);
    const Point dial = Where(areas[1]);
    s_ui->OnRemixLButtonDown(dial.x, dial.y, s_song);
    // Ten pixels would lead to 25 - 10 = 15, but the tempo is held at its lower limit of 20.
    for (int dx = -1; dx >= -10; --dx)
        s_ui->OnSliderDrag(dial.x + dx, dial.y, s_song);
    EXPECT_EQ(int(s_song->GetTempo()), 20);
    // Counted from the press point this is 25 - 7 = 18, which would still show 20. Getting 23
    // means the pixels beyond the limit are forgotten and the 3 pixels back count from 20.
    s_ui->OnSliderDrag(dial.x - 7, dial.y, s_song);
    EXPECT_EQ(int(s_song->GetTempo()), 23);
}

TEST_F(SongUIMouseTest, CrossfaderDragAndItsKnob)
{
    // 52 pixels are 101 steps; the song keeps a position above the centre
    // stretched by 1.02 (151 is kept as 154); the knob stands 102/200 of
    // the position right of the groove's start.
    struct Case {
        int start, dx, stored, knobLeft;
    } const cases[] = {{50, 52, 154, 330}, {100, 52, 200, 354}, {100, -10, 81, 293}, {5, -10, 0, 252}};
    // Start 50 plus 101 steps is 151, kept as 154, and the knob stands at 252 + 154 * 102 / 200 =
    // 330. Start 100 would reach 201 and is held at 200, with the knob at 354. Ten pixels left are
    // 19 steps, so 100 becomes 81 and the knob stands at 293; from 5 the same drag ends at 0, with
    // the knob at 252.
    for (const Case& c : cases) {
        SetUp();
        s_song->SetCrossfader(c.start);
        const Point groove = At(300, 288);
        s_ui->OnRemixLButtonDown(groove.x, groove.y, s_song);
        ASSERT_EQ(s_ui->m_crossfaderDrag, 1);
        // The whole distance comes in one move, because the position is worked out from the press
        // point and not from the previous move.
        s_ui->OnSliderDrag(groove.x + c.dx, groove.y, s_song);
        EXPECT_EQ(s_song->GetCrossfader(), c.stored) << c.start << " + " << c.dx << " px";
        const RECT knob = s_ui->m_crossfaderKnob;
        EXPECT_EQ(knob.left, c.knobLeft);
        // The knob keeps the width of its sprite, item 312, wherever it stands.
        EXPECT_EQ(knob.right - knob.left, Item(312).right - Item(312).left);
        s_ui->OnRemixLButtonUp(groove.x + c.dx, groove.y, s_song);
        EXPECT_EQ(s_ui->m_crossfaderDrag, 0);
        EXPECT_EQ(s_ui->m_crossfaderHighlight, 0);
    }

    // Outside the Remixing Studio the knob neither moves nor draws.
    SetUp();
    s_song->SetCrossfader(40);
    // MoveCrossfader is called directly, without a press to record the start. Setting the start to
    // the current position leaves the offset of 30 as the only possible cause of a change, and the
    // room has to block it.
    s_ui->m_crossfaderStart = 40;
    s_ui->ShowControlRoom();
    s_ui->MoveCrossfader(30, s_song);
    EXPECT_EQ(s_song->GetCrossfader(), 40);
}

// The song keeps a position above the centre stretched; a drag that starts
// there must not stretch it again on every move.
TEST_F(SongUIMouseTest, CrossfaderDragAboveTheCentreDoesNotCreep)
{
    const Point groove = At(300, 288);
    // 153 is what a plain position of 150 becomes when stretched: 150 * 1.02.
    // SetCrossfaderPosition stores it as it is, so the drag begins from a value already stretched.
    s_song->SetCrossfaderPosition(153);  // as a replayed performance leaves it
    s_ui->OnRemixLButtonDown(groove.x, groove.y, s_song);
    ASSERT_EQ(s_ui->m_crossfaderDrag, 1);
    for (int move = 1; move <= 5; ++move) {
        // Taking 153 as a plain position would give 153 * 1.02, about 156, on the first move and
        // more on each later one. The start has to be brought back to its unstretched form before
        // the offset is added.
        s_ui->OnSliderDrag(groove.x, groove.y + move, s_song);  // straight down: no sideways offset
        EXPECT_EQ(s_song->GetCrossfader(), 153) << "move " << move;
    }
    // A pixel is worth almost two steps, 101 / 52, so even the smallest sideways move must leave
    // 153. The exact value is left open because rounding decides it.
    s_ui->OnSliderDrag(groove.x - 1, groove.y, s_song);  // a pixel to the left
    EXPECT_LT(s_song->GetCrossfader(), 153);
    // Also measured from the press point, so going from one pixel left to one pixel right ends
    // above 153 and not back at it.
    s_ui->OnSliderDrag(groove.x + 1, groove.y, s_song);  // a pixel to the right
    EXPECT_GT(s_song->GetCrossfader(), 153);
    s_ui->OnRemixLButtonUp(groove.x + 1, groove.y, s_song);
}

// Selecting or deselecting every deck moves only the deck words to the
// previous display state; the rest of it still names what the screen shows.
TEST_F(SongUIMouseTest, SelectAndDeselectAllKeepThePreviousControlWords)
{
    constexpr int kCrossfaderWord = SongSnapshot::kCrossfader, kTempoWord = SongSnapshot::kTempo;
    for (bool select : {true, false}) {
        SetUp();
        // The first 16 words belong to the decks. The 6 is merely a recognisable value that must
        // turn up in the previous state.
        for (int deck = 0; deck < 16; ++deck) s_ui->m_displayState.values[deck] = 6;
        // The two states hold different crossfader words on purpose. Copying the whole display
        // state would turn the previous 120 into 150, and the checks below would catch it.
        s_ui->m_displayState.values[kCrossfaderWord] = 150;
        s_ui->m_prevDisplayState.values[kCrossfaderWord] = 120;
        // A second word beyond the decks, so that the check does not depend on the crossfader
        // alone.
        s_ui->m_prevDisplayState.values[kTempoWord] = 99;
        if (select)
            s_ui->SelectAllTrackLights(s_song);
        else
            s_ui->DeselectAllTrackLights(s_song);
        SCOPED_TRACE(select ? "select all" : "deselect all");
        // The previous state must hold the deck words as they were before the call, here 6 for
        // both selecting and deselecting.
        for (int deck = 0; deck < 16; ++deck) EXPECT_EQ(s_ui->m_prevDisplayState.values[deck], 6) << deck;
        EXPECT_EQ(s_ui->m_prevDisplayState.values[kCrossfaderWord], 120);
        EXPECT_EQ(s_ui->m_prevDisplayState.values[kTempoWord], 99);
    }
}

}  // namespace
}  // namespace rendertest
