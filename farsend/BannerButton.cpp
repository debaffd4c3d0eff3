/*
 * Paints a button as a picture band with a caption strip under it. The constructor loads the
 * bitmap and records its size, DrawItem uses both, and the destructor frees the bitmap. When the
 * file can't be loaded the size stays 0, and the band shrinks to its two margins, 12 pixels high,
 * with the caption still drawn.
 */
#include "farsend/BannerButton.h"

#include "common/TransparentBitmap.h"
#include "farsend/FarsendApp.h"

namespace {

constexpr COLORREF kTransparent = RGB(255, 0, 255);
constexpr int kMargin = 6;

void FillWith(HDC dc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

}  // namespace

CString CBannerButton::PicturePath(bool radioMode) {
    CString folder = GetExeFolder();
    // A separator is added only where the folder lacks one, so both forms of the path work.
    if (folder.IsEmpty() || folder[folder.GetLength() - 1] != '\\') folder += "\\";
    return folder + "Korvel Online\\" + (radioMode ? "KorvelRadioBanner.bmp" : "MyHarbrelBanner.bmp");
}

CBannerButton::CBannerButton() : m_captionFont((HFONT)::GetStockObject(DEFAULT_GUI_FONT)) {
    const CFarsendApp* app = FarsendApp();
    const bool radio = app && app->Switches().radio;
    m_picture = (HBITMAP)::LoadImageA(nullptr, PicturePath(radio), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    BITMAP info{};
    if (m_picture && ::GetObjectA(m_picture, sizeof info, &info)) {
        m_pictureWidth = info.bmWidth;
        m_pictureHeight = info.bmHeight;
    }
}

CBannerButton::~CBannerButton() {
    if (m_picture) ::DeleteObject(m_picture);
}

void CBannerButton::DrawItem(LPDRAWITEMSTRUCT item) {
    HDC dc = item->hDC;
    const RECT r = item->rcItem;
    char caption[512] = {};
    ::GetWindowTextA(item->hwndItem, caption, sizeof caption);
    if (!caption[0]) {
        ::FillRect(dc, &r, ::GetSysColorBrush(COLOR_3DFACE));
        return;
    }
    const RECT pictureBand = {r.left, r.top, r.right, r.top + m_pictureHeight + 2 * kMargin};
    FillWith(dc, pictureBand, m_background);
    if (m_picture) DrawTransparentBitmap(dc, m_picture, r.left + kMargin, r.top + kMargin, kTransparent);

    // The DC is only lent for this call, so the font, colour and mode are put back at the end.
    HGDIOBJ oldFont = ::SelectObject(dc, m_captionFont);
    // For a button at top 0 with a 40-pixel picture, the band ends at 52 and the strip starts at
    // 57; text 13 pixels high then lies from 60 to 73 in a strip ending at 76.
    const int top = pictureBand.bottom + 5;
    RECT measure = {0, 0, 0, 0};
    ::DrawTextA(dc, caption, -1, &measure, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    const int textHeight = measure.bottom - measure.top;
    FillWith(dc, {r.left, top, r.right, top + textHeight + 6}, m_background);
    const COLORREF oldColour = ::SetTextColor(dc, m_textColour);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    RECT text = {r.left + kMargin, top + 3, r.right, top + textHeight + 3};
    ::DrawTextA(dc, caption, -1, &text, DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP);
    ::SetBkMode(dc, oldMode);
    ::SetTextColor(dc, oldColour);
    ::SelectObject(dc, oldFont);
}
