/*
 * Opens URLs and reads their replies through WinINet, throwing CInternetException pointers on
 * failure. A session gets its handle in the constructor, OpenURL hands the caller a new file
 * object, and Read then fetches the body piece by piece. The status and length queries don't throw
 * but show a missing value in their result.
 */
#include "mfc/Internet.h"

#include <cstdio>

IMPLEMENT_DYNAMIC(CInternetException, CException)

BOOL CInternetException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    if (pnHelpContext) *pnHelpContext = 0;
    if (!lpszError || nMaxError == 0) return FALSE;
    snprintf(lpszError, nMaxError, "Internet error %lu.", (unsigned long)m_dwError);
    return TRUE;
}

void AfxThrowInternetException(DWORD_PTR dwContext, DWORD dwError) {
    // The last error must be fetched right after the failed call, before the allocation below or
    // another system call can replace it.
    if (dwError == 0) dwError = ::GetLastError();
    throw new CInternetException(dwError, dwContext);
}

CInternetFile::~CInternetFile() { Close(); }

// A successful read may return fewer bytes than nCount before the end, so callers repeat it until
// it returns 0.
UINT CInternetFile::Read(void* lpBuf, UINT nCount) {
    DWORD read = 0;
    if (!::InternetReadFile(m_hFile, lpBuf, nCount, &read)) AfxThrowInternetException(m_dwContext);
    return read;
}

void CInternetFile::Close() {
    if (m_hFile) ::InternetCloseHandle(m_hFile);
    // Clearing the handle lets an explicit Close be followed by the destructor without closing it
    // twice.
    m_hFile = nullptr;
}

DWORD CInternetFile::QueryStatusCode() const {
    DWORD status = 0, size = sizeof status;
    // The number flag makes WinINet write a DWORD instead of text, which is why the buffer is a
    // plain DWORD.
    if (!::HttpQueryInfoA(m_hFile, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr)) return 0;
    return status;
}

bool CInternetFile::QueryContentLength(DWORD& length) const {
    DWORD size = sizeof length;
    return ::HttpQueryInfoA(m_hFile, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &length, &size, nullptr) != FALSE;
}

CInternetSession::CInternetSession(LPCTSTR pstrAgent, DWORD_PTR dwContext, DWORD dwAccessType, LPCTSTR pstrProxyName,
                                   LPCTSTR pstrProxyBypass, DWORD dwFlags)
    : m_dwContext(dwContext) {
    m_hSession = ::InternetOpenA(pstrAgent ? pstrAgent : "", dwAccessType, pstrProxyName, pstrProxyBypass, dwFlags);
    // Throwing here means the destructor won't run, but without a handle there is nothing to
    // close.
    if (!m_hSession) AfxThrowInternetException(dwContext);
}

CInternetSession::~CInternetSession() { Close(); }

CInternetFile* CInternetSession::OpenURL(LPCTSTR pstrURL, DWORD_PTR dwContext, DWORD dwFlags, LPCTSTR pstrHeaders,
                                         DWORD dwHeadersLength) {
    HINTERNET file = ::InternetOpenUrlA(m_hSession, pstrURL, pstrHeaders, pstrHeaders ? dwHeadersLength : 0,
                                        dwFlags | INTERNET_FLAG_EXISTING_CONNECT, dwContext);
    if (!file) AfxThrowInternetException(dwContext);
    return new CInternetFile(file, dwContext);
}

void CInternetSession::Close() {
    if (m_hSession) ::InternetCloseHandle(m_hSession);
    m_hSession = nullptr;
}
