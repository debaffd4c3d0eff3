#pragma once
// Internet sessions and files over WinINet: a session opens URLs, an
// Internet file reads what the server sends. Failures are thrown as
// CInternetException* carrying the Internet error code (12007 a name that
// does not resolve, 12029 no connection, 12031 a connection reset ...).
#include "mfc/Exceptions.h"
#include "mfc/String.h"

#include <windows.h>
#include <wininet.h>

class CInternetException : public CException {
    DECLARE_DYNAMIC(CInternetException)
public:
    explicit CInternetException(DWORD dwError, DWORD_PTR dwContext = 0) : m_dwError(dwError), m_dwContext(dwContext) {}
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

    DWORD m_dwError;
    DWORD_PTR m_dwContext;
};

// Throws the given error, or the thread's last error when it is 0.
[[noreturn]] void AfxThrowInternetException(DWORD_PTR dwContext, DWORD dwError = 0);

// A file opened by a session: an HTTP reply's body.
class CInternetFile {
public:
    CInternetFile(HINTERNET hFile, DWORD_PTR dwContext) : m_hFile(hFile), m_dwContext(dwContext) {}
    ~CInternetFile();
    CInternetFile(const CInternetFile&) = delete;
    CInternetFile& operator=(const CInternetFile&) = delete;

    // Bytes read, 0 at the end; throws on a failed read.
    UINT Read(void* lpBuf, UINT nCount);
    void Close();
    // The reply's status code (0 when unknown) and its announced length
    // (false when it announced none).
    DWORD QueryStatusCode() const;
    bool QueryContentLength(DWORD& length) const;
    HINTERNET GetHandle() const { return m_hFile; }

private:
    HINTERNET m_hFile;
    DWORD_PTR m_dwContext;
};

class CInternetSession {
public:
    // Opens the session at once; throws when that fails.
    explicit CInternetSession(LPCTSTR pstrAgent = nullptr, DWORD_PTR dwContext = 1,
                              DWORD dwAccessType = INTERNET_OPEN_TYPE_PRECONFIG, LPCTSTR pstrProxyName = nullptr,
                              LPCTSTR pstrProxyBypass = nullptr, DWORD dwFlags = 0);
    ~CInternetSession();
    CInternetSession(const CInternetSession&) = delete;
    CInternetSession& operator=(const CInternetSession&) = delete;

    // Opens an http:// URL; the caller deletes the file. Throws on failure.
    CInternetFile* OpenURL(LPCTSTR pstrURL, DWORD_PTR dwContext = 1,
                           DWORD dwFlags = INTERNET_FLAG_TRANSFER_ASCII, LPCTSTR pstrHeaders = nullptr,
                           DWORD dwHeadersLength = 0);
    void Close();
    HINTERNET GetHandle() const { return m_hSession; }

private:
    HINTERNET m_hSession = nullptr;
    DWORD_PTR m_dwContext;
};
