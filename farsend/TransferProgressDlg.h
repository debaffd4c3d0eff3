#pragma once
// The modeless progress window of the threaded transfers: a status line,
// one bar (template 149) or two (139) with percentages and byte counts, and
// Cancel, which only sets a flag that the transfer polls. While it exists
// its owner is disabled.
//
// The bars run from 0 to 100 and show percentages of the totals. A total
// of 0 (a server that announced no size) shows 0 %, with the bytes counted.
#include "farsend/TransferProgress.h"
#include "mfc/Dialog.h"
#include "mfc/WndControls.h"

enum {
    kProgressStatusId = 1005,
    kProgressBar1Id = 1003,
    kProgressPercent1Id = 1004,
    kProgressBytes1Id = 1009,
    kProgressBar2Id = 1006,
    kProgressPercent2Id = 1007,
    kProgressBytes2Id = 1008,
    kProgressAllFilesId = 1053,
};

class CTransferProgressDlg : public CDialog {
public:
    explicit CTransferProgressDlg(CWnd* parent = nullptr);
    ~CTransferProgressDlg() override;

    void SetOneBar(bool oneBar) { m_oneBar = oneBar ? 1 : 0; }
    // 1 when the window exists.
    int Create(CWnd* parent = nullptr);

    void SetStatus(const char* text);
    void SetCaption(const char* text);
    void SetRange(DWORD total);
    void SetSecondTotal(DWORD total) { m_total2 = total; }
    void SetPos(DWORD bytes1, DWORD bytes2);
    void DispatchPending();
    // Dispatches; then whether Cancel was pressed since the last call.
    int PumpMessages();
    void EnableOwner();

    // The percentage of bytes in total, 0 for a total of 0; limited to
    // 100 when limit is set.
    static int Percent(DWORD bytes, DWORD total, bool limit);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnCancel() override { m_cancelPressed = 1; }

private:
    void SetTextIfChanged(int id, const char* text);

    HWND m_owner = nullptr;
    int m_oneBar = 0;
    CStatic m_percent2, m_allFiles, m_bytes1, m_bytes2;
    CProgressCtrl m_bar1, m_bar2;
    int m_min1 = 0;
    int m_total1 = 100;
    int m_step = 1;
    DWORD m_total2 = 0;
    int m_cancelPressed = 0;
    int m_ownerDisabled = 0;
    DWORD m_byteTotal1 = 0;
};

// Makes the transfers show this dialog (one bar, no owner but the active
// window).
void UseTransferProgressDialog();
