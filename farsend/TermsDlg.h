#pragma once
// The terms of use of a service, shown from a "TEXT" resource, to be
// accepted with Yes (IDYES) or declined with No (IDNO).
#include "mfc/Dialog.h"
#include "mfc/String.h"

enum { kTermsTextId = 1019, kTermsQuestionId = 1074 };

class CTermsDlg : public CDialog {
public:
    explicit CTermsDlg(CWnd* parent = nullptr);

    void SetService(const CString& name) { m_serviceName = name; }
    void SetTextResource(int id) { m_textResource = id; }
    const CString& Text() const { return m_text; }

    // The bytes of a "TEXT" resource of the program (they end without a
    // NUL), or empty.
    static CString LoadTextResource(int id);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // The control's template text used as a format with the service name.
    CString FormatWithService(const CString& format, int times) const;

    CString m_serviceName;
    int m_textResource = 0;
    CString m_text;
};
