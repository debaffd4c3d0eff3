#pragma once
// The wizard frame: one modal dialog with a banner, a page area and Back,
// Next and Cancel, that swaps modeless child dialogs (the pages) in the page
// area. It keeps the page table, the current page and the history of pages
// left by moving forward (so Back returns to where the user came from),
// and validates a page (its data exchange) before leaving it.
#include "farsend/BannerButton.h"
#include "mfc/Dialog.h"
#include "mfc/String.h"
#include "mfc/WndControls.h"

#include <vector>

enum {
    kFrameBannerId = 1010,
    kFramePageAreaId = 1012,
    kFrameBackId = 1011,
    kFrameNextId = 1006,
    kFramePassthruId = 1001,
};

class CWizardFrame : public CDialog {
public:
    CWizardFrame(UINT dialogId, CWnd* parent);
    ~CWizardFrame() override;

    // Appends a page (not owned); wizards add their pages in order.
    void AddPage(const CString& title, CDialog* page, UINT dialogId);
    // Switches to the page; 0 when the index is outside the table or the
    // current page refused to be left.
    int ShowPage(int index);
    CDialog* GetPage(int index) const;
    int GetPageCount() const { return (int)m_pages.size(); }
    int GetCurrentPage() const { return m_current; }
    void DestroyPages();

    virtual void OnBack();
    virtual void OnNext();
    // The studio's export result (non-zero: success).
    virtual void OnExportCompleted(int result) = 0;

    // A wizard about to ask the studio for an export says so; the result
    // comes through DeliverExportResult, once (a completion nobody waits for
    // is dropped). When the studio goes away first, AbandonExport delivers a
    // failure.
    void BeginExportWait() { m_awaitingExport = true; }
    bool IsAwaitingExport() const { return m_awaitingExport; }
    void DeliverExportResult(int result);
    void AbandonExport();

    // Fills the box with the service's categories; 1, or 0 when the query
    // failed (the box is then left as it was).
    int LoadCategories(CComboBox& box);
    // Selects the first entry equal to text; 1 when there was one.
    static int SelectComboString(CComboBox& box, const CString& text);
    // The Next button reads "&Upload  >>" in bold.
    void SetNextButtonUploadWide();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnDialogMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Enter presses the default button (Next); nothing else.
    void OnOK() override {}

    void EnableBack(bool enable) { ::EnableWindow(GetDlgItem(kFrameBackId), enable); }
    // A wizard's initialisation: the pass-through button hidden, the pages
    // made, the first one initialised once more.
    BOOL InitWizard();
    // Shows the page, runs its initialisation again and enables Back.
    void GoToPage(int index);

    CBannerButton m_banner;
    CStatic m_pageArea;

private:
    void SetButtonText(int id, UINT stringId);

    std::vector<CDialog*> m_pages;
    std::vector<CString> m_titles;
    std::vector<UINT> m_dialogIds;
    int m_current = -1;
    int m_backTarget = -1;
    CString m_caption;
    std::vector<int> m_history;  // newest last
    bool m_awaitingExport = false;
};
