// The preview as the dispatch and dialog tests see it: recorded, and never
// started.
#include "app/TrackPreview.h"
#include "rooms/RoomServices.h"
#include "tests/app/FakeRooms.h"

void StopTrackPreview() { fakerooms::Calls().push_back("StopTrackPreview"); }

int StartTrackPreview(CTrk*, float)
{
    fakerooms::Calls().push_back("StartTrackPreview");
    return 0;
}

bool IsTrackPreviewRunning() { return false; }
