/*
 * Runs a wizard as one frame dialog with its pages as child dialogs, of which one is shown at a
 * time. Pages are added before the frame opens; OnInitDialog creates them all and shows the first.
 * Next, Back and GoToPage change pages through ShowPage, which lets the current page refuse and
 * keeps m_current and m_history in step. Export results pass through a single gate that answers a
 * pending request once.
 */
#include "farsend/WizardFrame.h"

#include "common/WindowFont.h"
#include "farsend/Categories.h"
#include "farsend/FarsendApp.h"
#include "farsend/FarsendResources.h"
#include "farsend/FarsendStrings.h"
#include "farsend/ServiceHosts.h"
#include "farsend/WebQuery.h"
#include "farsend/WizardHostDlg.h"

CWizardFrame::CWizardFrame(UINT dialogId, CWnd* parent) : CDialog(dialogId, parent) {
    m_caption.LoadString(IDS_WIZARD_CAPTION);
    if (CFarsendApp* app = FarsendApp()) app->SetRunningWizard(this);
}

CWizardFrame::~CWizardFrame() {
    CFarsendApp* app = FarsendApp();
    // Another wizard may have registered itself since; its entry must stay.
    if (app && app->RunningWizard() == this) app->SetRunningWizard(nullptr);
}

void CWizardFrame::AddPage(const CString& title, CDialog* page, UINT dialogId) {
    // The three lists run in parallel by index. The frame stores the page pointer and does not
    // delete it, so the page must outlive the frame's use of it.
    m_pages.push_back(page);
    m_titles.push_back(title);
    m_dialogIds.push_back(dialogId);
}

CDialog* CWizardFrame::GetPage(int index) const {
    return index >= 0 && index < GetPageCount() ? m_pages[(size_t)index] : nullptr;
}

void CWizardFrame::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, kFrameBannerId, m_banner);
    DDX_Control(pDX, kFramePageAreaId, m_pageArea);
}

BOOL CWizardFrame::OnInitDialog() {
    // Each opening starts over: no page current, no history.
    m_current = -1;
    m_backTarget = -1;
    m_history.clear();
    m_awaitingExport = false;
    CDialog::OnInitDialog();
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    HICON icon = (HICON)::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_FARSEND), IMAGE_ICON, 16, 16, 0);
    if (icon) SendMessage(WM_SETICON, ICON_SMALL, (LPARAM)icon);
    if (!m_pages.empty()) {
        RECT area{};
        // The area comes in screen coordinates, but child pages are placed in the frame's client
        // coordinates, hence the mapping of its two corners.
        m_pageArea.GetWindowRect(&area);
        ::MapWindowPoints(nullptr, m_hWnd, (POINT*)&area, 2);
        for (size_t i = 0; i < m_pages.size(); ++i) {
            m_pages[i]->Create(m_dialogIds[i], this);
            ::SetWindowPos(m_pages[i]->GetSafeHwnd(), nullptr, area.left, area.top, area.right - area.left,
                           area.bottom - area.top, SWP_NOZORDER);
        }
        ShowPage(0);
    }
    SetWindowText(m_caption);
    SetButtonText(kFrameNextId, IDS_NEXT_BUTTON);
    SetButtonText(kFrameBackId, IDS_BACK_BUTTON);
    EnableBack(m_current >= 1);
    return TRUE;
}

int CWizardFrame::ShowPage(int index) {
    if (index < 0 || index >= GetPageCount()) return 0;
    // On the first showing m_current is -1, GetPage gives null, and no page has to be left.
    if (CDialog* page = GetPage(m_current)) {
        // A page that refuses to be left keeps the frame as it was,
        // history included.
        if (!page->UpdateData(TRUE)) return 0;
        page->ShowWindow(SW_HIDE);
    }
    // Only forward moves are recorded. Opening pushes -1 and Next from page 0 pushes 0, giving -1,
    // 0; Back takes the 0 and shows page 0 without pushing anything.
    if (index > m_current) m_history.push_back(m_current);
    m_current = index;
    m_pages[(size_t)index]->ShowWindow(SW_SHOW);
    m_banner.SetWindowText(m_titles[(size_t)index]);
    ::InvalidateRect(m_banner.GetSafeHwnd(), nullptr, TRUE);
    m_banner.UpdateWindow();
    return 1;
}

BOOL CWizardFrame::InitWizard() {
    ::ShowWindow(GetDlgItem(kFramePassthruId), SW_HIDE);
    // The qualified name calls this class's version directly, so an override in a derived wizard
    // is not run from here.
    CWizardFrame::OnInitDialog();
    if (CDialog* page = GetPage(GetCurrentPage())) page->InitDialogAgain();
    return TRUE;
}

void CWizardFrame::GoToPage(int index) {
    // A bad index or a page that refuses to be left ends the jump before anything is initialized
    // again.
    if (!ShowPage(index)) return;
    GetPage(index)->InitDialogAgain();
    EnableBack(true);
}

void CWizardFrame::OnNext() {
    // Without pages last is -1, equal to m_current, so Next closes the wizard at once.
    const int last = GetPageCount() - 1;
    if (m_current < last) {
        ShowPage(m_current + 1);
        if (m_current == last) SetButtonText(kFrameNextId, IDS_END_BUTTON);
        EnableBack(true);
        return;
    }
    // The fields are read into the pages while their windows still exist; DestroyPages must come
    // after.
    for (CDialog* page : m_pages) page->UpdateData(TRUE);
    DestroyPages();
    EndDialog(IDOK);
}

void CWizardFrame::OnBack() {
    // The fallback target when the history is empty is the first page.
    m_backTarget = 0;
    const bool fromHistory = !m_history.empty();
    if (fromHistory) {
        m_backTarget = m_history.back();
        m_history.pop_back();
    }
    if (m_current > 0) {
        // Taken before ShowPage changes m_current; leaving the last page is what turns the End
        // text back into Next.
        const bool wasLast = m_current == GetPageCount() - 1;
        // A page that refuses to be left stays as the user has it: its
        // fields are not read again, Next still says what it does, and the
        // history keeps the target for the next Back.
        if (!ShowPage(m_backTarget)) {
            if (fromHistory) m_history.push_back(m_backTarget);
            return;
        }
        if (wasLast) SetButtonText(kFrameNextId, IDS_NEXT_BUTTON);
    }
    if (m_current <= 0) EnableBack(false);
    if (CDialog* page = GetPage(m_current)) page->InitDialogAgain();
}

void CWizardFrame::DestroyPages() {
    for (CDialog* page : m_pages) page->DestroyWindow();
}

void CWizardFrame::DeliverExportResult(int result) {
    // Only the export asked for is answered, and once: a completion that
    // comes before it, or again while the first is being handled, is no
    // answer to it.
    if (!m_awaitingExport) return;
    m_awaitingExport = false;
    OnExportCompleted(result);
}

// Goes through the same gate: it does nothing when no export is awaited, and a completion that
// arrives afterwards is dropped.
void CWizardFrame::AbandonExport() { DeliverExportResult(0); }

int CWizardFrame::LoadCategories(CComboBox& box) {
    CString path;
    path.LoadString(IDS_CATEGORIES_PATH);
    CWebQuery query(GetUploadHost(), path);
    query.AddReplyKey("MIXcats::");
    // The box is emptied only after a successful query, so a failure leaves its old entries in
    // place.
    if (!query.Run()) return 0;
    box.ResetContent();
    for (const CString& name : CategoryNames(query.GetReplyValue("MIXcats::"))) box.AddString(name);
    return 1;
}

// Compares whole entries and takes the first equal one, where the combo box's own string search
// would accept a mere prefix. Without a match the selection stays as it was and 0 is returned.
int CWizardFrame::SelectComboString(CComboBox& box, const CString& text) {
    const int count = box.GetCount();
    for (int i = 0; i < count; ++i) {
        if (box.GetLBText(i) == text) {
            box.SetCurSel(i);
            return 1;
        }
    }
    return 0;
}

void CWizardFrame::SetNextButtonUploadWide() {
    SetButtonText(kFrameNextId, IDS_UPLOAD_BUTTON_WIDE);
    SetWindowFontBold(GetDlgItem(kFrameNextId), TRUE);
}

void CWizardFrame::SetButtonText(int id, UINT stringId) {
    CString text;
    text.LoadString(stringId);
    SetDlgItemText(id, text);
}

BOOL CWizardFrame::OnCommand(WPARAM wParam, LPARAM) {
    switch (LOWORD(wParam)) {
    case kFrameNextId: OnNext(); return TRUE;
    case kFrameBackId: OnBack(); return TRUE;
    // FALSE leaves other controls to the caller, so a derived wizard can tell which commands were
    // not handled here.
    default: return FALSE;
    }
}

INT_PTR CWizardFrame::OnDialogMessage(UINT msg, WPARAM wParam, LPARAM) {
    // The wizard's window is up: the host's "Connecting..." popup goes.
    if (msg == WM_SHOWWINDOW && wParam) {
        CFarsendApp* app = FarsendApp();
        if (app && app->HostDialog()) app->HostDialog()->DestroyConnectingDlg();
    }
    // Returned for the show message too, so its normal handling still takes place.
    return FALSE;
}
