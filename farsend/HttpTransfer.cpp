/*
 * Runs a transfer on a worker thread while the calling thread keeps its windows alive.
 * ExecuteOnWorker resets the state, creates the dialog and starts the thread; ThreadProc enters
 * RunGuarded, which calls the derived class's Run and turns exceptions into error texts. Two
 * atomic flags connect the threads: the worker sets done, the caller sets cancelled. Once the
 * worker has ended, Complete settles the result on the calling thread.
 */
#include "farsend/HttpTransfer.h"

#include "mfc/Exceptions.h"
#include "mfc/Internet.h"
#include "mfc/Thread.h"

#include <cstdio>

namespace {

TransferProgressFactory g_progressFactory = nullptr;

// Dispatches what waits in this thread's queue (when there is no dialog to
// do it).
void PumpThreadMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

}  // namespace

// Returns the factory it replaces so that a caller can put it back. With none set, transfers run
// without a dialog.
TransferProgressFactory SetTransferProgressFactory(TransferProgressFactory factory) {
    TransferProgressFactory previous = g_progressFactory;
    g_progressFactory = factory;
    return previous;
}

CTransferProgress* CreateTransferProgress() { return g_progressFactory ? g_progressFactory() : nullptr; }

CHttpTransfer::~CHttpTransfer() = default;

void CHttpTransfer::SetRequest(const CString& localFile, const CString& path) {
    m_localFile = localFile;
    m_path = path;
}

void CHttpTransfer::SetResultFromError(unsigned long internetError) {
    switch (internetError) {
    case ERROR_INTERNET_NAME_NOT_RESOLVED: m_result = kTransferHostNotFound; break;
    case ERROR_INTERNET_CONNECTION_RESET: m_result = kTransferConnectionReset; break;
    default: m_result = kTransferFailed; break;
    }
}

CString CHttpTransfer::FormUrl() const {
    CString url;
    url.Format("http://%s/%s", (const char*)m_host, (const char*)m_path);
    return url;
}

void CHttpTransfer::SetStatusText(const char* text) {
    // Text beyond 1023 characters is cut off. Passing it through "%s" keeps percent signs in a
    // host name or path from being read as formats.
    snprintf(m_statusText, sizeof m_statusText, "%s", text);
    if (m_progress) m_progress->SetStatus(m_statusText);
}

void CHttpTransfer::RunGuarded() {
    try {
        Run();
    } catch (const char* text) {
        m_errorText = text;
    } catch (CInternetException* e) {
        SetResultFromError(e->m_dwError);
        m_errorText.Format("Internet Exception Error %lu", (unsigned long)e->m_dwError);
        e->Delete();
    } catch (CFileException* e) {
        // A local file that cannot be written fails the transfer.
        m_result = kTransferFailed;
        m_errorText.Format("File Error %d %s", e->m_cause, (const char*)e->m_strFileName);
        e->Delete();
    } catch (CException* e) {
        m_result = kTransferFailed;
        m_errorText = "Transfer Error";
        e->Delete();
    }
    // Set last, after the result and error text are written, because it is what ends the caller's
    // wait loop.
    m_done.store(1);
}

UINT CHttpTransfer::ThreadProc(LPVOID transfer) {
    static_cast<CHttpTransfer*>(transfer)->RunGuarded();
    return 0;
}

void CHttpTransfer::BeginRun() {
    m_result = kTransferFinished;
    m_errorText.Empty();
    m_totalBytes = 0;
    m_done.store(0);
    m_cancelled.store(0);
}

void CHttpTransfer::ExecuteOnWorker() {
    BeginRun();
    m_progress.reset(CreateTransferProgress());
    CWinThread* worker = AfxBeginThread(ThreadProc, this, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    if (!worker) {
        Fail("The transfer could not be started");
        return;
    }
    // Set while the thread is still suspended: with auto-delete on, the thread object and its
    // handle could vanish as soon as the worker ended, while the loop below still waits on them.
    worker->m_bAutoDelete = FALSE;
    worker->ResumeThread();
    HANDLE thread = worker->m_hThread;
    while (!m_done.load()) {
        if (m_progress) {
            // Cancel just raises the flag. The loop goes on until the worker notices it and
            // finishes, so Run has to test IsCancelled itself.
            if (m_progress->PumpMessages()) m_cancelled.store(1);
        } else {
            PumpThreadMessages();
        }
        // Sleeps until a message arrives, the worker ends, or a short while.
        MsgWaitForMultipleObjects(1, &thread, FALSE, 20, QS_ALLINPUT);
    }
    // The done flag is set shortly before the thread returns, so its real end is awaited before
    // the thread object is deleted.
    WaitForSingleObject(thread, INFINITE);
    delete worker;
    Complete();
}

void CHttpTransfer::Complete() {
    if (!m_errorText.IsEmpty()) return;  // the dialog stays until the transfer is destroyed
    // A cancel that arrives after the work was done, but before the loop ended, still makes the
    // transfer count as cancelled.
    if (m_cancelled.load()) {
        m_errorText = kTransferCancelledText;
        m_result = kTransferCancelled;
    } else {
        m_errorText = kTransferDoneText;
        m_result = kTransferFinished;
    }
    m_progress.reset();
}
