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
    std::deque<int> folderCheckAnswers;     // CheckDefaultTrackDirectory answers (0 when empty)
    // The FX Studio's effect-file boxes: the paths they answer (Cancel when
    // empty), and the previews started (the track and its tempo).
    std::deque<std::string> effectFileAnswers;
    std::vector<std::pair<const void*, float>> previews;
    bool Called(const std::string& name) const;
};

ShellFakes& Shell();
void ResetShellFakes();

}  // namespace roomtest
