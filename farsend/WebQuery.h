#pragma once
// A query of the service: a GET of a path with parameters, answered by text
// in which each value stands between its key and "::" (see WebQueryText.h).
// The wait cursor shows from construction to destruction.
#include "farsend/WebQueryText.h"
#include "mfc/String.h"

#include <windows.h>

#include <vector>

class CWebQuery {
public:
    CWebQuery();
    CWebQuery(const CString& host, const CString& path);
    virtual ~CWebQuery();
    CWebQuery(const CWebQuery&) = delete;
    CWebQuery& operator=(const CWebQuery&) = delete;

    void SetHost(const CString& host) { m_host = host; }
    void SetPath(const CString& path) { m_path = path; }
    void AddParam(const CString& name, const CString& value) { m_params.push_back({name, value}); }
    void AddReplyKey(const CString& key);
    void ClearParams() { m_params.clear(); }
    void ClearReplies();

    // 1 when every registered key was found in the reply, else 0. Values of
    // the keys found stay readable either way.
    int Run();
    // The value of the last registration of key; empty when not found.
    CString GetReplyValue(const CString& key) const;
    // The whole reply text of the last run.
    const CString& GetReply() const { return m_reply; }

    // The request text of the parameters as they stand (for the log).
    CString GetRequestText() const { return BuildQueryText(m_path, m_params); }

private:
    int m_ok = 0;
    std::vector<QueryParam> m_params;
    std::vector<CString> m_replyKeys;
    std::vector<CString> m_replyValues;
    CString m_host;
    CString m_path;
    CString m_reply;
    HCURSOR m_savedCursor = nullptr;
};
