/*
 * Implements a file whose contents live in one memory block. Read and Write move a shared position
 * through it, and a write or a new length past the capacity goes through GrowFile, which gets
 * memory from the virtual Alloc and Realloc. m_nFileSize counts the bytes of data, m_nBufferSize
 * the capacity, and m_bAutoDelete decides whether the block is freed here or left to the caller.
 */
#include "mfc/MemFile.h"

#include "mfc/Exceptions.h"

#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(UINT nGrowBytes)
    : m_nGrowBytes(nGrowBytes), m_nPosition(0), m_nBufferSize(0), m_nFileSize(0), m_lpBuffer(nullptr),
      m_bAutoDelete(TRUE) {}

// The delegated constructor runs first because Attach tests m_lpBuffer and m_bAutoDelete before
// replacing them.
CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) : CMemFile(nGrowBytes) {
    Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile() {
    if (m_lpBuffer && m_bAutoDelete) Free(m_lpBuffer);
    m_lpBuffer = nullptr;
}

// With a nonzero nGrowBytes the buffer must be one that Realloc accepts, which in this class means
// memory from malloc.
void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) {
    if (m_lpBuffer && m_bAutoDelete) Free(m_lpBuffer);
    m_nGrowBytes = nGrowBytes;
    m_nPosition = 0;
    m_nBufferSize = nBufferSize;
    // A fixed buffer holds data already; a growable one starts empty.
    m_nFileSize = nGrowBytes == 0 ? nBufferSize : 0;
    m_lpBuffer = lpBuffer;
    m_bAutoDelete = FALSE;
}

BYTE* CMemFile::Detach() {
    BYTE* lpBuffer = m_lpBuffer;
    m_lpBuffer = nullptr;
    m_nFileSize = 0;
    m_nBufferSize = 0;
    m_nPosition = 0;
    m_bAutoDelete = TRUE;
    return lpBuffer;
}

void CMemFile::Close() {
    if (m_lpBuffer && m_bAutoDelete) Free(m_lpBuffer);
    m_lpBuffer = nullptr;
    m_nPosition = 0;
    m_nBufferSize = 0;
    m_nFileSize = 0;
}

void CMemFile::Abort() { Close(); }

UINT CMemFile::Read(void* lpBuf, UINT nCount) {
    // Seek may leave the position beyond the end; returning here keeps the unsigned subtraction
    // below from wrapping.
    if (m_nPosition >= m_nFileSize || nCount == 0) return 0;
    UINT nRead = (m_nFileSize - m_nPosition < nCount) ? (UINT)(m_nFileSize - m_nPosition) : nCount;
    Memcpy(static_cast<BYTE*>(lpBuf), m_lpBuffer + m_nPosition, nRead);
    m_nPosition += nRead;
    return nRead;
}

void CMemFile::Write(const void* lpBuf, UINT nCount) {
    if (nCount == 0) return;
    DWORD dwEnd = m_nPosition + nCount;
    if (dwEnd < m_nPosition) AfxThrowFileException(CFileException::diskFull);  // past 4 GB
    // Growing comes before any change of position or length, so a throw leaves both as they were.
    if (dwEnd > m_nBufferSize) GrowFile(dwEnd);
    Memcpy(m_lpBuffer + m_nPosition, static_cast<const BYTE*>(lpBuf), nCount);
    m_nPosition = dwEnd;
    if (m_nPosition > m_nFileSize) m_nFileSize = m_nPosition;
}

// The sum is formed in 64 bits so that it cannot wrap, and is capped at 0x7FFFFFFF because the
// result is a LONG. In a file of 100 bytes, -10 from end gives 90.
LONG CMemFile::Seek(LONG lOff, UINT nFrom) {
    long long base = nFrom == current ? m_nPosition : (nFrom == end ? m_nFileSize : 0);
    long long pos = base + lOff;
    if (pos < 0 || pos > 0x7FFFFFFF) AfxThrowFileException(CFileException::badSeek);
    m_nPosition = (DWORD)pos;
    return (LONG)pos;
}

void CMemFile::SetLength(DWORD dwNewLen) {
    if (dwNewLen > m_nBufferSize) GrowFile(dwNewLen);
    if (dwNewLen < m_nPosition) m_nPosition = dwNewLen;
    m_nFileSize = dwNewLen;
}

BYTE* CMemFile::Alloc(DWORD nBytes) { return static_cast<BYTE*>(std::malloc(nBytes)); }

BYTE* CMemFile::Realloc(BYTE* lpMem, DWORD nBytes) { return static_cast<BYTE*>(std::realloc(lpMem, nBytes)); }

BYTE* CMemFile::Memcpy(BYTE* lpMemTarget, const BYTE* lpMemSource, UINT nBytes) {
    return static_cast<BYTE*>(std::memcpy(lpMemTarget, lpMemSource, nBytes));
}

void CMemFile::Free(BYTE* lpMem) { std::free(lpMem); }

// With a step of 1024, a buffer of 1024 and a needed length of 2500, the loop stops at 3072.
void CMemFile::GrowFile(DWORD dwNewLen) {
    if (dwNewLen <= m_nBufferSize) return;
    if (m_nGrowBytes == 0) AfxThrowMemoryException();
    // Next multiple of the grow step at or above the new length.
    unsigned long long newSize = m_nBufferSize;
    while (newSize < dwNewLen) newSize += m_nGrowBytes;
    if (newSize > 0xFFFFFFFFull) AfxThrowMemoryException();
    // The result is kept apart from m_lpBuffer so that a failed Realloc leaves the old block in
    // place.
    BYTE* lpNew = m_lpBuffer ? Realloc(m_lpBuffer, (DWORD)newSize) : Alloc((DWORD)newSize);
    if (!lpNew) AfxThrowMemoryException();
    // A caller's buffer that had to move is ours from now on.
    if (lpNew != m_lpBuffer && !m_bAutoDelete && m_lpBuffer) m_bAutoDelete = TRUE;
    m_lpBuffer = lpNew;
    m_nBufferSize = (DWORD)newSize;
}
