/*
 * Builds the options sheet from pages that are its own members, so they live as long as the sheet.
 * At start-up it adds a factory button to the row of the Apply button and returns to the page
 * remembered in g_nLastOptionsPage, which is recorded again on destruction. A click on that button
 * travels through OnCommand to the page in front.
 */
#include "app/OptionsSheet.h"

#include "app/OptionsResources.h"

int g_nLastOptionsPage = 0;

COptionsTabbedDialog::COptionsTabbedDialog(const char* caption, CWnd* parent, UINT selectPage)
    : CPropertySheet(caption, parent, selectPage) {
    // This order fixes each page's index, which is what g_nLastOptionsPage holds; moving a page
    // changes what a remembered index opens.
    AddPage(&m_applications);
    AddPage(&m_scratching);
    AddPage(&m_directories);
    AddPage(&m_recording);
    AddPage(&m_audio);
    AddPage(&m_display);
    AddPage(&m_soundCard);
}

RECT COptionsTabbedDialog::FactoryButtonRect(int sheetRight, const RECT& apply, int tabLeft) {
    const int width = apply.right - apply.left;
    RECT button;
    // Without a tab control the left margin mirrors the one right of Apply: a sheet edge at 400
    // and Apply ending at 390 give a left of 10.
    button.left = tabLeft >= 0 ? tabLeft : sheetRight - apply.right;
    button.top = apply.top;
    // The button is five thirds of Apply's width, in whole pixels: 75 gives 75 + 150 / 3 = 125.
    button.right = button.left + width + 2 * width / 3;
    button.bottom = apply.bottom;
    return button;
}

BOOL COptionsTabbedDialog::OnInitDialog() {
    CString text;
    text.LoadString(IDS_FACTORY_DEFAULTS);
    RECT sheet, apply;
    ::GetWindowRect(m_hWnd, &sheet);
    ::MapWindowPoints(nullptr, m_hWnd, (POINT*)&sheet, 2);
    HWND applyButton = ::GetDlgItem(m_hWnd, kApplyButton);
    ::GetWindowRect(applyButton, &apply);
    ::MapWindowPoints(nullptr, m_hWnd, (POINT*)&apply, 2);
    int tabLeft = -1;
    if (HWND tab = ::FindWindowExA(m_hWnd, nullptr, "SysTabControl32", nullptr)) {
        RECT tabRect;
        ::GetWindowRect(tab, &tabRect);
        ::MapWindowPoints(nullptr, m_hWnd, (POINT*)&tabRect, 2);
        tabLeft = tabRect.left;
    }
    const RECT rect = FactoryButtonRect(sheet.right, apply, tabLeft);
    if (m_factoryButton.CreateControl("BUTTON", text, WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, rect, m_hWnd,
                                      IDC_FACTORY_DEFAULTS_BUTTON)) {
        m_factoryButton.SetFont((HFONT)::SendMessageA(applyButton, WM_GETFONT, 0, 0));
        m_factoryButton.ShowWindow(SW_SHOW);
    }
    SetActivePage(g_nLastOptionsPage);
    return TRUE;
}

BOOL COptionsTabbedDialog::OnCommand(WPARAM wParam, LPARAM) {
    if (LOWORD(wParam) != IDC_FACTORY_DEFAULTS_BUTTON || HIWORD(wParam) != BN_CLICKED) return FALSE;
    RestorePageDefaults();
    return TRUE;
}

void COptionsTabbedDialog::OnDestroy() {
    const int active = GetActiveIndex();
    // A negative index means no active page, and the earlier remembered one is then kept.
    if (active >= 0) g_nLastOptionsPage = active;
}

COptionsPage* COptionsTabbedDialog::ActivePage() {
    const int active = GetActiveIndex();
    // The cast holds because the constructor adds only pages derived from COptionsPage.
    return active >= 0 ? static_cast<COptionsPage*>(GetPage(active)) : nullptr;
}

void COptionsTabbedDialog::RestorePageDefaults() {
    COptionsPage* page = ActivePage();
    if (!page) return;
    // The fields change first, since Refill shows whatever they hold.
    page->SetDefaults();
    page->Refill();
}
