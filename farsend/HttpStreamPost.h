#pragma once
// A POST of text fields followed by one file, streamed in pieces of 1,024
// bytes from a worker thread while the progress dialog shows the bytes
// sent (mix and picture uploads). The body's length is announced before it
// is sent: head + file + tail. An answer other than a 2xx status is a
// failed upload (result 5).
#include "farsend/HttpTransfer.h"
#include "farsend/Multipart.h"

#include <vector>

class CPostConnection;

class CHttpStreamPost : public CHttpTransfer {
public:
    CHttpStreamPost(const CString& host, const CString& path);
    ~CHttpStreamPost() override;

    void AddField(const CString& name, const CString& value) { m_fields.push_back({name, value}); }
    void SetFile(const CString& path, const CString& fieldName);
    void Execute();
    const CString& GetReply() const { return m_reply; }

protected:
    void Run() override;

private:
    // Fails with the Internet error of the last call: 3, 4 or 5.
    void FailWithLastError(const char* step);
    // Sends the file's bytes; false when it could not be read or sent.
    bool SendFile(void* request, DWORD fileBytes, DWORD& sent, DWORD total);

    std::vector<FormField> m_fields;
    CString m_filePath;
    CString m_fileFieldName;
    CString m_reply;
};
