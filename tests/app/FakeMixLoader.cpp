// The mix loader as the dispatch and start-up tests see it: it records the
// paths it was given and always succeeds.
#include "app/MixDocuments.h"
#include "tests/app/FakeRooms.h"

int LoadMixFile(const char* path)
{
    fakerooms::LoadedMixes().push_back(path ? path : "");
    return 1;
}
