/*
 * Stands in for the rooms, their screens and the shell's commands, and turns calls into list
 * entries a test reads back. Room procedures go through Room into RoomCalls, named calls through
 * Note into Calls, so order is kept within each list but not between the two. NewMix and the deck
 * functions answer from globals set by the test. This state outlives a single test, so Reset has
 * to run before lists are compared afresh.
 */
#include "tests/app/FakeRooms.h"

#include "app/ShellDocuments.h"
#include "model/Song.h"
#include "model/Trk.h"
#include "rooms/RemixRoom.h"
#include "rooms/RoomServices.h"
#include "rooms/XYPad.h"

namespace fakerooms {
namespace {

int g_newMixResult = 1;
bool g_keepsSong = false;
int g_newMixCalls = 0;

int Room(const char* name, UINT message, WPARAM wParam)
{
    RoomCalls().push_back({name, message, wParam});
    return kRoomResult;
}

void Note(const char* call) { Calls().push_back(call); }

}  // namespace

std::vector<RoomCall>& RoomCalls()
{
    // Built on first use and returned by reference, so callers can append to or clear the one
    // shared list.
    static std::vector<RoomCall> calls;
    return calls;
}

std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

std::vector<std::string>& LoadedMixes()
{
    static std::vector<std::string> paths;
    return paths;
}

void SetNewMixResult(int result, bool keepsSong)
{
    g_newMixResult = result;
    g_keepsSong = keepsSong;
}

int NewMixCalls() { return g_newMixCalls; }

// Restores the lists and NewMix's answers. The selected deck is separate and keeps its value until
// the next SelectDeck.
void Reset()
{
    RoomCalls().clear();
    Calls().clear();
    LoadedMixes().clear();
    g_newMixResult = 1;
    g_keepsSong = false;
    g_newMixCalls = 0;
}

}  // namespace fakerooms

using fakerooms::Note;
using fakerooms::Room;

int RemixRoomProc(HWND, UINT m, WPARAM w, LPARAM) { return Room("remix", m, w); }
int RecordingRoomProc(HWND, UINT m, WPARAM w, LPARAM) { return Room("recording", m, w); }
int FxRoomProc(HWND, UINT m, WPARAM w, LPARAM) { return Room("fx", m, w); }
int ControlRoomProc(HWND, UINT m, WPARAM w, LPARAM) { return Room("control", m, w); }
int EditorRoomProc(HWND, UINT m, WPARAM w, LPARAM) { return Room("editor", m, w); }

int NewMix(int)
{
    // Counted before the result is looked at, so a cancelled call (result 0) counts too.
    ++fakerooms::g_newMixCalls;
    // A new mix has no changes; a cancelled one keeps the song as it was.
    if (fakerooms::g_newMixResult && !fakerooms::g_keepsSong && g_pSong) g_pSong->m_modified = 0;
    return fakerooms::g_newMixResult;
}

void CreateRoomScreens() { Note("CreateRoomScreens"); }
void RestoreRoomScreens() { Note("RestoreRoomScreens"); }
void ShowFxRoom() { Note("ShowFxRoom"); }
void ShowEditorRoom() { Note("ShowEditorRoom"); }
void PrepareEditorRoom() { Note("PrepareEditorRoom"); }
void DeleteRoomScreens() { Note("DeleteRoomScreens"); }
void StopInputMonitoring() { Note("StopInputMonitoring"); }
void OpenRecorder() { Note("OpenRecorder"); }
void ReloadEditedRecording() { Note("ReloadEditedRecording"); }
int TimelineUpdate()
{
    Note("TimelineUpdate");
    return 0;
}
void LoadDefaultScratchSettings() { Note("LoadDefaultScratchSettings"); }
void JoystickScratch(int, int, int) { Note("JoystickScratch"); }
void SelectTrack(int) { Note("SelectTrack"); }
// Leaves no entry in Calls, and neither do the four CXYPad methods below, so a test comparing that
// list won't see them.
int StartPlayback(int) { return 0; }

void CXYPad::SetPlaybackSource(void*) {}
void CXYPad::SetActive(int) {}
void CXYPad::SetPosition(int, int) {}
void CXYPad::Paint() {}
void CXYPadDrive::SetJoystickDrive(CXYPad&, int) { Note("SetJoystickDrive"); }
void CXYPadDrive::BeginDrag(CXYPad&, int, int) { Note("BeginDrag"); }
void CXYPadDrive::OnJoystickMove(CXYPad&, int, int) { Note("OnJoystickMove"); }
void CXYPadDrive::EndDrag(CXYPad&) { Note("EndDrag"); }

void ShowOptions() { Note("ShowOptions"); }

// The Remixing Studio's deck selection: one deck, set by the test.
namespace {
int g_selectedDeck = 0;
}
void fakerooms::SelectDeck(int deck) { g_selectedDeck = deck; }
// Deck 0 is a real selection and counts as 1; only a negative deck gives 0.
int CountSelectedTracks() { return g_selectedDeck >= 0 ? 1 : 0; }
int FirstSelectedTrack() { return g_selectedDeck; }
int GetSingleSelectedTrack() { return g_selectedDeck; }
