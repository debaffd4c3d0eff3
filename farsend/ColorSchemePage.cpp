/*
 * Fills a list with the colour schemes the service names and paints the chosen one's picture
 * straight onto the dialog. Names and bitmaps sit in parallel arrays that share the list's index,
 * so the selection number also picks the picture. A change of selection only invalidates the
 * preview area; the drawing itself waits for WM_PAINT.
 */
#include "farsend/ColorSchemePage.h"

#include "common/TransparentBitmap.h"
#include "farsend/FarsendApp.h"
#include "farsend/FarsendResources.h"
#include "farsend/FileUtilities.h"
#include "farsend/HarbrelPages.h"
#include "farsend/ServiceHosts.h"
#include "farsend/WebQuery.h"
#include "farsend/WizardFrame.h"

CColorSchemePage::CColorSchemePage(CWnd* parent) : CDialog(IDD_COLOR_SCHEME, parent) {}

CColorSchemePage::~CColorSchemePage() {
    for (int i = 0; i < m_count; ++i) ::DeleteObject(m_bitmaps[(size_t)i]);
}

void CColorSchemePage::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, kSchemePreviewId, m_preview);
    DDX_Control(pDX, kSchemeListId, m_schemes);
}

BOOL CColorSchemePage::OnInitDialog() {
    CDialog::OnInitDialog();
    if (CWizardFrame* frame = PageFrame(*this)) frame->SetNextButtonUploadWide();
    if (!m_loaded && LoadSchemes()) {
        for (int i = 0; i < m_count; ++i) m_schemes.AddString(m_names[(size_t)i]);
        m_schemes.SetCurSel(m_initialSelection);
        m_loaded = true;
    }
    ::SetFocus(GetDlgItem(kSchemeListId));
    return TRUE;
}

bool CColorSchemePage::LoadSchemes() {
    CWebQuery query(GetUploadHost(), "/upload/styles.html");
    query.AddReplyKey("MIXstyles::");
    if (!query.Run()) return false;
    const CString folder = GetExeFolder() + "\\Korvel Online\\My Harbrel\\";
    const std::vector<CString> names =
        ReadSchemeList(query.GetReplyValue("MIXstyles::"), [&](int index, const CString& file) {
            HBITMAP bitmap = (HBITMAP)::LoadImageA(nullptr, folder + file, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
            m_bitmaps[(size_t)index] = bitmap;
            return bitmap != nullptr;
        });
    m_count = (int)names.size();
    for (int i = 0; i < m_count; ++i) m_names[(size_t)i] = names[(size_t)i];
    return true;
}

CString CColorSchemePage::GetSelectedScheme() {
    // Before the list's window exists the selection counts as -1, which gives an empty name.
    const int selection = m_schemes.GetSafeHwnd() ? m_schemes.GetCurSel() : -1;
    return selection >= 0 ? m_schemes.GetLBText(selection) : CString();
}

void CColorSchemePage::SelectScheme(const CString& name) {
    if (!m_schemes.GetSafeHwnd()) return;
    // The list box's own search ignores case: the names are compared here.
    if (CWizardFrame::SelectComboString(m_schemes, name)) InvalidatePreview();
}

// GetWindowRect answers in screen coordinates; mapping both corners turns them into the dialog's
// client coordinates, which painting and invalidating need.
RECT CColorSchemePage::PreviewRect() const {
    RECT rect{};
    ::GetWindowRect(m_preview.GetSafeHwnd(), &rect);
    ::MapWindowPoints(nullptr, m_hWnd, (POINT*)&rect, 2);
    return rect;
}

void CColorSchemePage::InvalidatePreview() {
    const RECT rect = PreviewRect();
    ::InvalidateRect(m_hWnd, &rect, FALSE);
}

void CColorSchemePage::PaintPreview() {
    PAINTSTRUCT paint;
    // BeginPaint and EndPaint run even when no scheme is selected: they mark the area as painted,
    // and without them WM_PAINT would keep coming.
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    const int selection = m_schemes.GetCurSel();
    if (selection >= 0 && selection < m_count) {
        const RECT rect = PreviewRect();
        DrawTransparentBitmap(dc, m_bitmaps[(size_t)selection], rect.left, rect.top, ::GetSysColor(COLOR_BTNFACE));
    }
    ::EndPaint(m_hWnd, &paint);
}

BOOL CColorSchemePage::OnCommand(WPARAM wParam, LPARAM) {
    // A combo box sends CBN_SELCHANGE for the user's choice but not for a selection set by code,
    // which is why SelectScheme invalidates the preview itself.
    if (LOWORD(wParam) == kSchemeListId && HIWORD(wParam) == CBN_SELCHANGE) {
        InvalidatePreview();
        return TRUE;
    }
    return FALSE;
}

INT_PTR CColorSchemePage::OnDialogMessage(UINT msg, WPARAM, LPARAM) {
    if (msg != WM_PAINT) return FALSE;
    PaintPreview();
    return TRUE;
}
