#include "tests/rooms/ShellFakes.h"

#include <algorithm>

#include "app/ShellDocuments.h"
#include "app/StudioSettingsLink.h"
#include "rooms/RoomServices.h"
#include "rooms/ShellServices.h"
#include "rooms/XYPad.h"
#include "tests/util/Fakes.h"

namespace roomtest {

ShellFakes& Shell()
{
    static ShellFakes fakes;
    return fakes;
}

void ResetShellFakes() { Shell() = ShellFakes(); }

bool ShellFakes::Called(const std::string& name) const
{
    return std::find(calls.begin(), calls.end(), name) != calls.end();
}

}  // namespace roomtest

// The box recorder resets the shell's fakes through the utilities' name.
namespace fakes {
void Reset() { roomtest::ResetShellFakes(); }
}  // namespace fakes

namespace {

void Note(const char* call) { roomtest::Shell().calls.push_back(call); }

int Room(const char* name, UINT message, WPARAM wParam)
{
    roomtest::Shell().roomMessages.push_back({name, message, wParam});
    return 0;
}

}  // namespace

// Rooms built later.
int RemixRoomProc(HWND, UINT m, WPARAM w, LPARAM) { return Room("remix", m, w); }
int FxRoomProc(HWND, UINT m, WPARAM w, LPARAM) { return Room("fx", m, w); }
int ControlRoomProc(HWND, UINT m, WPARAM w, LPARAM) { return Room("control", m, w); }
int EditorRoomProc(HWND, UINT m, WPARAM w, LPARAM) { return Room("editor", m, w); }
void CreateRoomScreens() { Note("CreateRoomScreens"); }
void RestoreRoomScreens() { Note("RestoreRoomScreens"); }
void ShowFxRoom() { Note("ShowFxRoom"); }
void ShowEditorRoom() { Note("ShowEditorRoom"); }
void PrepareEditorRoom() { Note("PrepareEditorRoom"); }
void DeleteRoomScreens() { Note("DeleteRoomScreens"); }
void StopTrackPreview() { Note("StopTrackPreview"); }
void TimelineUpdate() { Note("TimelineUpdate"); }
void CXYPad::SetPlaybackSource(void*) {}
void CXYPad::SetActive(int) {}
void CXYPad::SetPosition(int, int) {}
void CXYPad::Paint() {}
void CXYPadDrive::SetJoystickDrive(CXYPad&, int) {}
void CXYPadDrive::BeginDrag(CXYPad&, int, int) {}
void CXYPadDrive::OnJoystickMove(CXYPad&, int, int) {}
void CXYPadDrive::EndDrag(CXYPad&) {}

// The shell's commands and globals.
CTrk* g_pCurrentTrack = nullptr;
int g_nMixDrive = 0;
BOOL g_bOfferSwevFolder = FALSE;

int PromptSaveChanges(int)
{
    Note("PromptSaveChanges");
    auto& answers = roomtest::Shell().promptAnswers;
    if (answers.empty()) return IDNO;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

int LoadTrackCommand(int)
{
    Note("LoadTrackCommand");
    return roomtest::Shell().loadTrackResult;
}

int LoadScratchSettings(const char* path)
{
    roomtest::Shell().scratchSettingsLoaded.push_back(path ? path : "");
    return 1;
}

int LoadMixFile(const char*) { return 1; }
CTrk* LoadTrack(const CString&) { return nullptr; }
void ShowOptions() { Note("ShowOptions"); }
void InstallStudioServices() { Note("InstallStudioServices"); }
