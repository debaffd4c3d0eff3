#pragma once
// A reply text fetched on the caller's thread (no dialog): every web query
// runs through it. A failed GET sets the error text "ERROR" and keeps what
// was read before the failure.
#include "farsend/HttpTransfer.h"

class CHttpGet : public CHttpTransfer {
public:
    void Execute();
    const CString& GetReply() const { return m_reply; }

protected:
    void Run() override;

private:
    CString m_reply;
};
