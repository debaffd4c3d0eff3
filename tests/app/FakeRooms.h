#pragma once
// Recording stand-ins for the rooms, their screens and the shell's document
// commands, as the application shell's tests see them.
#include <windows.h>

#include <string>
#include <vector>

namespace fakerooms {

struct RoomCall {
    std::string room;
    UINT message;
    WPARAM wParam;
};

// Every room procedure call and every other stand-in call, in order.
std::vector<RoomCall>& RoomCalls();
std::vector<std::string>& Calls();
// Paths given to LoadMixFile.
std::vector<std::string>& LoadedMixes();
// What NewMix answers, and whether it keeps the song as a Cancel would.
void SetNewMixResult(int result, bool keepsSong = false);
int NewMixCalls();
// What each room procedure returns.
constexpr int kRoomResult = 7;

void Reset();
// The single selected deck, -1 for none (deck 0 at start).
void SelectDeck(int deck);

}  // namespace fakerooms
