/*
 * Keeps 32-bit values in one buffer that comes either from the heap or from a CVGlobal pool owned
 * by the array; m_pool tells which. Size changes go through SetSize, which picks the growth path
 * for the current kind of buffer, so an array moved to a pool by AllocateLocked stays in one as it
 * grows. The editing methods change values only after SetSize has succeeded, which leaves the
 * array as it was when memory runs out.
 */
#include "mixer/LockedDWordArray.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "mfc/Archive.h"
#include "mfc/Exceptions.h"
#include "mixer/VGlobal.h"

IMPLEMENT_SERIAL(CLockedDWordArray, CObject, 0)

namespace {

constexpr INT_PTR MAX_VALUES = 0x3FFFFFFF;  // a byte count that fits 32 bits

// A pool of its own holding `count` values; null when it cannot be had.
CVGlobal* NewPoolFor(INT_PTR count, DWORD** data)
{
    CVGlobal* pool = new (std::nothrow) CVGlobal;
    if (!pool)
        return nullptr;
    const DWORD bytes = static_cast<DWORD>(count * sizeof(DWORD));
    pool->SetQuiet(TRUE);
    *data = pool->ReserveMemoryPool(bytes) ? static_cast<DWORD*>(pool->VAlloc(bytes)) : nullptr;
    // Covers a failed reservation and a failed allocation alike; the pool object goes too, so the
    // caller has nothing to free.
    if (!*data) {
        pool->FreeMemoryPool();
        delete pool;
        return nullptr;
    }
    return pool;
}

}  // namespace

CLockedDWordArray::~CLockedDWordArray()
{
    FreeBuffer();
}

// Values in a pool go with the pool and must not reach delete[]. m_size is left alone, so callers
// set it themselves.
void CLockedDWordArray::FreeBuffer()
{
    if (m_pool) {
        m_pool->FreeMemoryPool();
        delete m_pool;
        m_pool = nullptr;
    } else {
        delete[] m_data;
    }
    m_data = nullptr;
    m_capacity = 0;
}

// Old values are dropped, not moved. On success the size is still 0 and only the capacity is set,
// so up to count values can be added without a new pool.
BOOL CLockedDWordArray::AllocateLocked(INT_PTR count)
{
    FreeBuffer();
    m_size = 0;
    if (count <= 0 || count > MAX_VALUES)
        return FALSE;
    m_pool = NewPoolFor(count, &m_data);
    if (!m_pool)
        return FALSE;
    m_capacity = count;
    return TRUE;
}

BOOL CLockedDWordArray::SetSize(INT_PTR newSize, INT_PTR growBy)
{
    // The new step is kept even if the resize then fails; -1 keeps the old one.
    if (growBy != -1)
        m_growBy = growBy;
    if (newSize < 0 || newSize > MAX_VALUES)
        return FALSE;
    if (newSize == 0) {
        // A heap buffer is freed at size 0, but a pool is kept with its capacity for later values.
        if (!m_pool)
            FreeBuffer();
        m_size = 0;
        return TRUE;
    }
    if (!m_data) {
        m_data = new (std::nothrow) DWORD[newSize]();
        if (!m_data)
            return FALSE;
        m_capacity = m_size = newSize;
        return TRUE;
    }
    if (m_capacity < newSize)
        return m_pool ? GrowInOwnPool(newSize) : GrowOnHeap(newSize);
    // Shrinking leaves old values in the buffer, so they are cleared on the way back up: from 10
    // to 4 to 8, values 4 to 7 read 0.
    if (newSize > m_size)
        std::fill(m_data + m_size, m_data + newSize, DWORD(0));
    m_size = newSize;
    return TRUE;
}

BOOL CLockedDWordArray::GrowInOwnPool(INT_PTR newSize)
{
    // With capacity 100 and a step of 50, a size of 101 gives 150 and a size of 300 gives 300.
    // Without a step the pool fits exactly, so the next Add needs another pool.
    const INT_PTR capacity = std::min(std::max(newSize, m_capacity + std::max<INT_PTR>(m_growBy, 0)), MAX_VALUES);
    DWORD* data = nullptr;
    CVGlobal* pool = NewPoolFor(capacity, &data);
    if (!pool)
        return FALSE;
    std::copy(m_data, m_data + m_size, data);
    std::fill(data + m_size, data + newSize, DWORD(0));
    // Only after the copy, as this frees the old values; it also clears the fields set below.
    FreeBuffer();
    m_pool = pool;
    m_data = data;
    m_capacity = capacity;
    m_size = newSize;
    return TRUE;
}

BOOL CLockedDWordArray::GrowOnHeap(INT_PTR newSize)
{
    // Without a set step, an eighth of the size within 4 to 1024: a full array of 100 grows to
    // 112, one of 10 to 14.
    const INT_PTR step = m_growBy > 0 ? m_growBy : std::clamp<INT_PTR>(m_size / 8, 4, 1024);
    const INT_PTR capacity = std::min(std::max(newSize, m_capacity + step), MAX_VALUES);
    DWORD* data = new (std::nothrow) DWORD[capacity]();
    if (!data)
        return FALSE;
    std::copy(m_data, m_data + m_size, data);
    delete[] m_data;
    m_data = data;
    m_capacity = capacity;
    m_size = newSize;
    return TRUE;
}

void CLockedDWordArray::SetAtGrow(INT_PTR index, DWORD value)
{
    if (index < 0)
        return;
    if (index >= m_size && !SetSize(index + 1))
        return;
    m_data[index] = value;
}

INT_PTR CLockedDWordArray::Add(DWORD value)
{
    const INT_PTR index = m_size;
    if (!SetSize(index + 1))
        return -1;
    m_data[index] = value;
    return index;
}

void CLockedDWordArray::InsertAt(INT_PTR index, DWORD value, INT_PTR count)
{
    if (index < 0 || count <= 0)
        return;
    const INT_PTR oldSize = m_size;
    // Past the end the gap is filled with zeros: inserting 2 values at index 5 into an array of 3
    // gives size 7, with 0 at indexes 3 and 4.
    if (index >= oldSize) {
        if (!SetSize(index + count))
            return;
    } else {
        if (!SetSize(oldSize + count))
            return;
        std::memmove(m_data + index + count, m_data + index, (oldSize - index) * sizeof(DWORD));
    }
    std::fill(m_data + index, m_data + index + count, value);
}

void CLockedDWordArray::RemoveAt(INT_PTR index, INT_PTR count)
{
    // A range that runs past the end removes nothing rather than being cut short.
    if (index < 0 || count <= 0 || index + count > m_size)
        return;
    std::memmove(m_data + index, m_data + index + count, (m_size - index - count) * sizeof(DWORD));
    m_size -= count;
}

// The count in the archive's count encoding, then the values as raw
// little-endian 32-bit words. Loading reads in batches, so a damaged count
// ends at the end of the data instead of claiming its memory up front.
void CLockedDWordArray::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(m_size));
        if (m_size > 0)
            ar.Write(m_data, static_cast<UINT>(m_size * sizeof(DWORD)));
        return;
    }
    const DWORD count = ar.ReadCount();
    // An array with its own pool keeps it here, so loaded values go into the pool's buffer.
    SetSize(0);
    std::vector<DWORD> batch;
    for (DWORD done = 0; done < count;) {
        // A count of 10000 is read as 4096, 4096 and 1808 values.
        const DWORD n = std::min<DWORD>(count - done, 4096);
        batch.resize(n);
        ar.EnsureRead(batch.data(), n * sizeof(DWORD));
        if (!SetSize(done + n))
            AfxThrowMemoryException();
        std::copy(batch.begin(), batch.end(), m_data + done);
        done += n;
    }
}
