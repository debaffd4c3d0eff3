#pragma once
// Growable array of 32-bit values whose buffer lives on the heap, or in a
// page-locked pool of its own (AllocateLocked).
#include "mfc/Object.h"

class CVGlobal;

class CLockedDWordArray : public CObject {
    DECLARE_SERIAL(CLockedDWordArray)
public:
    CLockedDWordArray() = default;
    ~CLockedDWordArray() override;
    CLockedDWordArray(const CLockedDWordArray&) = delete;
    CLockedDWordArray& operator=(const CLockedDWordArray&) = delete;

    // A buffer of `count` values in a new pool of its own; on failure the
    // array is left empty, on the heap.
    BOOL AllocateLocked(INT_PTR count);
    // FALSE (array unchanged) when the larger buffer cannot be had.
    BOOL SetSize(INT_PTR newSize, INT_PTR growBy = -1);
    void SetAtGrow(INT_PTR index, DWORD value);
    void InsertAt(INT_PTR index, DWORD value, INT_PTR count = 1);
    void RemoveAt(INT_PTR index, INT_PTR count = 1);
    INT_PTR GetSize() const { return m_size; }
    INT_PTR GetUpperBound() const { return m_size - 1; }
    INT_PTR GetCapacity() const { return m_capacity; }
    // Indexes outside the array read 0 and are not written.
    DWORD GetAt(INT_PTR index) const { return InRange(index) ? m_data[index] : 0; }
    void SetAt(INT_PTR index, DWORD value)
    {
        if (InRange(index))
            m_data[index] = value;
    }
    // The new index, or -1 when the array cannot grow.
    INT_PTR Add(DWORD value);
    void RemoveAll() { SetSize(0); }
    const DWORD* GetData() const { return m_data; }
    CVGlobal* GetOwnPool() const { return m_pool; }

    void Serialize(CArchive& ar) override;

private:
    bool InRange(INT_PTR index) const { return index >= 0 && index < m_size; }
    BOOL GrowInOwnPool(INT_PTR newSize);
    BOOL GrowOnHeap(INT_PTR newSize);
    void FreeBuffer();

    DWORD* m_data = nullptr;
    INT_PTR m_size = 0;
    INT_PTR m_capacity = 0;
    INT_PTR m_growBy = 0;
    CVGlobal* m_pool = nullptr;  // none: the buffer is on the heap
};
