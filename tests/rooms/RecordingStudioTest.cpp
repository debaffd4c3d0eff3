// The Recording Studio with a stand-in sound card: the test queues the
// input buffers' contents and hands them to the hidden window as the
// device would, and reads the take file that results.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <vector>
#include <fstream>
#include <iterator>
#include <string>

#include "app/FileDialogs.h"
#include "app/StudioGlobals.h"
#include "model/Preferences.h"
#include "model/Performance.h"
#include "model/Song.h"
#include "model/Trk.h"
#include "render/SongUI.h"
#include "rooms/Recorder.h"
#include "rooms/RecorderInput.h"
#include "rooms/RecordingTake.h"
#include "rooms/RoomServices.h"
#include "rooms/WaveInput.h"
#include "tests/rooms/FakeWaveInput.h"
#include "tests/rooms/RoomHarness.h"
#include "tests/support/TestPaths.h"

namespace roomtest {
namespace {

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

uint32_t Word32(const std::string& bytes, size_t at)
{
    uint32_t value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

uint16_t Word16(const std::string& bytes, size_t at)
{
    uint16_t value;
    std::memcpy(&value, bytes.data() + at, 2);
    return value;
}

class RecordingStudioTest : public RoomHarness {
protected:
    void SetUp() override
    {
        RoomHarness::SetUp();
        UseFakeWaveInput();
        m_performance.m_trimSilence = 0;
        m_performance.m_adjustGain = 0;
        g_pPerformance = &m_performance;
        m_folder = testsupport::ScratchDir("recording_studio");
        OpenRecorder();
        Recorder().takePath = m_folder + "\\take.wav";
    }
    void TearDown() override
    {
        CloseRecorder();
        SetWaveInputCalls(nullptr);
        SetFileDialogHook(nullptr);
        g_pPerformance = nullptr;
        RoomHarness::TearDown();
    }

    void Key(WPARAM key, bool ctrl = false)
    {
        if (ctrl) Hold(VK_CONTROL);
        RecordingRoomProc(m_window, WM_KEYDOWN, key, 0);
        Release(VK_CONTROL);
    }

    void Feed(int16_t value) { FeedInputBuffer(value); }

    CPerformance m_performance;
    std::string m_folder;
};

TEST_F(RecordingStudioTest, EnteringMonitorsWithEveryBufferQueued)
{
    EXPECT_TRUE(Recorder().recorderReady);
    EXPECT_TRUE(Recorder().monitoring);
    EXPECT_EQ(FakeWaveDevice().queued.size(), static_cast<size_t>(kRecorderBuffers));
    // A monitored buffer is measured and queued again; nothing is written.
    Feed(20000);
    EXPECT_EQ(FakeWaveDevice().queued.size(), static_cast<size_t>(kRecorderBuffers));
    EXPECT_FALSE(std::ifstream(Recorder().takePath).good());
}

// The untrimmed take: the recorder's format whole, then the buffers' bytes.
TEST_F(RecordingStudioTest, UntrimmedTakeHasTheRecorderHeaderAndTheBuffers)
{
    Key('R', true);
    ASSERT_TRUE(Recorder().recording);
    for (int16_t value : {1000, 2000, 3000}) Feed(value);
    Key(VK_ESCAPE);
    EXPECT_FALSE(Recorder().recording);
    EXPECT_TRUE(Recorder().takeExists);
    EXPECT_TRUE(Recorder().monitoring);

    const std::string bytes = FileBytes(Recorder().takePath);
    const uint32_t data = 3 * kRecorderBufferBytes;
    ASSERT_EQ(bytes.size(), 46 + data);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(Word32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(Word32(bytes, 16), 18u);
    EXPECT_EQ(Word16(bytes, 20), 1);
    EXPECT_EQ(Word16(bytes, 22), 2);
    EXPECT_EQ(Word32(bytes, 24), 44100u);
    EXPECT_EQ(Word32(bytes, 28), 176400u);
    EXPECT_EQ(Word16(bytes, 32), 4);
    EXPECT_EQ(Word16(bytes, 34), 16);
    EXPECT_EQ(Word16(bytes, 36), 0);
    EXPECT_EQ(bytes.substr(38, 4), "data");
    EXPECT_EQ(Word32(bytes, 42), data);
    EXPECT_EQ(static_cast<int16_t>(Word16(bytes, 46)), 1000);
    EXPECT_EQ(static_cast<int16_t>(Word16(bytes, 48)), -1000);
    EXPECT_EQ(static_cast<int16_t>(Word16(bytes, 46 + 2 * kRecorderBufferBytes)), 3000);
}

// Over 400 quiet buffers end the take on the next one, without the trim
// pass (which here would raise the quiet take), and monitoring resumes.
TEST_F(RecordingStudioTest, SilenceStopsTheTakeUntrimmed)
{
    m_performance.m_adjustGain = 1;
    m_performance.m_trimSilence = 1;
    m_performance.m_silenceThresholdLevel = -400.0;
    Key('R', true);
    for (int i = 0; i < 401; ++i) Feed(100);
    ASSERT_TRUE(Recorder().recording);
    ASSERT_TRUE(Recorder().autoStop);
    Feed(100);
    EXPECT_FALSE(Recorder().recording);
    EXPECT_TRUE(Recorder().monitoring);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Recording aborted due to too much silence!"});
    const std::string bytes = FileBytes(Recorder().takePath);
    ASSERT_EQ(bytes.size(), 46u + 402u * kRecorderBufferBytes);
    EXPECT_EQ(static_cast<int16_t>(Word16(bytes, bytes.size() - 4)), 100);
}

// A disk that takes half of the fourth block: the take stops, is reported
// once, and ends after the third block, still a take to play and save.
int g_blocksWritten = 0;
LONG FailingFourthBlock(HMMIO file, const char* data, LONG bytes)
{
    if (++g_blocksWritten < 4) return mmioWrite(file, data, bytes);
    mmioWrite(file, data, bytes / 2);
    return -1;
}

TEST_F(RecordingStudioTest, AWriteFailureEndsTheTakeAfterTheLastWholeBlock)
{
    g_blocksWritten = 0;
    SetTakeBlockWriter(FailingFourthBlock);
    Key('R', true);
    for (int16_t value : {100, 200, 300, 400}) Feed(value);
    SetTakeBlockWriter(nullptr);
    EXPECT_FALSE(Recorder().recording);
    EXPECT_TRUE(Recorder().writeFailed);
    EXPECT_TRUE(Recorder().takeExists);
    EXPECT_FALSE(IsTakeFileOpen());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Unable to write data into file!"});
    const std::string bytes = FileBytes(Recorder().takePath);
    ASSERT_EQ(bytes.size(), 46u + 3 * kRecorderBufferBytes);
    EXPECT_EQ(Word32(bytes, 42), 3u * kRecorderBufferBytes);
    EXPECT_EQ(Word32(bytes, 4), 38u + 3 * kRecorderBufferBytes);
    EXPECT_EQ(static_cast<int16_t>(Word16(bytes, 46 + 3 * kRecorderBufferBytes - 4)), 300);
    // The next stop brings monitoring back.
    Key(VK_ESCAPE);
    EXPECT_TRUE(Recorder().monitoring);
}

TEST_F(RecordingStudioTest, ATakeWhoseInputCannotStartDoesNotStart)
{
    StopInputMonitoring();
    FakeWaveDevice().refuseOpen = true;
    Key('R', true);
    EXPECT_FALSE(Recorder().recording);
    EXPECT_FALSE(std::ifstream(Recorder().takePath).good());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"WaveInPrepareHeader Error"});
}

// A take file that opens but takes no bytes: the take does not start, no
// handle to the closed file is kept, and monitoring comes back.
TEST_F(RecordingStudioTest, ATakeFileThatCannotBeWrittenDoesNotStart)
{
    Recorder().takePath = "Z:\\dev\\full";
    Key('R', true);
    EXPECT_FALSE(IsTakeFileOpen());
    EXPECT_FALSE(Recorder().recording);
    EXPECT_TRUE(Recorder().monitoring);
    Feed(500);
    Key(VK_ESCAPE);
    EXPECT_FALSE(IsTakeFileOpen());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Cannot create wave format chunk!"});
}

// Leaving takes back every buffer before the headers go; a second visit
// records again.
TEST_F(RecordingStudioTest, ASecondVisitWorks)
{
    CloseRecorder();
    EXPECT_FALSE(Recorder().recorderReady);
    EXPECT_EQ(Recorder().waveWindow, nullptr);
    EXPECT_TRUE(FakeWaveDevice().queued.empty());
    MSG pending;
    EXPECT_FALSE(PeekMessageA(&pending, nullptr, MM_WIM_DATA, MM_WIM_DATA, PM_NOREMOVE));
    OpenRecorder();
    Recorder().takePath = m_folder + "\\take.wav";
    EXPECT_TRUE(Recorder().recorderReady);
    EXPECT_TRUE(Recorder().monitoring);
    Key('R', true);
    Feed(500);
    Key(VK_ESCAPE);
    EXPECT_EQ(FileBytes(Recorder().takePath).size(), 46u + kRecorderBufferBytes);
}

// A device that will not give its buffers back keeps them: leaving frees
// none of the memory it may still write into.
TEST_F(RecordingStudioTest, BuffersTheDeviceKeepsAreNotFreed)
{
    FakeWaveDevice().keepBuffers = true;
    std::vector<const void*> kept;
    for (WAVEHDR* header : FakeWaveDevice().queued) kept.insert(kept.end(), {header, header->lpData});
    ASSERT_EQ(kept.size(), 2u * kRecorderBuffers);
    CloseRecorder();
    for (const void* memory : kept) EXPECT_NE(GlobalHandle(memory), nullptr);
    FakeWaveDevice().keepBuffers = false;
    FakeWaveDevice().queued.clear();
    OpenRecorder();
    Recorder().takePath = m_folder + "\\take.wav";
    EXPECT_TRUE(Recorder().monitoring);
}

// Choosing the take itself, in any spelling, is refused and the dialog
// comes back; the take stays where it is.
TEST_F(RecordingStudioTest, SavingOverTheTakeIsRefused)
{
    Key('R', true);
    Feed(700);
    Key(VK_ESCAPE);
    std::string upper = Recorder().takePath;
    for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    std::deque<std::string> answers = {Recorder().takePath, upper};
    int asked = 0;
    SetFileDialogHook([&](const FileDialogRequest& request, FileDialogChoice& choice) {
        ++asked;
        EXPECT_TRUE(request.save);
        if (answers.empty()) return 0;
        choice.path = answers.front().c_str();
        answers.pop_front();
        return 1;
    });
    EXPECT_FALSE(SaveRecordingAs());
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Please choose a different filename.",
                                                    "Please choose a different filename."}));
    EXPECT_EQ(FileBytes(Recorder().takePath).size(), 46u + kRecorderBufferBytes);
    EXPECT_TRUE(Recorder().unsavedTake);
}

TEST_F(RecordingStudioTest, SavedTakeMovesAndANewTakeForgetsIt)
{
    Key('R', true);
    Feed(700);
    Key(VK_ESCAPE);
    const std::string saved = m_folder + "\\my take.wav";
    SetFileDialogHook([&](const FileDialogRequest&, FileDialogChoice& choice) {
        choice.path = saved.c_str();
        return 1;
    });
    ASSERT_TRUE(SaveRecordingAs());
    EXPECT_EQ(Recorder().savedPath, saved);
    EXPECT_TRUE(Recorder().takeSavedToFile);
    EXPECT_EQ(FileBytes(saved).size(), 46u + kRecorderBufferBytes);
    EXPECT_FALSE(std::ifstream(Recorder().takePath).good());

    // A new take, then Load with the save cancelled: nothing is loaded.
    Key('R', true);
    Feed(900);
    Key(VK_ESCAPE);
    EXPECT_FALSE(Recorder().takeSavedToFile);
    SetFileDialogHook([](const FileDialogRequest&, FileDialogChoice&) { return 0; });
    CTrk* before = g_pSong->GetDeckTrack(0);
    EXPECT_FALSE(LoadTakeOntoDeck());
    EXPECT_EQ(g_pSong->GetDeckTrack(0), before);
    EXPECT_TRUE(Recorder().recorderReady);
}

// The trim pass puts its file in the take's place; the take then becomes a
// track on the deck the room was asked for.
TEST_F(RecordingStudioTest, TheTakeBecomesATrackOnTheRightDeck)
{
    struct Case {
        const char* name;
        bool fromRemix;
        bool decksFull;
        int expectedDeck;  // -1: none (message 109)
    } cases[] = {
        {"first empty deck", false, false, 0},
        {"selected deck from the Remixing Studio", true, false, 5},
        {"every deck taken", false, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        if (!Recorder().recorderReady) {
            OpenRecorder();
            Recorder().takePath = m_folder + "\\take.wav";
        }
        if (c.decksFull)
            for (int deck = 0; deck < CSong::kDecks; ++deck) LoadTone(deck);
        m_performance.m_trimSilence = 1;
        m_performance.m_adjustGain = 1;
        Key('R', true);
        for (int i = 0; i < 90; ++i) Feed(20000);
        Key(VK_ESCAPE);
        // Trimmed: the engine's writer made the file; nothing is left beside it.
        EXPECT_EQ(FileBytes(Recorder().takePath).substr(0, 4), "RIFF");
        EXPECT_FALSE(std::ifstream(Recorder().takePath + ".trimmed.wav").good());
        const std::string saved = m_folder + "\\" + c.name + ".wav";
        SetFileDialogHook([&](const FileDialogRequest&, FileDialogChoice& choice) {
            choice.path = saved.c_str();
            return 1;
        });
        g_pSongUI->m_prevRoom = c.fromRemix ? kRoomRemixFromRoomProc : kRoomControlRoom;
        g_pSong->SetCurrentDeck(5);
        CTrk* before[CSong::kDecks];
        for (int deck = 0; deck < CSong::kDecks; ++deck) before[deck] = g_pSong->GetDeckTrack(deck);
        EXPECT_TRUE(LoadTakeOntoDeck());
        EXPECT_FALSE(Recorder().recorderReady);
        EXPECT_EQ(g_pSongUI->m_room, kRoomRemixingStudio);
        for (int deck = 0; deck < CSong::kDecks; ++deck)
            EXPECT_EQ(g_pSong->GetDeckTrack(deck) != before[deck], deck == c.expectedDeck) << deck;
        if (c.expectedDeck < 0)
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{"No empty tracks exist! Please import this .wav file manually."});
        else
            EXPECT_FALSE(g_pSong->GetDeckTrack(c.expectedDeck)->IsEmpty());
    }
}

// Play with no take says so; after Save the take plays from the saved file
// (the temporary one is gone), and Stop ends it.
TEST_F(RecordingStudioTest, PlayUsesTheSavedTake)
{
    Key(VK_RETURN);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"You haven't recorded a sample yet."});
    EXPECT_TRUE(Recorder().monitoring);
    boxes.clear();
    Key('R', true);
    for (int i = 0; i < 40; ++i) Feed(8000);
    Key(VK_ESCAPE);
    const std::string saved = m_folder + "\\played take.wav";
    SetFileDialogHook([&](const FileDialogRequest&, FileDialogChoice& choice) {
        choice.path = saved.c_str();
        return 1;
    });
    ASSERT_TRUE(SaveRecordingAs());
    ASSERT_FALSE(std::ifstream(Recorder().takePath).good());
    Key(VK_RETURN);
    EXPECT_TRUE(Recorder().playingBack);
    EXPECT_TRUE(boxes.empty());
    Key(VK_ESCAPE);
    EXPECT_FALSE(Recorder().playingBack);
    EXPECT_TRUE(Recorder().monitoring);
}

std::string FromUnix(std::string path) { return !path.empty() && path[0] == '/' ? "Z:" + path : path; }

// The editor, kept in a folder with a blank in its name, starts with the
// saved take as one quoted argument; its edit comes back as the take.
TEST_F(RecordingStudioTest, TheEditorEditsTheSavedTakeAndItComesBack)
{
    const std::string editorFolder = m_folder + "\\sound editor";
    CreateDirectoryA(editorFolder.c_str(), nullptr);
    const std::string editor = editorFolder + "\\editor.exe";
    ASSERT_TRUE(CopyFileA(FromUnix(VELMARO_EDITOR_STANDIN).c_str(), editor.c_str(), FALSE));
    g_pPreferences->m_soundEditor = editor.c_str();

    Key('R', true);
    for (int i = 0; i < 4; ++i) Feed(1000);
    Key(VK_ESCAPE);
    const std::string savedAs = m_folder + "\\take & more.wav";
    SetFileDialogHook([&](const FileDialogRequest&, FileDialogChoice& choice) {
        choice.path = savedAs.c_str();
        return 1;
    });
    RunSoundEditor();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Please save your recording before launching the sound editor."});
    EXPECT_EQ(Recorder().savedPath, savedAs);
    EXPECT_TRUE(Recorder().editorLaunched);
    // The editor runs on its own; wait for its log (bounded).
    std::string log;
    for (int tries = 0; tries < 400 && log.empty(); ++tries) {
        Sleep(25);
        log = FileBytes(editor + ".log");
    }
    EXPECT_EQ(log, "\"" + editor + "\" \"" + savedAs + "\"\n" + savedAs + "\n");
    ReloadEditedRecording();
    EXPECT_FALSE(Recorder().editorLaunched);
    EXPECT_TRUE(Recorder().takeSavedToFile);
    const std::string take = FileBytes(Recorder().takePath);
    ASSERT_GT(take.size(), 46u);
    EXPECT_EQ(Word16(take, 44), 0x7F7F);
    EXPECT_TRUE(Recorder().monitoring);
}

// The metronome ticks on the room's own timer only.
TEST_F(RecordingStudioTest, MetronomeFollowsOnlyItsOwnTimer)
{
    RecordingRoomProc(m_window, WM_LBUTTONUP, 0, 0);  // a release on nothing does nothing
    EXPECT_TRUE(Recorder().monitoring);
    Key('R', true);
    ASSERT_TRUE(Recorder().recording);
    EXPECT_EQ(Recorder().metronomePhase, 1);
    RecordingRoomProc(m_window, WM_TIMER, 1, 0);
    EXPECT_EQ(Recorder().metronomePhase, 0);
    RecordingRoomProc(m_window, WM_TIMER, 7, 0);  // another room's timer
    EXPECT_EQ(Recorder().metronomePhase, 0);
    RecordingRoomProc(m_window, WM_TIMER, 1, 0);
    EXPECT_EQ(Recorder().metronomePhase, 1);
    Key(VK_ESCAPE);
    EXPECT_FALSE(Recorder().recording);
    EXPECT_TRUE(Recorder().monitoring);
}

// A modal option dialog driven from a timer inside its own loop.
std::function<void(HWND)> g_dialogScript;

void CALLBACK RunDialogScript(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    HWND dialog = GetActiveWindow();
    if (g_dialogScript && dialog) g_dialogScript(dialog);
}

std::string EditText(HWND dialog, int id)
{
    char text[64] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

void Press(HWND dialog, int id) { SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

TEST_F(RecordingStudioTest, GainButtonsClampAndTypedValuesAreKept)
{
    const std::string startFolder = m_folder + "\\";
    CreateDirectoryA((startFolder + "drivers").c_str(), nullptr);
    const std::string previousStart = g_szStartFolder;
    lstrcpynA(g_szStartFolder, startFolder.c_str(), sizeof g_szStartFolder);
    g_pPreferences->m_performanceFile = "recording.pfm";
    const std::string settingsFile = startFolder + "drivers\\recording.pfm";

    m_performance.m_gainTargetLevel = 0.0;
    std::vector<std::string> shown;
    g_dialogScript = [&](HWND dialog) {
        Press(dialog, 1352);  // Louder at 0 dB
        shown.push_back(EditText(dialog, 1314));
        SetDlgItemTextA(dialog, 1314, "-130");
        Press(dialog, IDOK);
    };
    SetTimer(nullptr, 0, 50, RunDialogScript);
    EXPECT_EQ(ShowGainOptions(), IDOK);
    EXPECT_EQ(m_performance.m_gainTargetLevel, -130.0);

    g_dialogScript = [&](HWND dialog) {
        Press(dialog, 1351);  // Softer at -130 dB
        shown.push_back(EditText(dialog, 1314));
        SetDlgItemTextA(dialog, 1314, "12");
        Press(dialog, 1075);  // Save: stored, the dialog stays
        shown.push_back(IsWindow(dialog) ? "open" : "closed");
        Press(dialog, IDCANCEL);
    };
    SetTimer(nullptr, 0, 50, RunDialogScript);
    EXPECT_EQ(ShowGainOptions(), 0);
    EXPECT_EQ(m_performance.m_gainTargetLevel, 12.0);
    EXPECT_EQ(shown, (std::vector<std::string>{"0", "-130", "open"}));
    EXPECT_TRUE(std::ifstream(settingsFile).good());

    g_dialogScript = [&](HWND dialog) {
        Press(dialog, 1307);  // factory defaults, shown
        shown.push_back(EditText(dialog, 1313) + " " + EditText(dialog, 1176) + " " + EditText(dialog, 1177));
        SetDlgItemTextA(dialog, 1176, "not a number");
        Press(dialog, IDOK);
    };
    SetTimer(nullptr, 0, 50, RunDialogScript);
    EXPECT_EQ(ShowTrimSilenceOptions(), IDOK);
    EXPECT_EQ(shown.back(), "-95 50 250");
    EXPECT_EQ(m_performance.m_silenceThresholdLevel, -95.0);
    EXPECT_DOUBLE_EQ(m_performance.m_silencePreTime, 0.05);
    EXPECT_DOUBLE_EQ(m_performance.m_silencePostTime, 0.25);
    g_dialogScript = nullptr;
    lstrcpynA(g_szStartFolder, previousStart.c_str(), sizeof g_szStartFolder);
}

TEST(RecordingCommandLine, ArgumentsAreQuotedWhole)
{
    struct Case {
        const char* path;
        const char* quoted;
    } cases[] = {
        {"C:\\takes\\a.wav", "\"C:\\takes\\a.wav\""},
        {"C:\\my takes\\a b.wav", "\"C:\\my takes\\a b.wav\""},
        {"C:\\x\" & del *.* \"y.wav", "\"C:\\x & del *.* y.wav\""},
    };
    for (const Case& c : cases) EXPECT_EQ(QuotedForCommandLine(c.path), c.quoted) << c.path;
}

// The program must see exactly one argument equal to the path, however the
// path ends or whatever shell characters it holds.
TEST(RecordingCommandLine, HostilePathsReachTheProgramAsOneArgument)
{
    const std::string longPath = "C:\\" + std::string(600, 'x') + "\\take.wav";
    const std::string paths[] = {
        "C:\\dir\\", "C:\\dir\\\\", "C:\\my dir\\", "C:\\a & b ^ c\\take.wav", "C:\\%PATH%\\!x!.wav",
        "\\\\server\\share\\", longPath,
    };
    for (const std::string& path : paths) {
        const std::string line = "editor.exe " + QuotedForCommandLine(path);
        const std::wstring wide(line.begin(), line.end());
        int count = 0;
        LPWSTR* args = CommandLineToArgvW(wide.c_str(), &count);
        ASSERT_NE(args, nullptr);
        EXPECT_EQ(count, 2) << path;
        if (count == 2) EXPECT_EQ(std::wstring(args[1]), std::wstring(path.begin(), path.end())) << path;
        LocalFree(args);
    }
}

}  // namespace
}  // namespace roomtest
