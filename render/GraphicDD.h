#pragma once
// A DirectDraw sprite: one bitmap on one off-screen surface, converted once
// to the display's pixel format and blitted (plainly or with the magenta
// colour key) onto the shared screen surface. Sprites come from graphics
// data file items or from .bmp files, and reload their pixels after the
// display loses its surfaces.
#include "mfc/Object.h"
#include "mixer/VGlobal.h"
#include "render/BitmapImage.h"
#include "render/GraphicsDataFile.h"

#include <windows.h>
#include <ddraw.h>

class CArchive;

class CGraphicDD : public CObject {
    DECLARE_SERIAL(CGraphicDD)
public:
    DECLARE_VALLOC_OPERATORS()

    CGraphicDD() = default;
    // Binds the sprite to item `item` of `file` when the file has it.
    CGraphicDD(CGraphicsDataFile* file, UINT item, BOOL videoMemoryAllowed, BOOL pageLock);
    ~CGraphicDD() override;
    CGraphicDD(const CGraphicDD&) = delete;
    CGraphicDD& operator=(const CGraphicDD&) = delete;

    // The item constructor under its own name.
    static CGraphicDD* CreateFromArchive(CGraphicsDataFile* file, UINT item, BOOL videoMemoryAllowed, BOOL pageLock);

    void ReleaseSurface();

    // Loading; each returns nonzero on success (1 while graphics are off).
    // An item whose depth is not `SetItemDepth`'s (when set) is refused.
    INT_PTR LoadSurface(int x, int y, int screenDepth, BOOL takePalette);
    void SetItemDepth(int bitsPerPixel) { m_itemDepth = bitsPerPixel; }
    // `size` is the image's byte count; an image that is not a valid 8, 16
    // or 24-bit BMP inside it is refused (0).
    INT_PTR SetBitmap(const BYTE* image, DWORD size, int x, int y, int screenDepth, BOOL takePalette);
    INT_PTR LoadBitmapFile(LPCTSTR path, int x, int y, int screenDepth);
    // Restores a lost surface and refills it; a sprite whose surface was
    // dropped with its display (DropSurface) is made again on the current one.
    BOOL RestoreIfLost(int x, int y);
    void DropSurface();
    // A loaded sprite with a surface while a screen is set.
    bool CanDraw() const;
    IDirectDrawPalette* PaletteFromItem();
    IDirectDrawSurface2* CreateSurface(IDirectDraw2* pDirectDraw, int width, int height);

    // Drawing onto the shared screen surface.
    HRESULT Blt();
    HRESULT BltKeyed();
    // 0 when the blit failed (a placeholder item counts as drawn).
    int DrawAt(int x, int y);
    int Redraw();
    int DrawPart(int x, int y, const RECT& part);
    HRESULT FillRect(const RECT& rect, DWORD colour);
    HRESULT ClearScreen();
    HRESULT CaptureScreen();
    bool HitTest(int x, int y) const;

    // Geometry and state.
    void SetPlacement(int x, int y) { m_placementX = x, m_placementY = y; }
    void ResetSourceRect() { SetRect(&m_source, 0, 0, m_width, m_height); }
    void DestFromSource() { m_dest = m_source; }
    void SetSourceRect(const RECT& r) { m_source = r; }
    void SetDestRect(const RECT& r) { m_dest = r; }
    void OffsetDestRect(int dx, int dy) { OffsetRect(&m_dest, dx, dy); }
    void SetColorKey(DWORD key) { m_bColorKey = TRUE, m_colorKey = key; }
    BOOL HasPalette() const { return m_pPalette != nullptr; }
    int RealizeSharedPalette();
    void Set565(BOOL is565) { m_b565 = is565; }
    void SetKeepGdiCopy(BOOL keep) { m_bKeepGdiCopy = keep; }

    // Surface memory.
    BOOL Lock();
    void Unlock();

    void Serialize(CArchive& ar) override;
    void SaveSurfaceBytes();
    void RebuildSurface();
    void FreeSavedBytes();

    // Read access for the renderer and the tests.
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int PlacementX() const { return m_placementX; }
    int PlacementY() const { return m_placementY; }
    UINT ItemNumber() const { return m_item; }
    const char* Name() const { return m_name; }
    const RECT& SourceRect() const { return m_source; }
    const RECT& DestRect() const { return m_dest; }
    BOOL IsColorKeyed() const { return m_bColorKey; }
    DWORD ColorKey() const { return m_colorKey; }
    IDirectDrawSurface2* Surface() const { return m_pSurface; }
    HBITMAP GdiBitmap() const { return m_hGdiBitmap; }
    BOOL WasLoadAttempted() const { return m_bLoaded; }
    BYTE* LockedBits() const { return m_pBits; }
    LONG LockedPitch() const { return m_pitch; }

    // The display every sprite draws on: the renderer's DirectDraw object,
    // screen surface and depth, set by its owner alone (the renderer when it
    // takes or releases the display) and read by every sprite, so all of
    // them follow a display that was taken back.
    static void SetDisplay(IDirectDraw2* pDirectDraw, IDirectDrawSurface* pScreen, int depth);
    static IDirectDraw2* DirectDraw() { return s_pDirectDraw; }
    static IDirectDrawSurface* Screen() { return s_pScreen; }
    static int ScreenDepth() { return s_screenDepth; }

    // Shared by all sprites.
    static SkinPaletteEntry s_sharedPalette[256];
    static BOOL s_bGraphicsOn;
    // The audio top-up that follows every blit while the performance
    // switch for pumping during drawing is on.
    static void (*s_pfnRefillAudio)();

private:
    static IDirectDraw2* s_pDirectDraw;
    static IDirectDrawSurface* s_pScreen;
    static int s_screenDepth;

    void RestoreLostSurface();
    // Releases the surface alone (its palette stays).
    void FreeSurface();
    void TopUpAudio() const;
    HRESULT BltTo(RECT dest, bool keyed);

    BOOL m_bKeepGdiCopy = FALSE;
    HBITMAP m_hGdiBitmap = nullptr;
    BYTE* m_pSavedBytes = nullptr;
    short m_version = 1;
    BOOL m_bLoaded = FALSE;
    BOOL m_bLocked = FALSE;
    BYTE* m_pBits = nullptr;
    LONG m_pitch = 0;
    DWORD m_bitsPerPixel = 0;
    DWORD m_savedByteCount = 0;
    UINT m_item = 0;
    char m_name[17] = {};
    RECT m_source{}, m_dest{};
    CGraphicsDataFile* m_pFile = nullptr;
    BOOL m_bVideoMemory = TRUE;
    BOOL m_bPageLock = FALSE;
    BOOL m_bColorKey = FALSE;
    DWORD m_colorKey = 0;
    int m_placementX = 0, m_placementY = 0;
    int m_width = 0, m_height = 0;
    BOOL m_b565 = FALSE;
    BOOL m_bReserved = FALSE;
    IDirectDrawSurface2* m_pSurface = nullptr;
    IDirectDrawPalette* m_pPalette = nullptr;
    PALETTEENTRY m_entries[256] = {};
    int m_itemDepth = 0;               // 0: any
    // A picture file's own colour table; its pixels never use the skin's.
    bool m_bOwnTable = false;
    SkinPaletteEntry m_ownTable[256] = {};
};

// Builds a GDI palette from `table`, selects it into the active window's
// device context (deleting the one it replaces) and realizes it.
void RealizePaletteEntries(const SkinPaletteEntry* table);
