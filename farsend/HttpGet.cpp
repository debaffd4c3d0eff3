/*
 * Reads the reply to a GET into memory on the calling thread, using the run state of CHttpTransfer
 * without its worker or dialog.
 */
#include "farsend/HttpGet.h"

#include "farsend/HttpDownload.h"
#include "mfc/Internet.h"

#include <memory>
#include <string>

void CHttpGet::Execute() {
    BeginRun();
    m_reply.Empty();
    Run();
    Complete();
}

void CHttpGet::Run() {
    const CString url = FormUrl();
    std::string text;
    try {
        CInternetSession session(kDownloadAgent, 1, INTERNET_OPEN_TYPE_PRECONFIG);
        std::unique_ptr<CInternetFile> remote(
            session.OpenURL(url, 1, INTERNET_FLAG_RELOAD | INTERNET_FLAG_TRANSFER_ASCII));
        char chunk[kReplyPieceBytes];
        while (UINT count = remote->Read(chunk, sizeof chunk)) {
            // Tested before appending: a piece that would pass the limit is dropped whole, and the
            // text read so far is still stored as the reply.
            if (text.size() + count > kMaxReplyBytes) {
                m_errorText = "ERROR";
                break;
            }
            text.append(chunk, count);
        }
    } catch (CInternetException* e) {
        e->Delete();
        m_errorText = "ERROR";
    }
    m_reply = CString(text);
}
