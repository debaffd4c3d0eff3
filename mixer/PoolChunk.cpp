/*
 * Cuts a run of pool memory into a used front piece and a free rest.
 */
#include "mixer/PoolChunk.h"

void CPoolChunk::Set(BYTE* first, DWORD_PTR size)
{
    m_used = 0;
    m_first = first;
    m_size = size;
    m_last = first + size - 1;
}

CPoolChunk CPoolChunk::Split(DWORD_PTR bytes)
{
    CPoolChunk rest;
    const DWORD_PTR end = reinterpret_cast<DWORD_PTR>(m_first) + bytes;
    // Taking 20 of 100 bytes at 0x1000 leaves a rest of 68 at 0x1020; the 12 bytes between belong
    // to neither chunk.
    const DWORD_PTR aligned = (end + POOL_ALIGNMENT - 1) & ~(POOL_ALIGNMENT - 1);
    const DWORD_PTR taken = aligned - reinterpret_cast<DWORD_PTR>(m_first);
    if (taken < m_size)
        rest.Set(m_first + taken, m_size - taken);
    m_size = bytes;
    m_last = m_first + bytes - 1;
    m_used = 1;
    return rest;
}
