// The Remixing Studio's one keyboard layout: every key event (and every
// mouse or controller result re-dispatched as a key) becomes one command
// code of the room, 26 for none. The track keys address the decks by their
// place on the keyboard: the right hand's circle I O L . , M J U is decks
// 0..7 clockwise from the top, the left hand's E R F V C X S W decks 8..15;
// the digits and the numeric pad repeat the right-hand circle.
#include <array>

#include "app/MainWindow.h"
#include "model/Preferences.h"
#include "model/Song.h"
#include "render/SongUI.h"
#include "rooms/RemixRoom.h"
#include "rooms/RemixRoomState.h"
#include "rooms/RoomInput.h"
#include "util/USBController.h"

namespace {

constexpr int kNone = 26;

struct KeyCode {
    UINT key;
    int code;
};

constexpr std::array<UINT, 16> kTrackKeys = {'I', 'O', 'L', VK_OEM_PERIOD, VK_OEM_COMMA, 'M', 'J', 'U',
                                              'E', 'R', 'F', 'V', 'C', 'X', 'S', 'W'};
// Digits 8 9 6 3 2 1 4 7 (or the pad's) address decks 0..7 (8..15 in the second bank).
constexpr std::array<int, 8> kNumberDeckDigits = {8, 9, 6, 3, 2, 1, 4, 7};

// With the Ctrl flag: the letters that act, each on the one event kind given.
struct CtrlLetter {
    UINT key;
    int kind;
    int code;
};
constexpr CtrlLetter kCtrlLetters[] = {
    {'I', kKeyDown, 63},    {'O', kKeyDown, 32771}, {'E', kKeyDown, 32801}, {'R', kKeyUp, 77},
    {'F', kKeyDown, 32803}, {'V', kKeyDown, 65},    {'C', kKeyDown, 64},    {'X', kKeyDown, 66},
    {'S', kKeyDown, 32772}, {'W', kKeyDown, 32774}, {'K', kKeyDown, 70},    {'D', kKeyDown, 67},
    {'Z', kKeyDown, 68},    {'Q', kKeyDown, 69},    {'N', kKeyDown, 59},    {'H', kKeyDown, 29},
    {'B', kKeyDown, 99},
};

// Command codes of the mouse and the controller, passed on or translated.
constexpr KeyCode kPassedCodes[] = {
    {40984, 40984}, {40985, 40985}, {40986, 40986}, {40987, 40987}, {32775, 32775}, {32787, 32787},
    {32777, 63},    {32778, 67},    {32779, 85},    {32781, 85},    {32780, 83},    {32782, 83},
    {32783, 24},    {32785, 24},    {32784, 25},    {32786, 25},    {32788, 22},
};

// Keys that give their code on every event kind.
constexpr KeyCode kAllKinds[] = {
    {'K', 106},       {'D', 107},        {'Z', 4148},      {VK_MULTIPLY, 19}, {VK_ADD, 17},   {VK_SUBTRACT, 18},
    {VK_DIVIDE, 20},  {VK_SPACE, 17},    {VK_ESCAPE, 22},  {VK_OEM_2, 4147},  {VK_F20, 102},  {VK_F21, 103},
    {VK_F22, 40960},  {VK_F23, 40961},   {VK_F24, 40962},
};

// Keys that act on key-down only.
constexpr KeyCode kDownOnly[] = {
    {VK_RETURN, 21}, {VK_TAB, 123}, {VK_OEM_3, 122}, {VK_PRIOR, 89}, {VK_NEXT, 90}, {VK_INSERT, 94}, {VK_DELETE, 93},
};

// The arrows: key-down and Alt key-down.
struct ArrowKey {
    UINT key;
    int down, alt;
};
constexpr ArrowKey kArrows[] = {{VK_LEFT, 83, 84}, {VK_UP, 24, 87}, {VK_RIGHT, 85, 86}, {VK_DOWN, 25, 88}};

// The crossfader keys, which rest while the hardware crossfader is active.
constexpr KeyCode kCrossfaderKeys[] = {{VK_OEM_4, 71}, {VK_OEM_6, 72}, {VK_OEM_7, 73}};

template <typename Row, size_t N>
const Row* Find(const Row (&rows)[N], UINT key)
{
    for (const Row& row : rows)
        if (row.key == key) return &row;
    return nullptr;
}

int TrackKeyDeck(UINT key)
{
    for (size_t deck = 0; deck < kTrackKeys.size(); ++deck)
        if (kTrackKeys[deck] == key) return static_cast<int>(deck);
    return -1;
}

// 0..9 for a digit of the top row or the pad, else -1.
int Digit(UINT key)
{
    if (key >= '0' && key <= '9') return static_cast<int>(key - '0');
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return static_cast<int>(key - VK_NUMPAD0);
    return -1;
}

bool SecondBank() { return g_pSong->m_lockMode || g_pSong->m_lockModeOn; }

bool HardwareCrossfaderActive()
{
    if (IsKeyDown(VK_SHIFT)) return true;
    int position = 0;
    return g_USBController.connected && g_USBController.GetCrossfader(&position);
}

int LetterCommand(UINT key, int kind)
{
    if (g_nCtrlFlag) {
        for (const CtrlLetter& row : kCtrlLetters)
            if (row.key == key) return row.kind == kind ? row.code : kNone;
        if (TrackKeyDeck(key) >= 0) return kNone;
    }
    if (key == 'A') return kind == kKeyDown ? 40984 : 40986;
    if (key == 'B') return kind == kKeyDown ? 40985 : 40987;
    const int deck = TrackKeyDeck(key);
    return deck >= 0 ? deck : -1;
}

int NumberCommand(int digit, int kind)
{
    if (digit == 5) return 16;
    if (g_nShiftFlag && digit >= 1 && digit <= 3) {
        if (kind == kKeyDown && g_pSongUI) g_pSongUI->SelectFxPreset(static_cast<short>(digit));
        return kNone;
    }
    if (g_nShiftFlag && digit == 6) return kind == kKeyDown ? 40985 : 40987;
    for (size_t i = 0; i < kNumberDeckDigits.size(); ++i)
        if (kNumberDeckDigits[i] == digit) return static_cast<int>(i) + (SecondBank() ? 8 : 0);
    return kNone;
}

int EqualsCommand(int kind)
{
    if (kind == kKeyDown && g_nShiftFlag) {
        g_nEqualsLatch = 1;
        return 17;
    }
    if (kind == kKeyUp && g_nEqualsLatch) {
        g_nEqualsLatch = 0;
        return 17;
    }
    return kNone;
}

void KeepNumLockOn()
{
    if (!g_pPreferences || !g_pPreferences->m_toggleNumLock) return;
    BYTE state[256] = {};
    if (!Rooms().getKeyboardState(state)) return;
    state[VK_NUMLOCK] |= 1;
    Rooms().setKeyboardState(state);
}

// The twelve snapshot (macro) buttons on F1..F12: a press recalls (and,
// held while playing, arms the hold-to-store timer); a release recalls, or
// stores with Shift.
int MacroCommand(int i, int kind)
{
    const int j = i - 8;
    const int recall = i < 8 ? 34 + i : 113 + j;
    const int store = i < 8 ? 42 + i : 117 + j;
    if (kind == kKeyDown || kind == kSysKeyDown) {
        if (!g_nMacroReleased) return kNone;  // auto-repeat
        g_nMacroReleased = 0;
        g_nMacroIndex = i;
        g_nMacroIndexHigh = j;
        if (g_pSongUI) g_pSongUI->DrawMacroButtonDown(i);
        if (g_pSong->IsPlaying()) {
            ::SetTimer(g_hMainWnd, kMacroHoldTimer, kMacroHoldMs, nullptr);
            g_bMacroTimerArmed = 1;
            return g_pSong->IsWaitingForTrigger() ? recall : kNone;
        }
        if (StartPlayback(0)) return recall;
        if (g_pSongUI) g_pSongUI->DrawMacroButtonUp(i);
        g_nMacroReleased = 1;
        return kNone;
    }
    g_nMacroReleased = 1;
    g_nMacroIndex = i;
    g_nMacroIndexHigh = j;
    if (g_pSongUI) g_pSongUI->DrawMacroButtonUp(i);
    if (g_bMacroTimerArmed) {
        ::KillTimer(g_hMainWnd, kMacroHoldTimer);
        g_bMacroTimerArmed = 0;
    }
    if (!g_pSong->IsPlaying()) return kNone;
    return g_nShiftFlag ? store : recall;
}

int OtherKeyCommand(UINT key, int kind)
{
    if (const KeyCode* row = Find(kPassedCodes, key)) return row->code;
    if (const KeyCode* row = Find(kAllKinds, key)) return row->code;
    if (const KeyCode* row = Find(kDownOnly, key)) return kind == kKeyDown ? row->code : kNone;
    if (const ArrowKey* row = Find(kArrows, key))
        return kind == kKeyDown ? row->down : (kind == kSysKeyDown ? row->alt : kNone);
    if (const KeyCode* row = Find(kCrossfaderKeys, key)) return HardwareCrossfaderActive() ? kNone : row->code;
    if (key >= VK_F1 && key <= VK_F12) return MacroCommand(static_cast<int>(key - VK_F1), kind);
    switch (key) {
    case VK_OEM_PLUS: return EqualsCommand(kind);
    case VK_CONTROL: return g_pSong->IsPlaying() ? 18 : kNone;
    case VK_F13: return kind == kKeyUp ? 77 : kNone;
    case VK_NUMLOCK: KeepNumLockOn(); return kNone;
    default: return kNone;
    }
}

}  // namespace

int RemixKeyToCommand(UINT key, int kind)
{
    if (!g_pSong) {
        g_nCtrlFlag = 0;
        return key == 'Y' && kind == kKeyUp ? 99 : kNone;
    }
    g_nCtrlFlag = !g_pSong->IsPlaying() && IsKeyDown(VK_CONTROL) ? 1 : 0;
    if (key == VK_SHIFT) {
        g_nShiftFlag = kind == kKeyDown ? 1 : 0;
        return kNone;
    }
    const int letter = LetterCommand(key, kind);
    if (letter >= 0) return letter;
    const int digit = Digit(key);
    if (digit >= 0) return NumberCommand(digit, kind);
    return OtherKeyCommand(key, kind);
}
