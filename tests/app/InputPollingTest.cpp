// The idle pass's controller polling: the hardware crossfader, the XY pad
// driven by the stick and the preset buttons, with the controller's driver
// functions and the game controller read replaced.
#include <windows.h>

#include <string>

#include "app/StudioApp.h"
#include "app/StudioGlobals.h"
#include "mixer/EffectChain.h"
#include "mixer/RealTimeDSPFactory.h"
#include "mixer/RealTimeDSPPool.h"
#include "mixer/RealTimeDSPPresets.h"
#include "model/CrossfaderStretch.h"
#include "model/Song.h"
#include "render/SongUI.h"
#include "rooms/XYPad.h"
#include "tests/app/FakeRooms.h"
#include "tests/app/ShellFixture.h"
#include "tests/support/TestPaths.h"
#include "util/USBController.h"
#include "util/XYController.h"

namespace {

// The controller's functions are plain function pointers without a context argument, so the tests
// pass their readings through file-level variables.
int g_crossfader = 0;
int g_stickX = 0, g_stickY = 0;

int __cdecl ReadCrossfader(TrevoHandle, int* position)
{
    *position = g_crossfader;
    return 0;
}

int __cdecl ReadStick(TrevoHandle, int* x, int* y)
{
    *x = g_stickX;
    *y = g_stickY;
    return 0;
}

std::string g_presetFolder;

// Redirects just the preset directory to the scratch folder; every other setting gets its caller's
// fallback.
CString PresetSetting(LPCTSTR subkey, LPCTSTR value, LPCTSTR fallback)
{
    return std::string(subkey) == "SWEV Prompt" && std::string(value) == "Directory" ? CString(g_presetFolder.c_str())
                                                                                      : CString(fallback);
}

// Swaps the controller's driver functions for the readers above and puts the old ones back
// afterwards. The controller objects are global, so whatever a test changes in them would
// otherwise leak into the next one.
class InputPolling : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        m_savedController = {g_USBController.connected, g_USBController.GetCrossfaderPos,
                             g_USBController.GetJoystickPos};
        g_USBController.connected = 1;
        g_USBController.GetCrossfaderPos = ReadCrossfader;
        g_USBController.GetJoystickPos = ReadStick;
        // Forgets the previous crossfader reading, so the first poll of a test isn't taken for a
        // repeat.
        ResetInputPolling();
    }

    void TearDown() override
    {
        g_USBController.connected = m_savedController.connected;
        g_USBController.GetCrossfaderPos = m_savedController.crossfader;
        g_USBController.GetJoystickPos = m_savedController.stick;
        EnterRoom(kRoomControlRoom);
        // The pad is a member of this fixture, so the renderer must not keep pointing at it once
        // the test ends.
        GetRenderer().m_pXYPad = nullptr;
        if (m_bank) {
            // Cleared before the bank is deleted, so the global never points at a freed bank.
            g_pDSPPresets = nullptr;
            m_bank->UnloadAll();
            delete m_bank;
            for (short p = 0; p < kFxPresetCount; ++p) MixerInitPresetLocked(p);
            SetDSPPresetEnvironment(DSPPresetEnvironment{});
        }
        g_XYController.NoteButtons(0);
        g_XYController.SetJoystickActive(0);
        ShellFixture::TearDown();
    }

    static CSongUI& GetRenderer() { return *g_pSongUI; }

    // A bank of the twelve factory presets, made current.
    void LoadPresetBank()
    {
        g_presetFolder = testsupport::ScratchDir("app_presets") + "/";
        ASSERT_EQ(WriteFactoryPresets(g_presetFolder.c_str()), kFactoryPresetCount);
        SetDSPPresetEnvironment(DSPPresetEnvironment{PresetSetting, [] { return DWORD(0); }, [] { return DWORD(0); }});
        g_SWEVPoolSize = 0x500000;
        FxPoolRenew(&g_SWEVPool);
        // Stored in the member before the count is checked, so TearDown still frees the bank if
        // that check fails.
        m_bank = new CRealTimeDSPPresets;
        m_bank->ReloadSlots();
        ASSERT_EQ(m_bank->GetPresetCount(), 12);
        g_pDSPPresets = m_bank;
    }

    // The stick read anew on the next poll.
    void MoveStick(int x, int y)
    {
        g_stickX = x;
        g_stickY = y;
        // Dates the last read one second back, so the poll reads the stick now instead of waiting
        // out its interval.
        g_XYController.lastReadTime = GetTickCount() - 1000;
    }

    struct {
        int connected;
        GetCrossfaderPosFn crossfader;
        GetJoystickPosFn stick;
    } m_savedController{};
    CXYPad m_pad;
    CRealTimeDSPPresets* m_bank = nullptr;
};

// The steps share one polling state without a reset, so their order matters: the third repeats the
// second's reading on purpose, and the 150 set by hand must survive it.
TEST_F(InputPolling, CrossfaderReadingsReachTheSongOnceEach)
{
    const struct {
        const char* what;
        int reading;
        int songHoldsBefore;  // set by hand before the poll
        // Before stretching, a reading r becomes (r + 127) * 200 / 256 in integers: 1 gives 100,
        // -2 gives 97 (25000 / 256), 128 gives 199 and -126 gives 0 (200 / 256).
        int expected;
    } steps[] = {
        {"the first reading always counts", 1, 150, 100},
        {"the far left", -127, 100, 0},
        {"the same reading again is not applied", -127, 150, 150},
        {"a new one is", -2, 150, CrossfaderStretch((-2 + 127) * 200 / 256)},
        {"the far right, stretched", 128, 0, CrossfaderStretch((128 + 127) * 200 / 256)},
        {"truncated toward zero", -126, 50, 0},
    };
    for (const auto& step : steps) {
        m_song->SetCrossfaderPosition(step.songHoldsBefore);
        g_crossfader = step.reading;
        PollInputDevices(26, 0);
        EXPECT_EQ(m_song->GetCrossfader(), step.expected) << step.what;
    }
}

// Each case starts the song at 100 and offers reading -127, which maps to 0. Ending at 0 therefore
// means the crossfader was read, and 100 that it was left alone.
TEST_F(InputPolling, CrossfaderIsLeftToAReplayAndOutsideAPunchIn)
{
    const struct {
        const char* what;
        int playing;
        SHORT modeBits;
        bool punch;
        DWORD punchIn;
        int punchCrossfader;
        bool read;
    } cases[] = {
        {"stopped", 0, kModePlayBack, false, 0, 1, true},
        {"replaying a performance", 1, kModePlayBack, false, 0, 1, false},
        {"recording over a replay", 1, kModePlayBack | kModeRecord, false, 0, 1, true},
        {"punch-in range holds the tick", 0, 0, true, 0, 1, true},
        {"tick before the punch-in", 0, 0, true, 100, 1, false},
        {"crossfader punch off", 0, 0, true, 0, 0, false},
    };
    for (const auto& c : cases) {
        // Every case uses the same reading; without the reset, later cases would skip it as a
        // repeat and seem to be blocked.
        ResetInputPolling();
        m_song->m_playing = c.playing;
        m_song->m_modeBits = c.modeBits;
        m_song->m_currentTick = 50;  // a replay's pass moved it
        m_song->m_punchArmed = c.punch;
        // Against tick 50, a punch-in of 0 puts the tick inside the range up to 1920, while 100
        // leaves it before the range.
        m_song->m_punchIn = c.punchIn;
        m_song->m_punchOut = 1920;
        m_song->m_punchCrossfader = c.punchCrossfader;
        m_song->SetCrossfaderPosition(100);
        g_crossfader = -127;
        PollInputDevices(26, 0);
        EXPECT_EQ(m_song->GetCrossfader(), c.read ? 0 : 100) << c.what;
    }
    m_song->m_playing = 0;
    m_song->m_modeBits = 0;
    m_song->m_punchArmed = 0;
}

TEST_F(InputPolling, TheStickDrivesThePadWhileItMovesAndLetsGoAtRest)
{
    GetRenderer().m_pXYPad = &m_pad;
    ::SetRect(&g_XYController.restRect, -30, -30, 30, 30);

    MoveStick(100, -100);  // out of the rest rectangle: moving now
    PollInputDevices(26, 0);
    EXPECT_EQ(fakerooms::Calls(),
              (std::vector<std::string>{"SetJoystickDrive", "BeginDrag", "OnJoystickMove"}));
    EXPECT_TRUE(g_XYController.IsJoystickActive());

    fakerooms::Reset();
    MoveStick(0, 0);  // back at rest, and the last move long ago
    // Letting go depends on time as well as position; back-dating the last move avoids a real
    // wait.
    g_XYController.lastMoveTime = GetTickCount() - 1000;
    PollInputDevices(26, 0);
    EXPECT_EQ(fakerooms::Calls(), (std::vector<std::string>{"SetJoystickDrive", "EndDrag"}));
    EXPECT_FALSE(g_XYController.IsJoystickActive());

    fakerooms::Reset();  // still at rest: nothing more
    MoveStick(0, 0);
    PollInputDevices(26, 0);
    EXPECT_TRUE(fakerooms::Calls().empty());

    // A punch-in leaves the pad alone.
    m_song->m_punchArmed = 1;
    // This position is outside the rest rectangle and would start a drag as in the first step, so
    // an empty list shows that the armed punch-in blocks it.
    MoveStick(100, 100);
    PollInputDevices(26, 0);
    EXPECT_TRUE(fakerooms::Calls().empty());
    m_song->m_punchArmed = 0;
}

// Each press starts from the preset the one before left selected, so the rows can't be reordered.
// In the last row the bank is at 0: back gives 11 where forward would give 1, which shows which
// button wins.
TEST_F(InputPolling, PresetButtonsStepThroughTheBankAndWrap)
{
    LoadPresetBank();
    GetRenderer().m_pXYPad = &m_pad;
    m_bank->SelectPreset(0);
    const struct {
        const char* what;
        DWORD buttons;  // bit n: button n + 1 down
        bool held;      // still down from the step before
        int expected;
    } presses[] = {
        {"button 6: back from the first wraps to the last", 1u << 5, false, 11},
        {"held down: no second step", 1u << 5, true, 11},
        {"button 4: on from the last wraps to the first", 1u << 3, false, 0},
        {"button 5: on", 1u << 4, false, 1},
        {"button 7: back", 1u << 6, false, 0},
        {"6 and 4 together: back wins", (1u << 5) | (1u << 3), false, 11},
    };
    for (const auto& press : presses) {
        // Reporting all buttons up first makes the next report a new press. For a held row this is
        // skipped, so the same bits arrive twice in a row and must not step again.
        if (!press.held) g_XYController.NoteButtons(0);
        g_XYController.NoteButtons(press.buttons);
        PollInputDevices(26, 0);
        EXPECT_EQ(m_bank->GetCurrentIndex(), press.expected) << press.what;
    }
}

}  // namespace
