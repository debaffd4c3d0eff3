// Page-locked pool: construction, reserving and freeing, best-fit chunks.
#include "mixer/VGlobal.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "mixer/PoolSystem.h"

extern CVGlobal g_MainPool;
// Holds only an address, so it is valid even before g_MainPool is constructed.
CVGlobal* g_pCurrentPool = &g_MainPool;
DWORD g_TotalLockedPages = 0;

namespace {

// Counts living pools and also numbers new ones, so numbers can repeat: with pools 0, 1 and 2
// alive, destroying 1 makes the next pool 2 again.
LONG g_LivePools = 0;

constexpr size_t WORKING_SET_BYTES = 0xA00000;  // 10 MB

void WarnOnce(const char* text)
{
    PoolSystem& system = GetPoolSystem();
    if (system.TakeStartupWarning())
        system.Box(text, "CVGlobal");
}

}  // namespace

CVGlobal::CVGlobal()
{
    Init();
    m_instance = g_LivePools++;
    PoolSystem& system = GetPoolSystem();
    m_systemVersion = system.Version();
    if (!system.IsNT())
        return;
    // A working set this large keeps the pools resident; without it the
    // pools fall back to plain global memory.
    m_globalMemoryMode = 1;
    if (system.SetWorkingSet(WORKING_SET_BYTES, WORKING_SET_BYTES)) {
        m_globalMemoryMode = 0;
        return;
    }
    // The same request is repeated once the quota privilege is enabled, since Windows can refuse
    // it without that privilege.
    std::string failure;
    if (!system.EnableQuotaPrivilege(failure)) {
        WarnOnce("Couldn't change your privileges.  You cannot lock Korvel memory.");
    } else if (system.SetWorkingSet(WORKING_SET_BYTES, WORKING_SET_BYTES)) {
        m_globalMemoryMode = 0;
    } else {
        WarnOnce("SetProcessWorkingSetSize failed.");
    }
}

CVGlobal::~CVGlobal()
{
    if (m_firstByte)
        FreeMemoryPool();
    m_chunks.clear();
    --g_LivePools;
    // Keeps g_pCurrentPool from pointing at a destroyed pool. The main pool is left out because it
    // would only be replaced by itself.
    if (g_pCurrentPool == this && this != &g_MainPool)
        g_pCurrentPool = &g_MainPool;
}

// Resets sizes and addresses but not the chunk list, m_heapBlockMode or m_globalMemoryMode. It
// frees nothing, so callers must release the memory before the pointers are cleared here.
void CVGlobal::Init(BYTE driverMode)
{
    m_numBytes = m_numPages = m_remaining = 0;
    m_firstPage = m_lockedFirstPage = 0;
    m_firstByte = m_lockedBase = m_reservedBase = nullptr;
    m_pageSize = GetPoolSystem().PageSize();
    m_driverMode = driverMode;
    m_devicePath = driverMode ? "\\\\.\\PGLOCK.VXD" : "\\\\.\\KORVEL.VXD";
    m_verbose = 0;
}

void CVGlobal::Box(const std::string& text, const char* caption) const
{
    GetPoolSystem().Box(text, caption);
}

// Needs m_firstByte and m_numBytes already set, as the single chunk is made from them.
void CVGlobal::SpanOneFreeChunk()
{
    m_chunks.clear();
    CPoolChunk all;
    all.Set(m_firstByte, m_numBytes);
    m_chunks.push_back(all);
}

void CVGlobal::ClearPool()
{
    m_chunks.clear();
    Init(m_driverMode);
}

// Heap-block mode goes before global-memory mode, and locked pages come last. A pool that is
// already reserved is refused with 0. Zero bytes succeed but reserve nothing, so m_firstByte stays
// null and VAlloc keeps using the system allocator.
BOOL CVGlobal::ReserveMemoryPool(DWORD bytes)
{
    if (m_heapBlockMode)
        return ReserveHeapBlocks(bytes);
    if (m_globalMemoryMode)
        return GAllocMemoryPool(bytes);
    if (m_firstByte)
        return 0;
    if (bytes == 0)
        return 1;
    PoolSystem& system = GetPoolSystem();
    // Nothing is committed here: m_firstByte is null on entry, so the driver calls have to supply
    // it before the chunk is built.
    if (m_driverMode) {
        m_numBytes = m_remaining = bytes;
        m_numPages = bytes / 4096 + 1;
        if (!LoadVxD() || !PageLock()) {
            ClearPool();
            return 0;
        }
        m_reservedBase = m_firstByte;
        m_firstPage = reinterpret_cast<DWORD_PTR>(m_firstByte) / m_pageSize;
        SpanOneFreeChunk();
        return 1;
    }
    for (int attempt = 0; attempt < 4 && !m_firstByte; ++attempt)
        m_firstByte = static_cast<BYTE*>(system.Commit(bytes, true));
    if (!m_firstByte) {
        if (m_verbose) {
            Box(PoolText("VirtualAlloc Failed on %llu bytes.", bytes), "CVGlobal::ReserveMemoryPool Error");
            Box(PoolText("%llu", system.LastError()), "GetLastError");
        }
        ClearPool();
        return 0;
    }
    // A non-null m_reservedBase later tells FreeMemoryPool that this pool goes back by unlocking,
    // not to the heap.
    m_reservedBase = m_firstByte;
    const DWORD_PTR first = reinterpret_cast<DWORD_PTR>(m_firstByte);
    m_firstPage = first / m_pageSize;
    // Counts the pages touched, first to last. With 4096-byte pages, 8193 bytes at 0x10000 run
    // from page 16 to page 18, which makes 3.
    m_numPages = static_cast<DWORD>((first + bytes - 1) / m_pageSize - m_firstPage + 1);
    m_numBytes = m_remaining = bytes;
    // If the driver does not load, the loop is skipped; otherwise PageLock gets four tries, and
    // the last failure clears the flag.
    BOOL locked = LoadVxD();
    for (int attempt = 0; locked && attempt < 4; ++attempt) {
        if (PageLock())
            break;
        if (attempt == 3)
            locked = 0;
    }
    if (!locked) {
        Box(PoolText("PageLock Failed: FirstByte: 0x%llx, NumBytes:0x%llx, FirstPage: 0x%llx, NumPages:0x%llx",
                   first, bytes, m_firstPage, m_numPages),
            "CVGlobal::ReserveMemoryPool");
        // Nothing is locked: give the committed block back and close the
        // driver directly (the unlocking path needs a driver that loaded).
        if (m_device)
            CloseVxD(1);
        system.Release(m_reservedBase);
        // Comes after the message and the release, because it wipes the values both of them use.
        ClearPool();
        return 0;
    }
    if (m_verbose > 1)
        Box(PoolText("Locked %llu bytes.", bytes), "CVGlobal::ReserveMemoryPool");
    SpanOneFreeChunk();
    return 1;
}

// Leaves m_reservedBase null, which is how FreeMemoryPool recognises such a pool even outside
// global-memory mode.
BOOL CVGlobal::GAllocMemoryPool(DWORD bytes)
{
    if (m_heapBlockMode)
        return ReserveHeapBlocks(bytes);
    if (m_firstByte)
        return 0;
    if (bytes == 0)
        return 1;
    m_firstByte = static_cast<BYTE*>(GetPoolSystem().AllocateZeroed(bytes));
    if (!m_firstByte) {
        if (m_verbose)
            Box(PoolText("GAlloc Failed on %llu bytes.", bytes), "CVGlobal::GAllocMemoryPool Error");
        ClearPool();
        return 0;
    }
    m_numBytes = m_remaining = bytes;
    m_numPages = bytes / 4096 + 1;
    m_firstPage = reinterpret_cast<DWORD_PTR>(m_firstByte) / m_pageSize;
    SpanOneFreeChunk();
    return 1;
}

// Memory comes from one of three places: the system allocator while no pool is reserved, a counted
// heap block in heap-block mode, or else the smallest free chunk that fits. Returns null on
// failure.
void* CVGlobal::VAlloc(DWORD bytes) noexcept
{
    if (!m_firstByte) {
        void* memory = GetPoolSystem().AllocateZeroed(bytes);
        if (!memory)
            Box(PoolText("GAlloc Failed on %llu bytes.", bytes), "CVGlobal::VAlloc  Error");
        return memory;
    }
    if (bytes == 0)
        bytes = 1;  // every allocation gets an address of its own
    if (m_heapBlockMode)
        return TakeHeapBlock(bytes);
    // The list size stands for "none found". The strict comparison keeps the earlier of two equal
    // chunks; with free chunks of 100, 40 and 60 bytes, a request for 50 takes the 60.
    size_t best = m_chunks.size();
    for (size_t i = 0; i < m_chunks.size(); ++i) {
        const CPoolChunk& c = m_chunks[i];
        if (c.IsFree() && c.GetNumBytes() >= bytes &&
            (best == m_chunks.size() || c.GetNumBytes() < m_chunks[best].GetNumBytes()))
            best = i;
    }
    if (best == m_chunks.size()) {
        if (m_verbose) {
            Box(PoolText("VirtualAlloc Failed on %llu bytes.", bytes), "CVGlobal::VAlloc");
            DumpChunks("");
        }
        if (!m_quiet)
            Box("Not enough physical memory to load this mix.\nQuit other applications and try again. (VAlloc)",
                "CVGlobal");
        return nullptr;
    }
    // Room for the remainder is made before the split, so the push_back below cannot throw and
    // lose part of the pool halfway through.
    try {
        m_chunks.reserve(m_chunks.size() + 1);
    } catch (...) {
        return nullptr;
    }
    const DWORD_PTR before = m_chunks[best].GetNumBytes();
    const CPoolChunk rest = m_chunks[best].Split(bytes);
    BYTE* first = m_chunks[best].GetFirstByte();
    // Charges what the chunk actually kept rather than the bytes requested: 4096 before with 3072
    // left over takes 1024 off.
    m_remaining -= static_cast<DWORD>(before - rest.GetNumBytes());
    if (rest.GetNumBytes() > 0)
        m_chunks.push_back(rest);
    return first;
}

// Chooses the way back by the pool's present state, so a block must be freed in the same state it
// was taken in. In a chunked pool only a chunk's exact first byte matches; an address inside a
// chunk returns 0.
BOOL CVGlobal::VFree(void* address)
{
    if (!m_firstByte) {
        if (!address)
            return 0;
        GetPoolSystem().FreeAllocated(address);
        return 1;
    }
    if (m_heapBlockMode)
        return FreeHeapBlock(address);
    for (CPoolChunk& c : m_chunks) {
        if (c.GetFirstByte() == address) {
            c.MarkFree();
            return 1;
        }
    }
    return 0;
}

// The steps depend on how the pool was reserved. In each branch Init comes last, since it clears
// the pointers and sizes that the release needs.
BOOL CVGlobal::FreeMemoryPool()
{
    if (m_heapBlockMode) {
        FreeHeapBlocks();
        delete[] m_firstByte;
        Init(m_driverMode);
        return 1;
    }
    PoolSystem& system = GetPoolSystem();
    // A movable pool (GAllocMemoryPool) was never reserved nor locked, in
    // global-memory mode or not: it goes back to the heap.
    if (m_globalMemoryMode || (m_firstByte && !m_reservedBase)) {
        m_chunks.clear();
        if (m_firstByte)
            system.FreeAllocated(m_firstByte);
        Init(m_driverMode);
        return 1;
    }
    if (!m_firstByte)
        return 1;
    // Stops at the first step that fails and returns 0, leaving the chunk list and the addresses
    // in place.
    if (!LoadVxD() || !UnlockPages() || !CloseVxD(1))
        return 0;
    m_chunks.clear();
    // In driver mode the memory was not committed by this class, so closing the driver is all that
    // is done. A failed release is reported only when verbose; the pool is reset and 1 returned
    // all the same.
    if (!m_driverMode && m_reservedBase) {
        if (!system.Release(m_reservedBase)) {
            if (m_verbose)
                Box("Error calling VirtualFree.", "CVGlobal::FreeMemoryPool Error");
        } else if (m_verbose > 1) {
            Box(PoolText("Freed %llu bytes.", m_numBytes), "CVGlobal::ReserveMemoryPool");
        }
    }
    Init(m_driverMode);
    return 1;
}

// Takes back everything handed out while keeping the pool reserved, so pointers obtained from it
// earlier must no longer be used.
void CVGlobal::ResetPool()
{
    m_chunks.clear();
    if (m_heapBlockMode) {
        // No chunk: the blocks are the heap's, and the pool's first byte
        // is only its identity.
        FreeHeapBlocks();
        return;
    }
    if (m_firstByte)
        SpanOneFreeChunk();
    m_remaining = m_numBytes;
}

// Allowed only while nothing is reserved, because FreeMemoryPool picks its way of releasing by
// this flag.
BOOL CVGlobal::UseHeapBlocks(BOOL on)
{
    if (m_firstByte)
        return 0;
    m_heapBlockMode = on != 0;
    return 1;
}

// A pool of heap blocks keeps a byte of its own as its first byte, so that
// it has an identity while it is reserved (the track pools' blocks compare it).
BOOL CVGlobal::ReserveHeapBlocks(DWORD bytes)
{
    if (m_firstByte)
        return 0;
    if (bytes == 0)
        return 1;
    // These 16 bytes are never handed out; a non-null address is what marks the pool as reserved.
    m_firstByte = new (std::nothrow) BYTE[16];
    if (!m_firstByte)
        return 0;
    m_numBytes = m_remaining = bytes;
    m_numPages = bytes / 4096 + 1;
    return 1;
}

void* CVGlobal::TakeHeapBlock(DWORD bytes) noexcept
{
    // The pool size is only a budget here: no memory is set aside, so malloc can still fail within
    // it.
    if (bytes > m_remaining || bytes > kHeapBlockLimit)
        return nullptr;
    void* block = std::malloc(bytes);
    if (!block)
        return nullptr;
    try {
        m_heapBlocks.emplace(block, bytes);
    } catch (...) {
        // A block that could not be recorded is given back at once, since FreeHeapBlock and
        // FreeHeapBlocks know only recorded ones.
        std::free(block);
        return nullptr;
    }
    m_remaining -= bytes;
    return block;
}

// Only addresses in the map are freed, so an unknown one, or one already freed, returns 0. The
// size stored there restores the budget, and the entry is erased last because both uses read it.
BOOL CVGlobal::FreeHeapBlock(void* address)
{
    const auto found = m_heapBlocks.find(address);
    if (found == m_heapBlocks.end())
        return 0;
    m_remaining += found->second;
    std::free(found->first);
    m_heapBlocks.erase(found);
    return 1;
}

void CVGlobal::FreeHeapBlocks()
{
    for (const auto& block : m_heapBlocks)
        std::free(block.first);
    m_heapBlocks.clear();
    // With no blocks left, the whole budget is available again.
    m_remaining = m_numBytes;
}

void CVGlobal::DumpChunks(const char* title)
{
    // The free total is summed from the chunks themselves, not read from m_remaining.
    DWORD_PTR freeBytes = 0, largest = 0;
    int freeCount = 0;
    for (const CPoolChunk& c : m_chunks) {
        if (c.IsFree()) {
            freeBytes += c.GetNumBytes();
            largest = std::max(largest, c.GetNumBytes());
            ++freeCount;
        }
    }
    char text[1024];
    int length = std::snprintf(text, sizeof text,
                               "%s\nFirst Byte: %llx, Pool Bytes: %lu, Remaining: %llu, Largest Unused: %llu, "
                               "chunks: %d, unused: %d\n",
                               title ? title : "", (unsigned long long)(DWORD_PTR)m_firstByte,
                               (unsigned long)m_numBytes, (unsigned long long)freeBytes,
                               (unsigned long long)largest, (int)m_chunks.size(), freeCount);
    for (const CPoolChunk& c : m_chunks) {
        // snprintf returns the length it wanted, which can exceed the buffer, so that is checked
        // before text + length is used. An entry takes at most 57 characters, so starting at 450
        // or less ends by 507, well inside 1024.
        if (length > 450 || length >= (int)sizeof text)
            break;
        if (c.IsFree())
            length += std::snprintf(text + length, sizeof text - length, "%llx-%llx(%llu), ",
                                    (unsigned long long)(DWORD_PTR)c.GetFirstByte(),
                                    (unsigned long long)(DWORD_PTR)c.GetLastByte(),
                                    (unsigned long long)c.GetNumBytes());
    }
    Box(text, "CVGlobal::DumpChunks");
}

void* VAllocNew(size_t bytes) noexcept
{
    // VAlloc takes a 32-bit size; without this test 0x100000010 bytes would be cut to 16.
    if (!g_pCurrentPool || bytes > 0xFFFFFFFFu)
        return nullptr;
    return g_pCurrentPool->VAlloc(static_cast<DWORD>(bytes));
}

// Releases nothing: in a reserved pool the memory stays taken until VFree, ResetPool or
// FreeMemoryPool.
void VAllocDelete(void*) noexcept {}
