// The Remixing Studio's key map, row by row of its layout table, with the
// keyboard held through the rooms' key seam.
#include <gtest/gtest.h>

#include "model/Song.h"
#include "rooms/RemixRoom.h"
#include "rooms/RemixRoomState.h"
#include "tests/rooms/RoomHarness.h"

namespace roomtest {
namespace {

// Feeds key events to RemixKeyToCommand under chosen conditions and checks the command code that
// comes back. One loop runs the table, setting the song, the Shift flag and the held keys before
// each lookup; the later tests cover sequences in which an earlier event changes the answer to a
// later one. That memory sits in globals such as g_nShiftFlag, g_nMacroReleased and
// g_bMacroTimerArmed, so the order of calls within a test matters. Code 26 is the answer when an
// event leaves the caller no command to run.
constexpr int D = kKeyDown, U = kKeyUp, A = kSysKeyDown;

// One lookup: the event, the conditions in force when it arrives, and the code expected. For
// example, {'7', D, 1, 0, 1, 0, 0, 15} presses 7 with Ctrl held and the second bank selected: the
// digit's deck 7 moves up by 8 to 15, and Ctrl makes no difference to it.
struct KeyRow {
    // Either a virtual key or a command code well above the virtual-key range, which the same
    // function translates: 32777 goes in and 63 comes out.
    UINT key;
    // D, U or A from above. The kind can change the code: B gives 40985 when pressed, but 40987
    // when released or pressed with Alt.
    int kind;
    bool ctrl;        // Ctrl held
    bool playing;
    bool bank;        // the second bank selected
    // Kept apart from crossfader although both concern Shift: this one is remembered from the last
    // Shift event, the other is the key's state at the moment of the lookup.
    bool shift;       // the Shift flag set by a Shift key-down
    bool crossfader;  // the hardware crossfader active (Shift held)
    int code;
};

// key, kind, ctrl, playing, bank, shift, crossfader -> code
const KeyRow kRows[] = {
    // The right hand's circle, decks 0..7, on every event kind.
    {'I', D, 0, 0, 0, 0, 0, 0}, {'I', U, 0, 0, 0, 0, 0, 0}, {'I', A, 0, 0, 0, 0, 0, 0},
    {'O', D, 0, 0, 0, 0, 0, 1}, {'L', U, 0, 0, 0, 0, 0, 2}, {VK_OEM_PERIOD, D, 0, 0, 0, 0, 0, 3},
    {VK_OEM_COMMA, A, 0, 0, 0, 0, 0, 4}, {'M', D, 0, 0, 0, 0, 0, 5}, {'J', U, 0, 0, 0, 0, 0, 6},
    {'U', D, 0, 0, 0, 0, 0, 7},
    // The left hand's circle, decks 8..15.
    {'E', D, 0, 0, 0, 0, 0, 8}, {'R', U, 0, 0, 0, 0, 0, 9}, {'F', A, 0, 0, 0, 0, 0, 10},
    {'V', D, 0, 0, 0, 0, 0, 11}, {'C', D, 0, 0, 0, 0, 0, 12}, {'X', U, 0, 0, 0, 0, 0, 13},
    {'S', D, 0, 0, 0, 0, 0, 14}, {'W', D, 0, 0, 0, 0, 0, 15},
    // Ctrl while stopped: the letters' commands, each on its one event kind.
    {'I', D, 1, 0, 0, 0, 0, 63}, {'I', U, 1, 0, 0, 0, 0, 26}, {'O', D, 1, 0, 0, 0, 0, 32771},
    {'L', D, 1, 0, 0, 0, 0, 26}, {'U', D, 1, 0, 0, 0, 0, 26}, {'E', D, 1, 0, 0, 0, 0, 32801},
    {'E', U, 1, 0, 0, 0, 0, 26}, {'R', U, 1, 0, 0, 0, 0, 77}, {'R', D, 1, 0, 0, 0, 0, 26},
    {'F', D, 1, 0, 0, 0, 0, 32803}, {'V', D, 1, 0, 0, 0, 0, 65}, {'C', D, 1, 0, 0, 0, 0, 64},
    {'X', D, 1, 0, 0, 0, 0, 66}, {'S', D, 1, 0, 0, 0, 0, 32772}, {'W', D, 1, 0, 0, 0, 0, 32774},
    {'W', U, 1, 0, 0, 0, 0, 26},
    // While the song plays Ctrl changes nothing.
    {'I', D, 1, 1, 0, 0, 0, 0}, {'R', U, 1, 1, 0, 0, 0, 9}, {'K', D, 1, 1, 0, 0, 0, 106},
    // The circles' centres and the other letters.
    {'K', U, 0, 0, 0, 0, 0, 106}, {'K', D, 1, 0, 0, 0, 0, 70}, {'K', U, 1, 0, 0, 0, 0, 26},
    {'D', A, 0, 0, 0, 0, 0, 107}, {'D', D, 1, 0, 0, 0, 0, 67}, {'Z', U, 0, 0, 0, 0, 0, 4148},
    {'Z', D, 1, 0, 0, 0, 0, 68}, {'Q', D, 0, 0, 0, 0, 0, 26}, {'Q', D, 1, 0, 0, 0, 0, 69},
    {'N', D, 1, 0, 0, 0, 0, 59}, {'H', D, 1, 0, 0, 0, 0, 29}, {'H', U, 1, 0, 0, 0, 0, 26},
    {'B', D, 0, 0, 0, 0, 0, 40985}, {'B', U, 0, 0, 0, 0, 0, 40987}, {'B', A, 0, 0, 0, 0, 0, 40987},
    {'B', D, 1, 0, 0, 0, 0, 99}, {'B', U, 1, 0, 0, 0, 0, 26}, {'A', D, 0, 0, 0, 0, 0, 40984},
    {'A', U, 0, 0, 0, 0, 0, 40986}, {'A', D, 1, 0, 0, 0, 0, 40984}, {'Y', U, 0, 0, 0, 0, 0, 26},
    // Digits and the pad repeat the right-hand circle; the bank moves them to 8..15.
    {'8', D, 0, 0, 0, 0, 0, 0}, {VK_NUMPAD9, U, 0, 0, 0, 0, 0, 1}, {'6', D, 0, 0, 0, 0, 0, 2},
    {VK_NUMPAD3, D, 0, 0, 0, 0, 0, 3}, {'2', A, 0, 0, 0, 0, 0, 4}, {'1', D, 0, 0, 0, 0, 0, 5},
    {'4', D, 0, 0, 0, 0, 0, 6}, {VK_NUMPAD7, D, 0, 0, 0, 0, 0, 7}, {VK_NUMPAD8, D, 0, 0, 1, 0, 0, 8},
    {'9', D, 0, 0, 1, 0, 0, 9}, {VK_NUMPAD1, D, 0, 0, 1, 0, 0, 13}, {'7', D, 1, 0, 1, 0, 0, 15},
    {'5', D, 0, 0, 0, 0, 0, 16}, {VK_NUMPAD5, U, 0, 0, 1, 0, 0, 16}, {'0', D, 0, 0, 0, 0, 0, 26},
    // Shift with 1, 2, 3 selects an effect preset; with 6 it is the B key; 4 ignores it.
    {'1', D, 0, 0, 0, 1, 0, 26}, {VK_NUMPAD2, U, 0, 0, 0, 1, 0, 26}, {'3', A, 0, 0, 0, 1, 0, 26},
    {'6', D, 0, 0, 0, 1, 0, 40985}, {VK_NUMPAD6, U, 0, 0, 0, 1, 0, 40987}, {'4', D, 0, 0, 0, 1, 0, 6},
    // The pad's operators, Space, Ctrl, Esc, Enter, Tab, ` and /.
    {VK_MULTIPLY, D, 0, 0, 0, 0, 0, 19}, {VK_ADD, U, 0, 0, 0, 0, 0, 17}, {VK_SUBTRACT, D, 0, 0, 0, 0, 0, 18},
    {VK_DIVIDE, A, 0, 0, 0, 0, 0, 20}, {VK_SPACE, U, 0, 0, 0, 0, 0, 17}, {VK_CONTROL, D, 0, 1, 0, 0, 0, 18},
    {VK_CONTROL, U, 0, 1, 0, 0, 0, 18}, {VK_CONTROL, D, 1, 0, 0, 0, 0, 26}, {VK_ESCAPE, U, 0, 0, 0, 0, 0, 22},
    {VK_RETURN, D, 0, 0, 0, 0, 0, 21}, {VK_RETURN, U, 0, 0, 0, 0, 0, 26}, {VK_TAB, D, 0, 0, 0, 0, 0, 123},
    {VK_TAB, A, 0, 0, 0, 0, 0, 26}, {VK_OEM_3, D, 0, 0, 0, 0, 0, 122}, {VK_OEM_2, U, 0, 0, 0, 0, 0, 4147},
    // Paging, Insert, Delete and the arrows (Alt gives the arrows' second meaning).
    {VK_PRIOR, D, 0, 0, 0, 0, 0, 89}, {VK_NEXT, D, 0, 0, 0, 0, 0, 90}, {VK_NEXT, U, 0, 0, 0, 0, 0, 26},
    {VK_INSERT, D, 0, 0, 0, 0, 0, 94}, {VK_DELETE, D, 0, 0, 0, 0, 0, 93}, {VK_LEFT, D, 0, 0, 0, 0, 0, 83},
    {VK_UP, D, 0, 0, 0, 0, 0, 24}, {VK_RIGHT, D, 0, 0, 0, 0, 0, 85}, {VK_DOWN, D, 0, 0, 0, 0, 0, 25},
    {VK_LEFT, A, 0, 0, 0, 0, 0, 84}, {VK_UP, A, 0, 0, 0, 0, 0, 87}, {VK_RIGHT, A, 0, 0, 0, 0, 0, 86},
    {VK_DOWN, A, 0, 0, 0, 0, 0, 88}, {VK_DOWN, U, 0, 0, 0, 0, 0, 26},
    // The crossfader keys rest while the hardware crossfader is active.
    {VK_OEM_4, D, 0, 0, 0, 0, 0, 71}, {VK_OEM_6, U, 0, 0, 0, 0, 0, 72}, {VK_OEM_7, A, 0, 0, 0, 0, 0, 73},
    {VK_OEM_4, D, 0, 0, 0, 0, 1, 26}, {VK_OEM_7, U, 0, 0, 0, 0, 1, 26},
    // F13 on release; F20..F24 on every kind.
    {VK_F13, U, 0, 0, 0, 0, 0, 77}, {VK_F13, D, 0, 0, 0, 0, 0, 26}, {VK_F20, D, 0, 0, 0, 0, 0, 102},
    {VK_F21, U, 0, 0, 0, 0, 0, 103}, {VK_F22, D, 0, 0, 0, 0, 0, 40960}, {VK_F23, U, 0, 0, 0, 0, 0, 40961},
    {VK_F24, A, 0, 0, 0, 0, 0, 40962},
    // Command codes of the mouse and the controller.
    {40984, D, 0, 0, 0, 0, 0, 40984}, {40987, U, 0, 0, 0, 0, 0, 40987}, {32775, D, 0, 0, 0, 0, 0, 32775},
    {32787, D, 0, 0, 0, 0, 0, 32787}, {32777, D, 0, 0, 0, 0, 0, 63}, {32778, D, 0, 0, 0, 0, 0, 67},
    {32779, D, 0, 0, 0, 0, 0, 85}, {32781, D, 0, 0, 0, 0, 0, 85}, {32780, D, 0, 0, 0, 0, 0, 83},
    {32782, D, 0, 0, 0, 0, 0, 83}, {32783, D, 0, 0, 0, 0, 0, 24}, {32785, D, 0, 0, 0, 0, 0, 24},
    {32784, D, 0, 0, 0, 0, 0, 25}, {32786, D, 0, 0, 0, 0, 0, 25}, {32788, D, 0, 0, 0, 0, 0, 22},
    {32788, D, 1, 0, 0, 0, 0, 22},
};

class RemixKeyMapTest : public RoomHarness {};

// Every condition is written for every row, off as well as on, so a row does not depend on its
// neighbours and rows can be added or reordered freely.
TEST_F(RemixKeyMapTest, EveryRowOfTheLayout)
{
    for (const KeyRow& row : kRows) {
        g_pSong->m_playing = row.playing;
        g_pSong->m_lockMode = row.bank;
        // The flag outlives the call that sets it, so rows without Shift send a release. Otherwise
        // the plain '5' or VK_ADD rows would run with whatever the last shifted row left behind.
        RemixKeyToCommand(VK_SHIFT, row.shift ? kKeyDown : kKeyUp);
        // Ctrl is a key state here, not an event, so no Ctrl message is sent to the map except by
        // the rows that test VK_CONTROL itself.
        row.ctrl ? Hold(VK_CONTROL) : Release(VK_CONTROL);
        row.crossfader ? Hold(VK_SHIFT) : Release(VK_SHIFT);
        // The rows have no names, so the message spells out all the inputs; a failed row does not
        // stop the ones after it.
        EXPECT_EQ(RemixKeyToCommand(row.key, row.kind), row.code)
            << "key " << row.key << " kind " << row.kind << " ctrl " << row.ctrl << " playing " << row.playing
            << " bank " << row.bank << " shift " << row.shift << " crossfader " << row.crossfader;
    }
    // The flag was set by hand with no playback behind it, so it is cleared whatever row happens
    // to stand last in the table.
    g_pSong->m_playing = 0;
}

// The release of another key must leave the flag alone, or Shift would be lost in the middle of a
// chord.
TEST_F(RemixKeyMapTest, ShiftFlagFollowsOnlyTheShiftKeysOwnEvents)
{
    RemixKeyToCommand(VK_SHIFT, kKeyDown);
    EXPECT_EQ(g_nShiftFlag, 1);
    RemixKeyToCommand('I', kKeyUp);
    EXPECT_EQ(g_nShiftFlag, 1);
    // Shift arriving as an Alt-kind key-down clears the flag; it does not count as a press.
    RemixKeyToCommand(VK_SHIFT, kSysKeyDown);
    EXPECT_EQ(g_nShiftFlag, 0);
}

// Shift with = gives 17, the same code as the pad's plus key, and the press is remembered so that
// its release gives 17 too. Without that, letting go of Shift first would leave the command
// pressed with no matching release.
TEST_F(RemixKeyMapTest, ShiftEqualsLatchesItsRelease)
{
    EXPECT_EQ(RemixKeyToCommand(VK_OEM_PLUS, kKeyDown), 26);  // = alone
    EXPECT_EQ(RemixKeyToCommand(VK_OEM_PLUS, kKeyUp), 26);
    RemixKeyToCommand(VK_SHIFT, kKeyDown);
    EXPECT_EQ(RemixKeyToCommand(VK_OEM_PLUS, kKeyDown), 17);
    RemixKeyToCommand(VK_SHIFT, kKeyUp);  // Shift let go first: the release still ends it
    EXPECT_EQ(RemixKeyToCommand(VK_OEM_PLUS, kKeyUp), 17);
    // The release before this one used up the latch, so = is back to having no command.
    EXPECT_EQ(RemixKeyToCommand(VK_OEM_PLUS, kKeyUp), 26);
}

// This lookup has a side effect besides its result. Bit 0 of a key's state is its toggle, and that
// is the bit checked; the code returned is 26 and says nothing about the change.
TEST_F(RemixKeyMapTest, NumLockIsTurnedBackOnWhenThePreferenceSaysSo)
{
    m_keyboard[VK_NUMLOCK] = 0;
    EXPECT_EQ(RemixKeyToCommand(VK_NUMLOCK, kKeyUp), 26);
    EXPECT_EQ(m_keyboard[VK_NUMLOCK] & 1, 1);
    g_pPreferences->m_toggleNumLock = 0;
    // Switched off again because the first half left it on; a toggle that now stays 0 shows that
    // the preference was obeyed.
    m_keyboard[VK_NUMLOCK] = 0;
    RemixKeyToCommand(VK_NUMLOCK, kKeyUp);
    EXPECT_EQ(m_keyboard[VK_NUMLOCK] & 1, 0);
}

// With a song, releasing Y gives 26, as the table has it; with none it gives 99. The pressed keys
// include Esc's command code 32788, which maps to 22 only when a song exists.
TEST_F(RemixKeyMapTest, WithoutASongOnlyYReleasedMaps)
{
    CSong* song = g_pSong;
    g_pSong = nullptr;
    EXPECT_EQ(RemixKeyToCommand('Y', kKeyUp), 99);
    for (UINT key : {UINT('Y'), UINT('I'), UINT(VK_F1), UINT(VK_ESCAPE), UINT(32788)})
        EXPECT_EQ(RemixKeyToCommand(key, kKeyDown), 26) << key;
    EXPECT_EQ(RemixKeyToCommand('I', kKeyUp), 26);
    // The checks above are EXPECTs, which do not leave the test on failure, so the song is put
    // back before the harness cleans up.
    g_pSong = song;
}

// Adding up the results works because IsTrackKey answers exactly 0 or 1. The digit 8 also reaches
// deck 0 through the map, yet it is not a track key.
TEST_F(RemixKeyMapTest, TrackKeysAreExactlyTheSixteenCircleKeys)
{
    int count = 0;
    for (UINT key = 0; key < 256; ++key) count += IsTrackKey(key);
    EXPECT_EQ(count, 16);
    for (UINT key : {UINT('I'), UINT('W'), UINT(VK_OEM_COMMA), UINT(VK_OEM_PERIOD)}) EXPECT_EQ(IsTrackKey(key), 1);
    for (UINT key : {UINT('K'), UINT('D'), UINT('8')}) EXPECT_EQ(IsTrackKey(key), 0);
}

// ---- macro keys ----

TEST_F(RemixKeyMapTest, MacroKeyStartsTheStoppedSongAndRecalls)
{
    // Playing needs at least one loaded track; without it the press below would end in a message
    // instead of a recall.
    LoadTone(0);
    // Recall codes run from 34 for F1, so F3, macro index 2, gives 36.
    EXPECT_EQ(RemixKeyToCommand(VK_F3, kKeyDown), 36);
    EXPECT_TRUE(g_pSong->IsPlaying());
    // 0 means the macro key is still down, the state in which the repeated press below is ignored.
    // The release sets it to 1 again.
    EXPECT_EQ(g_nMacroReleased, 0);
    EXPECT_EQ(RemixKeyToCommand(VK_F3, kKeyDown), 26) << "auto-repeat does nothing";
    EXPECT_EQ(RemixKeyToCommand(VK_F3, kKeyUp), 36);
    EXPECT_EQ(g_nMacroReleased, 1);
}

// While the song plays the press only arms the timer, and the release decides. For F1 to F8 a
// recall is 34 plus the index and a store 42 plus the index, so F3 gives 36 or 44. F9 to F12 have
// their own ranges: F9 stores as 117, F12 recalls as 116.
TEST_F(RemixKeyMapTest, MacroKeyWhilePlayingArmsTheHoldTimerAndShiftReleaseStores)
{
    LoadTone(0);
    ASSERT_EQ(StartPlayback(0), 1);
    EXPECT_EQ(RemixKeyToCommand(VK_F3, kKeyDown), 26);
    EXPECT_EQ(g_bMacroTimerArmed, 1);
    EXPECT_EQ(g_nMacroIndex, 2);
    Advance(400);
    EXPECT_EQ(RemixKeyToCommand(VK_F3, kKeyUp), 36) << "released before the hold: recall";
    EXPECT_EQ(g_bMacroTimerArmed, 0);
    RemixKeyToCommand(VK_F3, kKeyDown);
    // Shift goes down after the macro key, which shows that its state at the release is what
    // chooses between store and recall.
    RemixKeyToCommand(VK_SHIFT, kKeyDown);
    EXPECT_EQ(RemixKeyToCommand(VK_F3, kKeyUp), 44) << "Shift release stores";
    RemixKeyToCommand(VK_F9, kSysKeyDown);
    // The upper keys count from F9 in an index of their own, so F9 is 0 here.
    EXPECT_EQ(g_nMacroIndexHigh, 0);
    EXPECT_EQ(RemixKeyToCommand(VK_F9, kKeyUp), 117);
    RemixKeyToCommand(VK_SHIFT, kKeyUp);
    RemixKeyToCommand(VK_F12, kKeyDown);
    EXPECT_EQ(RemixKeyToCommand(VK_F12, kKeyUp), 116);
}

// A waiting song counts as playing, but the press recalls straight away instead of arming the hold
// timer.
TEST_F(RemixKeyMapTest, MacroKeyRecallsAtOnceWhileTheSongWaitsForItsFirstTrigger)
{
    LoadTone(0);
    StartPerformanceRecording();
    ASSERT_TRUE(g_pSong->IsWaitingForTrigger());
    EXPECT_EQ(RemixKeyToCommand(VK_F1, kKeyDown), 34);
    RemixKeyToCommand(VK_F1, kKeyUp);
    EXPECT_EQ(RemixKeyToCommand(VK_F10, kKeyDown), 114);
}

TEST_F(RemixKeyMapTest, MacroKeyWithoutTracksLeavesTheButtonUpAndTheLatchFree)
{
    EXPECT_EQ(RemixKeyToCommand(VK_F2, kKeyDown), 26);
    EXPECT_FALSE(g_pSong->IsPlaying());
    // Were this left at 0 by the failed start, the next press would be taken for auto-repeat and
    // the second message would not appear.
    EXPECT_EQ(g_nMacroReleased, 1);
    EXPECT_EQ(RemixKeyToCommand(VK_F2, kKeyDown), 26);
    EXPECT_EQ(boxes.size(), 2u) << "each press tried to play and said why not";
    EXPECT_EQ(RemixKeyToCommand(VK_F2, kKeyUp), 26);
}

}  // namespace
}  // namespace roomtest
