#pragma once
// A scripted stand-in for the operating system under the page-locked pool:
// Windows 9x or NT, working-set and privilege answers, and a page-lock driver
// whose control calls are recorded and answered from a script.
#include <cstdlib>
#ifdef _WIN32
#include <malloc.h>
#endif
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "mixer/PoolSystem.h"

namespace mixertest {

class FakePoolSystem : public PoolSystem {
public:
    struct ControlCall {
        DWORD code;
        PageLockWords in;
    };

    bool nt = false;
    bool workingSetOk = true;
    int workingSetCalls = 0;
    bool privilegeOk = true;
    bool driverPresent = true;
    bool controlOk = true;
    bool lockRefused = false;      // the driver answers a first value of 0
    bool otherDriver = false;      // locks the pages it is given (other driver mode)
    DWORD lockablePages = 5000;
    std::string openedPath;
    bool driverOpen = false;
    std::vector<ControlCall> calls;
    std::vector<std::pair<std::string, std::string>> boxes;  // text, caption
    std::vector<void*> blocks;     // memory the driver handed out
    int commits = 0;               // committed blocks not yet released

    ~FakePoolSystem() override
    {
        for (void* b : blocks)
            AlignedFree(b);
    }

    bool IsNT() override { return nt; }
    DWORD PageSize() override { return 4096; }
    DWORD Version() override { return nt ? 5 : 4; }
    bool SetWorkingSet(size_t, size_t) override
    {
        ++workingSetCalls;
        return workingSetOk;
    }
    bool EnableQuotaPrivilege(std::string&) override { return privilegeOk; }
    void* Commit(size_t bytes, bool) override
    {
        ++commits;
        return Zeroed(bytes, 4096);
    }
    bool Release(void* address) override
    {
        --commits;
        AlignedFree(address);
        return true;
    }
    void* AllocateZeroed(size_t bytes) override { return Zeroed(bytes, 16); }
    void FreeAllocated(void* address) override { AlignedFree(address); }
    std::string DriverFilePath(const std::string& name) override { return "C:\\PROGRA~1\\VELMARO\\" + name; }
    void* OpenDriver(const std::string& path) override
    {
        openedPath = path;
        driverOpen = driverPresent;
        return driverPresent ? this : nullptr;
    }
    // The default driver supplies a block of the asked pages and reports
    // the lockable pages; unlock answers 1 for a block it handed out.
    bool DriverControl(void*, DWORD code, const PageLockWords& in, PageLockWords& out) override
    {
        calls.push_back({code, in});
        if (!controlOk)
            return false;
        if (code == PAGELOCK_LOCK) {
            if (otherDriver) {
                out = {lockRefused ? 0 : in.first * 4096, in.first};
                return true;
            }
            if (lockRefused || in.first > lockablePages) {
                out = {0, lockablePages};
                return true;
            }
            void* block = Zeroed(in.first * 4096, 4096);
            blocks.push_back(block);
            out = {reinterpret_cast<DWORD_PTR>(block), lockablePages};
            return true;
        }
        out = {1, 0};
        return true;
    }
    bool CloseDriver(void*) override
    {
        driverOpen = false;
        return true;
    }
    DWORD LastError() override { return 31; }
    void Box(const std::string& text, const std::string& caption) override { boxes.emplace_back(text, caption); }

private:
    static void AlignedFree(void* p)
    {
#ifdef _WIN32
        _aligned_free(p);
#else
        std::free(p);
#endif
    }
    static void* Zeroed(size_t bytes, size_t alignment)
    {
        const size_t rounded = (bytes + alignment - 1) / alignment * alignment;
#ifdef _WIN32
        void* p = _aligned_malloc(rounded ? rounded : alignment, alignment);
#else
        void* p = std::aligned_alloc(alignment, rounded ? rounded : alignment);
#endif
        if (p)
            std::memset(p, 0, rounded ? rounded : alignment);
        return p;
    }
};

// Installs a fake for the lifetime of a test.
class ScopedPoolSystem {
public:
    explicit ScopedPoolSystem(PoolSystem* system) : m_previous(SetPoolSystem(system)) {}
    ~ScopedPoolSystem() { SetPoolSystem(m_previous); }

private:
    PoolSystem* m_previous;
};

}  // namespace mixertest
