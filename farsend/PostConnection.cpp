/*
 * Opens a WinInet session and a connection to one host, makes POST requests on it and reads a
 * reply into a string. Connect must succeed before OpenRequest can give a request; Disconnect
 * closes whichever handles are open, so it also fits after a Connect that failed halfway.
 */
#include "farsend/PostConnection.h"

#include "farsend/HttpTransfer.h"

bool CPostConnection::Connect(const CString& host, DWORD_PTR context) {
    m_session = InternetOpenA(kPostAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (!m_session) return false;
    m_connection = InternetConnectA(m_session, host, INTERNET_DEFAULT_HTTP_PORT, nullptr, nullptr,
                                    INTERNET_SERVICE_HTTP, 0, context);
    return m_connection != nullptr;
}

HINTERNET CPostConnection::OpenRequest(const CString& path, const char* lastAcceptType, DWORD_PTR context) {
    if (!m_connection) return nullptr;
    const char* acceptTypes[] = {"image/gif", "image/x-xbitmap", "image/jpeg", "image/pjpeg", lastAcceptType, nullptr};
    return HttpOpenRequestA(m_connection, "POST", path, nullptr, nullptr, acceptTypes, 0, context);
}

void CPostConnection::Disconnect() {
    // The connection was made from the session, so it is closed first.
    if (m_connection) InternetCloseHandle(m_connection);
    if (m_session) InternetCloseHandle(m_session);
    m_connection = m_session = nullptr;
}

std::string ReadPostReply(HINTERNET request, bool& complete) {
    std::string reply;
    char piece[kReplyPieceBytes];
    complete = true;
    for (;;) {
        DWORD read = 0;
        if (!InternetReadFile(request, piece, sizeof piece, &read)) {
            complete = false;
            break;
        }
        // A successful read of 0 bytes marks the end of the reply.
        if (read == 0) break;
        // A piece that would pass the limit is dropped whole; the caller gets the pieces before
        // it, with complete false.
        if (reply.size() + read > kMaxReplyBytes) {
            complete = false;
            break;
        }
        reply.append(piece, read);
    }
    return reply;
}
