// The preview stop as the dispatch tests see it: recorded.
#include "rooms/RoomServices.h"
#include "tests/app/FakeRooms.h"

void StopTrackPreview() { fakerooms::Calls().push_back("StopTrackPreview"); }
