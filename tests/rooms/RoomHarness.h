#pragma once
// The rooms in a test process: the studio's own main window and message
// dispatch, the renderer (graphics off: a renderer without a screen, as the
// offline tests use it), a real song made by New Mix in the track pool, the
// keyboard, cursor and clock seams held by the test, and the shell's
// services as recording fakes. Boxes are answered and recorded.
#include <memory>
#include <set>
#include <string>

#include "mfc/WinTypes.h"
#include "tests/rooms/ShellFakes.h"
#include "tests/util/BoxRecorder.h"

class CRealTimeDSPPresets;
class CSong;
class CTrk;

namespace roomtest {

// A loaded track with a pool of its own: one generated tone sample on key
// 60 and a trigger pattern of one beat, made at a tempo.
CTrk* MakeToneTrack(const char* name, float tempo = 120.0f, double hertz = 440.0);

// A mono 16-bit 44.1 kHz WAV of a tone; false when it cannot be written.
bool WriteToneWave(const std::string& path, DWORD frames);

// An empty real-time effect bank as g_pDSPPresets for a test's time.
class ScopedEffectBank {
public:
    ScopedEffectBank();
    ~ScopedEffectBank();
    CRealTimeDSPPresets& Bank() { return *m_bank; }

private:
    CRealTimeDSPPresets* m_previous;
    std::unique_ptr<CRealTimeDSPPresets> m_bank;
};

class RoomHarness : public BoxRecorder {
protected:
    void SetUp() override;
    void TearDown() override;
    // Handles what is left in the test window's queue. Dispatched, not
    // just removed: a pending paint comes back until the window validates it.
    void DrainWindowMessages();

    // Keys held down (GetAsyncKeyState reports them) and let go.
    void Hold(int key) { m_keysDown.insert(key); }
    void Release(int key) { m_keysDown.erase(key); }
    // Where the cursor is (screen coordinates).
    void PlaceCursor(int x, int y) { m_cursor = {x, y}; }
    POINT Cursor() const { return m_cursor; }
    // The studio's clock moves on.
    void Advance(DWORD ms) { m_now += ms; }
    DWORD Now() const { return m_now; }

    // Tone tracks on the decks of the current song.
    CTrk* LoadTone(int deck, const char* name = nullptr);
    // A track made from a generated WAV file (two seconds of a tone, four beats).
    CTrk* LoadWaveTone(int deck);
    // A recorded performance: a deck-state event of each deck at its tick.
    void RecordDeckEvents(std::initializer_list<std::pair<int, DWORD>> deckTicks);
    // The song's dispatch as the studio sends it keys.
    LRESULT SendKey(UINT message, WPARAM key);
    // The texts of the boxes shown so far.
    std::vector<std::string> BoxTexts() const;

    HWND m_window = nullptr;
    BYTE m_keyboard[256] = {};

private:
    std::set<int> m_keysDown;
    POINT m_cursor{0, 0};
    DWORD m_now = 100000;
};

}  // namespace roomtest
