// The studio program's entry and its application object.
#include "app/StudioApp.h"

namespace {

CStudioApp g_studioApp;

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show)
{
    return RunWinApp(instance, commandLine, show);
}
