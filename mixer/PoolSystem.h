#pragma once
// What the page-locked pool asks of the operating system, behind one seam so
// that the pool's logic builds everywhere and its driver and working-set paths
// can be tested against a fake. The real Windows calls live in
// PoolSystemWin32.cpp; the host build allocates without locking.
#include <cstddef>
#include <cstdio>
#include <string>

#include "mfc/WinTypes.h"

// Control codes of the page-lock driver.
constexpr DWORD PAGELOCK_LOCK = 1;
constexpr DWORD PAGELOCK_UNLOCK = 2;

// Input and output of a page-lock control call: two words each (pointer
// sized, so that a locked block's address fits on 64-bit builds too).
struct PageLockWords {
    DWORD_PTR first;
    DWORD_PTR second;
};

class PoolSystem {
public:
    virtual ~PoolSystem() = default;

    virtual bool IsNT() = 0;
    virtual DWORD PageSize() = 0;
    virtual DWORD Version() = 0;  // low byte: major version

    // Working set of the process (NT); the privilege is enabled on the
    // process token. EnableQuotaPrivilege answers 1 ok, 0 failed (and gives
    // the message it would show).
    virtual bool SetWorkingSet(size_t minimum, size_t maximum) = 0;
    virtual bool EnableQuotaPrivilege(std::string& failure) = 0;

    // Committed read-write memory (zeroed), 16-byte aligned at least.
    virtual void* Commit(size_t bytes, bool topDown) = 0;
    virtual bool Release(void* address) = 0;
    // Zeroed memory outside any pool ("global memory"), 16-byte aligned.
    virtual void* AllocateZeroed(size_t bytes) = 0;
    virtual void FreeAllocated(void* address) = 0;

    // The page-lock driver: the path of its file beside the program, opening
    // it (null when that fails), one control call, closing it.
    virtual std::string DriverFilePath(const std::string& deviceFileName) = 0;
    virtual void* OpenDriver(const std::string& path) = 0;
    virtual bool DriverControl(void* driver, DWORD code, const PageLockWords& in,
                               PageLockWords& out) = 0;
    virtual bool CloseDriver(void* driver) = 0;
    virtual DWORD LastError() = 0;

    // A diagnostic or error box.
    virtual void Box(const std::string& text, const std::string& caption) = 0;

    // The start-up warnings of the working set show once for the system the
    // process runs on (one per system object).
    bool TakeStartupWarning()
    {
        if (m_startupWarned)
            return false;
        m_startupWarned = true;
        return true;
    }

private:
    bool m_startupWarned = false;
};

// The system the pools use; SetPoolSystem (tests) returns the previous one.
PoolSystem& GetPoolSystem();
PoolSystem* SetPoolSystem(PoolSystem* system);

// The text of a pool message box: a format with up to four unsigned numbers.
inline std::string PoolText(const char* format, unsigned long long a, unsigned long long b = 0,
                            unsigned long long c = 0, unsigned long long d = 0)
{
    char text[512];
    std::snprintf(text, sizeof text, format, a, b, c, d);
    return text;
}
