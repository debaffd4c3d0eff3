#pragma once
// HTTP transfers with the service: the shared state, result codes and
// texts, and the worker-thread pattern of downloads and streamed uploads
// (the caller's thread pumps messages through the progress dialog until the
// worker is done, setting the cancel flag when Cancel is pressed).
#include "farsend/TransferProgress.h"
#include "mfc/String.h"

#include <atomic>
#include <memory>

enum TransferResult {
    kTransferFinished = 0,
    kTransferCancelled = 2,
    kTransferHostNotFound = 3,    // Internet error 12007
    kTransferConnectionReset = 4, // Internet error 12031
    kTransferFailed = 5,          // any other failure
};

inline constexpr char kTransferDoneText[] = "Internet Upload Completed Successfully";
inline constexpr char kTransferCancelledText[] = "User Cancelled Upload Operation";
// Replies are read in pieces of this size and cut off beyond kMaxReplyBytes
// (the service's replies are short; anything longer counts as a failure).
inline constexpr unsigned kReplyPieceBytes = 4096;
inline constexpr unsigned kMaxReplyBytes = 1u << 20;

class CHttpTransfer {
public:
    CHttpTransfer() = default;
    virtual ~CHttpTransfer();
    CHttpTransfer(const CHttpTransfer&) = delete;
    CHttpTransfer& operator=(const CHttpTransfer&) = delete;

    void SetHost(const CString& host) { m_host = host; }
    void SetRequest(const CString& localFile, const CString& path);
    void SetTitle(const CString& title) { m_title = title; }
    void SetResultFromError(unsigned long internetError);

    TransferResult GetResult() const { return m_result; }
    const CString& GetErrorText() const { return m_errorText; }
    const CString& GetHost() const { return m_host; }
    const CString& GetPath() const { return m_path; }
    const CString& GetLocalFile() const { return m_localFile; }

    // The worker thread's entry: RunGuarded on the transfer; returns 0.
    static UINT ThreadProc(LPVOID transfer);

protected:
    // The transfer's work; on the worker thread for downloads and uploads.
    virtual void Run() = 0;

    // "http://host/path".
    CString FormUrl() const;
    // The status line to the dialog, when there is one.
    void SetStatusText(const char* text);
    bool IsCancelled() const { return m_cancelled.load() != 0; }
    void Fail(const CString& text) {
        m_result = kTransferFailed;
        m_errorText = text;
    }

    // Clears what a previous run left: result, error text and flags.
    void BeginRun();
    // Runs Run on a worker thread while pumping messages, then sets the
    // completion text (see the class comment).
    void ExecuteOnWorker();
    // Run with the exceptions that escape it turned into error texts and
    // results, then done set.
    void RunGuarded();
    // The completion text and result when the worker set no error text.
    void Complete();

    CString m_host;
    CString m_path;
    CString m_localFile;
    DWORD m_totalBytes = 0;
    CString m_title;
    TransferResult m_result = kTransferFinished;
    std::unique_ptr<CTransferProgress> m_progress;
    CString m_errorText;
    char m_statusText[1024] = {};
    std::atomic<int> m_done{0};
    std::atomic<int> m_cancelled{0};
};
