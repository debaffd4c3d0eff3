// The pool's system calls on the host build: memory is allocated, not locked,
// and there is no page-lock driver.
#ifndef _WIN32
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "mixer/PoolSystem.h"

namespace {

constexpr size_t ALIGNMENT = 16;

// std::aligned_alloc wants a size that is a multiple of the alignment, so 20 bytes become 32. A
// request for 0 bytes still asks for 16.
void* Zeroed(size_t bytes)
{
    const size_t rounded = (bytes + ALIGNMENT - 1) / ALIGNMENT * ALIGNMENT;
    void* p = std::aligned_alloc(ALIGNMENT, rounded ? rounded : ALIGNMENT);
    if (p)
        std::memset(p, 0, rounded);
    return p;
}

// Answers with fixed values and working-set calls that succeed, so no real system state is
// touched. Commit and AllocateZeroed share Zeroed, which is why both release calls are plain
// std::free.
class HostPoolSystem : public PoolSystem {
public:
    bool IsNT() override { return true; }
    DWORD PageSize() override { return 4096; }
    DWORD Version() override { return 5; }
    bool SetWorkingSet(size_t, size_t) override { return true; }
    bool EnableQuotaPrivilege(std::string&) override { return true; }
    void* Commit(size_t bytes, bool) override { return Zeroed(bytes); }
    bool Release(void* address) override
    {
        std::free(address);
        return true;
    }
    void* AllocateZeroed(size_t bytes) override { return Zeroed(bytes); }
    void FreeAllocated(void* address) override { std::free(address); }
    std::string DriverFilePath(const std::string& name) override { return name; }
    // Null is how the seam reports a driver that did not open; the control and close calls below
    // fail to match.
    void* OpenDriver(const std::string&) override { return nullptr; }
    bool DriverControl(void*, DWORD, const PageLockWords&, PageLockWords&) override { return false; }
    bool CloseDriver(void*) override { return false; }
    DWORD LastError() override { return 0; }
    void Box(const std::string& text, const std::string& caption) override
    {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    }
};

PoolSystem* g_System = nullptr;

PoolSystem& HostSystem()
{
    // Built on first use, so it is ready even for a caller that runs during static initialization.
    static HostPoolSystem system;
    return system;
}

}  // namespace

PoolSystem& GetPoolSystem()
{
    return g_System ? *g_System : HostSystem();
}

PoolSystem* SetPoolSystem(PoolSystem* system)
{
    // Resolved through GetPoolSystem, so the result is never null, even when the built-in system
    // was in use. Passing null goes back to the built-in one. The object is not owned here and
    // must outlive its use.
    PoolSystem* previous = &GetPoolSystem();
    g_System = system;
    return previous;
}
#endif
