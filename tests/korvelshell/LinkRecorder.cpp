// Stands in for a web browser in the page tests: writes the command line it
// was started with, and a line break, to the file named by KORVEL_LINK_RECORD.
#include <windows.h>

#include <cstdio>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    char path[MAX_PATH] = "";
    if (!GetEnvironmentVariableA("KORVEL_LINK_RECORD", path, MAX_PATH)) return 1;
    FILE* f = std::fopen(path, "ab");
    if (!f) return 1;
    std::fprintf(f, "%s\n", GetCommandLineA());
    std::fclose(f);
    return 0;
}
