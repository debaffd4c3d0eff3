#pragma once
// One piece of a page-locked pool: used or free, first and last byte.
#include "mfc/Object.h"

// Pool allocations start on this boundary.
constexpr DWORD_PTR POOL_ALIGNMENT = 16;

class CPoolChunk : public CObject {
public:
    void Set(BYTE* first, DWORD_PTR size);
    // Takes the first `bytes` bytes as used; returns the free rest (which
    // starts on the next 16-byte boundary), or a chunk of size 0 when
    // nothing is left.
    CPoolChunk Split(DWORD_PTR bytes);
    void MarkFree() { m_used = 0; }
    void MarkUsed() { m_used = 1; }

    BOOL IsUsed() const { return m_used != 0; }
    BOOL IsFree() const { return m_used == 0; }
    BYTE* GetFirstByte() const { return m_first; }
    BYTE* GetLastByte() const { return m_last; }
    DWORD_PTR GetNumBytes() const { return m_size; }

private:
    WORD m_used = 0;
    BYTE* m_first = nullptr;
    BYTE* m_last = nullptr;  // inclusive
    DWORD_PTR m_size = 0;
};
