#pragma once
// Recording fakes of what the rooms call in the application shell and in
// the rooms built later, with the shell's own declarations; each goes when
// the shell or that room provides the real one.
#include <windows.h>

#include <deque>
#include <string>
#include <vector>

namespace roomtest {

struct RoomMessage {
    std::string room;
    UINT message;
    WPARAM wParam;
};

struct ShellFakes {
    std::vector<std::string> calls;        // every fake called, in order
    std::vector<RoomMessage> roomMessages;  // what each room procedure received
    std::deque<int> promptAnswers;          // PromptSaveChanges answers (IDNO when empty)
    int loadTrackResult = 0;                // what LoadTrackCommand returns
    std::vector<std::string> scratchSettingsLoaded;
    int openMixResult = 0;                  // what OpenMix returns
    int fxRoomReady = 0;                    // what PrepareFxRoom returns
    int wizardRunning = 0;                  // IsWizardProcessRunning
    std::deque<int> folderCheckAnswers;     // CheckDefaultTrackDirectory answers (0 when empty)
    bool Called(const std::string& name) const;
};

ShellFakes& Shell();
void ResetShellFakes();

}  // namespace roomtest
