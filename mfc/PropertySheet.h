#pragma once
// A property sheet of pages, each page a dialog resource. A page's window is
// created when the page is first shown; only created pages are validated and
// applied. A page marks itself changed with SetModified, which enables the
// sheet's Apply button (id 12321).
#include "mfc/Dialog.h"
#include "mfc/String.h"

#include <windows.h>
#include <prsht.h>

#include <vector>

class CPropertySheet;

class CPropertyPage : public CDialog {
public:
    explicit CPropertyPage(UINT templateId, const char* title = nullptr);

    // Enables (TRUE) or, once no page is changed, disables Apply.
    void SetModified(BOOL changed = TRUE);
    // Leaving the page or applying: the fields are read back and checked;
    // FALSE keeps the page in front.
    virtual BOOL OnKillActive() { return UpdateData(TRUE); }
    // The sheet's OK or Apply, after every created page left OnKillActive
    // with TRUE; FALSE keeps the sheet open.
    virtual BOOL OnApply() { return TRUE; }
    // The sheet's Cancel.
    virtual void OnReset() {}

    // The description the sheet hands to the system.
    PROPSHEETPAGEA Describe();

protected:
    // Messages other than the sheet's notifications.
    virtual INT_PTR OnPageMessage(UINT, WPARAM, LPARAM) { return FALSE; }

private:
    INT_PTR OnDialogMessage(UINT msg, WPARAM wParam, LPARAM lParam) final;
    INT_PTR OnSheetNotify(const NMHDR& header);
    static INT_PTR CALLBACK PageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    CString m_title;
};

class CPropertySheet : public CWnd {
public:
    // The platform's Apply button.
    static constexpr int kApplyButton = 12321;

    CPropertySheet(const char* caption, CWnd* parent = nullptr, UINT selectPage = 0);

    void AddPage(CPropertyPage* page) { m_pages.push_back(page); }
    int GetPageCount() const { return (int)m_pages.size(); }
    CPropertyPage* GetPage(int index) const { return m_pages.at(index); }
    // The position of page among the added pages, -1 when it is not one.
    int GetPageIndex(const CPropertyPage* page) const;
    // The page in front, -1 before the sheet runs.
    int GetActiveIndex() const;
    BOOL SetActivePage(int index);

    // Runs the sheet: IDOK, IDCANCEL, or -1 when it could not be shown.
    virtual INT_PTR DoModal();
    // Closes the running sheet the way Cancel does, with result.
    void EndDialog(int result);

protected:
    // The sheet's window exists with its pages' tabs and buttons.
    virtual BOOL OnInitDialog() { return TRUE; }
    // Commands of the sheet's own controls; TRUE when handled.
    virtual BOOL OnCommand(WPARAM, LPARAM) { return FALSE; }
    // The sheet's window is closing.
    virtual void OnDestroy() {}
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    static int CALLBACK SheetCallback(HWND hwnd, UINT msg, LPARAM lParam);
    CString m_caption;
    CWnd* m_parent;
    UINT m_startPage;
    std::vector<CPropertyPage*> m_pages;
};
