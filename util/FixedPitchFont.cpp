/*
 * Creates and frees one GDI font. Create releases the held font first, so a failed creation leaves
 * the handle null.
 */
#include "util/FixedPitchFont.h"

HFONT CFixedPitchFont::Create(int height, const char* face) {
    Delete();
    m_hFont = ::CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, FIXED_PITCH, face);
    return m_hFont;
}

void CFixedPitchFont::Delete() {
    if (!m_hFont) return;
    ::DeleteObject(m_hFont);
    m_hFont = nullptr;
}
