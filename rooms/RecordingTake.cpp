// The Recording Studio's take: playing it back, saving it under a name of
// the user's, the outside editor and loading it onto a deck.
#include <cstdio>
#include <string>

#include "app/FileDialogs.h"
#include "app/MainWindow.h"
#include "app/WaitCursor.h"
#include "model/Preferences.h"
#include "model/Song.h"
#include "model/Trk.h"
#include "render/SongUI.h"
#include "rooms/DeckTracks.h"
#include "rooms/Recorder.h"
#include "rooms/RecorderInput.h"
#include "rooms/RecordingTake.h"
#include "rooms/RoomServices.h"
#include "util/Files.h"
#include "util/MessageBoxes.h"
#include "util/ResStrings.h"

namespace {

// Carries a recorded take onward: plays it, moves it to a file the user names, hands that file to
// an outside editor, or builds a deck track from it. The flags in Recorder() steer this:
// takeExists admits playback and editing, unsavedTake forces a save before editing or loading, and
// takeSavedToFile makes savedPath the file in use. Saving moves the take away from takePath, and
// ReloadEditedRecording copies the edited file back there. Playback runs asynchronously, so its
// end is found by polling from the room's timer.
constexpr UINT kPlayButton = 1;

// The file the take plays from: the saved one once it was saved.
const std::string& TakeFilePath()
{
    const RecorderState& recorder = Recorder();
    return recorder.takeSavedToFile && !recorder.savedPath.empty() ? recorder.savedPath : recorder.takePath;
}

// A deck is empty when it holds the very placeholder object kept for its slot. Gives the lowest
// such index, or -1 with no song or no empty deck.
int FirstEmptyDeck()
{
    if (!g_pSong) return -1;
    for (int deck = 0; deck < CSong::kDecks; ++deck)
        if (g_pSong->m_decks[deck] == g_pSong->m_emptyTracks[deck]) return deck;
    return -1;
}

void SelectFirstEmptyDeck()
{
    const int deck = FirstEmptyDeck();
    if (deck >= 0 && g_pSong) g_pSong->SetCurrentDeck(deck);
}

std::string WritableRecordingFolder()
{
    std::string folder = g_pPreferences ? g_pPreferences->m_samplesFolder.GetString() : "";
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    if (!folder.empty() && EnsureDirectory(folder.c_str())) {
        // A folder can exist and still refuse new files, so a probe file is created and deleted to
        // find out. If that fails, GetSamplesFolder supplies the folder.
        const std::string probe = folder + "dummy_write.tst";
        HANDLE file = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            DeleteFileA(probe.c_str());
            return folder;
        }
    }
    return GetSamplesFolder().GetString();
}

// The full long path in one letter case, as the file system compares it.
std::string ComparablePath(const std::string& path)
{
    char full[MAX_PATH * 2] = "";
    if (!GetFullPathNameA(path.c_str(), sizeof full, full, nullptr)) return path;
    char longer[MAX_PATH * 2] = "";
    // GetLongPathNameA expands short names such as TEMP~1 but fails for a file that does not exist
    // yet; the full path then serves, which is enough for a new name.
    std::string result = GetLongPathNameA(full, longer, sizeof longer) ? longer : full;
    CharUpperA(result.data());
    return result;
}

}  // namespace

void PlayTake()
{
    RecorderState& recorder = Recorder();
    if (!recorder.takeExists) {
        if (g_pSongUI) g_pSongUI->DrawRecordingButtonUp(kPlayButton);
        MessageBoxText("You haven't recorded a sample yet.");
        StartInputMonitoring();
        return;
    }
    const char* path = TakeFilePath().c_str();
    // SND_NODEFAULT makes a missing file fail the call, where otherwise the system's default sound
    // would play and hide the error.
    const UINT flags = SND_FILENAME | SND_ASYNC | SND_NODEFAULT;
    if (!PlaySoundA(path, nullptr, flags) && !PlaySoundA(path, nullptr, flags)) {
        MessageBoxById(443);
        if (g_pSongUI) g_pSongUI->DrawRecordingButtonUp(kPlayButton);
        return;
    }
    recorder.playingBack = 1;
    // SND_ASYNC returns at once and gives no word when the sound ends, so every 500 ms the timer
    // has OnTimer call PollPlaybackEnd.
    if (g_hMainWnd) recorder.timerId = SetTimer(g_hMainWnd, 1, 500, nullptr);
}

void PollPlaybackEnd()
{
    RecorderState& recorder = Recorder();
    if (!recorder.playingBack) return;
    // Succeeds only once nothing plays any more.
    if (!PlaySoundA(TakeFilePath().c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NOSTOP | SND_NOWAIT | SND_NODEFAULT))
        return;
    // The successful probe has itself started the take again, and EndPlayback silences it at once.
    // The end is therefore noticed up to about half a second late.
    EndPlayback();
    StartInputMonitoring();
}

// Leaves monitoring off, because the caller may be about to leave the room; PollPlaybackEnd turns
// it on itself.
void EndPlayback()
{
    RecorderState& recorder = Recorder();
    if (g_pSongUI) g_pSongUI->DrawRecordingButtonUp(kPlayButton);
    PlaySoundA(nullptr, nullptr, 0);
    recorder.playingBack = 0;
    if (g_hMainWnd) KillTimer(g_hMainWnd, 1);
}

bool SaveRecordingAs()
{
    RecorderState& recorder = Recorder();
    // Done before the name is built, since the name carries the current deck's number. With no
    // empty deck the current one stays selected.
    SelectFirstEmptyDeck();
    const std::string folder = WritableRecordingFolder();
    char name[MAX_PATH];
    // With the title "Blue" and deck index 2 the proposed name is Blue_Wav3.wav.
    std::snprintf(name, sizeof name, "%s_Wav%d.wav", g_pSong ? g_pSong->m_title.GetString() : "",
                  (g_pSong ? g_pSong->GetCurrentDeck() : 0) + 1);
    FileDialogRequest request;
    request.save = true;
    request.owner = g_hMainWnd;
    request.filter = "Wav Files (*.wav)|*.wav||";
    request.defaultExt = "wav";
    request.initialName = name;
    request.initialFolder = folder.c_str();
    request.flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    // Just a choice of the take's own file asks again. Cancel and a failed move return false with
    // the flags untouched, so the take still counts as unsaved.
    for (;;) {
        FileDialogChoice choice;
        if (!RunFileDialog(request, choice)) return false;
        if (recorder.roomWindow) SendMessageA(recorder.roomWindow, WM_PAINT, 0, 0);
        const std::string chosen = choice.path.GetString();
        // The take itself under any spelling would be lost by the move.
        if (ComparablePath(chosen) == ComparablePath(recorder.takePath)) {
            MessageBoxById(66);
            continue;
        }
        if (!ReplaceFile(recorder.takePath, chosen)) {
            MessageBoxById(67);
            return false;
        }
        recorder.savedPath = chosen;
        recorder.unsavedTake = 0;
        recorder.takeSavedToFile = 1;
        return true;
    }
}

void RunProgram(const std::string& commandLine)
{
    // WinExec reports errors as values below 32.
    if (WinExec(commandLine.c_str(), SW_SHOW) >= 32) return;
    char text[1024];
    // Text 449 serves as the format here, so it must take one string argument, the command line.
    std::snprintf(text, sizeof text, LoadResString(449).GetString(), commandLine.c_str());
    MessageBoxText(text);
}

namespace {

// The text between the quotes; a file name never holds a quote, and one here
// would end the argument.
std::string WithoutQuotes(const std::string& text)
{
    std::string kept;
    for (char c : text)
        if (c != '"') kept += c;
    return kept;
}

}  // namespace

std::string QuotedForCommandLine(const std::string& path)
{
    std::string quoted = WithoutQuotes(path);
    // Backslashes just before the closing quote would escape it, so each one
    // is doubled there and the argument still ends where it should.
    const size_t trailing = quoted.size() - (quoted.find_last_not_of('\\') + 1);
    quoted.append(trailing, '\\');
    return "\"" + quoted + "\"";
}

void RunConfiguredProgram(const CString& program, const std::string* argument)
{
    std::string commandLine = program.GetString();
    if (commandLine.empty()) return;
    // An unquoted setting with a space is taken whole as the program's path, so C:\My
    // Tools\edit.exe gets quotes. A setting that carries switches must start with its own quoted
    // program name.
    if (commandLine.find(' ') != std::string::npos && commandLine.front() != '"')
        commandLine = "\"" + WithoutQuotes(commandLine) + "\"";  // the program's name takes no escapes
    if (argument) commandLine += " " + QuotedForCommandLine(*argument);
    RunProgram(commandLine);
}

void RunSoundEditor()
{
    RecorderState& recorder = Recorder();
    StopInputMonitoring();
    if (!recorder.takeExists) {
        MessageBoxById(444);
        StartInputMonitoring();
        return;
    }
    if (recorder.unsavedTake) {
        MessageBoxById(445);
        // Without a save there is no file of the user's to edit.
        if (!SaveRecordingAs()) {
            StartInputMonitoring();
            return;
        }
    }
    // Tells ReloadEditedRecording to fetch the edited file. savedPath is valid here, because a
    // take without a file was saved just above.
    recorder.editorLaunched = 1;
    RunConfiguredProgram(g_pPreferences->m_soundEditor, &recorder.savedPath);
}

void ReloadEditedRecording()
{
    RecorderState& recorder = Recorder();
    if (recorder.editorLaunched) {
        // Cleared before the copy, so each launch leads to one attempt, even if the copy fails.
        recorder.editorLaunched = 0;
        if (CopyFileA(recorder.savedPath.c_str(), recorder.takePath.c_str(), FALSE)) {
            recorder.unsavedTake = 0;
            recorder.takeSavedToFile = 1;
        } else {
            MessageBoxById(446);
        }
    }
    if (recorder.recorderReady && !recorder.monitoring && !recorder.recording) StartInputMonitoring();
}

// True means the Remixing Studio has been opened, even if no deck could take the track; false
// means the user is still in the recording room.
bool LoadTakeOntoDeck()
{
    RecorderState& recorder = Recorder();
    if (!recorder.takeSavedToFile && !recorder.unsavedTake) {
        MessageBoxById(95);
        return false;
    }
    // The deck the Remixing Studio asked for, before the save dialog picks
    // an empty one for the file's name.
    const int askedDeck = g_pSong ? g_pSong->GetCurrentDeck() : -1;
    if (recorder.unsavedTake && !SaveRecordingAs()) return false;
    if (!recorder.takeSavedToFile) return false;
    const float tempo = g_pSong ? g_pSong->GetTempo() : 120.0f;
    CTrk* track = nullptr;
    {
        WaitCursor wait;
        // Built before the room is left, so a wave that cannot be read keeps the user here with
        // the recorder still open.
        track = new CTrk;
        if (!track || track->CreateFromWaveAtTempo(recorder.savedPath.c_str(), tempo, 1) != 0) {
            delete track;
            track = nullptr;
        } else {
            track->SetBeatSync(FALSE, tempo);
        }
    }
    if (!track) {
        MessageBoxById(108);
        return false;
    }
    // Read before ShowRemixRoom changes the room.
    const bool fromRemix = g_pSongUI && g_pSongUI->m_prevRoom == kRoomRemixFromRoomProc;
    StopInputMonitoring();
    CloseRecorder();
    if (g_pSongUI) g_pSongUI->ShowRemixRoom();
    // Coming from the Remixing Studio, the deck asked for is used even if it already holds a
    // track; otherwise the first empty one is.
    const int deck = fromRemix ? askedDeck : FirstEmptyDeck();
    if (deck < 0 || deck >= CSong::kDecks) {
        MessageBoxById(109);
        // No deck has taken the track yet, so it still belongs to this function and must be freed
        // here.
        delete track;
        return true;
    }
    PutTrackOnDeck(track, deck);
    track->SetPan(64);
    SelectTrack(deck);
    return true;
}
