// A first start tried as a new user would: the installed studio started
// with a document, left to start up, then the Enter key (the Remixing
// Studio's play key) pressed and the studio left to play, and closed as the
// system closes a program. Fails when the studio shows a message box, never
// shows its window or does not end.
//
//   studio_trial <studio.exe> <document> <seconds before Enter> <seconds playing>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr char kStudioCaption[] = "Korvel Velmaro (Free Version)";

struct Search {
    DWORD pid;
    HWND main;
    HWND box;
};

BOOL CALLBACK Visit(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<Search*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid != search->pid || !IsWindowVisible(window))
        return TRUE;
    char caption[260] = {}, kind[64] = {};
    GetWindowTextA(window, caption, sizeof caption);
    GetClassNameA(window, kind, sizeof kind);
    if (std::string(kind) == "#32770")
        search->box = window;
    else if (std::string(caption) == kStudioCaption)
        search->main = window;
    return TRUE;
}

Search Look(const PROCESS_INFORMATION& process)
{
    Search search{process.dwProcessId, nullptr, nullptr};
    EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
    return search;
}

// The text of a message box's static controls.
std::string BoxText(HWND box)
{
    std::string text;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char part[1024] = {};
        GetWindowTextA(child, part, sizeof part);
        text += std::string(part) + " | ";
    }
    return text;
}

// Waits while the studio runs; false (and a report) when a box shows.
bool Watch(const PROCESS_INFORMATION& process, DWORD ms, HWND* main)
{
    const DWORD until = GetTickCount() + ms;
    while (int(until - GetTickCount()) > 0) {
        if (WaitForSingleObject(process.hProcess, 200) == WAIT_OBJECT_0) {
            std::fprintf(stderr, "studio_trial: the studio ended by itself\n");
            return false;
        }
        const Search search = Look(process);
        if (search.box) {
            std::fprintf(stderr, "studio_trial: a message box: %s\n", BoxText(search.box).c_str());
            return false;
        }
        if (search.main)
            *main = search.main;
    }
    return true;
}

void PressEnter(HWND main)
{
    SetForegroundWindow(main);
    INPUT keys[2] = {};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = VK_RETURN;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: studio_trial <studio.exe> <document> <seconds before Enter> <seconds playing>\n");
        return 2;
    }
    std::string folder = argv[1];
    folder = folder.substr(0, folder.find_last_of("\\/"));
    std::string command = std::string("\"") + argv[1] + "\" \"" + argv[2] + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup, &process)) {
        std::fprintf(stderr, "studio_trial: cannot start %s\n", argv[1]);
        return 1;
    }
    HWND main = nullptr;
    bool ok = Watch(process, static_cast<DWORD>(std::atoi(argv[3]) * 1000), &main);
    if (ok && !main) {
        std::fprintf(stderr, "studio_trial: the studio's window never showed\n");
        ok = false;
    }
    if (ok) {
        PressEnter(main);
        ok = Watch(process, static_cast<DWORD>(std::atoi(argv[4]) * 1000), &main);
    }
    if (main)
        PostMessageA(main, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 20000) != WAIT_OBJECT_0) {
        std::fprintf(stderr, "studio_trial: the studio did not end after WM_CLOSE\n");
        TerminateProcess(process.hProcess, 1);
        ok = false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (ok)
        std::printf("studio_trial: started, played and closed without a message box\n");
    return ok ? 0 : 1;
}
