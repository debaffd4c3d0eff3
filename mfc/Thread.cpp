/*
 * Runs a caller's function on a new Win32 thread, with the CWinThread object itself passed as the
 * thread's parameter and owning the thread handle.
 */
#include "mfc/Thread.h"

CWinThread::~CWinThread() {
    if (m_hThread) ::CloseHandle(m_hThread);
}

DWORD WINAPI CWinThread::Start(LPVOID self) {
    auto* thread = static_cast<CWinThread*>(self);
    const UINT result = thread->m_pfnThreadProc(thread->m_pThreadParams);
    // The flag is read after the function returns, so clearing it before the thread resumes keeps
    // the object. The result sits in a local because the object may be gone by the return.
    if (thread->m_bAutoDelete) delete thread;
    return result;
}

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                           DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    auto* thread = new CWinThread(pfnThreadProc, pParam);
    // Started suspended in every case, so that the object is complete
    // before the function can delete it.
    thread->m_hThread = ::CreateThread(lpSecurityAttrs, nStackSize, CWinThread::Start, thread,
                                       CREATE_SUSPENDED, &thread->m_nThreadID);
    if (!thread->m_hThread) {
        delete thread;
        return nullptr;
    }
    ::SetThreadPriority(thread->m_hThread, nPriority);
    if (!(dwCreateFlags & CREATE_SUSPENDED)) ::ResumeThread(thread->m_hThread);
    return thread;
}
