/*
 * Sets up a whole studio for a test process and takes it down again, with the main window shared
 * between tests and the song made new for each. SetUp reserves the main memory pool and sets the
 * size of the song's, puts fakes for keys, cursor and clock in place, points the studio's globals
 * at objects held here, and only then lets New Mix make the song. The helpers fill that song with
 * generated tones, waves and events, and switch g_pCurrentPool for the time an object is made.
 * TearDown goes from stopping the song to emptying the window's queue.
 */
#include "tests/rooms/RoomHarness.h"

#include <cmath>
#include <cstdio>
#include <vector>
#include <string>

#include "app/MainWnd.h"
#include "app/StudioGlobals.h"
#include "mixer/RealTimeDSPPresets.h"
#include "mixer/ScratchController.h"
#include "mixer/VGlobal.h"
#include "model/KorvelEvent.h"
#include "model/MemMidiFile.h"
#include "model/Preferences.h"
#include "model/Sample.h"
#include "model/SampleTables.h"
#include "model/SessionEventType.h"
#include "model/SessionList.h"
#include "model/Song.h"
#include "model/Trk.h"
#include "model/TrkMessages.h"
#include "render/GraphicDD.h"
#include "render/SongUI.h"
#include "rooms/RecorderInput.h"
#include "rooms/RemixRoom.h"
#include "rooms/RemixRoomState.h"
#include "rooms/RoomInput.h"
#include "rooms/RoomServices.h"
#include "rooms/ShellServices.h"

namespace roomtest {
namespace {

constexpr DWORD kMainPoolBytes = 8 << 20;
constexpr DWORD kTrackPoolBytes = 16 << 20;

CMainWnd g_mainWindow;
CSongUI g_renderer;
CPreferences g_preferences;

// One main window serves every test: Wine takes long to take a window off
// an X screen without a window manager.
HWND MainWindow()
{
    if (g_mainWindow.m_hWnd) return g_mainWindow.m_hWnd;
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "VelmaroRoomsTest";
    RegisterClassA(&wc);
    if (!g_mainWindow.CreateMain(wc.lpszClassName, "Velmaro")) return nullptr;
    ShowWindow(g_mainWindow.m_hWnd, SW_SHOW);
    // Handles the messages of showing the window for 300 ms, in steps of 10, so the first test
    // does not meet them.
    for (DWORD until = GetTickCount() + 300; GetTickCount() < until; Sleep(10)) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    return g_mainWindow.m_hWnd;
}

// These are globals that outlive a test, so they are reset both before and after it.
// g_nMacroReleased is the one that rests at 1.
void ForgetRoomState()
{
    g_bUIReady = 0;
    g_nCtrlFlag = g_nShiftFlag = g_nEqualsLatch = 0;
    g_nMacroReleased = 1;
    g_nMacroIndex = g_nMacroIndexHigh = g_bMacroTimerArmed = 0;
    g_ScratchHoldFlags[0] = g_ScratchHoldFlags[1] = 0;
    g_pCurrentTrack = nullptr;
    g_bTrackSelected = FALSE;
    ResetTapTempo();
    ResetScratchInput();
}

}  // namespace

CTrk* MakeToneTrack(const char* name, float tempo, double hertz)
{
    CTrk* track = new CTrk;
    if (track->CreateEmpty(1 << 20) != 0) return nullptr;
    // Saved after the early return above, so a track that cannot be made leaves the pool pointer
    // as it was.
    CVGlobal* previous = g_pCurrentPool;
    g_pCurrentPool = track->GetPool();
    CMemMidiFile* pattern = track->GetTriggerPart()->GetPattern();
    pattern->Reset(0, 1, TICKS_PER_BEAT);
    const BYTE on[3] = {0x90, 60, 127}, off[3] = {0x80, 60, 0x80};
    pattern->WriteEvent(0, on);
    pattern->WriteEvent(479, off);
    pattern->FinishTrack();
    track->GetTriggerPart()->SetLoopLengthFromPattern();
    // 22050 frames at 44100 Hz last half a second, one beat at 120 beats per minute.
    std::vector<SHORT> pcm(22050);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<SHORT>(std::lround(8000 * std::sin(2 * M_PI * hertz * i / 44100.0)));
    CSample* sample = new CSample;
    sample->SetPcm16(pcm.data(), static_cast<DWORD>(pcm.size()), 44100);
    sample->SetKeyRange(60, 60);
    track->GetSamples().Add(sample);
    g_pCurrentPool = previous;
    track->SetTempo(tempo);
    track->SetPathName(CString("C:\\Tracks\\") + name + ".trk");
    return track;
}

ScopedEffectBank::ScopedEffectBank() : m_previous(g_pDSPPresets), m_bank(new CRealTimeDSPPresets)
{
    g_pDSPPresets = m_bank.get();
}

// The body runs before m_bank is destroyed, so the global is off the bank by the time the bank is
// deleted.
ScopedEffectBank::~ScopedEffectBank() { g_pDSPPresets = m_previous; }

void RoomHarness::SetUp()
{
    BoxRecorder::SetUp();
    ForgetRoomState();
    BuildSampleTables();
    SetTrackMessageHook([](UINT, const std::string&) {});
    // TearDown leaves the main pool standing, so the one of the test before goes here.
    g_MainPool.FreeMemoryPool();
    ASSERT_TRUE(g_MainPool.ReserveMemoryPool(kMainPoolBytes));
    g_pCurrentPool = &g_MainPool;
    g_nSongPoolSize = kTrackPoolBytes;

    ResetRoomInput();
    // 0x8000 is the bit GetAsyncKeyState sets for a key that is down. The hooks capture this
    // fixture, so TearDown has to reset them before it is gone.
    Rooms().asyncKeyState = [this](int key) { return static_cast<SHORT>(m_keysDown.count(key) ? 0x8000 : 0); };
    Rooms().getKeyboardState = [this](BYTE* state) {
        std::copy(std::begin(m_keyboard), std::end(m_keyboard), state);
        return TRUE;
    };
    Rooms().setKeyboardState = [this](BYTE* state) {
        std::copy(state, state + 256, m_keyboard);
        return TRUE;
    };
    Rooms().getCursorPos = [this](POINT* point) {
        *point = m_cursor;
        return TRUE;
    };
    Rooms().setCursorPos = [this](int x, int y) {
        m_cursor = {x, y};
        return TRUE;
    };
    g_SongServices = SongServices();
    g_SongServices.now = [this] { return m_now; };

    m_window = MainWindow();
    ASSERT_NE(m_window, nullptr);
    g_pMainWnd = &g_mainWindow;
    g_hInstance = GetModuleHandleA(nullptr);
    SetForegroundWindow(m_window);
    CGraphicDD::s_bGraphicsOn = FALSE;
    g_pSongUI = &g_renderer;
    g_renderer.m_room = kRoomRemixingStudio;
    g_preferences.SetDefaults();
    g_preferences.m_scratchSettingsFile = "Default.scratch";
    g_pPreferences = &g_preferences;
    g_bGraphicsLoaded = TRUE;
    // The controller's buffers come from the main pool made above.
    g_ScratchController.SetFactoryDefaults();
    g_ScratchController.AllocateBuffers(120.0f);
    ASSERT_EQ(NewMix(1), 1);
    g_bRoomsReady = TRUE;
    ResetShellFakes();
}

void RoomHarness::TearDown()
{
    // The song can be null when SetUp stopped at an early assertion.
    if (g_pSong) g_pSong->StopNow();
    CloseRecorder();  // a test that entered the Recording Studio leaves its input open
    FreeClipboardTrack();
    g_bRoomsReady = FALSE;
    delete g_pSong;
    g_pSong = nullptr;
    g_bHaveSong = FALSE;
    ForgetRoomState();
    // Freed after the song is deleted, because the tracks on its decks were made with this pool.
    g_SongPool.FreeMemoryPool();
    g_pSongUI = nullptr;
    g_pPreferences = nullptr;
    g_SongServices = SongServices();
    ResetRoomInput();
    CGraphicDD::s_bGraphicsOn = TRUE;
    // The window lives on into the next test, so its timers are stopped before the drain, which
    // they could otherwise keep feeding.
    for (UINT_PTR timer : {kMacroHoldTimer, kScratchPauseTimer[0], kScratchPauseTimer[1], kScratchStopTimer[0],
                           kScratchStopTimer[1]})
        KillTimer(m_window, timer);
    DrainWindowMessages();
    BoxRecorder::TearDown();
}

void RoomHarness::DrainWindowMessages()
{
    MSG msg;
    for (int handled = 0; PeekMessageA(&msg, m_window, 0, 0, PM_REMOVE); ++handled) {
        // After 10000 messages the drain gives up with a failure; a window that does not validate
        // its paint would loop here without end.
        if (handled == 10000) {
            ADD_FAILURE() << "message 0x" << std::hex << msg.message << " keeps coming back";
            break;
        }
        DispatchMessageA(&msg);
    }
}

CTrk* RoomHarness::LoadTone(int deck, const char* name)
{
    const std::string title = name ? name : "Tone " + std::to_string(deck);
    CVGlobal* previous = g_pCurrentPool;
    g_pCurrentPool = &g_SongPool;
    // The pitch tells the decks apart: deck 0 gives 220 Hz, deck 3 gives 280 Hz.
    CTrk* track = MakeToneTrack(title.c_str(), 120.0f, 220.0 + 20.0 * deck);
    g_pCurrentPool = previous;
    EXPECT_NE(track, nullptr);
    EXPECT_EQ(g_pSong->LoadTrackOnDeck(track, deck, 1), 0);
    return track;
}

bool WriteToneWave(const std::string& path, DWORD frames)
{
    std::vector<SHORT> pcm(frames);
    for (DWORD i = 0; i < frames; ++i) pcm[i] = static_cast<SHORT>(std::lround(6000 * std::sin(2 * M_PI * 330.0 * i / 44100.0)));
    const DWORD dataBytes = frames * 2;
    std::string wav = "RIFF";
    auto put = [&wav](DWORD value, int bytes) {
        // Lowest byte first, as WAV wants it: 44100 is 0xAC44 and goes out as 44 AC 00 00.
        for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    // The RIFF size leaves out the first 8 bytes of the file: 88200 frames give 176400 data bytes
    // and a field of 176436.
    put(36 + dataBytes, 4);
    wav += "WAVEfmt ";
    put(16, 4), put(1, 2), put(1, 2), put(44100, 4), put(88200, 4), put(2, 2), put(16, 2);
    wav += "data";
    put(dataBytes, 4);
    wav.append(reinterpret_cast<const char*>(pcm.data()), dataBytes);
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    fwrite(wav.data(), 1, wav.size(), file);
    fclose(file);
    return true;
}

CTrk* RoomHarness::LoadWaveTone(int deck)
{
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    const std::string path = std::string(folder) + "velmaro-rooms-tone.wav";
    const bool written = WriteToneWave(path, 88200);
    EXPECT_TRUE(written);
    if (!written) return nullptr;
    CVGlobal* previous = g_pCurrentPool;
    g_pCurrentPool = &g_SongPool;
    CTrk* track = new CTrk;
    g_pCurrentPool = previous;
    EXPECT_EQ(track->CreateFromWave(path.c_str(), 4, FALSE), 0);
    EXPECT_TRUE(track->IsMadeFromWave());
    EXPECT_EQ(g_pSong->LoadTrackOnDeck(track, deck, 1), 0);
    DeleteFileA(path.c_str());
    return track;
}

void RoomHarness::RecordDeckEvents(std::initializer_list<std::pair<int, DWORD>> deckTicks)
{
    CSessionList& list = g_pSong->GetSession(0);
    CVGlobal* previous = g_pCurrentPool;
    // The events are made with the song's pool current; InsertSorted takes them in, so the ticks
    // need not be given in order.
    g_pCurrentPool = &g_SongPool;
    for (const auto& [deck, tick] : deckTicks)
        list.InsertSorted(new CKorvelEvent(tick, SessionEventType::DeckState, static_cast<WORD>(deck), static_cast<WORD>(1)), 0, 0);
    g_pCurrentPool = previous;
}

// SendMessageA returns after the window has handled the key, so a test can check the effect on its
// next line.
LRESULT RoomHarness::SendKey(UINT message, WPARAM key) { return SendMessageA(m_window, message, key, 0); }

std::vector<std::string> RoomHarness::BoxTexts() const
{
    std::vector<std::string> texts;
    for (const RecordedBox& box : boxes) texts.push_back(box.text);
    return texts;
}

}  // namespace roomtest
