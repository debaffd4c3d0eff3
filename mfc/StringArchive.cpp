// A CString in an archive: the counted-string length rule, then the bytes.
#include "mfc/Archive.h"

#include <algorithm>

namespace {

// The length that follows the 0xFF 0xFFFE marker of a string written with
// 2-byte characters.
DWORD ReadPlainLength(CArchive& ar) {
    BYTE bLen = 0;
    ar >> bLen;
    if (bLen < 0xFF) return bLen;
    WORD wLen = 0;
    ar >> wLen;
    if (wLen < 0xFFFF) return wLen;
    DWORD dwLen = 0;
    ar >> dwLen;
    return dwLen;
}

// Reads nChars characters of nCharSize bytes. The text grows as bytes arrive,
// so a hostile length fails with endOfFile instead of a huge allocation.
std::string ReadChars(CArchive& ar, DWORD nChars, UINT nCharSize) {
    const DWORD kChunk = 0x10000;
    std::string text;
    std::string raw;
    while (nChars > 0) {
        DWORD n = std::min(nChars, kChunk);
        raw.resize((size_t)n * nCharSize);
        ar.EnsureRead(raw.data(), (UINT)raw.size());
        if (nCharSize == 1) {
            text += raw;
        } else {
            // Characters outside the 8-bit range have no equivalent here.
            for (DWORD i = 0; i < n; ++i) {
                WORD wc = (WORD)((BYTE)raw[2 * i] | ((BYTE)raw[2 * i + 1] << 8));
                text += wc < 0x100 ? (char)wc : '?';
            }
        }
        nChars -= n;
    }
    return text;
}

}  // namespace

CArchive& operator<<(CArchive& ar, const CString& string) {
    DWORD nLength = (DWORD)string.GetLength();
    if (nLength < 0xFF) {
        ar << (BYTE)nLength;
    } else if (nLength < 0xFFFE) {
        ar << (BYTE)0xFF << (WORD)nLength;
    } else {
        ar << (BYTE)0xFF << (WORD)0xFFFF << nLength;
    }
    ar.Write(string.m_str.data(), nLength);
    return ar;
}

CArchive& operator>>(CArchive& ar, CString& string) {
    UINT nCharSize = 1;
    DWORD nLength;
    BYTE bLen = 0;
    ar >> bLen;
    if (bLen < 0xFF) {
        nLength = bLen;
    } else {
        WORD wLen = 0;
        ar >> wLen;
        if (wLen == 0xFFFE) {
            nCharSize = 2;
            nLength = ReadPlainLength(ar);
        } else if (wLen < 0xFFFF) {
            nLength = wLen;
        } else {
            DWORD dwLen = 0;
            ar >> dwLen;
            nLength = dwLen;
        }
    }
    string.m_str = ReadChars(ar, nLength, nCharSize);
    return ar;
}
