/*
 * Implements the string operations on top of one std::string member. Null C strings are read as
 * empty through NonNull, and positions or counts out of range are mostly clamped or answered with
 * -1 or an empty result. The string is counted and may hold zero bytes, but operations that go
 * through C functions, such as Compare and the Span methods, stop at the first one. GetBuffer
 * opens the characters for direct writing and ReleaseBuffer must follow to set the length again.
 */
#include "mfc/String.h"

#include "mfc/Archive.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>

namespace {

// Character classes of the "C" locale, the same on every build.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c; }
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c; }
// The range from tab to carriage return also takes in line feed, vertical tab and form feed.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// strcmp promises only the sign of its result; this makes it exactly -1, 0 or 1.
int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Building a std::string from a null pointer, or passing one to strcmp, is undefined, hence this
// step before each such use.
const char* NonNull(LPCTSTR lpsz) { return lpsz ? lpsz : ""; }

}  // namespace

CString::CString(LPCTSTR lpsz) : m_str(NonNull(lpsz)) {}

// Copies exactly nLength characters, zero bytes included, so lpch needs no terminator but must
// have that many readable.
CString::CString(LPCTSTR lpch, int nLength) {
    if (lpch && nLength > 0) m_str.assign(lpch, (size_t)nLength);
}

CString::CString(const unsigned char* psz) : m_str(NonNull(reinterpret_cast<const char*>(psz))) {}

CString::CString(TCHAR ch, int nRepeat) {
    if (nRepeat > 0) m_str.assign((size_t)nRepeat, ch);
}

CString& CString::operator=(LPCTSTR lpsz) {
    m_str = NonNull(lpsz);  // std::string handles assignment from its own characters
    return *this;
}

CString& CString::operator=(TCHAR ch) {
    m_str.assign(1, ch);
    return *this;
}

CString& CString::operator=(const unsigned char* psz) { return *this = reinterpret_cast<const char*>(psz); }

// A bad index stops a build with asserts; with NDEBUG it reads as a zero character. The position
// of the terminator, GetLength(), counts as bad too.
TCHAR CString::GetAt(int nIndex) const {
    assert(nIndex >= 0 && nIndex < GetLength());
    return (nIndex >= 0 && nIndex < GetLength()) ? m_str[(size_t)nIndex] : '\0';
}

void CString::SetAt(int nIndex, TCHAR ch) {
    assert(nIndex >= 0 && nIndex < GetLength());
    if (nIndex >= 0 && nIndex < GetLength()) m_str[(size_t)nIndex] = ch;
}

const CString& CString::operator+=(const CString& string) {
    m_str += string.m_str;
    return *this;
}

const CString& CString::operator+=(LPCTSTR lpsz) {
    m_str += NonNull(lpsz);
    return *this;
}

const CString& CString::operator+=(TCHAR ch) {
    m_str += ch;
    return *this;
}

CString operator+(const CString& string1, const CString& string2) { return CString(string1.m_str + string2.m_str); }
CString operator+(const CString& string, TCHAR ch) { return CString(string.m_str + ch); }
CString operator+(TCHAR ch, const CString& string) { return CString(ch + string.m_str); }
CString operator+(const CString& string, LPCTSTR lpsz) { return CString(string.m_str + NonNull(lpsz)); }
CString operator+(LPCTSTR lpsz, const CString& string) { return CString(NonNull(lpsz) + string.m_str); }

// Characters after an embedded zero do not count, and the comparison operators in the header
// inherit that.
int CString::Compare(LPCTSTR lpsz) const { return Sign(std::strcmp(m_str.c_str(), NonNull(lpsz))); }

// Letters are compared in lower case, which decides how they rank against the characters between
// 'Z' and 'a': '_' (95) sorts before "Z", since that is compared as 'z' (122). Bytes are taken as
// unsigned, so those from 128 up sort after ASCII.
int CString::CompareNoCase(LPCTSTR lpsz) const {
    const unsigned char* a = reinterpret_cast<const unsigned char*>(m_str.c_str());
    const unsigned char* b = reinterpret_cast<const unsigned char*>(NonNull(lpsz));
    for (;; ++a, ++b) {
        int ca = (unsigned char)AsciiLower((char)*a), cb = (unsigned char)AsciiLower((char)*b);
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

// Collation uses no locale: the order is that of Compare and CompareNoCase.
int CString::Collate(LPCTSTR lpsz) const { return Compare(lpsz); }
int CString::CollateNoCase(LPCTSTR lpsz) const { return CompareNoCase(lpsz); }

CString CString::Mid(int nFirst, int nCount) const {
    // Out-of-range arguments are clamped, as the class library does.
    nFirst = std::max(nFirst, 0);
    // A negative start moves to 0 without shortening the count. For "abcdef", Mid(4, 10) has two
    // characters left after the start and gives "ef".
    nCount = std::max(nCount, 0);
    if (nFirst >= GetLength()) return CString();
    nCount = std::min(nCount, GetLength() - nFirst);
    return CString(m_str.substr((size_t)nFirst, (size_t)nCount));
}

// A start beyond the end makes the count negative, which the other form turns into an empty
// string.
CString CString::Mid(int nFirst) const { return Mid(nFirst, GetLength() - std::max(nFirst, 0)); }

CString CString::Left(int nCount) const { return Mid(0, nCount); }

CString CString::Right(int nCount) const {
    // Clamped first so that the start cannot become negative: Right(2) of "abcde" is Mid(3, 2),
    // "de".
    nCount = std::clamp(nCount, 0, GetLength());
    return Mid(GetLength() - nCount, nCount);
}

CString CString::SpanIncluding(LPCTSTR lpszCharSet) const {
    return Left((int)std::strspn(m_str.c_str(), NonNull(lpszCharSet)));
}

// A null or empty set excludes nothing, so the text up to the first zero byte comes back;
// SpanIncluding gives an empty string for it.
CString CString::SpanExcluding(LPCTSTR lpszCharSet) const {
    return Left((int)std::strcspn(m_str.c_str(), NonNull(lpszCharSet)));
}

void CString::MakeUpper() { std::transform(m_str.begin(), m_str.end(), m_str.begin(), AsciiUpper); }
void CString::MakeLower() { std::transform(m_str.begin(), m_str.end(), m_str.begin(), AsciiLower); }
void CString::MakeReverse() { std::reverse(m_str.begin(), m_str.end()); }

int CString::Replace(TCHAR chOld, TCHAR chNew) {
    int n = 0;
    for (char& c : m_str)
        if (c == chOld) {
            c = chNew;
            ++n;
        }
    return n;
}

// Matches are taken from left to right without overlap, and inserted text is not searched again:
// replacing "aa" by "b" in "aaa" gives "ba" and returns 1.
int CString::Replace(LPCTSTR lpszOld, LPCTSTR lpszNew) {
    const std::string from = NonNull(lpszOld), to = NonNull(lpszNew);
    // An empty pattern matches everywhere without moving pos, so the loop below would not end.
    if (from.empty()) return 0;
    int n = 0;
    std::string out;
    size_t pos = 0, hit;
    while ((hit = m_str.find(from, pos)) != std::string::npos) {
        out.append(m_str, pos, hit - pos).append(to);
        pos = hit + from.size();
        ++n;
    }
    // The tail after the last match is still to be added; without a match the string stays
    // untouched.
    if (n) m_str = out.append(m_str, pos, std::string::npos);
    return n;
}

int CString::Remove(TCHAR chRemove) {
    size_t before = m_str.size();
    m_str.erase(std::remove(m_str.begin(), m_str.end(), chRemove), m_str.end());
    return (int)(before - m_str.size());
}

int CString::Insert(int nIndex, TCHAR ch) { return Insert(nIndex, CString(ch).GetString()); }

// An index past the end appends and a negative one inserts at the front. The result is the new
// length.
int CString::Insert(int nIndex, LPCTSTR pstr) {
    nIndex = std::clamp(nIndex, 0, GetLength());
    m_str.insert((size_t)nIndex, NonNull(pstr));
    return GetLength();
}

int CString::Delete(int nIndex, int nCount) {
    nIndex = std::max(nIndex, 0);
    // erase cuts a count that reaches past the end, but throws for a start beyond it, hence the
    // index test.
    if (nCount > 0 && nIndex < GetLength()) m_str.erase((size_t)nIndex, (size_t)nCount);
    return GetLength();
}

void CString::TrimRight() {
    while (!m_str.empty() && IsSpace(m_str.back())) m_str.pop_back();
}

void CString::TrimRight(TCHAR chTarget) {
    while (!m_str.empty() && m_str.back() == chTarget) m_str.pop_back();
}

void CString::TrimRight(LPCTSTR lpszTargets) {
    // If every character is a target, nothing is found and the whole string goes. For "a--" and
    // "-" the last kept index is 0, so erasing starts at 1.
    size_t keep = m_str.find_last_not_of(NonNull(lpszTargets));
    m_str.erase(keep == std::string::npos ? 0 : keep + 1);
}

// Counts the spaces first and erases them in one go, so the rest of the text moves only once.
void CString::TrimLeft() {
    size_t n = 0;
    while (n < m_str.size() && IsSpace(m_str[n])) ++n;
    m_str.erase(0, n);
}

void CString::TrimLeft(TCHAR chTarget) {
    size_t n = 0;
    while (n < m_str.size() && m_str[n] == chTarget) ++n;
    m_str.erase(0, n);
}

void CString::TrimLeft(LPCTSTR lpszTargets) {
    size_t first = m_str.find_first_not_of(NonNull(lpszTargets));
    m_str.erase(0, first == std::string::npos ? m_str.size() : first);
}

int CString::Find(TCHAR ch) const { return Find(ch, 0); }

int CString::Find(TCHAR ch, int nStart) const {
    if (nStart < 0 || nStart >= GetLength()) return -1;
    size_t hit = m_str.find(ch, (size_t)nStart);
    return hit == std::string::npos ? -1 : (int)hit;
}

int CString::Find(LPCTSTR lpszSub) const { return Find(lpszSub, 0); }

// Unlike the character search, a start equal to the length is allowed, because an empty pattern is
// found there: Find("", 3) in "abc" gives 3.
int CString::Find(LPCTSTR lpszSub, int nStart) const {
    if (nStart < 0 || nStart > GetLength()) return -1;
    size_t hit = m_str.find(NonNull(lpszSub), (size_t)nStart);
    return hit == std::string::npos ? -1 : (int)hit;
}

int CString::ReverseFind(TCHAR ch) const {
    size_t hit = m_str.rfind(ch);
    return hit == std::string::npos ? -1 : (int)hit;
}

int CString::FindOneOf(LPCTSTR lpszCharSet) const {
    size_t hit = m_str.find_first_of(NonNull(lpszCharSet));
    return hit == std::string::npos ? -1 : (int)hit;
}

void CString::Format(LPCTSTR lpszFormat, ...) {
    va_list args;
    va_start(args, lpszFormat);
    FormatV(lpszFormat, args);
    va_end(args);
}

// Formats in two passes: the first only measures, the second writes. The first works on a copy
// because vsnprintf uses up its argument list.
void CString::FormatV(LPCTSTR lpszFormat, va_list argList) {
    va_list copy;
    va_copy(copy, argList);
    int n = std::vsnprintf(nullptr, 0, NonNull(lpszFormat), copy);
    va_end(copy);
    // Zero is an empty result and a negative value a formatting error; both leave the string
    // empty.
    if (n <= 0) {
        m_str.clear();
        return;
    }
    std::string out((size_t)n, '\0');
    // n leaves out the terminator, so the size passed is one more; that zero lands on the one
    // std::string keeps after its characters.
    std::vsnprintf(out.data(), (size_t)n + 1, NonNull(lpszFormat), argList);
    // Swapped in last, so arguments may point into this very string while it is being formatted.
    m_str.swap(out);
}

// Room is made by lengthening the string with zeros, so GetLength counts them until ReleaseBuffer.
// After GetBuffer(10) on "abc" the length is 10; once "hello" and its terminator are written,
// ReleaseBuffer() makes it 5.
LPTSTR CString::GetBuffer(int nMinBufLength) {
    if (nMinBufLength > GetLength()) m_str.resize((size_t)nMinBufLength, '\0');
    return m_str.data();
}

void CString::ReleaseBuffer(int nNewLength) {
    if (nNewLength < 0) nNewLength = (int)std::strlen(m_str.c_str());
    // The length can only shrink here; a larger value keeps the present one.
    m_str.resize((size_t)std::min(nNewLength, GetLength()));
}

// Sets the length exactly, cutting the text or padding it with zeros; a negative length counts as
// 0.
LPTSTR CString::GetBufferSetLength(int nNewLength) {
    m_str.resize((size_t)std::max(nNewLength, 0), '\0');
    return m_str.data();
}
