#pragma once
// An owner-drawn button that shows the service's banner picture in a black
// band with its caption under it in white. The picture is a bitmap file
// beside the program, "Korvel Online\KorvelRadioBanner.bmp" in radio mode,
// else "Korvel Online\MyHarbrelBanner.bmp"; magenta pixels are transparent.
// A button without a caption shows as a plain 3-D face.
#include "mfc/String.h"
#include "mfc/WndControls.h"

class CBannerButton : public CButton {
public:
    CBannerButton();
    ~CBannerButton() override;

    void DrawItem(LPDRAWITEMSTRUCT item) override;

    // The picture file for the mode the application runs in.
    static CString PicturePath(bool radioMode);
    int PictureWidth() const { return m_pictureWidth; }
    int PictureHeight() const { return m_pictureHeight; }

private:
    COLORREF m_background = RGB(0, 0, 0);
    COLORREF m_textColour = RGB(255, 255, 255);
    HFONT m_captionFont = nullptr;
    HBITMAP m_picture = nullptr;
    int m_pictureWidth = 0;
    int m_pictureHeight = 0;
};
