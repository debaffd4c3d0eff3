// A stand-in of the studio for the upload wizard's tests: a window captioned
// "Korvel Velmaro" that answers the link's messages as the studio does,
// starts Farsend and logs every message it receives with its parameters.
//
//   VelmaroStandIn.exe <settings file>
//
// The settings file holds "key=value" lines:
//   farsend=PATH     the wizard to start      args=SWITCHES  its command line
//   log=PATH         the message log (one line per message, appended)
//   pathname=PATH    the answer to KorvelGetPathname (default: this program)
//   mixname=TEXT     the answer to KorvelExportGetName
//   performance=N    the answer to KorvelExportHasPreformanceData (default 0)
//   decoy=1          first a window with the studio's title that answers the
//                    heartbeat with 0
//   update=PATH      where a new wizard handed over is copied
//   export=pattern:N | nothing | deleted | held:N   what KorvelDoExport writes
//                    (N pattern bytes; no file; a file written and deleted;
//                    N pattern bytes in a file the studio keeps open)
//                    for the formats the studio exports (0 and 2); any
//                    other format is answered with 0 at once, nothing written
// The program ends when the wizard has ended (its exit code is logged).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

namespace {

std::map<std::string, std::string> g_settings;
HWND g_main = nullptr;
HWND g_wizardHost = nullptr;
HANDLE g_wizard = nullptr;
std::string g_updatePath;

const char* const kMessages[] = {
    "KorvelSimpleHeartbeatRequest", "KorvelBeginFarsend",       "KorvelGetPathname",
    "KorvelExportGetName",          "KorvelExportHasPreformanceData", "KorvelGotUpdatedWizard",
    "KorvelUpdateWizardShutDownNow", "KorvelDoExport",           "KorvelExportCompleted",
    "KorvelShutdownForUrlSpawn",    "KorvelUpdateWizardShuttingDown",
};

UINT Msg(const char* name) { return RegisterWindowMessageA(name); }

std::string Setting(const std::string& key, const std::string& fallback = "") {
    auto it = g_settings.find(key);
    return it == g_settings.end() ? fallback : it->second;
}

void Log(const std::string& line) {
    std::ofstream(Setting("log"), std::ios::app | std::ios::binary) << line << "\n";
}

std::string WindowText(HWND window) {
    char text[4096] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

const char* NameOf(UINT msg) {
    for (const char* name : kMessages)
        if (Msg(name) == msg) return name;
    return nullptr;
}

// Writes what the export setting asks for at path; the result to post.
int Export(WPARAM request, const std::string& path) {
    const WORD format = LOWORD(request);
    if (format != 0 && format != 2) return 0;
    const std::string kind = Setting("export", "pattern:1000");
    if (kind == "nothing") return 0;
    std::string bytes;
    if (kind.rfind("pattern:", 0) == 0) {
        const long n = strtol(kind.c_str() + 8, nullptr, 10);
        for (long i = 0; i < n; ++i) bytes += (char)(i * 31 + 7);
    }
    if (kind.rfind("held:", 0) == 0) {
        // Written and kept open, others may only read it.
        const long n = strtol(kind.c_str() + 5, nullptr, 10);
        for (long i = 0; i < n; ++i) bytes += (char)(i * 31 + 7);
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        if (file != INVALID_HANDLE_VALUE) WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, nullptr);
        return 1;
    }
    std::ofstream(path, std::ios::binary) << bytes;
    if (kind == "deleted") DeleteFileA(path.c_str());
    return 1;
}

LRESULT AnswerLink(const char* name, WPARAM wParam, LPARAM lParam) {
    const std::string n = name;
    if (n == "KorvelSimpleHeartbeatRequest") return 1285;
    if (n == "KorvelBeginFarsend") {
        g_wizardHost = (HWND)lParam;
        return 9061;
    }
    if (n == "KorvelGetPathname") {
        char self[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, self, MAX_PATH);
        SetWindowTextA((HWND)lParam, Setting("pathname", self).c_str());
        return 9061;
    }
    if (n == "KorvelExportGetName") {
        SetWindowTextA((HWND)lParam, Setting("mixname").c_str());
        return 9061;
    }
    if (n == "KorvelExportHasPreformanceData") return atoi(Setting("performance", "0").c_str());
    if (n == "KorvelShutdownForUrlSpawn") return 0;
    if (n == "KorvelGotUpdatedWizard") {
        g_updatePath = WindowText((HWND)lParam);
        const LRESULT answer = SendMessageA(g_wizardHost, Msg("KorvelUpdateWizardShutDownNow"), 0, 0);
        Log("host answered shut down with " + std::to_string(answer));
        g_wizardHost = nullptr;
        SetTimer(g_main, 1113, 250, nullptr);
        return 1;
    }
    if (n == "KorvelUpdateWizardShuttingDown") return 0;
    if (n == "KorvelDoExport") {
        std::string text = WindowText((HWND)lParam);
        const std::string path = text.substr(0, text.find('\t'));
        PostMessageA(g_wizardHost, Msg("KorvelExportCompleted"), (WPARAM)Export(wParam, path), 0);
        return 0;
    }
    return 0;
}

// Copies a new wizard handed over into place, once.
void ReplaceWizard() {
    if (g_updatePath.empty()) return;
    const bool copied = CopyFileA(g_updatePath.c_str(), Setting("update").c_str(), FALSE);
    Log(std::string("wizard replaced ") + (copied ? "ok" : "failed"));
    DeleteFileA(g_updatePath.c_str());
    g_updatePath.clear();
}

LRESULT CALLBACK MainProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (const char* name = NameOf(msg)) {
        std::string text;
        if (msg == Msg("KorvelBeginFarsend") || msg == Msg("KorvelExportHasPreformanceData"))
            text = IsWindow((HWND)lParam) ? "window" : "no window";
        else if (lParam && IsWindow((HWND)lParam))
            text = "\"" + WindowText((HWND)lParam) + "\"";
        Log(std::string(name) + " " + std::to_string((unsigned long long)wParam) + " " + text);
        return AnswerLink(name, wParam, lParam);
    }
    switch (msg) {
    case WM_TIMER:
        if (wParam == 1113) {
            KillTimer(window, 1113);
            ReplaceWizard();
        } else if (wParam == 1130) {
            DWORD code = 0;
            if (!GetExitCodeProcess(g_wizard, &code) || code != STILL_ACTIVE) {
                ReplaceWizard();  // a hand-over the replacement timer has not reached yet
                DestroyWindow(window);
            }
        }
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, msg, wParam, lParam);
    }
}

LRESULT CALLBACK DecoyProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == Msg("KorvelSimpleHeartbeatRequest")) {
        Log("decoy heartbeat");
        return 0;
    }
    return DefWindowProcA(window, msg, wParam, lParam);
}

HWND MakeWindow(const char* className, WNDPROC proc) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = className;
    wc.hbrBackground = (HBRUSH)GetStockObject(GRAY_BRUSH);
    RegisterClassA(&wc);
    return CreateWindowExA(0, className, "Korvel Velmaro", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 320, 200, nullptr,
                           nullptr, wc.hInstance, nullptr);
}

void ReadSettings(const char* path) {
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t eq = line.find('=');
        if (eq != std::string::npos) g_settings[line.substr(0, eq)] = line.substr(eq + 1);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    ReadSettings(commandLine);
    g_main = MakeWindow("VelmaroStandInStudio", MainProc);
    if (Setting("decoy") == "1") MakeWindow("VelmaroStandInDecoy", DecoyProc);
    std::string line = "\"" + Setting("farsend") + "\" " + Setting("args");
    STARTUPINFOA startup{sizeof startup};
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        Log("cannot start the wizard");
        return 1;
    }
    CloseHandle(process.hThread);
    g_wizard = process.hProcess;
    Log("started the wizard " + std::to_string(process.dwProcessId));
    SetTimer(g_main, 1130, 500, nullptr);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // The window may have been closed by the test while the wizard runs.
    if (WaitForSingleObject(g_wizard, 30000) != WAIT_OBJECT_0) Log("the wizard did not end");
    DWORD code = 0;
    GetExitCodeProcess(g_wizard, &code);
    Log("the wizard ended " + std::to_string(code));
    return 0;
}
