/*
 * Streams a multipart body of fields and an optional file to the service from the worker thread.
 * Run measures the file, announces the total length, then writes head, file and tail in that order
 * before it reads the status and the reply. SendFile does the file part and reports failures
 * through the shared error text and result. A cancel sets neither; it makes Run drop the request,
 * and Complete records it afterwards.
 */
#include "farsend/HttpStreamPost.h"

#include "farsend/PostConnection.h"
#include "mfc/File.h"

#include <string>

namespace {

constexpr DWORD kPieceBytes = 1024;

// The file's length, or false when it cannot be opened for reading.
bool UploadFileLength(const CString& path, DWORD& length) {
    // Opened just to measure: the total must be known before the request starts. SendFile opens
    // the file again later, so its size can differ by then.
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return false;
    length = file.GetLength();
    file.Abort();
    return true;
}

}  // namespace

CHttpStreamPost::CHttpStreamPost(const CString& host, const CString& path) {
    SetHost(host);
    SetRequest(CString(), path);
}

CHttpStreamPost::~CHttpStreamPost() = default;

void CHttpStreamPost::SetFile(const CString& path, const CString& fieldName) {
    m_filePath = path;
    m_fileFieldName = fieldName;
}

void CHttpStreamPost::Execute() {
    m_reply.Empty();
    ExecuteOnWorker();
}

void CHttpStreamPost::FailWithLastError(const char* step) {
    // Read before anything else, since later calls may overwrite the thread's last error. For the
    // same reason callers invoke this before they close the request handle.
    const DWORD error = GetLastError();
    SetResultFromError(error);
    if (m_result == kTransferFinished) m_result = kTransferFailed;
    m_errorText.Format("%s failed: Internet Exception Error %lu", step, (unsigned long)error);
}

void CHttpStreamPost::Run() {
    CPostConnection connection;
    if (!connection.Connect(m_host, 0)) return FailWithLastError("Connecting");
    if (m_progress) m_progress->SetCaption(m_title);
    // The content type, with its multipart boundary, travels behind the accept value after a line
    // break, because HttpSendRequestExA below is given no header text.
    const std::string lastAccept = "*/*\r\nContent-type: " + MultipartContentType();
    const bool withFile = !m_filePath.IsEmpty();
    const std::string head = StreamPostHead(m_fields, withFile, m_fileFieldName);
    const std::string tail = StreamPostTail();
    HINTERNET request = connection.OpenRequest(m_path, lastAccept.c_str(), 0);
    if (!request) return FailWithLastError("Opening the request");
    DWORD fileBytes = 0;
    if (withFile && !UploadFileLength(m_filePath, fileBytes)) {
        InternetCloseHandle(request);
        return Fail(CString("File Error: cannot read ") + m_filePath);
    }
    // Must equal the bytes written later. With a head of 300, a file of 5000 and a tail of 40 the
    // total is 5340; the file goes out as four pieces of 1024 and one of 904.
    const DWORD total = fileBytes + (DWORD)head.size() + (DWORD)tail.size();
    if (m_progress) m_progress->SetRange(total);
    INTERNET_BUFFERSA buffers = {};
    buffers.dwStructSize = sizeof buffers;
    buffers.dwBufferTotal = total;
    if (!HttpSendRequestExA(request, &buffers, nullptr, 0, 0)) {
        FailWithLastError("Sending the request");
        InternetCloseHandle(request);
        return;
    }
    // Starts as the size of the head and is carried on by SendFile, so the progress counts body
    // bytes, not just file bytes. The tail is not added: in the example above the last position
    // shown is 5300 of 5340.
    DWORD sent = 0;
    if (!InternetWriteFile(request, head.data(), (DWORD)head.size(), &sent)) {
        FailWithLastError("Writing");
        InternetCloseHandle(request);
        return;
    }
    if (withFile && !SendFile(request, fileBytes, sent, total)) {
        InternetCloseHandle(request);
        return;
    }
    // SendFile also returns true when a cancel stopped its loop, so the flag has to be tested
    // here, before the tail would complete a body that is too short.
    if (IsCancelled()) {
        InternetCloseHandle(request);  // abandoned: no reply
        return;
    }
    DWORD written = 0;
    if (!InternetWriteFile(request, tail.data(), (DWORD)tail.size(), &written) ||
        !HttpEndRequestA(request, nullptr, 0, 0)) {
        FailWithLastError("Ending the request");
        InternetCloseHandle(request);
        return;
    }
    DWORD status = 0, size = sizeof status;
    const bool answered =
        HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr) != FALSE;
    bool complete = false;
    // Stored before the status is judged, so the text of a refusal can still be read through
    // GetReply.
    m_reply = CString(ReadPostReply(request, complete));
    InternetCloseHandle(request);
    // An error page means the service did not take the upload.
    if (answered && (status < 200 || status > 299)) {
        CString text;
        text.Format("The service refused the upload (HTTP status %lu)", (unsigned long)status);
        Fail(text);
    }
}

bool CHttpStreamPost::SendFile(void* request, DWORD fileBytes, DWORD& sent, DWORD total) {
    CFile file;
    if (!file.Open(m_filePath, CFile::modeRead | CFile::shareDenyWrite)) {
        Fail(CString("File Error: cannot read ") + m_filePath);
        return false;
    }
    // Never more nor less than was announced: a file that grew since is cut,
    // one that shrank fails the upload.
    DWORD left = fileBytes;
    char piece[kPieceBytes];
    CString text;
    while (left > 0 && !IsCancelled()) {
        // Asking for no more than what is left keeps the file part from exceeding the announced
        // length.
        const UINT count = file.Read(piece, left < kPieceBytes ? left : kPieceBytes);
        if (count == 0) {
            // The file shrank: the body would fall short of what was announced.
            Fail(CString("File Error: the file became shorter while it was sent: ") + m_filePath);
            return false;
        }
        DWORD written = 0;
        // A short write counts as a failure too, because the rest of the piece would not be sent
        // again.
        if (!InternetWriteFile((HINTERNET)request, piece, count, &written) || written != count) {
            FailWithLastError("Writing the file");
            return false;
        }
        sent += written;
        left -= count;
        text.Format("%lu of %lu  bytes written", (unsigned long)sent, (unsigned long)total);
        SetStatusText(text);
        if (m_progress) m_progress->SetPos(sent);
    }
    return true;
}
