// Buffered scalar, raw and count I/O of the archive. Scalars are
// little-endian on every build.
#include "mfc/Archive.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {
// ReadBytes and WriteBytes need each value to fit the buffer whole; the scalars here pass at most
// 4 bytes at a time.
const UINT kMinBufferSize = 128;
}

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* /*lpBuf*/)
    : m_pFile(pFile), m_nMode(nMode) {
    // The archive always keeps its own buffer; a caller's buffer is not needed.
    UINT nSize = std::max<UINT>(kMinBufferSize, nBufSize > 0 ? (UINT)nBufSize : 0);
    m_buffer.resize(nSize);
    m_nBufCur = 0;
    // Loading starts with no valid bytes, so the first read goes to the file; storing starts with
    // the whole buffer as room.
    m_nBufMax = IsLoading() ? 0 : nSize;
    if (pFile) m_strFileName = pFile->GetFilePath();
}

CArchive::~CArchive() {
    if (m_pFile && !(m_nMode & bNoFlushOnDelete)) {
        // A destructor cannot report a failed write: callers that need to
        // know call Close() themselves.
        try {
            Close();
        } catch (CException* e) {
            e->Delete();
            Abort();
        }
    }
}

void CArchive::CheckMode(BOOL bLoading) const {
    if (!m_pFile) AfxThrowArchiveException(CArchiveException::generic, m_strFileName);
    if (bLoading && !IsLoading()) AfxThrowArchiveException(CArchiveException::writeOnly, m_strFileName);
    if (!bLoading && IsLoading()) AfxThrowArchiveException(CArchiveException::readOnly, m_strFileName);
}

void CArchive::Flush() {
    if (!m_pFile) return;
    // With 4096 bytes buffered and 100 of them used, the file moves back by 3996.
    if (IsLoading()) {
        // Give back what was read ahead, so the file stands where the archive does.
        if (m_nBufMax != m_nBufCur) m_pFile->Seek(-(LONG)(m_nBufMax - m_nBufCur), CFile::current);
        m_nBufCur = m_nBufMax = 0;
    } else {
        if (m_nBufCur != 0) m_pFile->Write(m_buffer.data(), m_nBufCur);
        m_nBufCur = 0;
    }
}

// If Flush throws, the file stays attached; the destructor catches that case and detaches it with
// Abort.
void CArchive::Close() {
    Flush();
    m_pFile = nullptr;
}

void CArchive::Abort() { m_pFile = nullptr; }

// Keeps the unread bytes and adds to them: with 3 left and 4 wanted, the 3 move to the front and
// at least one more is read behind them.
void CArchive::FillBuffer(UINT nBytes) {
    UINT nUnread = m_nBufMax - m_nBufCur;
    if (nUnread >= nBytes) return;
    // Such a request could never be met, however often the file is read, so it gets an error of
    // its own.
    if (nBytes > m_buffer.size()) AfxThrowArchiveException(CArchiveException::bufferFull, m_strFileName);
    // Source and target may overlap, which memcpy does not allow.
    std::memmove(m_buffer.data(), m_buffer.data() + m_nBufCur, nUnread);
    m_nBufCur = 0;
    m_nBufMax = nUnread;
    // A file may deliver less than was asked for, so reading goes on until nBytes are there; only
    // a read of 0 means the end.
    while (m_nBufMax < nBytes) {
        UINT nRead = m_pFile->Read(m_buffer.data() + m_nBufMax, (UINT)m_buffer.size() - m_nBufMax);
        if (nRead == 0) AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
        m_nBufMax += nRead;
    }
}

UINT CArchive::Read(void* lpBuf, UINT nMax) {
    CheckMode(TRUE);
    if (nMax == 0) return 0;
    BYTE* p = static_cast<BYTE*>(lpBuf);
    UINT nDone = std::min(nMax, m_nBufMax - m_nBufCur);
    std::memcpy(p, m_buffer.data() + m_nBufCur, nDone);
    m_nBufCur += nDone;
    // Large runs go straight to the file; small ones refill the buffer.
    while (nDone < nMax) {
        UINT nLeft = nMax - nDone;
        // The buffered bytes are used up by now, so going past the buffer keeps the order. With a
        // 4096-byte buffer, a remaining 10000 bytes are read directly, while 100 are taken from a
        // refilled buffer.
        if (nLeft >= m_buffer.size()) {
            UINT n = m_pFile->Read(p + nDone, nLeft);
            if (n == 0) break;
            nDone += n;
            continue;
        }
        m_nBufCur = 0;
        m_nBufMax = m_pFile->Read(m_buffer.data(), (UINT)m_buffer.size());
        // Both positions are 0 here, so the buffer is left properly empty and the caller gets the
        // short count.
        if (m_nBufMax == 0) break;
        UINT n = std::min(nLeft, m_nBufMax);
        std::memcpy(p + nDone, m_buffer.data(), n);
        m_nBufCur = n;
        nDone += n;
    }
    return nDone;
}

void CArchive::EnsureRead(void* lpBuf, UINT nMax) {
    if (Read(lpBuf, nMax) != nMax) AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
}

void CArchive::Write(const void* lpBuf, UINT nMax) {
    CheckMode(FALSE);
    if (nMax == 0) return;
    const BYTE* p = static_cast<const BYTE*>(lpBuf);
    UINT nRoom = m_nBufMax - m_nBufCur;
    if (nMax <= nRoom) {
        std::memcpy(m_buffer.data() + m_nBufCur, p, nMax);
        m_nBufCur += nMax;
        return;
    }
    // Older bytes must reach the file first. A block of at least the buffer's size then follows
    // directly; a smaller one starts the emptied buffer.
    Flush();
    if (nMax >= m_buffer.size()) {
        m_pFile->Write(p, nMax);
    } else {
        std::memcpy(m_buffer.data(), p, nMax);
        m_nBufCur = nMax;
    }
}

void CArchive::WriteBytes(const void* p, UINT n) {
    CheckMode(FALSE);
    // One flush frees the whole buffer, which is enough as long as n is no larger than the buffer.
    if (m_nBufMax - m_nBufCur < n) Flush();
    std::memcpy(m_buffer.data() + m_nBufCur, p, n);
    m_nBufCur += n;
}

void CArchive::ReadBytes(void* p, UINT n) {
    CheckMode(TRUE);
    // Unlike Read, this never delivers part of a value: too few bytes end in an exception.
    FillBuffer(n);
    std::memcpy(p, m_buffer.data() + m_nBufCur, n);
    m_nBufCur += n;
}

CArchive& CArchive::operator<<(BYTE by) {
    WriteBytes(&by, 1);
    return *this;
}

CArchive& CArchive::operator<<(WORD w) {
    // Shifting makes the order independent of the machine: 0x1234 is stored as 34 12.
    BYTE b[2] = {(BYTE)w, (BYTE)(w >> 8)};
    WriteBytes(b, 2);
    return *this;
}

CArchive& CArchive::operator<<(unsigned int u) {
    BYTE b[4] = {(BYTE)u, (BYTE)(u >> 8), (BYTE)(u >> 16), (BYTE)(u >> 24)};
    WriteBytes(b, 4);
    return *this;
}

CArchive& CArchive::operator<<(float f) {
    uint32_t bits;
    // Copies the bit pattern; a cast would convert the number and lose its fraction.
    std::memcpy(&bits, &f, 4);
    return *this << (unsigned int)bits;
}

CArchive& CArchive::operator<<(double d) {
    uint64_t bits;
    // Split into two 32-bit halves, low half first, which gives the 8 bytes in little-endian
    // order.
    std::memcpy(&bits, &d, 8);
    *this << (unsigned int)(bits & 0xFFFFFFFFu);
    return *this << (unsigned int)(bits >> 32);
}

CArchive& CArchive::operator>>(BYTE& by) {
    ReadBytes(&by, 1);
    return *this;
}

CArchive& CArchive::operator>>(WORD& w) {
    BYTE b[2];
    ReadBytes(b, 2);
    w = (WORD)(b[0] | (b[1] << 8));
    return *this;
}

CArchive& CArchive::operator>>(unsigned int& u) {
    BYTE b[4];
    ReadBytes(b, 4);
    // Each byte is made unsigned before the shift, because a top byte of 0x80 or more shifted by
    // 24 does not fit a signed int.
    u = (unsigned int)b[0] | ((unsigned int)b[1] << 8) | ((unsigned int)b[2] << 16) | ((unsigned int)b[3] << 24);
    return *this;
}

CArchive& CArchive::operator>>(long& l) {
    unsigned int u;
    *this >> u;
    // Going through int keeps the sign where long has 64 bits: 0xFFFFFFFF becomes -1, not
    // 4294967295.
    l = (long)(int)u;
    return *this;
}

CArchive& CArchive::operator>>(unsigned long& dw) {
    unsigned int u;
    *this >> u;
    dw = u;
    return *this;
}

CArchive& CArchive::operator>>(float& f) {
    unsigned int bits;
    *this >> bits;
    std::memcpy(&f, &bits, 4);
    return *this;
}

CArchive& CArchive::operator>>(double& d) {
    unsigned int lo, hi;
    *this >> lo >> hi;
    uint64_t bits = ((uint64_t)hi << 32) | lo;
    std::memcpy(&d, &bits, 8);
    return *this;
}

void CArchive::WriteCount(DWORD dwCount) {
    // 65534 still takes two bytes. 65535 is the escape value itself, so it is written as 0xFFFF
    // plus four bytes, six in all.
    if (dwCount < 0xFFFF) {
        *this << (WORD)dwCount;
    } else {
        *this << (WORD)0xFFFF << dwCount;
    }
}

DWORD CArchive::ReadCount() {
    WORD wCount;
    *this >> wCount;
    if (wCount != 0xFFFF) return wCount;
    DWORD dwCount;
    *this >> dwCount;
    return dwCount;
}

void CArchive::WriteString(LPCTSTR lpsz) {
    if (lpsz) Write(lpsz, (UINT)std::strlen(lpsz));
}

BOOL CArchive::ReadString(CString& rString) {
    std::string line;
    BYTE ch;
    // Tells an empty line from the end of the file: a lone "\n" gives an empty string and TRUE, no
    // byte at all gives FALSE. A last line without "\n" still counts.
    bool any = false;
    while (Read(&ch, 1) == 1) {
        any = true;
        if (ch == '\n') break;
        line += (char)ch;
    }
    // Drops one carriage return at most, and only at the end; others stay in the text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    rString = CString(line);
    return any;
}
