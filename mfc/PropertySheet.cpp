/*
 * Runs a set of dialog pages inside the system's property sheet. DoModal turns each page into a
 * description and starts the sheet, whose callback attaches the CPropertySheet object to the new
 * window. Page messages enter through PageProc and reach OnDialogMessage, which parts the sheet's
 * notifications from the page's own messages. The callback gets no object pointer, so the starting
 * sheet is passed to it in a thread-local variable.
 */
#include "mfc/PropertySheet.h"

#include <commctrl.h>

namespace {

// The sheet DoModal is starting; its callback receives the window.
thread_local CPropertySheet* t_startingSheet = nullptr;

}  // namespace

CPropertyPage::CPropertyPage(UINT templateId, const char* title)
    : CDialog(templateId, (CWnd*)nullptr), m_title(title ? title : "") {}

void CPropertyPage::SetModified(BOOL changed) {
    if (!m_hWnd) return;
    HWND sheet = ::GetParent(m_hWnd);
    if (changed)
        PropSheet_Changed(sheet, m_hWnd);
    else
        PropSheet_UnChanged(sheet, m_hWnd);
}

// The description holds the plain addresses of the page and its title text, so the page must
// outlive the sheet's run.
PROPSHEETPAGEA CPropertyPage::Describe() {
    PROPSHEETPAGEA page = {};
    page.dwSize = sizeof page;
    // Without PSP_USETITLE the tab shows the caption of the dialog template.
    page.dwFlags = m_title.IsEmpty() ? PSP_DEFAULT : PSP_USETITLE;
    page.hInstance = AfxGetResourceHandle();
    page.pszTemplate = MAKEINTRESOURCEA(GetTemplateId());
    page.pszTitle = m_title;
    page.pfnDlgProc = &CPropertyPage::PageProc;
    page.lParam = (LPARAM)this;
    return page;
}

INT_PTR CALLBACK CPropertyPage::PageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The system hands the page its description; the object is in it.
    if (msg == WM_INITDIALOG) lParam = ((const PROPSHEETPAGEA*)lParam)->lParam;
    return DialogProc(hwnd, msg, wParam, lParam);
}

INT_PTR CPropertyPage::OnDialogMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NOTIFY) {
        const auto* header = (const NMHDR*)lParam;
        // WM_NOTIFY also comes from controls inside the page; only those sent by the sheet itself
        // are taken here, the others go on to OnPageMessage.
        if (header && header->hwndFrom == ::GetParent(m_hWnd)) return OnSheetNotify(*header);
    }
    return OnPageMessage(msg, wParam, lParam);
}

// TRUE only says that the notification was handled; the answer the sheet acts on is the one given
// to SetMessageResult.
INT_PTR CPropertyPage::OnSheetNotify(const NMHDR& header) {
    switch (header.code) {
    case PSN_KILLACTIVE:
        // TRUE as the answer keeps the page in front.
        SetMessageResult(OnKillActive() ? FALSE : TRUE);
        return TRUE;
    case PSN_APPLY:
        SetMessageResult(OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE);
        return TRUE;
    case PSN_RESET:
        OnReset();
        return TRUE;
    case PSN_SETACTIVE:
        // Zero accepts the activation; other values would send the sheet to another page.
        SetMessageResult(0);
        return TRUE;
    default:
        return FALSE;
    }
}

CPropertySheet::CPropertySheet(const char* caption, CWnd* parent, UINT selectPage)
    : m_caption(caption ? caption : ""), m_parent(parent), m_startPage(selectPage) {}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const {
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i] == page) return (int)i;
    return -1;
}

int CPropertySheet::GetActiveIndex() const {
    if (!m_hWnd) return -1;
    HWND current = PropSheet_GetCurrentPageHwnd(m_hWnd);
    // Pages not shown yet have no window; testing for that first keeps a null current from
    // matching one of them.
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i]->GetSafeHwnd() && m_pages[i]->GetSafeHwnd() == current) return (int)i;
    return -1;
}

BOOL CPropertySheet::SetActivePage(int index) {
    if (index < 0 || index >= GetPageCount()) return FALSE;
    // Before the sheet runs, the index is only remembered, and DoModal starts with that page.
    if (!m_hWnd) {
        m_startPage = (UINT)index;
        return TRUE;
    }
    return PropSheet_SetCurSel(m_hWnd, nullptr, index);
}

INT_PTR CPropertySheet::DoModal() {
    if (m_pages.empty()) return -1;
    std::vector<PROPSHEETPAGEA> pages;
    for (CPropertyPage* page : m_pages) pages.push_back(page->Describe());
    PROPSHEETHEADERA header = {};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_USECALLBACK;
    header.hwndParent = m_parent ? m_parent->GetSafeHwnd() : nullptr;
    header.hInstance = AfxGetResourceHandle();
    header.pszCaption = m_caption;
    header.nPages = (UINT)pages.size();
    // A start page out of range falls back to the first: 5 with three pages gives 0.
    header.nStartPage = m_startPage < pages.size() ? m_startPage : 0;
    header.ppsp = pages.data();
    header.pfnCallback = &CPropertySheet::SheetCallback;
    // Set directly before the call, because the callback runs inside PropertySheetA on this
    // thread. It is cleared again afterwards in case the window never came up.
    t_startingSheet = this;
    INT_PTR result = ::PropertySheetA(&header);
    t_startingSheet = nullptr;
    // The window is gone by now; a null handle makes GetActiveIndex and SetActivePage treat the
    // sheet as not running.
    m_hWnd = nullptr;
    return result > 0 ? IDOK : result == 0 ? IDCANCEL : -1;
}

int CALLBACK CPropertySheet::SheetCallback(HWND hwnd, UINT msg, LPARAM) {
    CPropertySheet* sheet = t_startingSheet;
    if (msg != PSCB_INITIALIZED || !sheet) return 0;
    // Cleared at first use, so a later callback cannot attach the same sheet again. The window is
    // attached before OnInitDialog so that overrides can work with it.
    t_startingSheet = nullptr;
    sheet->SubclassWindow(hwnd);
    sheet->OnInitDialog();
    return 0;
}

void CPropertySheet::EndDialog(int) {
    if (m_hWnd) PropSheet_PressButton(m_hWnd, PSBTN_CANCEL);
}

// A command that OnCommand handles does not reach the sheet's own processing. OnDestroy runs
// before the base class sees WM_DESTROY.
LRESULT CPropertySheet::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND && OnCommand(wParam, lParam)) return 0;
    if (msg == WM_DESTROY) OnDestroy();
    return CWnd::WindowProc(msg, wParam, lParam);
}
