// A stand-in upload wizard for the link's tests, run as a second process.
// It speaks through the wizard's own link definitions (farsend/StudioLink.h).
//   FakeWizard.exe RESULTFILE STUDIOHWND ACTION [ARGS]  one request, answers written to RESULTFILE
//     begin | name | path | hasperf
//     export WPARAM TEXT     (TEXT with "\t" for tabs)
//     update MODE FILE
//     idle                   (waits ten seconds and ends)
//   FakeWizard.exe [/switch]  as the studio restarts it: writes its command
//                             line to launched.txt beside itself and ends
#include "farsend/StudioLink.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// True only while Send waits inside SendMessageA. HostProc reads it to tell whether a studio
// message arrived before the request was answered.
bool g_inSend = false;
bool g_shutDownDuringSend = false;
// Stays -1 until the studio reports an export; the wait loop in main ends once it is 0 or more.
int g_completed = -1;
bool g_completedAfterSend = false;

// Windows delivers messages sent from another thread even while this one is blocked in
// SendMessageA, which is how a shutdown or completion can arrive in the middle of a request.
LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == LinkMessage(kMsgShutDownNow)) {
        g_shutDownDuringSend = g_inSend;
        return 0;
    }
    if (message == LinkMessage(kMsgExportCompleted)) {
        g_completed = (int)wParam;
        g_completedAfterSend = !g_inSend;
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeHost() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = HostProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "FakeWizardHost";
    ::RegisterClassA(&wc);
    return ::CreateWindowExA(0, "FakeWizardHost", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, wc.hInstance, nullptr);
}

LRESULT Send(HWND studio, const char* name, WPARAM wParam, LPARAM lParam) {
    g_inSend = true;
    const LRESULT result = ::SendMessageA(studio, LinkMessage(name), wParam, lParam);
    g_inSend = false;
    return result;
}

// Turns backslash plus t into one tab and copies everything else. At a trailing backslash text[1]
// is the terminating zero, so the backslash itself is kept.
std::string Unescape(const char* text) {
    std::string out;
    for (; *text; ++text) {
        if (text[0] == '\\' && text[1] == 't') {
            out += '\t';
            ++text;
        } else {
            out += *text;
        }
    }
    return out;
}

void WriteLaunchRecord() {
    char path[MAX_PATH];
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string file(path);
    // Keeps the folder with its backslash. Without any backslash rfind gives npos, npos + 1 wraps
    // to 0, and the bare file name remains.
    file = file.substr(0, file.rfind('\\') + 1) + "launched.txt";
    if (std::FILE* out = std::fopen(file.c_str(), "w")) {
        std::fputs(::GetCommandLineA(), out);
        std::fclose(out);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Fewer than three arguments means a restart by the studio, with or without a switch.
    if (argc < 4) {
        WriteLaunchRecord();
        return 0;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) return 2;
    const HWND studio = (HWND)(INT_PTR)std::strtoll(argv[2], nullptr, 10);
    const std::string action = argv[3];
    const HWND host = MakeHost();
    if (action == "idle") {
        ::Sleep(10000);
    } else if (action == "begin") {
        std::fprintf(out, "%ld\n", (long)Send(studio, kMsgBeginFarsend, 0, (LPARAM)host));
    } else if (action == "name" || action == "path") {
        // The starting text shows up in the result file if the studio wrote nothing into the
        // window.
        const HWND text = CreateTextWindow("unchanged");
        const LRESULT result = Send(studio, action == "name" ? kMsgExportGetName : kMsgGetPathname, 0, (LPARAM)text);
        std::fprintf(out, "%ld\n%s\n", (long)result, (const char*)ReadLinkText(text));
    } else if (action == "hasperf") {
        std::fprintf(out, "%ld\n", (long)Send(studio, kMsgHasPerformance, 0, 0));
    } else if (action == "export" && argc >= 6) {
        Send(studio, kMsgBeginFarsend, 0, (LPARAM)host);
        const HWND text = CreateTextWindow(Unescape(argv[5]).c_str());
        const LRESULT result = Send(studio, kMsgDoExport, (WPARAM)std::strtoul(argv[4], nullptr, 10), (LPARAM)text);
        // Pumps messages for about two seconds at most (100 rounds of 20 ms), which lets a posted
        // completion reach HostProc. If it already came during Send, the loop doesn't run at all.
        for (int i = 0; i < 100 && g_completed < 0; ++i) {
            MSG msg;
            while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
            ::Sleep(20);
        }
        // The last 0 is ambiguous by itself: with g_completed at -1 no completion came, otherwise
        // it came before Send returned.
        std::fprintf(out, "%ld\n%d\n%d\n", (long)result, g_completed, g_completedAfterSend ? 1 : 0);
    } else if (action == "update" && argc >= 6) {
        Send(studio, kMsgBeginFarsend, 0, (LPARAM)host);
        const HWND text = CreateTextWindow(argv[5]);
        const LRESULT result = Send(studio, kMsgGotUpdatedWizard, (WPARAM)std::atoi(argv[4]), (LPARAM)text);
        // No messages are pumped after Send, so 1 means the shutdown arrived while the update
        // request was still waiting.
        std::fprintf(out, "%ld\n%d\n", (long)result, g_shutDownDuringSend ? 1 : 0);
    }
    std::fclose(out);
    return 0;
}
