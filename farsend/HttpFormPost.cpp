/*
 * Sends the collected fields as one multipart request, blocking the caller, and keeps the reply
 * text.
 */
#include "farsend/HttpFormPost.h"

#include "farsend/PostConnection.h"
#include "farsend/ServiceHosts.h"

#include <string>

int CHttpFormPost::Send() {
    // Cleared before anything can fail, so an early return leaves an empty reply and not the one
    // from a previous Send. The fields are kept, so a second Send repeats them unless ClearFields
    // is called.
    m_reply.Empty();
    CPostConnection connection;
    if (!connection.Connect(m_host, 0)) return 1;
    HINTERNET request = connection.OpenRequest(m_path, "*/*", 0);
    if (!request) return 1;
    const std::string headers = "Referer: http://" + GetWebSiteHost().str() +
                                "/\r\n"
                                "Accept-Language: en-us\r\n"
                                "Content-type: " + MultipartContentType() + "\r\n"
                                "Accept-Encoding: gzip,dflate\r\n";
    std::string body = FormPostBody(m_fields);
    if (HttpSendRequestA(request, headers.c_str(), (DWORD)headers.size(), body.data(), (DWORD)body.size())) {
        bool complete = false;
        m_reply = CString(ReadPostReply(request, complete));
    }
    InternetCloseHandle(request);
    return 1;
}
