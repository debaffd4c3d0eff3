// Keeping a pool resident: committed memory on NT, otherwise the page-lock
// driver (default mode: the driver supplies and locks the block; other mode:
// it locks the block the pool committed).
#include <cstdio>

#include "mixer/PoolSystem.h"
#include "mixer/VGlobal.h"

namespace {

// Stored as the lockable page count after a successful commit on NT, where no driver reports one.
constexpr DWORD COMMITTED_LOCKABLE_PAGES = 0xFFFFFFF;

// Number of the first page that starts at or after the address, by rounding up: with 4096-byte
// pages 0x12345 gives 0x13, while the aligned 0x12000 gives 0x12.
DWORD_PTR PageCeiling(const void* address, DWORD pageSize)
{
    return (reinterpret_cast<DWORD_PTR>(address) + pageSize - 1) / pageSize;
}

}  // namespace

// Succeeds without opening anything in global memory mode, on NT, or when a device is already
// open, so it can be called repeatedly.
BOOL CVGlobal::LoadVxD()
{
    PoolSystem& system = GetPoolSystem();
    if (m_globalMemoryMode || system.IsNT() || m_device)
        return 1;
    const std::string prefix = "\\\\.\\";
    // Cuts the four-character device prefix off so that DriverFilePath gets the bare name; the
    // prefix goes back on for the open. m_devicePath must be at least that long, or substr throws.
    const std::string fileName = m_devicePath.substr(prefix.size());
    m_device = system.OpenDriver(prefix + system.DriverFilePath(fileName));
    if (m_device)
        return 1;
    Box("Couldn't load " + m_devicePath + ".", "CVGlobal::LoadVxD Error");
    return 0;
}

// On NT the pool's memory is committed here and no driver is involved; elsewhere LoadVxD must have
// opened the device first.
BOOL CVGlobal::PageLock()
{
    PoolSystem& system = GetPoolSystem();
    if (system.IsNT()) {
        // An empty pool counts as locked without a commit.
        if (m_numBytes == 0)
            return 1;
        BYTE* block = static_cast<BYTE*>(system.Commit(m_numBytes, false));
        if (!block)
            return 0;
        m_firstByte = m_lockedBase = block;
        m_lockedFirstPage = PageCeiling(block, m_pageSize);
        m_lockablePages = COMMITTED_LOCKABLE_PAGES;
        // UnlockPages subtracts m_numPages as it stands then, so the page count must not change
        // while the block is held.
        g_TotalLockedPages += m_numPages;
        return 1;
    }
    if (!m_device) {
        Box("Korvel Internal Error: Invalid VxD handle.", "CVGlobal::PageLock Error");
        return 0;
    }
    return DriverPageLock();
}

// The request depends on the driver mode: the default driver gets only a page count, the other one
// the first page and the count of the block to lock.
BOOL CVGlobal::DriverPageLock()
{
    PoolSystem& system = GetPoolSystem();
    const PageLockWords in = m_driverMode ? PageLockWords{m_numPages, 0}
                                          : PageLockWords{m_firstPage, m_numPages};
    PageLockWords out{0, 0};
    if (!system.DriverControl(m_device, PAGELOCK_LOCK, in, out)) {
        Box(PoolText("Trying to Lock %llu pages.", m_numPages), "Korvel Internal Error: Bad call to VXD.");
        if (m_verbose) {
            Box("", PoolText("GetLastError = %llu", system.LastError()).c_str());
            Box(PoolText("hCVxD: %llu, InBuffer:%llu,%llu; RetBuffer:%llu,%llu", 0, in.first, in.second, out.first)
                    .append(PoolText(",%llu", out.second)),
                "Details");
        }
        // The reply words start at zero, so a failed call that fills in nothing leaves zero
        // lockable pages.
        m_lockablePages = static_cast<DWORD>(out.second);
        return 0;
    }
    // The default driver signals success by a non-zero address; the other must also echo the
    // requested first page in its second word.
    const bool locked = m_driverMode ? out.first != 0 : (out.first != 0 && out.second == m_firstPage);
    if (!locked) {
        if (m_driverMode) {
            m_lockablePages = static_cast<DWORD>(out.second);
            if (m_verbose)
                Box(PoolText("Out of memory (RAM)\nCouldn't Lock %llu Pages \nOnly %llu are Lockable", m_numPages,
                           out.second),
                    "CVGlobal::PageLock Error");
        } else if (m_verbose) {
            Box(PoolText("Couldn't Lock Page 0x%llx for 0x%llx pages\nStarting byte: 0x%llx numBytes: %llu",
                       m_firstPage, m_numPages, reinterpret_cast<DWORD_PTR>(m_firstByte), m_numBytes)
                    .append(PoolText("\nRetInfo[1]:0x%llx RetInfo[2]:0x%llx", out.first, out.second)),
                "CVGlobal::PageLock Error");
        }
        return 0;
    }
    // Whichever mode is in use, the pool's memory now starts at the address the driver returned.
    m_firstByte = m_lockedBase = reinterpret_cast<BYTE*>(out.first);
    m_lockedFirstPage = PageCeiling(m_firstByte, m_pageSize);
    m_lockablePages = static_cast<DWORD>(out.second);
    g_TotalLockedPages += m_numPages;
    if (m_verbose > 1)
        Box(PoolText("hCVxD: %llu, InBuffer:%llu,%llu; RetBuffer:0x%llx", 0, in.first, in.second, out.first)
                .append(PoolText(",%llu", out.second)),
            "Page Lock Details");
    return 1;
}

BOOL CVGlobal::UnlockPages()
{
    PoolSystem& system = GetPoolSystem();
    if (system.IsNT()) {
        // A null base means nothing is held, so a repeated call neither releases the block nor
        // lowers the total twice.
        if (!m_lockedBase)
            return 1;
        system.Release(m_lockedBase);
        m_lockedBase = nullptr;
        m_lockedFirstPage = 0;
        g_TotalLockedPages -= m_numPages;
        return 1;
    }
    if (!m_lockedBase && !m_lockedFirstPage)
        return 1;
    return DriverUnlock();
}

BOOL CVGlobal::DriverUnlock()
{
    PoolSystem& system = GetPoolSystem();
    // The default driver identifies its block by address, the other by page number.
    const DWORD_PTR which = m_driverMode ? reinterpret_cast<DWORD_PTR>(m_lockedBase) : m_lockedFirstPage;
    PageLockWords out{0, 0};
    // A missing device is reported like a failed call, so pages must be unlocked before CloseVxD.
    if (!m_device || !system.DriverControl(m_device, PAGELOCK_UNLOCK, {which, m_numPages}, out)) {
        Box("Korvel Internal Error: Bad Call to VxD: PageUnLock", "CVGlobal::UnlockPages Error");
        return 0;
    }
    g_TotalLockedPages -= m_numPages;
    if (out.first == 0) {
        if (m_verbose)
            Box("Korvel Internal Error: Couldn't Unlock Linear RAM", "CVGlobal::UnlockPages Error");
        return 0;
    }
    // Cleared only once the driver confirms; UnlockPages takes both being zero as nothing locked.
    m_lockedBase = nullptr;
    m_lockedFirstPage = 0;
    return 1;
}

BOOL CVGlobal::CloseVxD(BOOL closing)
{
    PoolSystem& system = GetPoolSystem();
    if (!closing || m_globalMemoryMode || system.IsNT())
        return 1;
    if (!m_device) {
        Box("Korvel Internal Error: Couldn't UnLoad VXD.", "CVGlobal::CloseVxD Error");
        return 0;
    }
    system.CloseDriver(m_device);
    // LoadVxD opens the driver again only when this is null.
    m_device = nullptr;
    return 1;
}
