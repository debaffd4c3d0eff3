/*
 * Finds and closes running browsers, then leaves the name of the last one in the registry.
 * EnumerateProcesses picks a way to list processes by platform and hands each one to a visitor;
 * here that is EndBrowserProcess, which ends Netscape and Internet Explorer. A second pass posts
 * close requests to browser windows. One Closing object passes through all steps, so a later step
 * overwrites the path recorded by an earlier one, and the order in CloseWebBrowsers decides what
 * the note says.
 */
#include "farsend/WebBrowsers.h"

#include <tlhelp32.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr size_t kBrowserPathMax = 255;
constexpr DWORD kCloseWaitMs = 500;

// A null text becomes an empty string. The lambda takes unsigned char because tolower is undefined
// for negative values, which plain char gives for bytes above 127.
std::string Lower(const char* text) {
    std::string lower = text ? text : "";
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return (char)std::tolower(c); });
    return lower;
}

template <class Fn>
Fn Lookup(HMODULE module, const char* name) {
    // A module that failed to load gives a null function pointer, so callers need to test only the
    // functions. The cast goes through a plain function pointer type to convert between unrelated
    // signatures.
    return module ? (Fn)(void (*)())::GetProcAddress(module, name) : nullptr;
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The program's own file name: a path that merely contains a browser's name
// (another program, a folder so named) is no browser.
bool ProgramNamed(const std::string& path, const char* fileName) {
    // The comparison is case-sensitive, so path must be lowered first and fileName written in
    // lower case. For "c:\web\netscape.exe" it starts after the last slash, at index 7; without a
    // slash it covers the whole text.
    const size_t slash = path.find_last_of("\\/");
    return path.compare(slash == std::string::npos ? 0 : slash + 1, std::string::npos, fileName) == 0;
}

// Windows 95/98: the process snapshot, looked up by name.
BOOL EnumerateSnapshot(ProcessVisitor visitor, LPARAM context) {
    using Snapshot = HANDLE(WINAPI*)(DWORD, DWORD);
    using Walk = BOOL(WINAPI*)(HANDLE, PROCESSENTRY32*);
    // Kernel32 is mapped into every Win32 process, so its handle is only looked up, and there is
    // nothing to free.
    HMODULE kernel = ::GetModuleHandleA("Kernel32.DLL");
    auto snapshot = Lookup<Snapshot>(kernel, "CreateToolhelp32Snapshot");
    auto first = Lookup<Walk>(kernel, "Process32First");
    auto next = Lookup<Walk>(kernel, "Process32Next");
    if (!snapshot || !first || !next) return FALSE;
    HANDLE list = snapshot(TH32CS_SNAPPROCESS, 0);
    if (list == INVALID_HANDLE_VALUE) return FALSE;
    PROCESSENTRY32 entry{};
    // Process32First fails unless dwSize holds the structure's size beforehand.
    entry.dwSize = sizeof entry;
    for (BOOL more = first(list, &entry); more; more = next(list, &entry)) {
        entry.szExeFile[sizeof entry.szExeFile - 1] = 0;
        if (!visitor(entry.th32ProcessID, 0, entry.szExeFile, context)) break;
    }
    ::CloseHandle(list);
    // TRUE means that the list could be read, also when the visitor ended the walk early.
    return TRUE;
}

// Windows NT: the process status and 16-bit task libraries, loaded at run time.
class NtProcessList {
public:
    NtProcessList() : m_psapi(::LoadLibraryA("PSAPI.DLL")), m_vdm(::LoadLibraryA("VDMDBG.DLL")) {
        m_enumProcesses = Lookup<EnumProcessesFn>(m_psapi, "EnumProcesses");
        m_enumModules = Lookup<EnumModulesFn>(m_psapi, "EnumProcessModules");
        m_moduleName = Lookup<ModuleNameFn>(m_psapi, "GetModuleFileNameExA");
        m_enumTasks = Lookup<EnumTasksFn>(m_vdm, "VDMEnumTaskWOWEx");
    }
    ~NtProcessList() {
        // Either library may have failed to load, and only a loaded one is freed.
        if (m_vdm) ::FreeLibrary(m_vdm);
        if (m_psapi) ::FreeLibrary(m_psapi);
    }
    NtProcessList(const NtProcessList&) = delete;
    NtProcessList& operator=(const NtProcessList&) = delete;

    BOOL Enumerate(ProcessVisitor visitor, LPARAM context) {
        // All four functions are required before the first visit, so a missing library gives FALSE
        // with no process reported.
        if (!m_enumProcesses || !m_enumModules || !m_moduleName || !m_enumTasks) return FALSE;
        for (DWORD id : ProcessIds()) {
            const std::string path = ModulePath(id);
            if (!visitor(id, 0, path.c_str(), context)) return TRUE;
            // "NTVDM.EXE" has 9 characters; the length test keeps the pointer from landing before
            // the start of a shorter path. The host process itself has already been visited with
            // task 0.
            if (path.size() >= 9 && _stricmp(path.c_str() + path.size() - 9, "NTVDM.EXE") == 0) {
                TaskWalk walk{visitor, context, id, false};
                // The walk lives on the stack, which is enough because the tasks are enumerated
                // before this call returns. Its stopped flag carries the visitor's FALSE out to
                // the process loop.
                m_enumTasks(id, &OnTask, (LPARAM)&walk);
                if (walk.stopped) return TRUE;
            }
        }
        return TRUE;
    }

private:
    using EnumProcessesFn = BOOL(WINAPI*)(DWORD*, DWORD, DWORD*);
    using EnumModulesFn = BOOL(WINAPI*)(HANDLE, HMODULE*, DWORD, DWORD*);
    using ModuleNameFn = DWORD(WINAPI*)(HANDLE, HMODULE, LPSTR, DWORD);
    using TaskProc = BOOL(WINAPI*)(DWORD, WORD, WORD, PSZ, PSZ, LPARAM);
    using EnumTasksFn = INT(WINAPI*)(DWORD, TaskProc, LPARAM);

    struct TaskWalk {
        ProcessVisitor visitor;
        LPARAM context;
        DWORD processId;
        bool stopped;
    };

    // TRUE ends the task enumeration.
    static BOOL WINAPI OnTask(DWORD, WORD, WORD task, PSZ, PSZ fileName, LPARAM param) {
        auto* walk = (TaskWalk*)param;
        // The two conventions are opposite: a visitor's FALSE stops, while this callback must
        // return TRUE to stop.
        if (!walk->visitor(walk->processId, task, fileName ? fileName : "", walk->context)) walk->stopped = true;
        return walk->stopped;
    }

    // The first buffer holds 1024 / 4 = 256 ids. EnumProcesses does not say when the buffer was
    // too small, so a completely filled one is taken as possibly cut short, doubled to 512 ids and
    // read again. A failed call gives an empty list.
    std::vector<DWORD> ProcessIds() {
        std::vector<DWORD> ids(1024 / sizeof(DWORD));
        for (;;) {
            DWORD bytes = 0;
            const DWORD size = (DWORD)(ids.size() * sizeof(DWORD));
            if (!m_enumProcesses(ids.data(), size, &bytes)) return {};
            if (bytes < size) {
                ids.resize(bytes / sizeof(DWORD));
                return ids;
            }
            ids.resize(ids.size() * 2);
        }
    }

    // Gives an empty path when the process cannot be opened or its modules cannot be read; the
    // visitor still sees the process, with an empty name.
    std::string ModulePath(DWORD id) {
        char path[MAX_PATH] = "";
        if (HANDLE process = ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, id)) {
            // Room for one module is enough: the first one listed is the program's own executable.
            HMODULE module = nullptr;
            DWORD needed = 0;
            if (!m_enumModules(process, &module, sizeof module, &needed) ||
                !m_moduleName(process, module, path, MAX_PATH))
                path[0] = 0;
            ::CloseHandle(process);
        }
        path[MAX_PATH - 1] = 0;
        return path;
    }

    HMODULE m_psapi;
    HMODULE m_vdm;
    EnumProcessesFn m_enumProcesses = nullptr;
    EnumModulesFn m_enumModules = nullptr;
    ModuleNameFn m_moduleName = nullptr;
    EnumTasksFn m_enumTasks = nullptr;
};

// What one run of CloseWebBrowsers has learned so far; the process visitor receives it through its
// LPARAM.
struct Closing {
    std::string browserPath;
    bool explorerFound = false;
};

void Record(Closing& closing, const std::string& path) { closing.browserPath = path.substr(0, kBrowserPathMax); }

// Always returns TRUE, so every running copy is visited and the last match is the one left in
// browserPath.
BOOL EndBrowserProcess(DWORD processId, WORD task, const char* modulePath, LPARAM context) {
    auto& closing = *(Closing*)context;
    const std::string path = Lower(modulePath);
    const bool netscape = ProgramNamed(path, "netscape.exe");
    const bool explorer = ProgramNamed(path, "iexplore.exe");
    // A 16-bit task shares its host process with every other 16-bit
    // program: ending the host would end them all.
    if ((!netscape && !explorer) || task != 0) return TRUE;
    // Tells CloseWebBrowsers to skip the search for Internet Explorer windows.
    if (explorer && !netscape) closing.explorerFound = true;
    if (!Contains(path, "aol.exe")) Record(closing, path);
    if (HANDLE process = ::OpenProcess(PROCESS_TERMINATE, FALSE, processId)) {
        ::TerminateProcess(process, 0);
        ::CloseHandle(process);
    }
    return TRUE;
}

std::string ClassOf(HWND window) {
    // Stays empty when the class name cannot be read, and so matches none of the names tested.
    char name[256] = "";
    ::GetClassNameA(window, name, sizeof name);
    return name;
}

// The first window passing the test that has not been asked to close yet.
struct WindowSearch {
    bool (*test)(HWND);
    // Borrowed from the closing loop, which adds to the set between searches.
    const std::set<HWND>* asked;
    HWND found;
};

// TRUE moves on to the next window; FALSE ends the enumeration with the match in found. When
// nothing matches, found keeps the null it was given.
BOOL CALLBACK FindUnasked(HWND window, LPARAM param) {
    auto* search = (WindowSearch*)param;
    if (search->asked->count(window) || !search->test(window)) return TRUE;
    search->found = window;
    return FALSE;
}

bool IsExplorerWindow(HWND window) {
    char title[512] = "";
    ::GetWindowTextA(window, title, sizeof title);
    const std::string name = ClassOf(window);
    // CabinetWClass is also the class of ordinary folder windows, so the title has to tell the
    // browser apart.
    return std::strstr(title, "Internet Explorer") && (name == "IEFrame" || name == "CabinetWClass");
}

bool IsAolView(HWND window) { return ClassOf(window) == "_AOL_WWWView"; }

std::string ExplorerProgramPath() {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\IEXPLORE.EXE", 0,
                        KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return "";
    char path[kBrowserPathMax + 1] = "";
    // One byte less than the buffer, because a registry string may be stored without its
    // terminator.
    DWORD size = kBrowserPathMax;
    DWORD type = 0;
    if (::RegQueryValueExA(key, nullptr, nullptr, &type, (BYTE*)path, &size) != ERROR_SUCCESS || type != REG_SZ)
        path[0] = 0;
    ::RegCloseKey(key);
    // On a value that is too long, size comes back as the length needed, which can exceed the
    // buffer; the limit keeps this write inside it.
    path[std::min<DWORD>(size, kBrowserPathMax)] = 0;
    return path;
}

// Each window is asked once: one that stays after its wait is left alone,
// so the search ends when every window found has been asked.
void CloseExplorerWindows(Closing& closing) {
    std::set<HWND> asked;
    for (;;) {
        WindowSearch search{&IsExplorerWindow, &asked, nullptr};
        ::EnumWindows(&FindUnasked, (LPARAM)&search);
        if (!search.found) return;
        // Remembered before the next search, or a window that ignores WM_CLOSE would be found
        // again without end.
        asked.insert(search.found);
        ::PostMessageA(search.found, WM_CLOSE, 0, 0);
        ::Sleep(kCloseWaitMs);
        // A window does not tell its program's path, so the registered one is noted, unless a path
        // was already recorded, such as Netscape's.
        if (closing.browserPath.empty()) Record(closing, ExplorerProgramPath());
    }
}

// Looks only below the AOL main window. The close request goes to the parent of each view, and the
// view itself is what is remembered as asked.
void CloseAolViews(Closing& closing) {
    HWND aol = ::FindWindowA("AOL Frame25", nullptr);
    if (!aol) return;
    std::set<HWND> asked;
    for (;;) {
        WindowSearch search{&IsAolView, &asked, nullptr};
        ::EnumChildWindows(aol, &FindUnasked, (LPARAM)&search);
        if (!search.found) return;
        asked.insert(search.found);
        ::PostMessageA(::GetParent(search.found), WM_CLOSE, 0, 0);
        ::Sleep(kCloseWaitMs);
        // Replaces any path recorded earlier with a fixed word, so AOL wins whenever one of its
        // views was asked to close.
        closing.browserPath = "AOLBrowser";
    }
}

}  // namespace

BOOL EnumerateProcesses(ProcessVisitor visitor, LPARAM context) {
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    if (!::GetVersionExA(&version)) return FALSE;
    if (version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) return EnumerateSnapshot(visitor, context);
    // The temporary lives until the end of this statement, which keeps both libraries loaded for
    // the whole enumeration.
    if (version.dwPlatformId == VER_PLATFORM_WIN32_NT) return NtProcessList().Enumerate(visitor, context);
    return FALSE;
}

void WriteBeatnikValue(const char* name, const char* text) {
    HKEY software = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_ALL_ACCESS, &software) != ERROR_SUCCESS) return;
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (::RegCreateKeyExA(software, "Headspace\\Beatnik", 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
                          &key, &disposition) == ERROR_SUCCESS) {
        ::RegSetValueExA(key, name, 0, REG_SZ, (const BYTE*)text, (DWORD)std::strlen(text) + 1);
        ::RegCloseKey(key);
    }
    ::RegCloseKey(software);
}

BOOL CloseWebBrowsers() {
    Closing closing;
    // Must come first, since explorerFound decides whether windows are searched next. The result
    // is not needed: without a process list the window searches still run.
    EnumerateProcesses(&EndBrowserProcess, (LPARAM)&closing);
    if (!closing.explorerFound) CloseExplorerWindows(closing);
    CloseAolViews(closing);
    // Written in any case; when no browser was found the text is empty and replaces an older note.
    WriteBeatnikValue("RestartBrowser", closing.browserPath.c_str());
    return TRUE;
}
