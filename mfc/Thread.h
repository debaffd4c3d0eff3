#pragma once
// Worker threads of the class library: AfxBeginThread starts a controlling
// function on a new thread. With m_bAutoDelete (the default) the thread
// object deletes itself and closes its handle when the function returns;
// a caller that waits for the thread clears it first (start suspended, clear,
// ResumeThread) and deletes the object after the wait.
#include <windows.h>

using AFX_THREADPROC = UINT (*)(LPVOID);

class CWinThread {
public:
    CWinThread(AFX_THREADPROC pfn, LPVOID param) : m_pfnThreadProc(pfn), m_pThreadParams(param) {}
    ~CWinThread();
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;

    DWORD ResumeThread() { return ::ResumeThread(m_hThread); }

    HANDLE m_hThread = nullptr;
    DWORD m_nThreadID = 0;
    BOOL m_bAutoDelete = TRUE;

    // The thread's entry: runs the function, then deletes an auto-delete object.
    static DWORD WINAPI Start(LPVOID self);

private:
    AFX_THREADPROC m_pfnThreadProc;
    LPVOID m_pThreadParams;
};

// Null when the thread could not be made. dwCreateFlags may hold
// CREATE_SUSPENDED.
CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority = THREAD_PRIORITY_NORMAL,
                           UINT nStackSize = 0, DWORD dwCreateFlags = 0,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
