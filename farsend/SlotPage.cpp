/*
 * Runs the slot page from one in-memory slot table. On first display the page asks the service for
 * the limit and slot count, then for the song list, and fills both the table and the list box;
 * email and password must therefore be set before the dialog opens. Afterwards the usage lines,
 * the Clear button and the frame's Next button are worked out from the table and the list box
 * selection. Clearing a slot goes to the service first and changes the table and the list only
 * afterwards.
 */
#include "farsend/SlotPage.h"

#include "common/WindowFont.h"
#include "farsend/FarsendApp.h"
#include "farsend/FarsendResources.h"
#include "farsend/FarsendStrings.h"
#include "farsend/HarbrelPages.h"
#include "farsend/HttpFormPost.h"
#include "farsend/ServiceHosts.h"
#include "farsend/WebQuery.h"
#include "farsend/WizardFrame.h"

namespace {

// LB_SETTABSTOPS takes its stops in dialog units, not pixels, in ascending order, and works only
// on a list box with the LBS_USETABSTOPS style.
void SetTabStops(HWND list, std::initializer_list<int> stops) {
    std::vector<int> values(stops);
    ::SendMessageA(list, LB_SETTABSTOPS, (WPARAM)values.size(), (LPARAM)values.data());
}

}  // namespace

// Members are initialised in the order the class declares them, so m_headerColour has to stay
// declared before m_headerBrush, which is made from it.
CSlotPage::CSlotPage(CWnd* parent)
    : CDialog(IDD_SLOTS, parent),
      m_headerColour(::GetSysColor(COLOR_BTNFACE)),
      m_headerBrush(::CreateSolidBrush(m_headerColour)) {}

CSlotPage::~CSlotPage() { ::DeleteObject(m_headerBrush); }

BOOL CSlotPage::OnInitDialog() {
    CDialog::OnInitDialog();
    if (CWizardFrame* frame = PageFrame(*this)) frame->SetNextButtonUploadWide();
    // Without an email there is nothing to ask for, and the page shows the default limit and slot
    // count.
    if (!m_loaded && !m_email.IsEmpty()) LoadFromService();
    ::SetFocus(GetDlgItem(kSlotListId));
    // Must follow the load, since the usage, the limit and the button state all come from what it
    // stored.
    ShowUsage();
    UpdateClearButton();
    return TRUE;
}

void CSlotPage::LoadFromService() {
    SetWindowFontBold(GetDlgItem(kSlotTipId), TRUE);
    SetWindowFontBold(GetDlgItem(kSlotHeaderId), TRUE);
    HWND header = GetDlgItem(kSlotHeaderId);
    HWND list = GetDlgItem(kSlotListId);
    CString headerLine;
    headerLine.LoadString(IDS_SLOT_HEADER);
    ::SendMessageA(header, LB_RESETCONTENT, 0, 0);
    ::SendMessageA(header, LB_ADDSTRING, 0, (LPARAM)headerLine.GetString());
    SetTabStops(header, {10, 30, 138});
    SetTabStops(list, {10, 35, 160});

    CHttpFormPost post(GetUploadHost(), "upload/getuserconfigurations.html");
    post.AddField("email", m_email);
    post.AddField("password", m_password);
    post.Send();
    // A reply without its terminator gives the defaults, 1.5 MB and one slot. This step has to
    // come before the song list is read, because m_slotCount bounds how many records are filled.
    const SlotConfiguration config = ReadSlotConfiguration(post.GetReply());
    m_limit = config.limit;
    m_slotCount = config.slotCount;

    CWebQuery query(GetUploadHost(), "/upload/getsonglist.html?");
    query.AddParam("email", m_email);
    query.AddReplyKey("MIXsongs::");
    ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
    // Stays 0 when the query fails; the list box is then left without lines.
    int listed = 0;
    if (query.Run()) {
        listed = ReadSongList(query.GetReplyValue("MIXsongs::"), m_slotCount, m_slots);
        // LB_INSERTSTRING does not sort, unlike LB_ADDSTRING on a sorted list box. The line's
        // position must equal the slot index, because GetSelectedSlot uses the position as the
        // index.
        for (int i = 0; i < listed; ++i)
            ::SendMessageA(list, LB_INSERTSTRING, (WPARAM)i, (LPARAM)SlotLine(i, m_slots[(size_t)i]).GetString());
    }
    CString tip;
    tip.Format(IDS_USAGE_TIP, m_limit);
    SetDlgItemText(kSlotTipId, tip);
    m_loaded = true;
    // Among the slots listed: one the song list left out cannot be chosen.
    ::SendMessageA(list, LB_SETCURSEL, (WPARAM)FirstEmptySlot(m_slots, listed), 0);
}

// Usage exactly at the limit is not over it. With a limit of 1.5 and a total of 2.0 the line
// reports the excess 0.5, turns bold, and the tip appears.
void CSlotPage::ShowUsage() {
    const double total = TotalUsage(m_slots, m_slotCount);
    const bool over = total > m_limit;
    CString usage;
    if (over) usage.Format(IDS_OVER_LIMIT, total - m_limit);
    else usage.Format(IDS_SLOT_USAGE, total, m_limit);
    SetDlgItemText(kSlotUsageId, usage);
    SetWindowFontBold(GetDlgItem(kSlotUsageId), over);
    ::ShowWindow(GetDlgItem(kSlotTipId), over ? SW_SHOW : SW_HIDE);
    CString countLine;
    countLine.Format(IDS_SLOT_COUNT_LINE, m_slotCount);
    SetDlgItemText(kSlotCountLineId, countLine);
    // Next belongs to the frame and is shared with the other pages, so a hidden page must leave it
    // alone.
    if (IsWindowVisible()) ::EnableWindow(::GetDlgItem(GetParent(), kFrameNextId), !over);
}

// LB_GETCURSEL gives LB_ERR, which is -1, when nothing is selected; the range check turns this and
// a line beyond the user's slots into the same -1.
int CSlotPage::GetSelectedSlot() const {
    const int selection = (int)::SendMessageA(GetDlgItem(kSlotListId), LB_GETCURSEL, 0, 0);
    return selection >= 0 && selection < m_slotCount ? selection : -1;
}

bool CSlotPage::SelectedSlotOccupied() const {
    const int slot = GetSelectedSlot();
    return slot >= 0 && !m_slots[(size_t)slot].empty;
}

void CSlotPage::UpdateClearButton() { ::EnableWindow(GetDlgItem(kClearSlotId), SelectedSlotOccupied()); }

// The service gets the 0-based index, while the texts shown to the user count from 1. When the
// page cannot be generated again, the record keeps its contents and the caller gets false.
bool CSlotPage::ClearSlot(int index) {
    if (index < 0 || index >= kMaxSlots) return false;
    CWebQuery query(GetUploadHost(), "/upload/clearmyharbelslot.html?");
    query.AddParam("email", m_email);
    query.AddParam("password", m_password);
    CString slot;
    slot.Format("%d", index);
    query.AddParam("slot", slot);
    query.Run();
    if (!RegenerateHarbrelPage(m_email, m_password)) return false;
    m_slots[(size_t)index] = SlotRecord();
    return true;
}

// Gives 0 when nothing is selected or the user declines to overwrite; an empty slot gives 1
// without a question.
int CSlotPage::PrepareChosenSlot() {
    const int slot = GetSelectedSlot();
    if (slot < 0 || slot >= m_slotCount) return 0;
    const SlotRecord& record = m_slots[(size_t)slot];
    if (record.empty) return 1;
    CString question;
    question.Format(IDS_OVERWRITE_SLOT, record.title.GetString(), slot + 1);
    if (ShowWizardText(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return 0;
    ClearSlot(slot);
    return 1;
}

void CSlotPage::OnClearSlot() {
    if (SelectedSlotOccupied()) {
        const int slot = GetSelectedSlot();
        CString question;
        question.Format(IDS_CLEAR_SLOT_QUESTION, m_slots[(size_t)slot].title.GetString(), slot + 1);
        // The order of the conditions matters: ClearSlot runs only once the user has answered Yes.
        if (ShowWizardText(question, MB_YESNO | MB_ICONQUESTION) == IDYES && ClearSlot(slot)) {
            // A list box has no message to replace a line's text, so the line is deleted and
            // inserted again at the same position. Deleting it drops the selection, which is then
            // restored.
            HWND list = GetDlgItem(kSlotListId);
            ::SendMessageA(list, LB_DELETESTRING, (WPARAM)slot, 0);
            ::SendMessageA(list, LB_INSERTSTRING, (WPARAM)slot, (LPARAM)SlotLine(slot, m_slots[(size_t)slot]).GetString());
            ::SendMessageA(list, LB_SETCURSEL, (WPARAM)slot, 0);
            CString back;
            CFarsendApp* app = FarsendApp();
            back.Format(IDS_SLOT_CLEARED_RETURN, slot + 1, app ? app->ProductName().GetString() : "");
            if (ShowWizardText(back, MB_YESNO | MB_ICONQUESTION) == IDYES) {
                EndHarbrelWizard(PageFrame(*this));
                // Leaves at once, so the page's controls are not touched after the wizard was told
                // to end.
                return;
            }
        }
    }
    // Also reached after a No or a failed clear; the button and usage then simply reflect the
    // unchanged record.
    UpdateClearButton();
    ShowUsage();
    ::SetFocus(GetDlgItem(kSlotListId));
}

BOOL CSlotPage::OnCommand(WPARAM wParam, LPARAM) {
    const int id = LOWORD(wParam);
    if (id == kClearSlotId && HIWORD(wParam) == BN_CLICKED) {
        OnClearSlot();
        return TRUE;
    }
    // The column header is itself a list box, so it passes the focus on to the slot list instead
    // of keeping it.
    if (id == kSlotHeaderId && HIWORD(wParam) == LBN_SETFOCUS) {
        ::SetFocus(GetDlgItem(kSlotListId));
        return TRUE;
    }
    if (id == kSlotListId && HIWORD(wParam) == LBN_SELCHANGE) {
        UpdateClearButton();
        return TRUE;
    }
    return FALSE;
}

// For WM_SHOWWINDOW a zero lParam means a ShowWindow call, so being hidden along with a minimised
// owner does not enable Next.
INT_PTR CSlotPage::OnDialogMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Only the page on show holds Next back over the limit; the page the
    // user goes back to needs it.
    if (msg == WM_SHOWWINDOW && !wParam && !lParam) ::EnableWindow(::GetDlgItem(GetParent(), kFrameNextId), TRUE);
    if (msg == WM_CTLCOLORLISTBOX && (HWND)lParam == GetDlgItem(kSlotHeaderId)) {
        ::SetBkColor((HDC)wParam, m_headerColour);
        // The WM_CTLCOLOR messages are among the few whose result a dialog procedure returns
        // directly. The brush stays the page's own and must live as long as the window can paint.
        return (INT_PTR)m_headerBrush;
    }
    return FALSE;
}
