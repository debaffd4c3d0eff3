#pragma once
// A stand-in for the pools' operating-system seam that refuses memory on
// demand, for tests of what a failed reservation does.
#include <string>

#include "mixer/PoolSystem.h"

namespace testsupport {

// The pools' system with reservations refused while `refuse` is set; every
// other call goes to the system it replaced. Installed for its lifetime.
class RefusingPoolSystem : public PoolSystem {
public:
    RefusingPoolSystem() : m_next(GetPoolSystem()) { SetPoolSystem(this); }
    ~RefusingPoolSystem() override { SetPoolSystem(&m_next); }

    bool IsNT() override { return m_next.IsNT(); }
    DWORD PageSize() override { return m_next.PageSize(); }
    DWORD Version() override { return m_next.Version(); }
    bool SetWorkingSet(size_t minimum, size_t maximum) override { return m_next.SetWorkingSet(minimum, maximum); }
    bool EnableQuotaPrivilege(std::string& failure) override { return m_next.EnableQuotaPrivilege(failure); }
    void* Commit(size_t bytes, bool topDown) override { return refuse ? nullptr : m_next.Commit(bytes, topDown); }
    bool Release(void* address) override { return m_next.Release(address); }
    void* AllocateZeroed(size_t bytes) override { return refuse ? nullptr : m_next.AllocateZeroed(bytes); }
    void FreeAllocated(void* address) override { m_next.FreeAllocated(address); }
    std::string DriverFilePath(const std::string& name) override { return m_next.DriverFilePath(name); }
    void* OpenDriver(const std::string& path) override { return m_next.OpenDriver(path); }
    bool DriverControl(void* driver, DWORD code, const PageLockWords& in, PageLockWords& out) override
    {
        return m_next.DriverControl(driver, code, in, out);
    }
    bool CloseDriver(void* driver) override { return m_next.CloseDriver(driver); }
    DWORD LastError() override { return m_next.LastError(); }
    void Box(const std::string&, const std::string&) override { ++boxes; }

    bool refuse = false;
    int boxes = 0;

private:
    PoolSystem& m_next;
};

}  // namespace testsupport
