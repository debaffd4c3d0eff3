// A stand-in for the user's web browser in the upload wizard's tests: it
// appends the address it was asked to open (its command line) to the file
// that VELMARO_BROWSER_LOG names, and ends.
#include <windows.h>

#include <cstdlib>
#include <fstream>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    const char* log = getenv("VELMARO_BROWSER_LOG");
    if (log && *log) std::ofstream(log, std::ios::app | std::ios::binary) << commandLine << "\n";
    return 0;
}
