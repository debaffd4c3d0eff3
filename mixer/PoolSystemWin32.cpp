// The pool's system calls on Windows: working set and privilege, committed
// memory, the page-lock driver through DeviceIoControl, and message boxes.
#include <windows.h>

#include <malloc.h>

#include <cstdio>
#include <cstring>

#include "mixer/PoolSystem.h"
#include "mfc/BoxSeam.h"

namespace {

constexpr size_t ALIGNMENT = 16;

// Enables or removes a privilege on a token; boxes report failures.
BOOL EnablePrivilege(HANDLE token, LPCSTR privilege, BOOL enable)
{
    TOKEN_PRIVILEGES tp = {};
    if (!LookupPrivilegeValueA(nullptr, privilege, &tp.Privileges[0].Luid)) {
        ShowMessageBox(nullptr, "NT LookupPrivilegeValue failed.", "CVGlobal", MB_OK);
        return FALSE;
    }
    tp.PrivilegeCount = 1;
    tp.Privileges[0].Attributes = enable ? SE_PRIVILEGE_ENABLED : SE_PRIVILEGE_REMOVED;
    // This call can return success without having assigned the privilege, which shows only as
    // ERROR_NOT_ALL_ASSIGNED in the last error. The code is therefore read at once, before another
    // call can replace it, and tested in place of the return value.
    AdjustTokenPrivileges(token, FALSE, &tp, sizeof tp, nullptr, nullptr);
    const DWORD error = GetLastError();
    if (error != ERROR_SUCCESS) {
        char text[64];
        std::snprintf(text, sizeof text, "AdjustTokenPrivileges failed: %u\n", (unsigned)error);
        ShowMessageBox(nullptr, text, "CVGlobal", MB_OK);
        return FALSE;
    }
    return TRUE;
}

class Win32PoolSystem : public PoolSystem {
public:
    // The top bit of the version word is clear on the NT family and set on Windows 95, 98 and Me.
    bool IsNT() override { return (GetVersion() & 0x80000000u) == 0; }
    DWORD PageSize() override
    {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        return info.dwPageSize;
    }
    DWORD Version() override { return GetVersion(); }

    bool SetWorkingSet(size_t minimum, size_t maximum) override
    {
        return SetProcessWorkingSetSize(GetCurrentProcess(), minimum, maximum) != 0;
    }
    // The privilege belongs to the process token (a thread token exists
    // only while the thread impersonates).
    bool EnableQuotaPrivilege(std::string&) override
    {
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
            return false;
        const BOOL ok = EnablePrivilege(token, "SeIncreaseQuotaPrivilege", TRUE);
        // The handle is closed whether or not the privilege was granted; the result was saved
        // first.
        CloseHandle(token);
        return ok != 0;
    }

    void* Commit(size_t bytes, bool topDown) override
    {
        // Address space is reserved and committed in one call, and the system hands the pages over
        // zeroed. MEM_TOP_DOWN asks for the highest free addresses.
        const DWORD type = MEM_COMMIT | MEM_RESERVE | (topDown ? MEM_TOP_DOWN : 0);
        return VirtualAlloc(nullptr, bytes, type, PAGE_EXECUTE_READWRITE);
    }
    // MEM_RELEASE demands a size of 0 and the exact address that Commit returned; an address
    // inside the block fails.
    bool Release(void* address) override { return VirtualFree(address, 0, MEM_RELEASE) != 0; }
    void* AllocateZeroed(size_t bytes) override
    {
        // A request for 0 bytes still gets a block, so null means that memory ran out. Such blocks
        // must go back through _aligned_free, never std::free or VirtualFree.
        void* p = _aligned_malloc(bytes ? bytes : 1, ALIGNMENT);
        if (p)
            std::memset(p, 0, bytes);
        return p;
    }
    void FreeAllocated(void* address) override { _aligned_free(address); }

    std::string DriverFilePath(const std::string& fileName) override
    {
        char program[MAX_PATH] = {};
        char shortProgram[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, program, MAX_PATH);
        // If no short form can be had, the long program path serves instead.
        if (!GetShortPathNameA(program, shortProgram, MAX_PATH))
            std::strcpy(shortProgram, program);
        std::string folder = shortProgram;
        // Drops the last backslash and the file name: C:\APP\PROG.EXE gives C:\APP, to which the
        // driver's file name is added.
        folder = folder.substr(0, folder.find_last_of('\\'));
        const std::string path = folder + "\\" + fileName;
        char shortPath[MAX_PATH] = {};
        // The short form exists only for a file that exists, so a missing driver file gives the
        // long path back and the failure is left to the open.
        if (!GetShortPathNameA(path.c_str(), shortPath, MAX_PATH))
            return path;
        return shortPath;
    }
    void* OpenDriver(const std::string& path) override
    {
        HANDLE h = CreateFileA(path.c_str(), 0, 0, nullptr, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        // CreateFile reports failure as INVALID_HANDLE_VALUE, which is not null, so it is turned
        // into the null that the seam promises.
        return h == INVALID_HANDLE_VALUE ? nullptr : h;
    }
    bool DriverControl(void* driver, DWORD code, const PageLockWords& in, PageLockWords& out) override
    {
        DWORD returned = 0;
        // DeviceIoControl takes its input through a non-const pointer, hence the copy. With no
        // OVERLAPPED given the call finishes before it returns, and `returned` must then be
        // supplied.
        PageLockWords input = in;
        return DeviceIoControl(driver, code, &input, sizeof input, &out, sizeof out, &returned, nullptr) != 0;
    }
    bool CloseDriver(void* driver) override { return CloseHandle(driver) != 0; }
    // Valid only straight after the failed call, since other system calls may overwrite it.
    DWORD LastError() override { return GetLastError(); }

    void Box(const std::string& text, const std::string& caption) override
    {
        ShowMessageBox(nullptr, text.c_str(), caption.c_str(), MB_OK);
    }
};

// Null selects the built-in Windows system.
PoolSystem* g_System = nullptr;

PoolSystem& WindowsSystem()
{
    static Win32PoolSystem system;
    return system;
}

}  // namespace

PoolSystem& GetPoolSystem()
{
    return g_System ? *g_System : WindowsSystem();
}

PoolSystem* SetPoolSystem(PoolSystem* system)
{
    // Taken before the switch, so a caller can hand it back later to restore what was in use, the
    // built-in system included.
    PoolSystem* previous = &GetPoolSystem();
    g_System = system;
    return previous;
}
