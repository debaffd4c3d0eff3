/*
 * Shows a transfer's progress in a modeless dialog that acts as modal by disabling its owner
 * window. Transfers reach it through the ProgressWindow adapter, which UseTransferProgressDialog
 * registers as the factory. Byte totals are stored by SetRange and SetSecondTotal, and each SetPos
 * turns byte positions into percentages for bars and texts. Waiting messages are dispatched during
 * SetPos and PumpMessages, which keeps the dialog responsive without a modal loop.
 */
#include "farsend/TransferProgressDlg.h"

#include "farsend/FarsendResources.h"

#include <climits>
#include <cstdio>
#include <cstring>

namespace {

// The window a dialog without a parent belongs to: the active top-level
// window of the thread, if any.
HWND SafeOwner(CWnd* parent) {
    HWND window = parent ? parent->GetSafeHwnd() : ::GetActiveWindow();
    // GA_ROOT climbs from a child window to its top-level window, the one that has to be disabled
    // to block input to all its children.
    return window ? ::GetAncestor(window, GA_ROOT) : nullptr;
}

}  // namespace

CTransferProgressDlg::CTransferProgressDlg(CWnd* parent) : CDialog(IDD_PROGRESS_TWO_BARS, parent) {}

CTransferProgressDlg::~CTransferProgressDlg() {
    if (!m_hWnd) return;
    // The owner is enabled before the dialog goes; while it is disabled Windows could not activate
    // it and might bring another program's window to the front.
    EnableOwner();
    DestroyWindow();
}

int CTransferProgressDlg::Create(CWnd* parent) {
    m_owner = SafeOwner(parent);
    // An owner that was already disabled is left out of m_ownerDisabled, so EnableOwner does not
    // enable a window that something else had disabled.
    if (m_owner && ::IsWindowEnabled(m_owner)) {
        ::EnableWindow(m_owner, FALSE);
        m_ownerDisabled = 1;
    }
    CWnd owner;
    owner.Attach(m_owner);
    const BOOL created = CDialog::Create(m_oneBar ? IDD_PROGRESS_ONE_BAR : IDD_PROGRESS_TWO_BARS, &owner);
    // The wrapper only borrows the handle. It must let go before it leaves scope, as a CWnd
    // destroys a window still attached to it.
    owner.Detach();
    if (!created) {
        EnableOwner();
        return 0;
    }
    return 1;
}

void CTransferProgressDlg::EnableOwner() {
    if (m_ownerDisabled && m_owner) ::EnableWindow(m_owner, TRUE);
    // Resetting the mark makes a second call harmless, for instance from the destructor after a
    // failed Create.
    m_ownerDisabled = 0;
}

void CTransferProgressDlg::DoDataExchange(CDataExchange* pDX) {
    const struct {
        int id;
        CWnd* control;
    } bindings[] = {{kProgressPercent2Id, &m_percent2}, {kProgressAllFilesId, &m_allFiles}, {kProgressBar1Id, &m_bar1},
                    {kProgressBar2Id, &m_bar2},         {kProgressBytes1Id, &m_bytes1},    {kProgressBytes2Id, &m_bytes2}};
    // The two templates differ in their controls, so one that is absent is skipped and its member
    // stays without a window. Later code tests m_bar2 for this to tell the layouts apart.
    for (const auto& binding : bindings)
        if (GetDlgItem(binding.id)) DDX_Control(pDX, binding.id, *binding.control);
}

BOOL CTransferProgressDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // The bar runs over the range as it stands now (0 to 100) and shows a
    // percentage; SetRange later keeps the byte total only.
    m_bar1.SetRange32(m_min1, m_total1);
    m_bar1.SetStep(m_step);
    m_bar1.SetPos(m_min1);
    m_bar1.ShowWindow(SW_SHOW);
    if (m_bar2.GetSafeHwnd()) {
        m_bar2.SetRange32(0, 100);
        m_bar2.ShowWindow(SW_SHOW);
    }
    return TRUE;
}

void CTransferProgressDlg::SetStatus(const char* text) { SetDlgItemText(kProgressStatusId, text); }

void CTransferProgressDlg::SetCaption(const char* text) { SetWindowText(text); }

void CTransferProgressDlg::SetRange(DWORD total) {
    m_min1 = 0;
    m_byteTotal1 = total;
}

// Computed in double because bytes * 100 would overflow a DWORD beyond about 42 million. 3,000,000
// of 4,000,000 gives 75; 150 of 100 gives 100 with limit and 150 without. An unknown total of 0
// gives 0, and the INT_MAX check keeps the cast in range.
int CTransferProgressDlg::Percent(DWORD bytes, DWORD total, bool limit) {
    if (total == 0) return 0;
    const double percent = (double)bytes / (double)total * 100.0;
    if (limit && percent > 100.0) return 100;
    return percent >= (double)INT_MAX ? INT_MAX : (int)percent;
}

// Rewriting an unchanged text would repaint the control and flicker at every step. The 64 bytes
// suffice for SetPos, whose texts fit in 32.
void CTransferProgressDlg::SetTextIfChanged(int id, const char* text) {
    HWND control = GetDlgItem(id);
    if (!control) return;
    char current[64] = {};
    ::GetWindowTextA(control, current, sizeof current);
    if (strcmp(current, text) != 0) ::SetWindowTextA(control, text);
}

void CTransferProgressDlg::SetPos(DWORD bytes1, DWORD bytes2) {
    DispatchPending();
    char text[32];
    const int percent1 = Percent(bytes1, m_byteTotal1, true);
    m_bar1.SetPos(percent1);
    snprintf(text, sizeof text, "%d%c", percent1, '%');
    SetTextIfChanged(kProgressPercent1Id, text);
    const int percent2 = Percent(bytes2, m_total2, false);
    snprintf(text, sizeof text, "%lu", (unsigned long)bytes1);
    SetTextIfChanged(kProgressBytes1Id, text);
    // The first row is complete by now; without a second bar there is nothing more to update.
    if (!m_bar2.GetSafeHwnd()) return;
    m_bar2.SetPos(percent2);
    snprintf(text, sizeof text, "%d%c", percent2, '%');
    SetTextIfChanged(kProgressPercent2Id, text);
    snprintf(text, sizeof text, "%lu", (unsigned long)bytes2);
    SetTextIfChanged(kProgressBytes2Id, text);
}

void CTransferProgressDlg::DispatchPending() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // IsDialogMessage handles keys such as Tab and Esc and dispatches what it takes, so such a
        // message must not be dispatched again.
        if (m_hWnd && ::IsDialogMessageA(m_hWnd, &msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

int CTransferProgressDlg::PumpMessages() {
    DispatchPending();
    // Read after dispatching, so a click still waiting in the queue counts, and then reset, so one
    // press is reported once.
    const int pressed = m_cancelPressed;
    m_cancelPressed = 0;
    return pressed;
}

namespace {

// The transfers' view of the dialog: one bar, both totals the byte total.
class ProgressWindow : public CTransferProgress {
public:
    ProgressWindow() {
        // Must come before Create, which picks the dialog template by this setting.
        m_dialog.SetOneBar(true);
        m_dialog.Create(nullptr);
    }
    void SetCaption(const char* text) override { m_dialog.SetCaption(text); }
    void SetStatus(const char* text) override { m_dialog.SetStatus(text); }
    void SetRange(DWORD total) override {
        m_dialog.SetRange(total);
        m_dialog.SetSecondTotal(total);
    }
    void SetPos(DWORD position) override { m_dialog.SetPos(position, position); }
    BOOL PumpMessages() override { return m_dialog.PumpMessages(); }

private:
    CTransferProgressDlg m_dialog;
};

// The caller owns the new object; deleting it through CTransferProgress closes the dialog and
// enables the owner again.
CTransferProgress* MakeProgressWindow() { return new ProgressWindow; }

}  // namespace

void UseTransferProgressDialog() { SetTransferProgressFactory(MakeProgressWindow); }
