// The studio program's entry: the application object (StudioStatics.cpp)
// runs its start-up, message loop and shutdown.
#include "app/StudioApp.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show)
{
    return RunWinApp(instance, commandLine, show);
}
