/*
 * Fetches a URL into a local file on the worker thread, and unpacks it in place when it is a
 * container. Execute hands over to ExecuteOnWorker, which calls Run; Run opens the URL, checks the
 * status, has Receive write the body and then, if needed, calls UnpackOnArrival. Failures are
 * passed along through the error text and result, and a cancel through its flag, so Run tests both
 * before it goes on to unpack. Execute looks at the result after the worker has ended and deletes
 * the file unless the transfer finished.
 */
#include "farsend/HttpDownload.h"

#include "common/FileExtension.h"
#include "farsend/FarsendStrings.h"
#include "farsend/FileUtilities.h"
#include "farsend/PkwContainer.h"
#include "mfc/File.h"
#include "mfc/Internet.h"

#include <memory>

CHttpDownload::~CHttpDownload() = default;

void CHttpDownload::Execute() {
    ExecuteOnWorker();
    if (m_result != kTransferFinished) DeleteFileForce(m_localFile);
}

void CHttpDownload::Run() {
    if (IsCancelled()) return;
    CString text;
    text.Format("Connecting to %s", (const char*)m_host);
    if (m_progress) m_progress->SetCaption(text);
    SetStatusText(text);
    SetStatusText("");
    if (IsCancelled()) return;
    const CString url = FormUrl();
    if (m_progress) m_progress->SetCaption(m_title);
    if (IsCancelled()) return;
    CInternetSession session(kDownloadAgent, 1, INTERNET_OPEN_TYPE_PRECONFIG);
    // Declared after the session so that it is destroyed first. An exception from opening or
    // reading leaves Run and is turned into a result by RunGuarded.
    std::unique_ptr<CInternetFile> remote(
        session.OpenURL(url, 1, INTERNET_FLAG_RELOAD | INTERNET_FLAG_TRANSFER_BINARY));
    const DWORD status = remote->QueryStatusCode();
    if (status != 200) {
        CString failure;
        failure.Format("Download Error: the server answered %lu", (unsigned long)status);
        Fail(failure);
        return;
    }
    Receive(*remote);
    if (!m_errorText.IsEmpty() || IsCancelled()) return;
    text.Format("Closing connection to %s", (const char*)m_host);
    SetStatusText(text);
    CString lowerUrl = url;
    lowerUrl.MakeLower();
    if (HasExtension(lowerUrl, "pkw")) UnpackOnArrival();
}

void CHttpDownload::Receive(CInternetFile& remote) {
    CFile local(m_localFile, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    DWORD announced = 0;
    const bool haveLength = remote.QueryContentLength(announced);
    // Without an announced length the total stays 0 and the length check at the end is skipped, so
    // the end of the data is taken as the end of the file.
    m_totalBytes = haveLength ? announced : 0;
    if (m_progress) m_progress->SetRange(m_totalBytes);
    char chunk[4096];
    DWORD received = 0;
    CString text;
    for (;;) {
        const UINT count = remote.Read(chunk, sizeof chunk);
        if (count == 0) break;
        // Cancel is noticed once per piece. Returning without an error text lets Complete record
        // the cancelled result, which makes Execute delete the partial file.
        if (IsCancelled()) {
            CString canceled;
            if (!canceled.LoadString(IDS_TRANSFER_CANCELED)) canceled = "Transfer Canceled...";
            SetStatusText(canceled);
            Sleep(500);
            local.Close();
            return;
        }
        local.Write(chunk, count);
        received += count;
        text.Format("%lu of %lu  bytes written", (unsigned long)received, (unsigned long)m_totalBytes);
        SetStatusText(text);
        if (m_progress) m_progress->SetPos(received);
    }
    local.Close();
    if (haveLength && received != announced) {
        CString failure;
        failure.Format("Download Error: %lu of %lu bytes received", (unsigned long)received, (unsigned long)announced);
        Fail(failure);
    }
}

void CHttpDownload::UnpackOnArrival() {
    // The container arrived under the final name, so it is copied aside first: unpacking reads the
    // copy and writes its output to m_localFile.
    const CString packed = MakeTempFileName();
    if (packed.IsEmpty() || !CopyFileOver(m_localFile, packed)) {
        Fail("Download Error: the packed file could not be copied");
        return;
    }
    if (!UnpackPkwFile(packed, m_localFile)) {
        DeleteFileForce(packed);
        Fail("Download Error: the packed file could not be unpacked");
        return;
    }
    DeleteFileForce(packed);
}
