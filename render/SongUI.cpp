// The renderer object, DirectDraw start-up and teardown, the layout origin
// and the skin data file.
#include "render/SongUI.h"

#include "mfc/Wnd.h"
#include "mixer/VGlobal.h"
#include "render/CreditsWnd.h"
#include "render/GraphicDD.h"
#include "render/GraphicsDataFile.h"
#include "rooms/XYPad.h"
#include "util/Files.h"
#include "util/MessageBoxes.h"
#include "util/ResStrings.h"

#include <ddraw.h>

#include <cstring>
#include <new>

namespace {

constexpr UINT kIdsEmptySlot = 224;
constexpr UINT kIdsDataFileInUse = 237;
constexpr UINT kIdsCannotOpenDataFile = 101;
constexpr UINT kIdsCannotLoadDataFile = 111;
constexpr int kSharingViolation = 11;  // CFileException cause

RECT ToRect(const songui::LayoutRect& r, int dx, int dy)
{
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

HFONT MakeFont(const char* face, int height, int weight, BOOL italic)
{
    return ::CreateFontA(height, 0, 0, 0, weight, italic, FALSE, FALSE, 0, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 1, face);
}

template <class T>
void ReleaseInterface(T*& p)
{
    // Nulling the caller's pointer makes a second release harmless.
    if (p) p->Release();
    p = nullptr;
}

}  // namespace

CSongUI* g_pSongUI = nullptr;

// Being noexcept, this may return null; the new expression then skips the constructor and yields
// null, which CreateObject tests for.
void* CSongUI::operator new(size_t bytes) noexcept { return VAllocNew(bytes); }
void CSongUI::operator delete(void* address) noexcept { VAllocDelete(address); }

CSongUI* CSongUI::CreateObject()
{
    CSongUI* ui = new CSongUI;
    if (!ui) return nullptr;
    ui->m_pfnFreeOwned = &CSongUI::FreeOwned;
    ui->m_pSkinFile = new (std::nothrow) CGraphicsDataFile;
    ui->m_pCredits = new (std::nothrow) CCreditsWnd;
    ui->m_pHotAreaAnchor = new CGraphicDD;
    // Gives every rectangle a value before there is a display; InitDirectDraw computes them again
    // from the real window.
    ui->ComputeLayoutAt(songui::LayoutOrigin{});
    ui->ResetDisplayState();
    LoadResText(ui->m_trackName, kIdsEmptySlot);
    ui->m_hFont13 = MakeFont(ui->m_fontFace, 13, FW_NORMAL, FALSE);
    ui->m_hFont12 = MakeFont(ui->m_fontFace, 12, FW_NORMAL, FALSE);
    ui->m_hFont13Bold = MakeFont(ui->m_fontFace, 13, FW_BOLD, FALSE);
    ui->m_hFont12Bold = MakeFont(ui->m_fontFace, 12, FW_BOLD, FALSE);
    ui->m_hFont12Italic = MakeFont(ui->m_fontFace, 12, FW_NORMAL, TRUE);
    // Only an alias of one of the five fonts above. FreeOwned therefore leaves m_hFont out of its
    // list, or the same font would be deleted twice.
    ui->m_hFont = ui->m_hFont12;
    return ui;
}

void CSongUI::FreeOwned(CSongUI& ui)
{
    ui.DestroyGraphics();
    for (HFONT font : {ui.m_hFont13, ui.m_hFont12, ui.m_hFont13Bold, ui.m_hFont12Bold, ui.m_hFont12Italic})
        if (font) ::DeleteObject(font);
    // Deleting null does nothing, so members whose allocation failed need no test here.
    delete ui.m_pXYPad;
    delete ui.m_pCredits;
    delete ui.m_pSkinFile;
    delete ui.m_pHotAreaAnchor;
}

// Taking the display back runs this again: the display held so far is
// given up first (see ReleaseDirectDraw).
SHORT CSongUI::InitDirectDraw(BOOL fullScreen)
{
    ReleaseDirectDraw();
    // Each -1 below leaves the interfaces made so far in their members, where ReleaseDirectDraw
    // finds them.
    if (FAILED(::DirectDrawCreate(nullptr, &m_pDirectDraw, nullptr))) return -1;
    if (FAILED(m_pDirectDraw->QueryInterface(IID_IDirectDraw2, reinterpret_cast<void**>(&m_pDirectDraw2))))
        return -1;

    DDSURFACEDESC mode{};
    mode.dwSize = sizeof(mode);
    if (FAILED(m_pDirectDraw2->GetDisplayMode(&mode))) return -1;
    // Must be set before FindGraphicsFile, which chooses the skin file by this depth.
    m_screenDepth = static_cast<WORD>(mode.ddpfPixelFormat.dwRGBBitCount);
    FindGraphicsFile("drivers\\qen5_", m_skinPath);
    // A green mask of 0x07E0 has six bits, which marks the 5-6-5 layout. A 5-5-5 display reports
    // 0x03E0 and leaves the flag 0.
    m_b565 = m_screenDepth == 16 && mode.ddpfPixelFormat.dwGBitMask == 0x07E0;
    m_pDirectDraw2->SetCooperativeLevel(nullptr, DDSCL_NORMAL);

    DDCAPS caps{};
    caps.dwSize = sizeof(caps);
    if (FAILED(m_pDirectDraw2->GetCaps(&caps, nullptr))) {
        MessageBoxText("Can't get display capabilities.");
        return -1;
    }
    m_bNonLocalVideoMemory = (caps.dwCaps2 & DDCAPS2_NONLOCALVIDMEM) != 0;

    m_bFullScreenMode = fullScreen ? 1 : 0;
    if (fullScreen) {
        // The flag was worked out from the desktop's mode; the 8-bit mode set next uses palette
        // indices and has no 5-6-5 pixels.
        m_b565 = 0;
        if (FAILED(m_pDirectDraw2->SetDisplayMode(640, 480, 8, 0, 0))) return -1;
    }

    DDSURFACEDESC primary{};
    primary.dwSize = sizeof(primary);
    primary.dwFlags = DDSD_CAPS;
    primary.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    if (FAILED(m_pDirectDraw2->CreateSurface(&primary, &m_pScreen, nullptr))) return -1;
    if (FAILED(m_pScreen->QueryInterface(IID_IDirectDrawSurface2, reinterpret_cast<void**>(&m_pScreen2))))
        return -1;

    // Comes after any mode change, so the window is measured as it stands in the new mode.
    ComputeLayout();

    IDirectDrawClipper* clipper = nullptr;
    if (FAILED(m_pDirectDraw2->CreateClipper(0, &clipper, nullptr))) return -1;
    // Ties the clipper to the main window, so that blits to the primary surface stay within the
    // window's visible part. With no main window the handle is null.
    HRESULT hr = clipper->SetHWnd(0, m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr);
    if (SUCCEEDED(hr)) hr = m_pScreen->SetClipper(clipper);
    clipper->Release();  // the surface holds it
    if (FAILED(hr)) return -1;

    // Comes last, so that the sprites are given this display only when every step that can end the
    // start has succeeded.
    CGraphicDD::SetDisplay(m_pDirectDraw2, m_pScreen, m_screenDepth);
    return 0;
}

void CSongUI::ComputeLayout()
{
    RECT window{};
    // GetWindowRect measures the whole window, frame and caption included. With no main window the
    // rectangle stays empty and the origin is that of a 0 by 0 window.
    if (m_pMainWnd) m_pMainWnd->GetWindowRect(&window);
    ComputeLayoutAt(songui::OriginForWindow(window.right - window.left, window.bottom - window.top));
}

// Every window rectangle is set from its layout value and the origin, so
// running this again (the display taken back) never moves them twice.
void CSongUI::ComputeLayoutAt(songui::LayoutOrigin origin)
{
    // Kept in members as well, for code that needs the origin itself and not a finished rectangle.
    m_originX = origin.x, m_originY = origin.y;
    const int dx = origin.x, dy = origin.y;
    m_panRect = ToRect(songui::kPanLcd, dx, dy);
    m_tempoRect = ToRect(songui::kTempoLcd, dx, dy);
    m_volumeRect = ToRect(songui::kVolumeLcd, dx, dy);
    m_pitchRect = ToRect(songui::kPitchLcd, dx, dy);
    m_trackNameRect = ToRect(songui::kTrackNameLcd, dx, dy);
    m_titleRect = ToRect(songui::kTitleLcd, dx, dy);
    m_presetNameRect = ToRect(songui::kPresetNameLcd, dx, dy);
    for (int i = 0; i < songui::kSliderModes; ++i) m_sliderRects[i] = ToRect(songui::kSliderAreas[i], dx, dy);
    for (int i = 0; i < songui::kRemixHotAreas; ++i)
        m_remixHotAreas[i] = ToRect(songui::kRemixHotAreaLayout[i], dx, dy);
    m_controlRoomHotArea = ToRect(songui::kControlRoomHotArea, dx, dy);
    for (int i = 0; i < songui::kRecordingHotAreas; ++i)
        m_recordingHotAreas[i] = ToRect(songui::kRecordingHotAreaLayout[i], dx, dy);
}

void CSongUI::FindGraphicsFile(LPCTSTR base, char* path)
{
    // The choice is made from the base name, the screen depth and a test for whether a file
    // exists; the test is passed in, so the chooser does not call FileExists itself.
    songui::GraphicsFileChoice choice = songui::ChooseGraphicsFile(
        base, m_screenDepth, [](const std::string& file) { return FileExists(file.c_str()) != 0; });
    m_bConverted = choice.converted ? 1 : 0;
    // A depth of 0 leaves the earlier m_foundDepth in place.
    if (choice.foundDepth) m_foundDepth = static_cast<WORD>(choice.foundDepth);
    // The buffer must hold MAX_PATH characters. strncpy writes no terminator when the name fills
    // the space, so the last byte is set by hand and a longer path is cut.
    std::strncpy(path, choice.path.c_str(), MAX_PATH - 1);
    path[MAX_PATH - 1] = '\0';
}

// Returns 0 on success and 0xFFFF on failure, after the user has been shown a message. It opens
// m_skinPath, so FindGraphicsFile has to run first.
DWORD CSongUI::OpenGraphicsFile()
{
    if (!m_pSkinFile || !m_pSkinFile->Open(m_skinPath)) {
        // The file object can be null, because CreateObject allocates it with nothrow; that case
        // gets the general message. Cause 11 gets its own, telling the user that the file is in
        // use.
        bool inUse = m_pSkinFile && m_pSkinFile->GetOpenCause() == kSharingViolation;
        MessageBoxById(inUse ? kIdsDataFileInUse : kIdsCannotOpenDataFile);
        return 0xFFFF;
    }
    if (!m_pSkinFile->ReadDirectory()) {
        // ReadDirectory leaves the file open when it fails. Closing it gives up the exclusive
        // hold, so the file can be opened again.
        m_pSkinFile->Close();
        MessageBoxById(kIdsCannotLoadDataFile);
        return 0xFFFF;
    }
    return 0;
}

// Also after a failed start (the shell releases then): whatever was made is
// released. The sprites drop their surfaces first, which belong to this
// display, and make them again on the next one when restored; the shell goes
// on repainting meanwhile, and the sprites, which read the display from one
// place, then draw nothing.
void CSongUI::ReleaseDirectDraw()
{
    // InitDirectDraw makes this interface first and derives the others from it, so null here means
    // there is nothing to release.
    if (!m_pDirectDraw) return;
    DropSpriteSurfaces();
    CGraphicDD::SetDisplay(nullptr, nullptr, m_screenDepth);
    // Released in the reverse of the order they were made. m_pDirectDraw goes last, and once it is
    // null a repeated call returns at the top.
    ReleaseInterface(m_pScreen2);
    ReleaseInterface(m_pScreen);
    ReleaseInterface(m_pDirectDraw2);
    ReleaseInterface(m_pDirectDraw);
}
