#pragma once
// Page-locked memory pool: one large resident block per pool, handed out by
// best fit. Pool-allocated classes take their memory from the current pool
// (g_pCurrentPool) through VAllocNew / VAllocDelete; pools are freed whole.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "mfc/Object.h"
#include "mixer/PoolChunk.h"

// Built with VELMARO_POOL_HEAP_BLOCKS (the fuzz programs and one sanitized
// test run), a pool holds no memory of its own: every block is a heap
// allocation of its own, within the pool's reserved size and at most
// kHeapBlockLimit bytes, so that AddressSanitizer sees a block used after
// it was freed, or written past into its neighbour.
#ifdef VELMARO_POOL_HEAP_BLOCKS
constexpr bool kPoolHeapBlocks = true;
#else
constexpr bool kPoolHeapBlocks = false;
#endif
constexpr DWORD kHeapBlockLimit = 16 << 20;

class CVGlobal : public CObject {
public:
    CVGlobal();
    ~CVGlobal() override;
    CVGlobal(const CVGlobal&) = delete;
    CVGlobal& operator=(const CVGlobal&) = delete;

    // Driver mode 1: the default driver, which also provides the memory;
    // 0: the other driver, which locks memory the pool committed itself.
    void Init(BYTE driverMode = 1);
    BOOL ReserveMemoryPool(DWORD bytes);
    BOOL GAllocMemoryPool(DWORD bytes);
    // Best fit; 16-byte aligned; null when nothing fits. Not cleared.
    void* VAlloc(DWORD bytes) noexcept;
    BOOL VFree(void* address);
    BOOL FreeMemoryPool();
    // Frees every block at once; the pool stays reserved.
    void ResetPool();
    // Every block a heap allocation of its own (the default in a
    // VELMARO_POOL_HEAP_BLOCKS build); chosen only while nothing is
    // reserved, else FALSE.
    BOOL UseHeapBlocks(BOOL on);
    BOOL UsesHeapBlocks() const { return m_heapBlockMode; }
    void MergeFreeChunks() {}  // free chunks are never merged
    void SetQuiet(BOOL quiet) { m_quiet = quiet; }
    DWORD GetLockablePages() const { return m_lockablePages; }
    void DumpChunks(const char* title);

    BOOL LoadVxD();
    BOOL PageLock();
    BOOL UnlockPages();
    BOOL CloseVxD(BOOL closing);

    void SetVerbose(WORD verbose) { m_verbose = verbose; }
    DWORD GetNumBytes() const { return m_numBytes; }
    DWORD GetNumPages() const { return m_numPages; }
    DWORD GetRemaining() const { return m_remaining; }
    BYTE* GetFirstByte() const { return m_firstByte; }
    BOOL IsGlobalMemoryMode() const { return m_globalMemoryMode; }
    const std::vector<CPoolChunk>& GetChunks() const { return m_chunks; }

private:
    // The heap-block mode's side of reserving, taking and freeing.
    BOOL ReserveHeapBlocks(DWORD bytes);
    void* TakeHeapBlock(DWORD bytes) noexcept;
    BOOL FreeHeapBlock(void* address);
    void FreeHeapBlocks();
    void SpanOneFreeChunk();
    void ClearPool();
    BOOL DriverPageLock();
    BOOL DriverUnlock();
    void Box(const std::string& text, const char* caption) const;

    DWORD m_numBytes = 0;
    DWORD m_numPages = 0;
    DWORD m_pageSize = 4096;
    DWORD_PTR m_firstPage = 0;
    DWORD_PTR m_lockedFirstPage = 0;  // 0 = nothing locked
    DWORD m_remaining = 0;
    DWORD m_lockablePages = 0;
    BYTE* m_firstByte = nullptr;
    BYTE* m_lockedBase = nullptr;
    BYTE* m_reservedBase = nullptr;
    std::string m_devicePath;
    void* m_device = nullptr;
    std::vector<CPoolChunk> m_chunks;
    WORD m_verbose = 0;
    BYTE m_driverMode = 1;
    BOOL m_quiet = 0;
    BOOL m_globalMemoryMode = 0;
    DWORD m_systemVersion = 0;
    LONG m_instance = 0;
    BOOL m_heapBlockMode = kPoolHeapBlocks;
    std::unordered_map<void*, DWORD> m_heapBlocks;  // heap-block mode: each block and its size
};

// The current pool (g_MainPool after start-up) and the main pool.
extern CVGlobal* g_pCurrentPool;
extern CVGlobal g_MainPool;
// Pages locked over all pools.
extern DWORD g_TotalLockedPages;

// The allocation operators of every pool-allocated class: VAllocNew takes
// from the current pool (null on failure); VAllocDelete does nothing, the
// memory returns with the whole pool.
void* VAllocNew(size_t bytes) noexcept;
void VAllocDelete(void* address) noexcept;

// Gives a class the pool's allocation operators.
#define DECLARE_VALLOC_OPERATORS()                                                   \
    static void* operator new(size_t bytes) noexcept { return VAllocNew(bytes); }    \
    static void operator delete(void* address) noexcept { VAllocDelete(address); }
