// The upload wizard program, Farsend.exe: the application object runs the
// whole upload run in its start-up and ends without a message loop.
#include "farsend/FarsendApp.h"

#include <windows.h>

namespace {

CFarsendApp theApp;

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show) {
    return RunWinApp(instance, commandLine, show);
}
