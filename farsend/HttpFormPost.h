#pragma once
// A POST of text fields as multipart/form-data on the caller's thread,
// keeping the reply text. Every failure shows as an empty or unexpected
// reply; callers test the reply for their marker words.
#include "farsend/Multipart.h"
#include "mfc/String.h"

#include <vector>

class CHttpFormPost {
public:
    CHttpFormPost(const CString& host, const CString& path) : m_host(host), m_path(path) {}
    virtual ~CHttpFormPost() = default;

    void AddField(const CString& name, const CString& value) { m_fields.push_back({name, value}); }
    void ClearFields() { m_fields.clear(); }
    void SetPath(const CString& path) { m_path = path; }
    // Performs the request; always 1.
    int Send();
    CString GetReply() const { return m_reply; }

private:
    std::vector<FormField> m_fields;
    CString m_host;
    CString m_path;
    CString m_reply;
};
