/*
 * Keeps each sprite's pixels on an off-screen surface and blits them onto the one screen surface
 * that all sprites share. LoadSurface and LoadBitmapFile both end in SetBitmap, which parses the
 * image, makes a surface if needed and converts the rows while it is locked. RestoreIfLost repeats
 * that path for sprites bound to a data file item. SetDisplay has to supply the DirectDraw object
 * before a surface can be made, and the screen before anything can be drawn. While s_bGraphicsOn
 * is off, loading and blitting report success without doing either.
 */
#include "render/GraphicDD.h"

#include "model/PerformanceSwitches.h"
#include "util/MessageBoxes.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_SERIAL(CGraphicDD, CObject, 0)

IDirectDraw2* CGraphicDD::s_pDirectDraw = nullptr;
IDirectDrawSurface* CGraphicDD::s_pScreen = nullptr;
int CGraphicDD::s_screenDepth = 16;
SkinPaletteEntry CGraphicDD::s_sharedPalette[256] = {};
BOOL CGraphicDD::s_bGraphicsOn = TRUE;
void (*CGraphicDD::s_pfnRefillAudio)() = nullptr;

namespace {
constexpr UINT kMsgCouldNotLockGraphic = 810;
// Pictures beyond this are refused unread (a 640 x 480 24-bit one is under 1 MB).
constexpr DWORD kLargestPictureFile = 0x4000000;

// The first interface of a sprite surface, which DirectDraw takes as a blit source.
IDirectDrawSurface* AsSource(IDirectDrawSurface2* surface) {
    return reinterpret_cast<IDirectDrawSurface*>(surface);
}
}  // namespace

// The pointers are kept without AddRef, so the owner has to keep both objects alive until it sets
// others. Surfaces the sprites already hold are not touched; DropSurface releases those.
void CGraphicDD::SetDisplay(IDirectDraw2* pDirectDraw, IDirectDrawSurface* pScreen, int depth) {
    s_pDirectDraw = pDirectDraw;
    s_pScreen = pScreen;
    s_screenDepth = depth;
}

CGraphicDD::CGraphicDD(CGraphicsDataFile* file, UINT item, BOOL videoMemoryAllowed, BOOL pageLock)
    : m_bVideoMemory(videoMemoryAllowed), m_bPageLock(pageLock) {
    const char* name = file ? file->GetItemName(item) : nullptr;
    // Without a name the sprite stays unbound, with item 0 and no file, and LoadSurface then
    // returns 0.
    if (!name) return;
    m_item = item;
    // Copies 16 characters into the zeroed 17-byte array, so the last byte still ends the string.
    std::memcpy(m_name, name, 16);
    GraphicsFileEntry entry{};
    file->GetEntry(item, entry);
    m_placementX = entry.x;
    m_placementY = entry.y;
    m_pFile = file;
}

CGraphicDD* CGraphicDD::CreateFromArchive(CGraphicsDataFile* file, UINT item, BOOL videoMemoryAllowed, BOOL pageLock) {
    return new CGraphicDD(file, item, videoMemoryAllowed, pageLock);
}

CGraphicDD::~CGraphicDD() {
    ReleaseSurface();
    if (m_hGdiBitmap) DeleteObject(m_hGdiBitmap);
    FreeSavedBytes();
}

// The binding to the item survives, so a later LoadSurface can build the sprite again.
void CGraphicDD::ReleaseSurface() {
    if (m_item && m_pFile) m_pFile->ReleaseItem(m_item);
    DropSurface();
}

IDirectDrawSurface2* CGraphicDD::CreateSurface(IDirectDraw2* pDirectDraw, int width, int height) {
    if (!pDirectDraw || width <= 0 || height <= 0) return nullptr;
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    desc.dwWidth = (DWORD)width;
    desc.dwHeight = (DWORD)height;
    desc.ddsCaps.dwCaps = m_bVideoMemory ? DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY
                                         : DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    IDirectDrawSurface* first = nullptr;
    if (FAILED(pDirectDraw->CreateSurface(&desc, &first, nullptr))) {
        // A surface that cannot be had as first asked, for example because display memory is full,
        // is tried once more in system memory.
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        if (FAILED(pDirectDraw->CreateSurface(&desc, &first, nullptr))) return nullptr;
    }
    IDirectDrawSurface2* second = nullptr;
    HRESULT hr = first->QueryInterface(IID_IDirectDrawSurface2, reinterpret_cast<void**>(&second));
    // QueryInterface took its own reference, so the first interface can go whether or not the
    // query worked.
    first->Release();
    if (FAILED(hr) || !second) return nullptr;
    // One box per run: a driver that cannot lock one surface locks none, and
    // the studio makes some 490 sprites.
    static bool lockFailureShown = false;
    if (m_bPageLock && FAILED(second->PageLock(0)) && !lockFailureShown) {
        lockFailureShown = true;
        MessageBoxById(kMsgCouldNotLockGraphic);
    }
    // The size is recorded only on success. The surface itself is returned, not stored, and the
    // caller has to release it.
    m_width = width;
    m_height = height;
    return second;
}

INT_PTR CGraphicDD::LoadSurface(int x, int y, int screenDepth, BOOL takePalette) {
    if (!s_bGraphicsOn) return 1;
    // Marks the attempt, not its success, so RestoreIfLost also tries again for a sprite whose
    // first load failed.
    m_bLoaded = TRUE;
    if (!m_item || !m_pFile) return 0;
    const BYTE* image = m_pFile->GetItem(m_item);
    if (!image) return 0;
    return SetBitmap(image, m_pFile->GetItemSize(m_item), x, y, screenDepth, takePalette);
}

INT_PTR CGraphicDD::SetBitmap(const BYTE* image, DWORD size, int x, int y, int screenDepth, BOOL takePalette) {
    if (!s_bGraphicsOn) return 1;
    m_bLoaded = TRUE;
    BitmapImageInfo info;
    if (!image || !ParseBitmapImage(image, size, info)) return 0;
    // An item of another depth than its file's would be drawn black.
    if (m_itemDepth && info.bitCount != m_itemDepth) return 0;

    // Without the take-palette flag no palette is built; one a .bmp file
    // brought (LoadBitmapFile) is kept.
    if (takePalette) PaletteFromItem();
    m_bitsPerPixel = info.bitCount;

    if (m_bKeepGdiCopy) {
        if (m_hGdiBitmap) DeleteObject(m_hGdiBitmap);
        HDC screen = GetDC(nullptr);
        const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(image + 14);
        m_hGdiBitmap = CreateDIBitmap(screen, header, CBM_INIT, image + info.pixelOffset,
                                      reinterpret_cast<const BITMAPINFO*>(header), DIB_PAL_COLORS);
        ReleaseDC(nullptr, screen);
    }
    // A surface keeps its size: another picture of another size gets a new one.
    if (m_pSurface && (m_width != info.width || m_height != info.height)) FreeSurface();
    // A surface of the right size is reused, and only its pixels are replaced.
    if (!m_pSurface) {
        m_pSurface = CreateSurface(s_pDirectDraw, info.width, info.height);
        if (!m_pSurface) return 0;
    }
    SetRect(&m_source, 0, 0, info.width, info.height);
    SetRect(&m_dest, x + m_placementX, y + m_placementY, x + m_placementX + info.width, y + m_placementY + info.height);
    // m_pBits and m_pitch are valid only from here to Unlock, and the surface has to be unlocked
    // again before it can be blitted.
    if (!Lock()) return 0;
    const bool converted = ConvertBitmapRows(image, info, m_pBits, m_pitch, m_width, m_height, screenDepth,
                                             m_b565 != 0, m_bOwnTable ? m_ownTable : s_sharedPalette);
    Unlock();
    // The pointer serves only as a nonzero success value; the sprite keeps ownership of the
    // surface.
    return converted ? reinterpret_cast<INT_PTR>(m_pSurface) : 0;
}

INT_PTR CGraphicDD::LoadBitmapFile(LPCTSTR path, int x, int y, int screenDepth) {
    if (!s_bGraphicsOn) return 1;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    // Closes the handle on every return path below.
    struct Closer {
        HANDLE h;
        ~Closer() { CloseHandle(h); }
    } closer{file};
    // The whole file, checked as one image before any of its values is used.
    const DWORD size = GetFileSize(file, nullptr);
    if (size == INVALID_FILE_SIZE || size > kLargestPictureFile) return 0;
    std::vector<BYTE> image(size);
    DWORD got = 0;
    // A short read counts as failure. An empty file skips the read and is left to
    // ParseBitmapImage.
    if (size && (!ReadFile(file, image.data(), size, &got, nullptr) || got != size)) return 0;
    BitmapImageInfo info;
    if (!ParseBitmapImage(image.data(), image.size(), info)) return 0;

    // An 8-bit picture brings its own colours: its pixels are converted with
    // them (and, on an 8-bit display, they are realized while it shows), but
    // they never replace the skin's shared table, which every sprite reloaded
    // later still needs.
    m_bOwnTable = false;
    if (info.bitCount == 8) {
        const BYTE* table = image.data() + info.colourTable;  // RGBQUADs: blue, green, red, reserved
        for (int i = 0; i < 256; ++i) {
            const BYTE blue = table[4 * i], green = table[4 * i + 1], red = table[4 * i + 2];
            // The colours are kept twice: m_entries feeds the DirectDraw palette, m_ownTable the
            // pixel conversion in SetBitmap.
            m_entries[i] = PALETTEENTRY{red, green, blue, 0};
            m_ownTable[i] = {red, green, blue, kPaletteNoCollapse};
        }
        m_bOwnTable = true;
        if (m_pPalette) m_pPalette->Release(), m_pPalette = nullptr;
        if (s_pDirectDraw) s_pDirectDraw->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, m_entries, &m_pPalette, nullptr);
        if (screenDepth <= 8) {
            // SetStaticColors works on a copy, so its changes do not reach m_ownTable, which the
            // conversion still has to read.
            SkinPaletteEntry shown[256];
            std::copy(m_ownTable, m_ownTable + 256, shown);
            SetStaticColors(shown);
            RealizePaletteEntries(shown);
        }
    }
    // Centres the picture on a 640 x 480 screen: 320 x 200 gives 160, 140. A larger picture gets a
    // negative placement, and x and y are added on top.
    SetPlacement((640 - info.width) / 2, (480 - info.height) / 2);
    return SetBitmap(image.data(), (DWORD)image.size(), x, y, screenDepth, FALSE);
}

// A sprite filled only by LoadBitmapFile has no item to reload from, so after a loss it gets FALSE
// here and has to be loaded from its path again.
BOOL CGraphicDD::RestoreIfLost(int x, int y) {
    if (!m_pSurface) {
        // Dropped with a display that was given up: made again on the current one.
        if (!m_bLoaded || !m_item || !m_pFile) return TRUE;
        return LoadSurface(x, y, s_screenDepth, FALSE) ? TRUE : FALSE;
    }
    if (m_pSurface->IsLost() != DDERR_SURFACELOST) return TRUE;
    // Restore brings back the memory but not the pixels, hence the reload that follows.
    m_pSurface->Restore();
    return LoadSurface(x, y, s_screenDepth, FALSE) ? TRUE : FALSE;
}

// The surface belongs to the DirectDraw object that made it and cannot be
// drawn onto another's screen; it is released while that object still lives.
void CGraphicDD::DropSurface() {
    if (m_pPalette) {
        m_pPalette->Release();
        m_pPalette = nullptr;
    }
    FreeSurface();
}

void CGraphicDD::FreeSurface() {
    if (m_pSurface) {
        // The surface is unlocked while the pointer is still valid, which also clears m_pBits. The
        // result of PageUnlock is ignored, since the surface may never have been page-locked.
        Unlock();
        m_pSurface->PageUnlock(0);
        m_pSurface->Release();
        m_pSurface = nullptr;
    }
}

bool CGraphicDD::CanDraw() const {
    // Answers true while graphics are off, matching the drawing calls, which then succeed without
    // a surface.
    if (!s_bGraphicsOn) return true;
    return m_pSurface && s_pScreen && m_pSurface->IsLost() == DD_OK;
}

void CGraphicDD::RestoreLostSurface() {
    if (m_pSurface && m_pSurface->IsLost() == DDERR_SURFACELOST) m_pSurface->Restore();
}

// A long redraw would otherwise starve the sound card: with the switch on,
// the synthesizer is pumped after every blit.
void CGraphicDD::TopUpAudio() const {
    if (g_PerformanceSwitches.pumpWhileDrawing && s_pfnRefillAudio) s_pfnRefillAudio();
}

HRESULT CGraphicDD::BltTo(RECT dest, bool keyed) {
    // As an HRESULT, 1 passes SUCCEEDED, so DrawAt reports the sprite as drawn.
    if (!s_bGraphicsOn) return 1;
    RestoreLostSurface();
    if (!m_pSurface || !s_pScreen) return DDERR_INVALIDOBJECT;
    HRESULT hr;
    if (!keyed) {
        hr = s_pScreen->Blt(&dest, AsSource(m_pSurface), &m_source, DDBLT_WAIT, nullptr);
    } else {
        DDBLTFX fx{};
        fx.dwSize = sizeof fx;
        // Equal low and high values make the key a single colour instead of a range.
        fx.ddckSrcColorkey.dwColorSpaceLowValue = m_colorKey;
        fx.ddckSrcColorkey.dwColorSpaceHighValue = m_colorKey;
        // The override takes the key from fx instead of the surface, so no key has to be set again
        // when a surface is remade.
        hr = s_pScreen->Blt(&dest, AsSource(m_pSurface), &m_source, DDBLT_WAIT | DDBLT_KEYSRCOVERRIDE, &fx);
    }
    TopUpAudio();
    return hr;
}

HRESULT CGraphicDD::Blt() { return BltTo(m_dest, false); }

HRESULT CGraphicDD::BltKeyed() { return BltTo(m_dest, true); }

int CGraphicDD::DrawAt(int x, int y) {
    if (m_width <= 1 && m_height <= 1) return 1;  // a placeholder item
    // m_dest is moved for good, so HitTest and a later Blt use the new position. With x 100,
    // placement 20 and width 50 it runs from 120 to 170.
    SetRect(&m_dest, x + m_placementX, y + m_placementY, x + m_placementX + m_width, y + m_placementY + m_height);
    return SUCCEEDED(BltTo(m_dest, m_bColorKey != 0)) ? 1 : 0;
}

int CGraphicDD::Redraw() {
    // The placement is added to a copy, so repeated redraws do not drift. m_dest is expected
    // without it here, as DestFromSource leaves it.
    RECT dest = m_dest;
    OffsetRect(&dest, m_placementX, m_placementY);
    BltTo(dest, m_bColorKey != 0);
    return 1;
}

int CGraphicDD::DrawPart(int x, int y, const RECT& part) {
    // The narrowed source stays in force for later blits until ResetSourceRect or another load. A
    // part from 10 to 30 drawn at x 100 with placement 5 lands at 115 to 135.
    m_source = part;
    m_dest = part;
    OffsetRect(&m_dest, x + m_placementX, y + m_placementY);
    BltTo(m_dest, false);
    return 1;
}

// Needs the screen but no surface of the sprite's own; only its placement is used, to shift the
// rectangle.
HRESULT CGraphicDD::FillRect(const RECT& rect, DWORD colour) {
    if (!s_bGraphicsOn) return 1;
    RestoreLostSurface();
    if (!s_pScreen) return DDERR_INVALIDOBJECT;
    RECT r = rect;
    OffsetRect(&r, m_placementX, m_placementY);
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = colour;
    HRESULT hr = s_pScreen->Blt(&r, nullptr, nullptr, DDBLT_WAIT | DDBLT_COLORFILL, &fx);
    TopUpAudio();
    return hr;
}

HRESULT CGraphicDD::ClearScreen() {
    if (!s_bGraphicsOn) return 1;
    if (!s_pScreen) return DDERR_INVALIDOBJECT;
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = 0;
    // A null destination rectangle covers the whole screen surface.
    return s_pScreen->Blt(nullptr, nullptr, nullptr, DDBLT_WAIT | DDBLT_COLORFILL, &fx);
}

HRESULT CGraphicDD::CaptureScreen() {
    if (!s_bGraphicsOn) return 1;
    if (!m_pSurface || !s_pScreen) return DDERR_INVALIDOBJECT;
    // Blits the other way: the screen area under m_dest fills the whole sprite surface, and is
    // stretched if the sizes differ. Without DDBLT_WAIT a busy blitter makes the call fail at
    // once.
    return AsSource(m_pSurface)->Blt(nullptr, s_pScreen, &m_dest, 0, nullptr);
}

bool CGraphicDD::HitTest(int x, int y) const {
    // The right and bottom edges are outside, so two sprites side by side never both claim a
    // point: left 10 and right 15 cover 10 to 14.
    return x >= m_dest.left && x < m_dest.right && y >= m_dest.top && y < m_dest.bottom;
}

BOOL CGraphicDD::Lock() {
    // Locks are not counted: a second call just succeeds, and a single Unlock ends them all.
    if (m_bLocked) return TRUE;
    if (!m_pSurface) return FALSE;
    RestoreLostSurface();
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    if (FAILED(m_pSurface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr))) return FALSE;
    m_pBits = static_cast<BYTE*>(desc.lpSurface);
    // The pitch is the byte distance between row starts and can exceed the pixels' own width, so
    // rows have to be stepped by it.
    m_pitch = desc.lPitch;
    m_bLocked = TRUE;
    return TRUE;
}

void CGraphicDD::Unlock() {
    // Makes the call harmless without a lock, which FreeSurface relies on.
    if (!m_bLocked) return;
    m_pSurface->Unlock(nullptr);
    m_pBits = nullptr;
    m_bLocked = FALSE;
}
