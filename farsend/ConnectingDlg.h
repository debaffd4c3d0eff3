#pragma once
// The borderless black "Connecting..." popup: one banner button whose text
// the owner changes ("Exporting Mix...", ...). Its creator shows, changes,
// destroys and deletes it.
#include "farsend/BannerButton.h"
#include "mfc/Dialog.h"

enum { kBannerButtonId = 1010 };

class CConnectingDlg : public CDialog {
public:
    explicit CConnectingDlg(HWND parent);

    void SetText(const char* text);
    CBannerButton& Banner() { return m_banner; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    INT_PTR OnDialogMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    CBannerButton m_banner;
};
