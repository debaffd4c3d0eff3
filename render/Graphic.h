#pragma once
// Pictures held as Windows device-independent bitmaps, as the mixes of
// versions 1 and 9 store them. The mix reader reads each picture record,
// checks that it was created, and discards it.
#include "mfc/File.h"
#include "mfc/Object.h"
#include "mfc/String.h"
#include "mixer/VGlobal.h"
#include "render/DibRecord.h"

#include <windows.h>

class CArchive;

// An owned GDI palette (the class library's palette object).
class CPalette {
public:
    CPalette() = default;
    ~CPalette() { DeleteObject(); }
    CPalette(const CPalette&) = delete;
    CPalette& operator=(const CPalette&) = delete;
    BOOL CreatePalette(const LOGPALETTE* logical);
    BOOL DeleteObject();
    HPALETTE GetSafeHandle() const { return m_hObject; }
    operator HPALETTE() const { return m_hObject; }

private:
    HPALETTE m_hObject = nullptr;
};

class CGraphic : public CObject {
    DECLARE_SERIAL(CGraphic)
public:
    DECLARE_VALLOC_OPERATORS()

    CGraphic();
    ~CGraphic() override;
    CGraphic(const CGraphic&) = delete;
    CGraphic& operator=(const CGraphic&) = delete;

    void Reset();
    bool CreateBitmap();
    void Serialize(CArchive& ar) override;

    BOOL IsCreated() const { return m_bCreated; }
    HPALETTE GetPalette() const { return m_hPalette; }
    HBITMAP GetBitmap() const { return m_hBitmap; }
    HGLOBAL GetDIB() const { return m_hDIB; }
    const RECT& SourceRect() const { return m_source; }
    const RECT& DestRect() const { return m_dest; }
    WORD Width() const { return m_width; }
    WORD Height() const { return m_height; }
    WORD BitCount() const { return m_bitCount; }
    WORD ColourCount() const { return m_colours; }
    DWORD ImageSize() const { return m_imageSize; }
    // Takes ownership of a packed DIB (used when a picture is stored).
    void AttachDIB(HGLOBAL dib, DWORD size, WORD x, WORD y);

protected:
    HBITMAP m_hBitmap = nullptr;
    HGLOBAL m_hDIB = nullptr;
    HPALETTE m_hPalette = nullptr;
    CPalette m_palette;
    RECT m_source{}, m_dest{};
    DWORD m_dibSize = 0;
    WORD m_x = 0, m_y = 0;
    WORD m_width = 0, m_height = 0, m_planes = 0, m_bitCount = 0, m_colours = 0;
    DWORD m_imageSize = 0;
    BOOL m_bCreated = FALSE;
    DWORD m_spare[3] = {};
};

// The same record; registered so an archive can create it by class.
class CGraphicRaw : public CGraphic {
    DECLARE_SERIAL(CGraphicRaw)
public:
    CGraphicRaw();
    ~CGraphicRaw() override;

private:
    CFile m_file;     // unused: kept closed
    CString m_text;   // unused: kept empty
};

// DIB routines on a DIB handle.
bool CreateDIBPalette(HGLOBAL dib, CPalette* palette);
HBITMAP DIBToBitmap(HGLOBAL dib, HPALETTE palette, DWORD size);
HGLOBAL ReadDIBFile(CArchive& ar, DWORD& size);
bool SaveDIB(HGLOBAL dib, CFile* file);
