// Sprite palettes: the palette an 8-bit item brings, the shared palette
// table that turns 8-bit pixels into deeper ones, and its realization
// through GDI on 8-bit displays.
#include "render/GraphicDD.h"

#include <algorithm>
#include <vector>

// Fills m_entries and the shared table from the item's colour table. The returned pointer is the
// one held in m_pPalette, with no reference added for the caller.
IDirectDrawPalette* CGraphicDD::PaletteFromItem() {
    if (!m_item || !m_pFile) return nullptr;
    const BYTE* image = m_pFile->GetItem(m_item);
    BitmapImageInfo info;
    if (!image || !ParseBitmapImage(image, m_pFile->GetItemSize(m_item), info)) return nullptr;
    // The info header follows the 14-byte BITMAPFILEHEADER.
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(image + 14);
    DWORD count = 0;
    // A biClrUsed of 0 means a full table: 16 colours at 4 bits, 256 at 8. Shorter headers and
    // deeper images leave the count at 0 and give no palette.
    if (info.headerSize >= 40 && info.bitCount <= 8) count = header->biClrUsed ? header->biClrUsed : 1u << info.bitCount;
    if (count == 0) return nullptr;
    count = std::min<DWORD>(count, info.colourCount);  // never beyond the table the image holds
    const auto* table = reinterpret_cast<const RGBQUAD*>(image + info.colourTable);
    for (DWORD i = 0; i < 256; ++i)
        m_entries[i] = i < count ? PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0} : PALETTEENTRY{};
    if (m_pPalette) m_pPalette->Release(), m_pPalette = nullptr;
    if (!s_pDirectDraw ||
        FAILED(s_pDirectDraw->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, m_entries, &m_pPalette, nullptr))) {
        m_pPalette = nullptr;
        return nullptr;
    }
    SetStaticColors(s_sharedPalette);
    for (int i = 10; i <= 245; ++i)
        s_sharedPalette[i] = {table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, kPaletteNoCollapse};
    return m_pPalette;
}

// m_pPalette only tells whether this sprite has a palette; the colours come from the shared table.
// The result is 1 either way.
int CGraphicDD::RealizeSharedPalette() {
    if (m_pPalette) RealizePaletteEntries(s_sharedPalette);
    return 1;
}

void RealizePaletteEntries(const SkinPaletteEntry* table) {
    std::vector<BYTE> block(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
    auto* logical = reinterpret_cast<LOGPALETTE*>(block.data());
    // 0x300 is the version number GDI expects in a LOGPALETTE.
    logical->palVersion = 0x300;
    logical->palNumEntries = 256;
    for (int i = 0; i < 256; ++i)
        logical->palPalEntry[i] = PALETTEENTRY{table[i].red, table[i].green, table[i].blue, table[i].flags};
    HPALETTE palette = CreatePalette(logical);
    if (!palette) return;
    HWND window = GetActiveWindow();
    // With no active window the handle is null, and GetDC then gives the DC of the whole screen.
    HDC dc = GetDC(window);
    // RealizePalette works on the palette selected in the DC, so the selection has to come first.
    // FALSE lets it act as a foreground palette.
    HPALETTE previous = SelectPalette(dc, palette, FALSE);
    if (previous) DeleteObject(previous);  // stock palettes ignore this
    RealizePalette(dc);
    ReleaseDC(window, dc);
}
