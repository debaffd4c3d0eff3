/*
 * Runs the wizard page on which the user edits one tab, either free text or a two-column list such
 * as links or gigs. OnInitDialog loads the kinds, selects one and hands over to OnTabKindChanged,
 * which decides what shows. The rows live in m_firstColumn and m_secondColumn, with the list
 * control as their visible copy; inserting, deleting and clearing change both sides together, so a
 * row number means the same in each. OnRenameCheck runs OnInitDialog again for a new name, so its
 * steps must bear repeating.
 */
#include "farsend/CustomTabPage.h"

#include "common/WindowFont.h"
#include "farsend/Categories.h"
#include "farsend/FarsendApp.h"
#include "farsend/FarsendResources.h"
#include "farsend/FarsendStrings.h"
#include "farsend/WizardMessages.h"
#include "farsend/FileUtilities.h"
#include "farsend/HarbrelPages.h"
#include "farsend/ServiceHosts.h"
#include "farsend/WebQuery.h"
#include "farsend/WizardFrame.h"
#include "mfc/BoxSeam.h"

#include <commctrl.h>

namespace {

// Sizes the address column: any web address of 25 characters.
const char kSampleAddress[] = "http://www.example.com/me";
// sizeof counts the terminating zero too, hence the minus one.
static_assert(sizeof kSampleAddress - 1 == 25);
constexpr int kRowTextChars = 4095;

SYSTEMTIME TodayAtSevenPm() {
    SYSTEMTIME time;
    ::GetLocalTime(&time);
    // The date stays today's, because the picker takes a whole SYSTEMTIME and not just a time of
    // day.
    time.wHour = 19;
    time.wMinute = 0;
    time.wSecond = 0;
    time.wMilliseconds = 0;
    return time;
}

// The result is in the dialog's client coordinates, the ones SetWindowPos expects for a child
// window.
RECT ChildRect(HWND dialog, int id) {
    RECT rect{};
    ::GetWindowRect(::GetDlgItem(dialog, id), &rect);
    ::MapWindowPoints(nullptr, dialog, (POINT*)&rect, 2);
    return rect;
}

void MoveTop(HWND dialog, int id, int top) {
    const RECT rect = ChildRect(dialog, id);
    ::SetWindowPos(::GetDlgItem(dialog, id), nullptr, rect.left, top, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
}

// The picker's date or time as the gig's first column shows it.
CString PickerText(HWND picker, bool date) {
    SYSTEMTIME time{};
    ::SendMessageA(picker, DTM_GETSYSTEMTIME, 0, (LPARAM)&time);
    char text[128] = {};
    // The quoted parts are literal separators, and the formats match those LayOut gives the
    // pickers, so a row reads as the pickers did; 19:00 becomes "7:00 PM" where the locale uses
    // those markers.
    if (date) ::GetDateFormatA(LOCALE_USER_DEFAULT, 0, &time, "dddd'  'MMMM' 'd', 'yyyy", text, sizeof text);
    else ::GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &time, "h':'mm' 'tt", text, sizeof text);
    return text;
}

}  // namespace

CCustomTabPage::CCustomTabPage(CWnd* parent) : CDialog(IDD_CUSTOM_TAB, parent) {}

// The combo box is attached as a control and its text is exchanged as well, so each
// UpdateData(TRUE) overwrites m_tabNameText with what the box shows.
void CCustomTabPage::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, kTabNameId, m_names);
    DDX_Text(pDX, kTabNameId, m_tabNameText);
    DDX_Text(pDX, kTabHintId, m_hint);
    DDX_Text(pDX, kTabTextId, m_freeText);
    DDX_Text(pDX, kTabSecondFieldId, m_secondField);
    DDX_Text(pDX, kTabFirstFieldId, m_firstField);
}

BOOL CCustomTabPage::OnInitDialog() {
    CDialog::OnInitDialog();
    LayOut();
    if (CWizardFrame* frame = PageFrame(*this)) SetNextButtonNormal(frame);
    SetWindowFontBold(GetDlgItem(kTabListMarkId), TRUE);
    for (const auto& [button, icon] : {std::pair{kTabDownId, IDI_MOVE_DOWN}, std::pair{kTabUpId, IDI_MOVE_UP}}) {
        // Shared: every showing gets the same icon, none is left behind.
        HANDLE image = ::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(icon), IMAGE_ICON, 16, 16, LR_SHARED);
        ::SendMessageA(GetDlgItem(button), BM_SETIMAGE, IMAGE_ICON, (LPARAM)image);
    }
    // The order matters: the selection needs the loaded kinds, OnTabKindChanged reads the
    // selection, and UpdateButtons looks at the focus and fields that the kind has set up.
    LoadTabKinds();
    SelectInitialKind();
    OnTabKindChanged();
    UpdateButtons();
    UpdateData(TRUE);
    // Set only after OnTabKindChanged has run, so the selection made while the page first opens
    // can't raise the question about losing data.
    if (IsWindowVisible()) m_shown = true;
    // FALSE tells the dialog manager to leave the focus where the code has put it.
    return FALSE;
}

// The text box and the pickers take the place of the list's first label and first field, and
// ShowFieldsForKind later shows the set that fits. The label and field are not moved themselves,
// so running this again gives the same layout.
void CCustomTabPage::LayOut() {
    MoveTop(m_hWnd, kTabTextId, ChildRect(m_hWnd, kTabFirstLabelId).top);
    const int row = ChildRect(m_hWnd, kTabFirstFieldId).top;
    MoveTop(m_hWnd, kTabDateId, row);
    MoveTop(m_hWnd, kTabTimeId, row);
    HWND date = GetDlgItem(kTabDateId);
    HWND time = GetDlgItem(kTabTimeId);
    ::SendMessageA(date, DTM_SETFORMATA, 0, (LPARAM) "dddd'  'MMMM' 'd', 'yyyy");
    ::SendMessageA(date, DTM_SETMCCOLOR, MCSC_TITLEBK, RGB(0, 0, 0));
    ::SendMessageA(time, DTM_SETFORMATA, 0, (LPARAM) "h':'mm' 'tt");
    ResetTime();
}

void CCustomTabPage::ResetTime() {
    SYSTEMTIME time = TodayAtSevenPm();
    ::SendMessageA(GetDlgItem(kTabTimeId), DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)&time);
}

// Types, names and combo entries are filled in step, because the selection number is used as an
// index into both vectors.
void CCustomTabPage::LoadTabKinds() {
    m_names.ResetContent();
    m_tabNames.clear();
    m_tabTypes.clear();
    CWebQuery query(GetUploadHost(), LoadWizardText(IDS_TABS_PATH));
    query.AddReplyKey("MIXtabs::");
    if (query.Run()) {
        for (const TypedName& kind : SplitTypedNames(query.GetReplyValue("MIXtabs::"))) {
            m_tabTypes.push_back(kind.type);
            m_tabNames.push_back(kind.name);
            m_names.AddString(kind.name);
        }
    } else {
        ShowWizardText("DEBUG - ERROR CONNECTING TO SERVER", MB_OK);
    }
    // The custom name is added even when the query failed, and is then the only choice. Its type
    // "normal" is not "list", so it is edited as free text.
    if (!m_customName.IsEmpty()) {
        m_tabTypes.push_back("normal");
        m_tabNames.push_back(m_customName);
        m_names.AddString(m_customName);
    }
}

// A tab without a name takes the kind at m_tabIndex if there is one: index 3 of five selects the
// fourth, while index 7 leaves the first selected. A named tab is looked up by exact spelling, and
// of duplicate names the last one wins.
void CCustomTabPage::SelectInitialKind() {
    m_names.SetCurSel(0);
    if (m_currentName.IsEmpty()) {
        if (m_tabIndex < (int)m_tabNames.size()) m_names.SetCurSel(m_tabIndex);
        else m_tabNameText = m_tabNames.empty() ? CString() : m_tabNames[0];
        return;
    }
    m_tabNameText = m_currentName;
    for (size_t i = 0; i < m_tabNames.size(); ++i)
        if (m_tabNames[i] == m_currentName) m_names.SetCurSel((int)i);
    // No kinds to choose from (their query failed): the box still shows the
    // tab's name, which the page reads back and sends.
    if (m_names.GetCurSel() < 0) m_names.SetWindowText(m_currentName);
}

// Judges the kind being left, since OnTabKindChanged asks this before it replaces m_currentName.
bool CCustomTabPage::CurrentKindHasData() {
    const bool listKind = m_currentName == "Links" || m_currentName == "Gigs";
    if (listKind) return !m_firstColumn.empty();
    return ::GetWindowTextLengthA(GetDlgItem(kTabTextId)) > 0;
}

// Members and controls are emptied together; with one side left full, the next UpdateData could
// bring the old text back.
void CCustomTabPage::EmptyContents() {
    m_firstField.Empty();
    m_secondField.Empty();
    m_freeText.Empty();
    SetDlgItemText(kTabFirstFieldId, "");
    SetDlgItemText(kTabSecondFieldId, "");
    SetDlgItemText(kTabTextId, "");
    ClearList();
    ResetTime();
}

void CCustomTabPage::OnTabKindChanged() {
    const int selection = m_names.GetCurSel();
    if (selection < 0 || selection >= (int)m_tabNames.size()) return;
    const CString& name = m_tabNames[(size_t)selection];
    // The new state is set before the user is asked, so the old one is kept for a No to restore.
    const bool wasList = m_isList, wasGigs = m_isGigs, wasRenamable = m_renamable;
    const CString previousText = m_tabNameText;
    m_isList = m_tabTypes[(size_t)selection] == "list";
    m_isGigs = name == "Gigs";
    m_renamable = name != "Gigs" && name != "Links";
    m_tabNameText = name;
    // Choosing the kind the page already shows loses nothing.
    if (m_shown && name != m_currentName && CurrentKindHasData()) {
        bool change = true;
        if (!m_currentName.IsEmpty()) {
            CString warning;
            warning.Format(IDS_TAB_CHANGE_WARNING, m_currentName.GetString(), name.GetString(), name.GetString());
            // The message box takes the focus, and the combo box's CBN_KILLFOCUS would start
            // OnRenameCheck. Its reload clears m_tabNames while name still refers to an element of
            // it, so the flag holds the check off until the answer is in.
            m_deciding = true;
            change = ShowWizardText(warning, MB_YESNO | MB_ICONQUESTION) == IDYES;
            m_deciding = false;
        }
        if (!change) {
            // SetCurSel sends no CBN_SELCHANGE, so putting the old kind back doesn't lead into
            // this method again.
            for (size_t i = 0; i < m_tabNames.size(); ++i)
                if (m_tabNames[i] == m_currentName) m_names.SetCurSel((int)i);
            m_tabNameText = previousText;
            m_isList = wasList;
            m_isGigs = wasGigs;
            m_renamable = wasRenamable;
            return;
        }
        EmptyContents();
    }
    // Must come before the calls below, which choose fields, focus and labels by m_currentName.
    m_currentName = name;
    ShowFieldsForKind();
    CString hint;
    hint.Format(m_isList ? IDS_TAB_LIST_HINT : IDS_TAB_TEXT_HINT, name.GetString());
    m_hint = hint;
    SetDlgItemText(kTabHintId, hint);
    SetLabelsAndColumns();
}

void CCustomTabPage::ShowFieldsForKind() {
    const int list = m_isList ? SW_SHOW : SW_HIDE;
    for (int id : {kTabFirstFieldId, kTabSecondFieldId, kTabFirstLabelId, kTabSecondLabelId, kTabAddId, kTabDeleteId,
                   kTabItemsId, kTabUpId, kTabDownId})
        ::ShowWindow(GetDlgItem(id), list);
    ::ShowWindow(GetDlgItem(kTabTextId), m_isList ? SW_HIDE : SW_SHOW);
    // For gigs the pickers replace the first field. The loop above has shown that field with the
    // other list controls, so it has to be hidden again after the loop.
    const bool gigs = m_isList && m_isGigs;
    ::ShowWindow(GetDlgItem(kTabDateId), gigs ? SW_SHOW : SW_HIDE);
    ::ShowWindow(GetDlgItem(kTabTimeId), gigs ? SW_SHOW : SW_HIDE);
    ::ShowWindow(GetDlgItem(kTabFirstFieldId), m_isList && !m_isGigs ? SW_SHOW : SW_HIDE);
    ::ShowWindow(GetDlgItem(kTabHttpId), m_currentName == "Links" ? SW_SHOW : SW_HIDE);
    ::ShowWindow(GetDlgItem(kTabListMarkId), m_renamable ? SW_HIDE : SW_SHOW);
    FocusFirstField();
}

void CCustomTabPage::FocusFirstField() {
    if (m_currentName == "Links") ::SetFocus(GetDlgItem(kTabFirstFieldId));
    else if (m_currentName == "Gigs") ::SetFocus(GetDlgItem(kTabDateId));
    else ::SetFocus(GetDlgItem(kTabTextId));
}

void CCustomTabPage::SetLabelsAndColumns() {
    if (IsLinks()) {
        SetDlgItemText(kTabFirstLabelId, LoadWizardText(IDS_LINKS_URL_LABEL));
        SetDlgItemText(kTabSecondLabelId, LoadWizardText(IDS_LINKS_DESCRIPTION_LABEL));
        SetColumns(IDS_LINKS_URL_COLUMN, IDS_LINKS_DESCRIPTION_COLUMN);
    } else if (m_currentName.CompareNoCase("gigs") == 0) {
        SetDlgItemText(kTabFirstLabelId, LoadWizardText(IDS_GIGS_DATE_LABEL));
        SetDlgItemText(kTabSecondLabelId, LoadWizardText(IDS_GIGS_LOCATION_LABEL));
        SetColumns(IDS_GIGS_DATE_COLUMN, IDS_GIGS_LOCATION_COLUMN);
    }
}

void CCustomTabPage::SetColumns(UINT firstId, UINT secondId) {
    HWND list = GetDlgItem(kTabItemsId);
    // Each removal makes the next column number 0, so the loop runs until a delete fails.
    while (ListView_DeleteColumn(list, 0)) {
    }
    HDC dc = ::GetDC(list);
    // The sample is measured in the list's own font; a fresh DC carries the system's default font,
    // which would give another width.
    HGDIOBJ oldFont = ::SelectObject(dc, (HFONT)::SendMessageA(list, WM_GETFONT, 0, 0));
    RECT sample{0, 0, 50000, 50000};
    ::DrawTextA(dc, kSampleAddress, -1, &sample, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc, oldFont);
    ::ReleaseDC(list, dc);
    RECT client{};
    ::GetClientRect(list, &client);
    const int firstWidth = sample.right - sample.left;
    const CString titles[2] = {LoadWizardText(firstId), LoadWizardText(secondId)};
    // With a sample 130 pixels wide in a 400-pixel list the columns get 130 and 270; in a list
    // narrower than the sample the second gets 0 and not a negative width.
    const int widths[2] = {firstWidth, std::max(0, (int)(client.right - client.left) - firstWidth)};
    for (int i = 0; i < 2; ++i) {
        LVCOLUMNA column{};
        column.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.fmt = LVCFMT_LEFT;
        column.cx = widths[i];
        column.pszText = (LPSTR)titles[i].GetString();
        column.iSubItem = i;
        ::SendMessageA(list, LVM_INSERTCOLUMNA, (WPARAM)i, (LPARAM)&column);
    }
    // The second column is new, so its texts are written again from the stored rows.
    for (size_t row = 0; row < m_secondColumn.size(); ++row)
        ListView_SetItemText(list, (int)row, 1, (LPSTR)m_secondColumn[row].GetString());
}

void CCustomTabPage::SelectTab(const CString& name) {
    for (size_t i = 0; i < m_tabNames.size(); ++i) {
        // The search ignores case but takes over the list's own spelling: "gigs" selects "Gigs",
        // the form that the exact comparisons elsewhere expect.
        if (m_tabNames[i].CompareNoCase(name) == 0) {
            m_tabNameText = m_tabNames[i];
            m_currentName = m_tabNames[i];
            m_names.SetCurSel((int)i);
            if (m_hWnd) UpdateData(FALSE);
            return;
        }
    }
    // A name not found is kept here, and the next LoadTabKinds adds it as a kind of its own.
    m_customName = name;
    m_currentName = name;
}

void CCustomTabPage::ClearList() {
    ListView_DeleteAllItems(GetDlgItem(kTabItemsId));
    m_firstColumn.clear();
    m_secondColumn.clear();
}

void CCustomTabPage::InsertListItem(const CString& first, const CString& second, int index) {
    // An index out of range means the end: with three rows, both -1 and 7 become 3.
    if (index < 0 || index > (int)m_firstColumn.size()) index = (int)m_firstColumn.size();
    m_firstColumn.insert(m_firstColumn.begin() + index, first);
    m_secondColumn.insert(m_secondColumn.begin() + index, second);
    HWND list = GetDlgItem(kTabItemsId);
    // A row holds 4,095 characters of its first text; the whole text is
    // kept and sent.
    std::string shown = first.str().substr(0, kRowTextChars);
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_STATE;
    item.iItem = index;
    item.pszText = shown.data();
    // The new row arrives selected and focused, so after OnMove the next Up or Down acts on the
    // row just moved.
    item.state = item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    const int row = (int)::SendMessageA(list, LVM_INSERTITEMA, 0, (LPARAM)&item);
    ListView_SetItemText(list, row, 1, (LPSTR)second.GetString());
}

void CCustomTabPage::SetTabText(const CString& text) {
    m_freeText = text;
    SetDlgItemText(kTabTextId, text);
}

CString CCustomTabPage::BuildTabData() {
    // Without a window there is nothing to read back, and the members go out as SetTabText and
    // InsertListItem left them.
    if (m_hWnd) UpdateData(TRUE);
    TabContent tab;
    tab.isList = m_isList;
    tab.name = m_tabNameText;
    for (size_t i = 0; i < m_firstColumn.size(); ++i) tab.items.push_back({m_firstColumn[i], m_secondColumn[i]});
    tab.text = m_freeText;
    // The leading :: picks the free function; the bare name would find this member, which takes no
    // argument.
    return ::BuildTabData(tab);
}

// Runs the button that MakeDefault armed last; when the value is 0, nothing happens.
void CCustomTabPage::DoDefaultAction() {
    if (m_pendingDefault == kTabAddId) OnAdd();
    else if (m_pendingDefault == kTabDeleteId) OnDelete();
}

void CCustomTabPage::OnAdd() {
    // The limit is checked here and not in InsertListItem, so rows inserted by code are not held
    // to it, and OnMove can put a row back into a full list.
    if (GetItemCount() >= kMaxHandAddedItems) {
        CString full;
        full.Format(IDS_LIST_FULL, kMaxHandAddedItems, m_tabNameText.GetString());
        ShowWizardText(full, MB_OK | MB_ICONINFORMATION);
        return;
    }
    UpdateData(TRUE);
    // A link needs an address and goes in at the top; a gig needs its second field and goes in at
    // the end, with the first column built from the pickers. The fields are cleared below even
    // when nothing was added.
    if (IsLinks()) {
        if (!m_firstField.IsEmpty()) InsertListItem(m_firstField, m_secondField, 0);
    } else if (IsGigs()) {
        if (!m_secondField.IsEmpty())
            InsertListItem(PickerText(GetDlgItem(kTabDateId), true) + "  " + PickerText(GetDlgItem(kTabTimeId), false),
                           m_secondField, -1);
    }
    m_firstField.Empty();
    m_secondField.Empty();
    SetDlgItemText(kTabFirstFieldId, "");
    SetDlgItemText(kTabSecondFieldId, "");
    // Only the time goes back to seven; the date picker keeps its day.
    if (IsGigs()) ResetTime();
    UpdateButtons();
    FocusFirstField();
    if (IsLinks()) ::SendMessageA(GetDlgItem(kTabFirstFieldId), EM_SETSEL, 0, -1);
}

int CCustomTabPage::SelectedRow() const {
    // Gives -1 when no row is selected, which the callers test for.
    return ListView_GetNextItem(GetDlgItem(kTabItemsId), -1, LVNI_SELECTED);
}

// The row must exist, since erasing outside the vectors is undefined; OnDelete and OnMove check it
// first.
void CCustomTabPage::DeleteRow(int row) {
    ListView_DeleteItem(GetDlgItem(kTabItemsId), row);
    m_firstColumn.erase(m_firstColumn.begin() + row);
    m_secondColumn.erase(m_secondColumn.begin() + row);
}

void CCustomTabPage::OnDelete() {
    const int row = SelectedRow();
    if (row < 0 || row >= GetItemCount()) return;
    DeleteRow(row);
    HWND list = GetDlgItem(kTabItemsId);
    // Whichever row went, the first one is selected next; an emptied list has none to select. The
    // focus returns to the list before UpdateButtons, which would otherwise disable Delete.
    ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ::SetFocus(list);
    UpdateButtons();
}

// Moves a row by taking it out and inserting it again: with A, B, C, moving B by 1 leaves A, C,
// and inserting at 2 gives A, C, B. The item is copied first because DeleteRow erases the stored
// texts.
void CCustomTabPage::OnMove(int delta) {
    const int row = SelectedRow();
    const int target = row + delta;
    if (row < 0 || target < 0 || target >= GetItemCount()) return;
    const TabItem item = GetItem(row);
    DeleteRow(row);
    InsertListItem(item.first, item.second, target);
    ::SetFocus(GetDlgItem(kTabItemsId));
    UpdateButtons();
}

void CCustomTabPage::MakeDefault(int id) {
    HWND frame = GetParent();
    // While Add or Delete is armed, the frame's default is kFramePassthruId, and m_pendingDefault
    // tells DoDefaultAction which button is meant. Next needs no such detour and is stored as 0.
    m_pendingDefault = id == kFrameNextId ? 0 : id;
    ::SendMessageA(frame, DM_SETDEFID, id == kFrameNextId ? kFrameNextId : kFramePassthruId, 0);
    // DM_SETDEFID went to the frame, but these buttons belong to the page, so their default border
    // is set by hand.
    for (int button : {kTabAddId, kTabDeleteId})
        ::SendMessageA(GetDlgItem(button), BM_SETSTYLE, button == id ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void CCustomTabPage::UpdateButtons() {
    HWND list = GetDlgItem(kTabItemsId);
    // Only the page on show arms a button for the wizard's Enter.
    const bool shown = IsWindowVisible();
    // The focus decides the mode. Outside the list, Add depends on whether the required field has
    // text, and the row buttons are off; inside it, they follow the selected row. Of three rows,
    // the first can't go up and the last can't go down.
    if (::GetFocus() != list) {
        const bool text = ::GetWindowTextLengthA(GetDlgItem(IsLinks() ? kTabFirstFieldId : kTabSecondFieldId)) > 0;
        ::EnableWindow(GetDlgItem(kTabAddId), text);
        for (int id : {kTabDeleteId, kTabUpId, kTabDownId}) ::EnableWindow(GetDlgItem(id), FALSE);
        MakeDefault(text && shown ? (int)kTabAddId : (int)kFrameNextId);
        return;
    }
    ::EnableWindow(GetDlgItem(kTabAddId), FALSE);
    const int row = SelectedRow();
    ::EnableWindow(GetDlgItem(kTabDeleteId), row >= 0);
    ::EnableWindow(GetDlgItem(kTabUpId), row > 0);
    ::EnableWindow(GetDlgItem(kTabDownId), row >= 0 && row < GetItemCount() - 1);
    MakeDefault(row >= 0 && shown ? (int)kTabDeleteId : (int)kFrameNextId);
}

void CCustomTabPage::OnRenameCheck() {
    if (m_deciding) return;
    UpdateData(TRUE);
    const bool edited = m_nameEdited;
    // The flag is used up by each check, so an earlier edit can't count against a later one.
    m_nameEdited = false;
    // Links and Gigs keep their names: another name typed over them is undone in the box and the
    // member, and the page is not reloaded.
    if (IsWindowVisible() && !m_renamable && edited && m_tabNameText != "Gigs" && m_tabNameText != "Links") {
        m_names.SetWindowText(m_currentName);
        m_tabNameText = m_currentName;
        ShowWizardMessage(IDS_CANNOT_RENAME_LIST, MB_ICONINFORMATION);
        FocusFirstField();
        return;
    }
    if (m_tabNameText != m_currentName) {
        // Both names are set before the reload: LoadTabKinds adds m_customName and
        // SelectInitialKind finds it by m_currentName. OnTabKindChanged then sees the kind already
        // current, so it neither asks nor empties, and the contents survive the rename.
        m_customName = m_tabNameText;
        m_currentName = m_tabNameText;
        OnInitDialog();
    }
}

BOOL CCustomTabPage::OnCommand(WPARAM wParam, LPARAM) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    switch (id) {
    case kTabNameId:
        // Typing only sets a flag; the new name is judged when the box loses the focus, which
        // spares a query to the service at each keystroke.
        if (code == CBN_SELCHANGE) OnTabKindChanged();
        else if (code == CBN_EDITCHANGE) m_nameEdited = true;
        else if (code == CBN_KILLFOCUS) OnRenameCheck();
        return TRUE;
    case kTabFirstFieldId:
    case kTabSecondFieldId:
        if (code == EN_SETFOCUS || code == EN_CHANGE) UpdateButtons();
        return TRUE;
    case kTabAddId: OnAdd(); return TRUE;
    case kTabDeleteId: OnDelete(); return TRUE;
    case kTabUpId: OnMove(-1); return TRUE;
    case kTabDownId: OnMove(1); return TRUE;
    default: return FALSE;
    }
}

INT_PTR CCustomTabPage::OnDialogMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SHOWWINDOW && !wParam) {
        // A page left with a button armed gives Enter back to Next.
        m_shown = false;
        if (m_pendingDefault) MakeDefault(kFrameNextId);
    }
    if (msg == WM_NOTIFY) {
        const auto* header = (const NMHDR*)lParam;
        // Entering the list or changing its row switches the buttons over to the row. The method
        // still returns FALSE, so the message isn't claimed as handled.
        if (header->idFrom == kTabItemsId && (header->code == NM_SETFOCUS || header->code == LVN_ITEMCHANGED))
            UpdateButtons();
    }
    return FALSE;
}
