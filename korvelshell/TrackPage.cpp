/*
 * Adds a page to a file's property sheet and runs it: fills the controls, paints heading and
 * picture, and follows the mouse for the link. AddPages puts the extension object into the page's
 * lParam with a reference of its own, which TrackPageCallback gives back. WM_INITDIALOG stores the
 * sheet page in the window, and later messages reach the object from there through ExtOf. The
 * rectangles kept by InitPage and the paint code are the ones TrackMouse tests.
 */
#include "korvelshell/TrackPage.h"

#include "common/TrackInfoBlock.h"
#include "common/TransparentBitmap.h"
#include "korvelshell/ShellExt.h"
#include "korvelshell/ShellResources.h"
#include "korvelshell/ShellServer.h"
#include "korvelshell/TrackInfoReader.h"

#include <shellapi.h>
#include <windowsx.h>

namespace {

const COLORREF kTransparent = RGB(0xFF, 0x00, 0xFF);
const COLORREF kLinkColour = RGB(0, 0, 0xFF);

// The buffer starts empty, so a string that cannot be loaded comes back as empty text.
std::wstring LoadText(UINT id) {
    wchar_t text[1024] = L"";
    LoadStringW(g_hModule, id, text, 1024);
    return text;
}

// Null until InitPage has stored the sheet page; callers must allow for messages that arrive
// earlier.
CKorvelShellExt* ExtOf(HWND page) {
    auto* sheetPage = reinterpret_cast<PROPSHEETPAGEW*>(GetWindowLongPtrW(page, DWLP_USER));
    return sheetPage ? reinterpret_cast<CKorvelShellExt*>(sheetPage->lParam) : nullptr;
}

// A control's rectangle in the page's coordinates.
RECT ControlRect(HWND page, int id) {
    RECT r = {};
    GetWindowRect(GetDlgItem(page, id), &r);
    // The RECT is passed as two points, its top-left and bottom-right corners; a null source
    // window stands for screen coordinates.
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The heading font: 1009's font, bold, underlined as a link; the Japanese
// UI font in a Japanese locale.
HFONT CreateTitleFont(HWND titleControl, bool link) {
    HFONT current = reinterpret_cast<HFONT>(SendMessageW(titleControl, WM_GETFONT, 0, 0));
    // A control that uses the system font answers null; it then keeps that font and gets no bold
    // heading.
    if (!current) return nullptr;
    LOGFONTW font;
    if (!GetObjectW(current, sizeof font, &font)) return nullptr;
    font.lfWeight = FW_BOLD;
    font.lfUnderline = link;
    if (IsJapaneseLocale()) {
        // A positive height asks for the height of the character cell, not of the character
        // itself.
        font.lfHeight = 12;
        font.lfCharSet = SHIFTJIS_CHARSET;
        wcscpy(font.lfFaceName, L"\xFF2D\xFF33 \x30B4\x30B7\x30C3\x30AF");  // MS Gothic
    }
    return CreateFontIndirectW(&font);
}

void InitPage(HWND page, PROPSHEETPAGEW* sheetPage) {
    SetWindowLongPtrW(page, DWLP_USER, reinterpret_cast<LONG_PTR>(sheetPage));
    CKorvelShellExt* ext = reinterpret_cast<CKorvelShellExt*>(sheetPage->lParam);
    ext->ResetTrackInfo();
    // With no path or no readable block, the controls stay as the dialog template made them.
    if (ext->path[0] == 0 || ReadTrackInfoTrailer(ext->path, ext->infoText) != 0) return;
    ext->hasInfo = ParseTrackInfoTrailer(ext);

    HWND titleControl = GetDlgItem(page, IDC_PAGE_TITLE);
    if (ext->hasInfo) {
        std::string title;
        ExpandEscapes(title, ext->title);
        SetWindowTextA(titleControl, title.c_str());
        if (HFONT font = CreateTitleFont(titleControl, ext->artistUrl[0] != 0)) {
            if (ext->titleFont) DeleteObject(ext->titleFont);
            // The control does not take ownership of a font set by WM_SETFONT, so the object keeps
            // the handle and WM_DESTROY deletes it.
            ext->titleFont = font;
            SendMessageW(titleControl, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        }
    } else {
        SetWindowTextW(titleControl, LoadText(IDS_NO_INFORMATION).c_str());
    }
    // The hidden control still holds the heading: PaintTitle reads its text, font and rectangle
    // and does the drawing itself.
    ShowWindow(titleControl, SW_HIDE);
    ShowWindow(GetDlgItem(page, IDC_PAGE_LABELS), ext->hasInfo ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(page, IDC_PAGE_VALUES), ext->hasInfo ? SW_SHOW : SW_HIDE);

    if (ext->hasInfo) {
        TrackColumns columns =
            BuildTrackColumns(LoadText(IDS_AUTHOR_LABEL), LoadText(IDS_PUBLISHING_LABEL), LoadText(IDS_RECORDING_LABEL),
                              ext->author, ext->publishingContact, ext->recordingContact);
        SetDlgItemTextW(page, IDC_PAGE_LABELS, columns.labels.c_str());
        SetDlgItemTextA(page, IDC_PAGE_VALUES, columns.values.c_str());
    }
    // First values, so that the mouse can be tested before any painting; PaintTitle later narrows
    // titleRect to the height of the drawn lines.
    ext->titleRect = ControlRect(page, IDC_PAGE_TITLE);
    ext->pictureRect = ControlRect(page, IDC_PAGE_PICTURE);
}

// The heading in 1009's rectangle, word-wrapped and centred vertically.
void PaintTitle(HWND page, HDC dc, CKorvelShellExt* ext) {
    HWND titleControl = GetDlgItem(page, IDC_PAGE_TITLE);
    wchar_t text[1024] = L"";
    GetWindowTextW(titleControl, text, 1024);
    if (!text[0]) return;
    RECT area = ControlRect(page, IDC_PAGE_TITLE);
    const UINT format = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(titleControl, WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    RECT block = area;
    // DT_CALCRECT draws nothing; it only sets block to the size of the wrapped text.
    DrawTextW(dc, text, -1, &block, format | DT_CALCRECT);
    int height = block.bottom - block.top;
    // In an area 40 high, text 26 high moves down by (40 - 26) / 2 = 7.
    OffsetRect(&block, 0, (area.bottom - area.top - height) / 2);
    // Measuring can change the right edge too; the full width is put back, so the link area spans
    // the control.
    block.right = area.right;

    bool link = ext->artistUrl[0] != 0;
    COLORREF oldColour = GetTextColor(dc);
    int oldMode = GetBkMode(dc);
    if (link) {
        SetTextColor(dc, kLinkColour);
        SetBkMode(dc, TRANSPARENT);
    }
    DrawTextW(dc, text, -1, &block, format);
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
    if (oldFont) SelectObject(dc, oldFont);
    ext->titleRect = block;
}

void PaintPage(HWND page) {
    PAINTSTRUCT ps;
    // Begin and end run even without an object: they validate the window, and without that
    // WM_PAINT would keep coming.
    HDC dc = BeginPaint(page, &ps);
    CKorvelShellExt* ext = ExtOf(page);
    if (ext) {
        ext->pictureRect = ControlRect(page, IDC_PAGE_PICTURE);
        PaintTitle(page, dc, ext);
        if (ext->picture)
            DrawTransparentBitmap(dc, ext->picture, ext->pictureRect.left, ext->pictureRect.top, kTransparent);
    }
    EndPaint(page, &ps);
}

// Over the title or the picture of a linked track: the hand, and a click
// (button up) opens the link.
void TrackMouse(HWND page, UINT message, LPARAM lParam) {
    CKorvelShellExt* ext = ExtOf(page);
    // ParseTrackInfoTrailer leaves artistUrl empty for anything but a web link, so such tracks get
    // neither hand nor click.
    if (!ext || ext->artistUrl[0] == 0) return;
    POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (!PtInRect(&ext->pictureRect, point) && !PtInRect(&ext->titleRect, point)) return;
    SetCursor(ext->handCursor);
    // Tested again right before the call, because "open" would also start a program or document
    // named by the string.
    if (message == WM_LBUTTONUP && IsWebLink(ext->artistUrl))
        ShellExecuteA(page, "open", ext->artistUrl, nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace

int ExpandEscapes(std::string& destination, const std::string& source) {
    int lineBreaks = 0;
    destination = ExpandTrackInfoEscapes(source, &lineBreaks);
    return lineBreaks;
}

TrackColumns BuildTrackColumns(const std::wstring& authorLabel, const std::wstring& publishingLabel,
                               const std::wstring& recordingLabel, const char* author,
                               const char* publishingContact, const char* recordingContact) {
    TrackColumns columns;
    std::string text;
    if (author[0]) {
        int n = ExpandEscapes(text, author);
        columns.values += text + "\n\n";
        // Both columns must gain the same number of line breaks. An author with one break of its
        // own adds 1 + 2 to the values, and the labels get 2 + 1.
        columns.labels += authorLabel + L"\n\n" + std::wstring(n, L'\n');
    }
    // The contact labels take two lines: a value of one line gets a blank
    // line more, a longer one pushes the next label down.
    auto contact = [&](const std::wstring& label, const char* value, const wchar_t* after) {
        int n = ExpandEscapes(text, value);
        columns.values += text + "\n\n";
        columns.labels += label + after;
        // Counted for a label with one break inside and two after it, 3 in all: a value with n = 0
        // gives 2 + 1, one with n = 1 gives 1 + 2, and one with n = 3 gives 3 + 2 = 5, which the
        // label side meets with 3 + (3 - 1).
        if (n >= 2) columns.labels += std::wstring(n - 1, L'\n');
        if (n == 0) columns.values += "\n";
    };
    if (publishingContact[0]) contact(publishingLabel, publishingContact, L"\n\n");
    // The recording contact comes last, so no spacing for a next label is needed.
    if (recordingContact[0]) contact(recordingLabel, recordingContact, L"");
    return columns;
}

UINT CALLBACK TrackPageCallback(HWND, UINT message, LPPROPSHEETPAGEW page) {
    if (message == PSPCB_RELEASE && page && page->lParam)
        reinterpret_cast<CKorvelShellExt*>(page->lParam)->Release();
    // The result matters for PSPCB_CREATE, where 0 would stop the page from being created.
    return 1;
}

INT_PTR CALLBACK TrackPageDlgProc(HWND window, UINT message, WPARAM, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        InitPage(window, reinterpret_cast<PROPSHEETPAGEW*>(lParam));
        return TRUE;
    case WM_PAINT:
        PaintPage(window);
        return TRUE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        TrackMouse(window, message, lParam);
        return TRUE;
    case WM_DESTROY:
        // The object is still alive here, as the page holds its reference until PSPCB_RELEASE.
        if (CKorvelShellExt* ext = ExtOf(window)) {
            if (ext->titleFont) DeleteObject(ext->titleFont);
            ext->titleFont = nullptr;
        }
        return TRUE;
    case WM_NOTIFY:
    case WM_COMMAND:
        return TRUE;
    }
    return FALSE;
}

STDMETHODIMP CKorvelShellExt::AddPages(LPFNSVADDPROPSHEETPAGE addPage, LPARAM param) {
    Trace("CKorvelShellExt::AddPages()\r\n");
    // Failures answer S_OK as well; the sheet then simply opens without this page.
    if (!m_dataObject || !addPage) return S_OK;
    FORMATETC format = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium = {};
    if (FAILED(m_dataObject->GetData(&format, &medium))) return S_OK;
    HDROP drop = static_cast<HDROP>(medium.hGlobal);
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    UINT count = drop ? DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0) : 0;
    if (count == 1) DragQueryFileA(drop, 0, path, MAX_PATH);
    // The drop handle belongs to the medium, so both queries must be finished before this.
    ReleaseStgMedium(&medium);
    if (count >= 2) return S_OK;

    LoadStringW(g_hModule, IDS_PAGE_TITLE, m_pageTitle, 1024);
    PROPSHEETPAGEW page = {};
    page.dwSize = PROPSHEETPAGEW_V1_SIZE;
    page.dwFlags = PSP_USETITLE | PSP_USEREFPARENT | PSP_USECALLBACK;
    page.hInstance = g_hModule;
    page.pszTemplate = MAKEINTRESOURCEW(IDD_TRACK_PAGE);
    page.pszTitle = m_pageTitle;
    page.pfnDlgProc = TrackPageDlgProc;
    page.lParam = reinterpret_cast<LPARAM>(this);
    page.pfnCallback = TrackPageCallback;
    // With PSP_USEREFPARENT the page raises this count when created and lowers it when destroyed,
    // which keeps DllCanUnloadNow from answering S_OK in between.
    page.pcRefParent = reinterpret_cast<UINT*>(&g_cObjects);

    AddRef();  // held by the page until its release callback
    HPROPSHEETPAGE handle = CreatePropertySheetPageW(&page);
    if (!handle) {
        Release();
    } else if (!addPage(handle, param)) {
        DestroyPropertySheetPage(handle);  // its release callback drops the reference
    }
    return S_OK;
}
