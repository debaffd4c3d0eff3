/*
 * Sends a GET built from the path and parameters and picks the registered values out of the reply.
 * Host, path and reply keys must be set before Run, which fills the values by index.
 */
#include "farsend/WebQuery.h"

#include "farsend/HttpGet.h"

CWebQuery::CWebQuery() : m_savedCursor(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}

CWebQuery::CWebQuery(const CString& host, const CString& path) : CWebQuery() {
    m_host = host;
    m_path = path;
}

CWebQuery::~CWebQuery() { SetCursor(m_savedCursor); }

void CWebQuery::AddReplyKey(const CString& key) {
    // Keys and values grow together, so an index from one list fits the other.
    m_replyKeys.push_back(key);
    m_replyValues.emplace_back();
}

void CWebQuery::ClearReplies() {
    m_replyKeys.clear();
    m_replyValues.clear();
}

int CWebQuery::Run() {
    m_ok = 1;
    CHttpGet get;
    get.SetHost(m_host);
    get.SetRequest("NULL", GetRequestText());
    get.Execute();
    m_reply = get.GetReply();
    const CString& reply = m_reply;
    for (size_t i = 0; i < m_replyKeys.size(); ++i) {
        bool found = false;
        // A missing key clears the result, but the loop goes on to read the rest.
        m_replyValues[i] = FindReplyValue(reply, m_replyKeys[i], found);
        if (!found) m_ok = 0;
    }
    return m_ok;
}

CString CWebQuery::GetReplyValue(const CString& key) const {
    for (size_t i = m_replyKeys.size(); i-- > 0;) {
        if (m_replyKeys[i] == key) return m_replyValues[i];
    }
    return CString();
}
