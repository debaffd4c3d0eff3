// DirectDraw sprites on a real (Wine) screen: keyed blits, reloads, .bmp
// files, and a screenshot of each generated skin's Remixing Studio.
#include "render/GraphicDD.h"

#include "Bmp.h"
#include "mfc/Archive.h"
#include "mfc/MemFile.h"
#include "Palette.h"
#include "model/PerformanceSwitches.h"
#include "RenderTestSupport.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <list>
#include <memory>
#include <set>
#include <vector>

namespace {

using skin::Bytes;
using skin::Canvas;
using skin::Rgb;

// Gives each test a visible window and a DirectDraw primary surface at whatever depth the desktop
// has; the tests adapt to m_depth and do not set a mode. The primary surface covers the whole
// screen, so drawing tests pass the window's origin, m_x and m_y, to LoadSurface and DrawAt to
// land inside the window. CGraphicDD holds the display in static state, set here and cleared in
// TearDown.
class GraphicDDTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "VelmaroSpriteTest";
        wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
        // The result is not checked: the class stays registered after the first test, so later
        // calls in the same process fail harmlessly and CreateWindowA finds the existing class.
        RegisterClassA(&wc);
        // A popup without a border has a client area as large as the window, and 660 x 500 leaves
        // room for the 640 x 480 layout.
        m_window = CreateWindowA("VelmaroSpriteTest", "sprites", WS_POPUP | WS_VISIBLE, 0, 0, 660, 500, nullptr, nullptr,
                                 wc.hInstance, nullptr);
        ASSERT_NE(m_window, nullptr);
        SetForegroundWindow(m_window);
        IDirectDraw* first = nullptr;
        ASSERT_EQ(DirectDrawCreate(nullptr, &first, nullptr), DD_OK);
        ASSERT_EQ(first->QueryInterface(IID_IDirectDraw2, reinterpret_cast<void**>(&m_dd)), S_OK);
        // QueryInterface took a reference of its own for m_dd, so the first interface can go at
        // once.
        first->Release();
        // Normal cooperation leaves the desktop's mode alone and lets GDI read the window back in
        // Screenshot.
        ASSERT_EQ(m_dd->SetCooperativeLevel(m_window, DDSCL_NORMAL), DD_OK);
        DDSURFACEDESC desc{};
        // DirectDraw refuses a description whose dwSize is not filled in; the same holds for the
        // mode below.
        desc.dwSize = sizeof desc;
        desc.dwFlags = DDSD_CAPS;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
        ASSERT_EQ(m_dd->CreateSurface(&desc, &m_screen, nullptr), DD_OK);
        IDirectDrawClipper* clipper = nullptr;
        ASSERT_EQ(m_dd->CreateClipper(0, &clipper, nullptr), DD_OK);
        // The clipper follows the window's visible region, so blits to the primary surface do not
        // spill over other windows. SetClipper keeps its own reference, which is why the local one
        // is released.
        clipper->SetHWnd(0, m_window);
        m_screen->SetClipper(clipper);
        clipper->Release();
        DDSURFACEDESC mode{};
        mode.dwSize = sizeof mode;
        ASSERT_EQ(m_dd->GetDisplayMode(&mode), DD_OK);
        m_depth = (int)mode.ddpfPixelFormat.dwRGBBitCount;
        // The green mask tells the two 16-bit layouts apart: 0x07E0 is six bits of green, while a
        // 5-5-5 display has 0x03E0.
        m_is565 = m_depth == 16 && mode.ddpfPixelFormat.dwGBitMask == 0x07E0;
        POINT origin{0, 0};
        ClientToScreen(m_window, &origin);
        m_x = origin.x;
        m_y = origin.y;
        CGraphicDD::SetDisplay(m_dd, m_screen, m_depth);
        // Lets the window handle its pending messages before a test draws; an erase handled later
        // would paint the black background over the sprites.
        PumpMessages();
    }

    // Runs even when an ASSERT has stopped SetUp halfway, so each handle is tested before it is
    // released. Sprites are locals of the test bodies and are gone by now.
    void TearDown() override {
        // The static pointers are cleared before the objects they point to are released.
        CGraphicDD::SetDisplay(nullptr, nullptr, 16);
        // One test switches the graphics off; turning them on here restores them for the next test
        // even if that one ended early.
        CGraphicDD::s_bGraphicsOn = TRUE;
        if (m_screen) m_screen->Release();
        if (m_dd) m_dd->Release();
        if (m_window) DestroyWindow(m_window);
    }

    // PeekMessageA returns at once when the queue is empty, so this drains what is there and does
    // not wait.
    static void PumpMessages() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }

    // The screen's pixel value for pure magenta.
    DWORD MagentaKey() const {
        // At 8 bits the value is a palette index, not a colour.
        if (m_depth == 8) return 253;
        // Full red and full blue without green: 31 << 11 | 31 is 0xF81F for 5-6-5, and 31 << 10 |
        // 31 is 0x7C1F for 5-5-5.
        if (m_depth == 16) return m_is565 ? 0xF81F : 0x7C1F;
        return 0xFF00FF;
    }

    // Pixel (x, y) of a locked sprite surface, in the screen's format.
    DWORD PixelOf(CGraphicDD& sprite, int x, int y) {
        EXPECT_TRUE(sprite.Lock());
        // Rows are a pitch apart, which may be more than the width in bytes. At 32 bits, x = 10
        // lies 40 bytes into its row.
        const BYTE* p = sprite.LockedBits() + (ptrdiff_t)sprite.LockedPitch() * y + x * (m_depth / 8);
        DWORD v = 0;
        // At most three bytes are copied into a zeroed value, so a 32-bit pixel compares equal to
        // its 0xRRGGBB colour whatever its fourth byte holds.
        std::memcpy(&v, p, (size_t)std::min(m_depth / 8, 3));
        sprite.Unlock();
        return v;
    }

    // The colour bytes of a sprite's surface (a 32-bit pixel's fourth byte is not the sprite's).
    std::vector<BYTE> SurfaceBytes(CGraphicDD& sprite) {
        EXPECT_TRUE(sprite.Lock());
        std::vector<BYTE> bytes;
        const int size = m_depth / 8;
        for (int y = 0; y < sprite.Height(); ++y) {
            // Goes row by row and leaves out the padding between width and pitch, so two surfaces
            // compare by their pixels alone.
            const BYTE* row = sprite.LockedBits() + (ptrdiff_t)sprite.LockedPitch() * y;
            for (int x = 0; x < sprite.Width(); ++x)
                bytes.insert(bytes.end(), row + x * size, row + x * size + std::min(size, 3));
        }
        sprite.Unlock();
        return bytes;
    }

    // Returns void because the ASSERT macros leave the function with a plain return. A failure
    // therefore ends this helper but not the test that called it.
    static void OpenSkin(CGraphicsDataFile& file, const std::string& name) {
        ASSERT_TRUE(file.Open(rendertest::SkinPath(name).c_str())) << name;
        ASSERT_TRUE(file.ReadDirectory()) << name;
    }

    // Item `item` of `file` loaded at (x, y); the start picture (item 3)
    // takes the 8-bit skin's palette, as the renderer loads it first.
    std::unique_ptr<CGraphicDD> Loaded(CGraphicsDataFile& file, UINT item, int x = 0, int y = 0) {
        auto sprite = std::make_unique<CGraphicDD>(&file, item, TRUE, FALSE);
        sprite->Set565(m_is565);
        EXPECT_TRUE(sprite->LoadSurface(x, y, m_depth, item == 3)) << item;
        return sprite;
    }

    // Items are numbered from 1 in the order of the list: the first entry is item 1 to CGraphicDD.
    std::string WriteSkin(const std::vector<skin::KdfItem>& items) {
        std::string path = testsupport::ScratchDir("sprites") + "/test.kdf";
        rendertest::WriteFile(path, skin::WriteKdf(items));
        return path;
    }

    // Saves the window's pixels under the layout as a BMP artefact.
    // `pixels` (when given) receives the window's 640 x 480 pixels, top row
    // first, as 0xRRGGBB.
    void Screenshot(const std::string& name, std::set<DWORD>* colours = nullptr, std::vector<DWORD>* pixels = nullptr) {
        HDC window = GetDC(m_window);
        BITMAPINFO info{};
        // A positive height makes the bitmap bottom-up, the row order of a BMP file, so its bits
        // can be copied to the file unchanged.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 640, 480, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP dib = CreateDIBSection(window, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HDC memory = CreateCompatibleDC(window);
        HGDIOBJ old = SelectObject(memory, dib);
        BitBlt(memory, 0, 0, 640, 480, window, 0, 0, SRCCOPY);
        // GDI may batch the BitBlt; the bitmap's memory can be read directly only after the flush.
        GdiFlush();
        // 54 bytes are the 14-byte file header and the 40-byte info header. A row of 640 * 3 =
        // 1920 bytes is already a multiple of 4 and needs no padding.
        Bytes file(54 + 640 * 3 * 480);
        file[0] = 'B', file[1] = 'M';
        skin::PutU32(file, 2, (uint32_t)file.size());
        skin::PutU32(file, 10, 54);
        std::memcpy(file.data() + 14, &info.bmiHeader, 40);
        std::memcpy(file.data() + 54, bits, 640 * 3 * 480);
        rendertest::WriteFile(rendertest::ArtefactPath(name), file);
        if (colours)
            for (size_t i = 54; i + 2 < file.size(); i += 3) colours->insert(file[i] | file[i + 1] << 8 | file[i + 2] << 16);
        if (pixels) {
            pixels->assign(640 * 480, 0);
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x) {
                    // The window's top left pixel (0, 0) is in the last stored row: 54 + 479 *
                    // 1920 = 919734.
                    const size_t i = 54 + (size_t)(479 - y) * 640 * 3 + (size_t)x * 3;  // bottom-up rows
                    (*pixels)[(size_t)y * 640 + x] = file[i] | file[i + 1] << 8 | file[i + 2] << 16;
                }
        }
        // A bitmap cannot be deleted while it is selected into a device context, so the old one
        // goes back first.
        SelectObject(memory, old);
        DeleteDC(memory);
        DeleteObject(dib);
        ReleaseDC(m_window, window);
    }

    // Names the screen in the screenshot's file name. Without the variable it is only the depth,
    // such as "16bit", so 5-6-5 and 5-5-5 runs share a name unless the variable tells them apart.
    std::string ScreenName() const {
        const char* name = std::getenv("VELMARO_SCREEN_NAME");
        return name ? name : std::to_string(m_depth) + "bit";
    }

    HWND m_window = nullptr;
    IDirectDraw2* m_dd = nullptr;
    IDirectDrawSurface* m_screen = nullptr;
    int m_depth = 0;
    bool m_is565 = false;
    int m_x = 0, m_y = 0;
};

TEST_F(GraphicDDTest, KeyedBlitLeavesTheBackgroundWhereTheItemIsMagenta) {
    Canvas back(8, 8, Rgb{30, 160, 60});
    // Columns 0 to 3 are cleared to the key below and columns 4 to 7 stay red; the checks read x =
    // 1 for the first half and x = 6 for the second.
    Canvas sprite(8, 8, Rgb{220, 40, 30});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x) sprite.Clear(x, y);
    // One palette covers both canvases, since an 8-bit skin's items share the palette of the item
    // loaded with TRUE.
    skin::Palette palette({&back, &sprite});
    // Item 4 is 200 bytes of 0x42, so it begins "BB" where a bitmap begins "BM".
    std::string path = WriteSkin({{"back", 0, 0, skin::EncodeBmp(back, 8, &palette)},
                                  {"keyed", 0, 0, skin::EncodeBmp(sprite, 8, &palette)},
                                  {"probe", 0, 0, skin::EncodeBmp(back, 8, &palette)},
                                  {"garbage", 0, 0, Bytes(200, 0x42)}});
    CGraphicsDataFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    ASSERT_TRUE(file.ReadDirectory());
    CGraphicDD background(&file, 1, TRUE, FALSE), keyed(&file, 2, TRUE, FALSE),
        probe(&file, 3, TRUE, FALSE), broken(&file, 4, TRUE, FALSE);
    for (CGraphicDD* s : {&background, &keyed, &probe}) s->Set565(m_is565);
    ASSERT_TRUE(background.LoadSurface(m_x, m_y, m_depth, TRUE));
    ASSERT_TRUE(keyed.LoadSurface(m_x, m_y, m_depth, FALSE));
    ASSERT_TRUE(probe.LoadSurface(m_x, m_y, m_depth, FALSE));
    EXPECT_FALSE(broken.LoadSurface(m_x, m_y, m_depth, FALSE));  // not a BMP: refused
    EXPECT_EQ(broken.Surface(), nullptr);

    keyed.SetColorKey(MagentaKey());
    background.DrawAt(m_x, m_y);
    keyed.DrawAt(m_x, m_y);
    // The probe has the same size and place as the other two, so after the capture its pixel (x,
    // y) is what the window shows at that point of the sprites.
    ASSERT_EQ(probe.CaptureScreen(), DD_OK);
    EXPECT_EQ(PixelOf(probe, 1, 3), PixelOf(background, 1, 3));
    EXPECT_EQ(PixelOf(probe, 6, 3), PixelOf(keyed, 6, 3));
    // Guards the two checks above: if background and sprite had the same colour at x = 6, they
    // would pass without the sprite being drawn.
    EXPECT_NE(PixelOf(background, 6, 3), PixelOf(keyed, 6, 3));

    // Drawn plainly, the magenta half covers the background.
    CGraphicDD plain(&file, 2, TRUE, FALSE);
    plain.Set565(m_is565);
    ASSERT_TRUE(plain.LoadSurface(m_x, m_y, m_depth, FALSE));
    plain.DrawAt(m_x, m_y);
    ASSERT_EQ(probe.CaptureScreen(), DD_OK);
    EXPECT_EQ(PixelOf(probe, 1, 3), MagentaKey() & (m_depth == 8 ? 0xFFu : 0xFFFFFFu));
}

TEST_F(GraphicDDTest, ReloadedSurfaceHasTheSamePixels) {
    // The 8-bit skin has to load at every depth; the deeper skins are tried only on a display of
    // their own depth.
    std::vector<std::string> files = {"qen5_8.kdf"};
    if (m_depth == 16) files.push_back("qen5_16.kdf");
    if (m_depth == 24) files.push_back("qen5_24.kdf");
    for (const std::string& name : files) {
        CGraphicsDataFile file;
        ASSERT_TRUE(file.Open(rendertest::SkinPath(name).c_str())) << name;
        ASSERT_TRUE(file.ReadDirectory());
        CGraphicDD start(&file, 3, FALSE, TRUE), light(&file, 24, TRUE, TRUE);
        start.Set565(m_is565);
        light.Set565(m_is565);
        ASSERT_TRUE(start.LoadSurface(0, 0, m_depth, TRUE)) << name;
        ASSERT_TRUE(light.LoadSurface(0, 0, m_depth, FALSE)) << name;
        EXPECT_EQ(light.PlacementX(), 22);
        EXPECT_EQ(light.Width(), 34);
        std::vector<BYTE> before = SurfaceBytes(light);
        ASSERT_TRUE(light.Lock());
        // Fills the 34 pixels of each row and leaves the padding alone, so the surface differs
        // from the loaded picture without being lost.
        for (int y = 0; y < light.Height(); ++y) std::memset(light.LockedBits() + (ptrdiff_t)light.LockedPitch() * y, 0x5A, 34 * (m_depth / 8));
        light.Unlock();
        EXPECT_TRUE(light.RestoreIfLost(0, 0));  // nothing lost: nothing reloaded
        // The 0x5A fill is still there, which shows that RestoreIfLost did not reload a surface
        // that was not lost.
        EXPECT_NE(SurfaceBytes(light), before);
        ASSERT_TRUE(light.LoadSurface(0, 0, m_depth, FALSE));  // the reload step after a loss
        EXPECT_EQ(SurfaceBytes(light), before) << name;
    }
}

TEST_F(GraphicDDTest, BitmapFileIsCentredInTheLayout) {
    Canvas picture(320, 240, Rgb{20, 80, 200});
    skin::Palette palette({&picture});
    std::string dir = testsupport::ScratchDir("splash");
    rendertest::WriteFile(dir + "/splash.bmp", skin::EncodeBmp(picture, 8, &palette));
    CGraphicDD splash;
    splash.Set565(m_is565);
    ASSERT_TRUE(splash.LoadBitmapFile((dir + "/splash.bmp").c_str(), m_x, m_y, m_depth));
    // Centred in 640 x 480: (640 - 320) / 2 = 160 across and (480 - 240) / 2 = 120 down.
    EXPECT_EQ(splash.PlacementX(), 160);
    EXPECT_EQ(splash.PlacementY(), 120);
    // The placement is in layout coordinates, while DestRect is on the screen and so includes the
    // window's origin. The bottom is 120 + 240 = 360 below it.
    EXPECT_EQ(splash.DestRect().left, m_x + 160);
    EXPECT_EQ(splash.DestRect().bottom, m_y + 360);
    EXPECT_TRUE(splash.HasPalette());

    Bytes cut = skin::EncodeBmp(picture, 8, &palette);
    // Half the file keeps the headers intact but ends before the 320 * 240 pixel bytes they
    // promise.
    cut.resize(cut.size() / 2);
    rendertest::WriteFile(dir + "/cut.bmp", cut);
    CGraphicDD other;
    EXPECT_FALSE(other.LoadBitmapFile((dir + "/cut.bmp").c_str(), 0, 0, m_depth));
    EXPECT_FALSE(other.LoadBitmapFile((dir + "/missing.bmp").c_str(), 0, 0, m_depth));
}

TEST_F(GraphicDDTest, PlaceholdersAreNotDrawnAndHitTestsAreHalfOpen) {
    Canvas one(1, 1, Rgb{1, 2, 3}), two(2, 1, Rgb{1, 2, 3});
    skin::Palette palette({&one});
    std::string path = WriteSkin({{"one", 5, 5, skin::EncodeBmp(one, 8, &palette)}, {"two", 5, 5, skin::EncodeBmp(two, 8, &palette)}});
    CGraphicsDataFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    ASSERT_TRUE(file.ReadDirectory());
    CGraphicDD a(&file, 1, TRUE, FALSE), b(&file, 2, TRUE, FALSE);
    ASSERT_TRUE(a.LoadSurface(0, 0, m_depth, FALSE));
    ASSERT_TRUE(b.LoadSurface(0, 0, m_depth, FALSE));
    // A copy is needed, because DestRect gives a reference to the sprite's own rectangle and would
    // follow any change.
    RECT before = a.DestRect();
    a.DrawAt(100, 100);
    EXPECT_TRUE(EqualRect(&before, &a.DestRect()));  // never drawn
    b.DrawAt(100, 100);
    // The item's place is added to the origin: 100 + 5 = 105. With a size of 2 x 1 it covers x 105
    // and 106 and y 105, so 107 and 106 are the first points outside.
    EXPECT_EQ(b.DestRect().left, 105);
    EXPECT_TRUE(b.HitTest(105, 105));
    EXPECT_FALSE(b.HitTest(107, 105));
    EXPECT_FALSE(b.HitTest(105, 106));
}

TEST_F(GraphicDDTest, GraphicsOffLoadsAndDrawsNothing) {
    CGraphicsDataFile file;
    ASSERT_TRUE(file.Open(rendertest::SkinPath("qen5_8.kdf").c_str()));
    ASSERT_TRUE(file.ReadDirectory());
    CGraphicDD sprite(&file, 24, TRUE, FALSE);
    CGraphicDD::s_bGraphicsOn = FALSE;
    // With graphics off, loading and blitting report success without doing anything, so a caller
    // does not take the switch for a failure.
    EXPECT_EQ(sprite.LoadSurface(0, 0, m_depth, FALSE), 1);
    EXPECT_EQ(sprite.Surface(), nullptr);
    EXPECT_EQ(sprite.Blt(), 1);
    EXPECT_EQ(sprite.BltKeyed(), 1);
}

TEST_F(GraphicDDTest, ArchiveFormRebuildsTheSurface) {
    CGraphicsDataFile file;
    ASSERT_TRUE(file.Open(rendertest::SkinPath("qen5_8.kdf").c_str()));
    ASSERT_TRUE(file.ReadDirectory());
    CGraphicDD start(&file, 3, FALSE, FALSE), light(&file, 30, TRUE, FALSE);
    start.Set565(m_is565);
    light.Set565(m_is565);
    ASSERT_TRUE(start.LoadSurface(0, 0, m_depth, TRUE));
    ASSERT_TRUE(light.LoadSurface(0, 0, m_depth, FALSE));
    light.SetColorKey(MagentaKey());
    CMemFile memory;
    {
        // The inner scope closes the archive, which flushes what it buffers into the memory file
        // before that is rewound and read.
        CArchive ar(&memory, CArchive::store);
        light.Serialize(ar);
    }
    memory.SeekToBegin();
    // The copy has no data file and no item number of its own, so its size, place, colour key and
    // pixels can come only from the archive.
    CGraphicDD copy;
    {
        CArchive ar(&memory, CArchive::load);
        copy.Serialize(ar);
    }
    EXPECT_EQ(copy.Width(), light.Width());
    EXPECT_EQ(copy.PlacementX(), light.PlacementX());
    EXPECT_TRUE(copy.IsColorKeyed());
    EXPECT_EQ(SurfaceBytes(copy), SurfaceBytes(light));
}

// The screen's pixel value for an RGB colour (16 bits: as the 5-6-5 or
// 5-5-5 display takes it).
DWORD ScreenValue(int depth, bool is565, Rgb c) {
    // The low bits are cut off, not rounded. Rgb{200, 40, 120} gives 25, 10 and 15 in 5-6-5, which
    // is 0xC94F; in 5-5-5 green becomes 5 and the value is 0x64AF.
    if (depth == 16)
        return is565 ? (DWORD)((c.r >> 3) << 11 | (c.g >> 2) << 5 | (c.b >> 3))
                     : (DWORD)((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
    return (DWORD)c.r << 16 | (DWORD)c.g << 8 | c.b;
}

TEST_F(GraphicDDTest, ScreenshotOfEachSkinsRemixingStudio) {
    std::vector<std::string> files = {"qen5_8.kdf"};
    if (m_depth == 16) files.push_back("qen5_16.kdf");
    if (m_depth == 24) files.push_back("qen5_24.kdf");
    for (const std::string& name : files) {
        CGraphicsDataFile file;
        ASSERT_TRUE(file.Open(rendertest::SkinPath(name).c_str()));
        ASSERT_TRUE(file.ReadDirectory());
        CGraphicDD start(&file, 3, FALSE, FALSE), remix(&file, 4, TRUE, FALSE);
        start.Set565(m_is565);
        remix.Set565(m_is565);
        ASSERT_TRUE(start.LoadSurface(m_x, m_y, m_depth, TRUE)) << name;
        ASSERT_TRUE(remix.LoadSurface(m_x, m_y, m_depth, FALSE)) << name;
        // A few controls in their lit states over the background.
        std::list<CGraphicDD> lit;
        remix.DrawAt(m_x, m_y);
        // The order matters: a sprite later in the list is drawn over the earlier ones, and
        // coveredAfter below relies on the list being in drawing order.
        for (int item : {24, 26, 45, 61, 183, 214, 232, 415, 457, 467, 475}) {
            // A list leaves its elements where they are as it grows, so sprites that already hold
            // a surface are not copied or moved.
            CGraphicDD& s = lit.emplace_back(&file, (UINT)item, TRUE, FALSE);
            s.Set565(m_is565);
            ASSERT_TRUE(s.LoadSurface(m_x, m_y, m_depth, FALSE));
            s.SetColorKey(MagentaKey());
            s.DrawAt(m_x, m_y);
        }
        std::set<DWORD> colours;
        std::vector<DWORD> shown;
        // Cutting the four characters of ".kdf" gives names such as remix-qen5_8-on-16bit.bmp.
        Screenshot("remix-" + name.substr(0, name.size() - 4) + "-on-" + ScreenName() + ".bmp", &colours, &shown);
        // A black window or a single flat fill has only a few colours, so this catches a studio
        // that was not drawn at all, at 8 bits as well.
        EXPECT_GT(colours.size(), 40u) << name;
        if (m_depth == 8) continue;  // the window's pixels pass through the system palette there
        // The screen holds each sprite's own pixels where it was drawn last:
        // a lit control's first opaque pixel that no later one covers, and
        // the background where none of them lies.
        auto onScreen = [&](int layoutX, int layoutY) {
            const DWORD rgb = shown[(size_t)layoutY * 640 + layoutX];
            // The screenshot is 24-bit whatever the display, so its colour is brought back to the
            // screen's own format before it is compared with a locked surface's pixel.
            return ScreenValue(m_depth, m_is565, Rgb{(uint8_t)(rgb >> 16), (uint8_t)(rgb >> 8), (uint8_t)rgb});
        };
        auto coveredAfter = [&](std::list<CGraphicDD>::iterator from, int screenX, int screenY) {
            // Starts behind the sprite itself, since only those drawn after it can have changed
            // its pixels on the screen.
            for (auto it = std::next(from); it != lit.end(); ++it)
                if (it->HitTest(screenX, screenY)) return true;
            return false;
        };
        const DWORD key = MagentaKey();
        size_t itemsChecked = 0;  // one lit state may lie wholly under a later one
        for (auto it = lit.begin(); it != lit.end(); ++it) {
            bool checked = false;
            for (int y = 0; y < it->Height() && !checked; ++y)
                for (int x = 0; x < it->Width() && !checked; ++x) {
                    const int screenX = it->DestRect().left + x, screenY = it->DestRect().top + y;
                    const DWORD own = PixelOf(*it, x, y);
                    // A key pixel was not drawn, and a covered one belongs to another sprite;
                    // neither can be compared. The first pixel left over decides for this sprite.
                    if (own == key || coveredAfter(it, screenX, screenY)) continue;
                    EXPECT_EQ(onScreen(screenX - m_x, screenY - m_y), own) << name << " item " << it->ItemNumber();
                    checked = true;
                }
            itemsChecked += checked ? 1 : 0;
        }
        // Of the 11 sprites at least 10 must have had a pixel to compare, so the loop cannot pass
        // by skipping them.
        EXPECT_GE(itemsChecked, lit.size() - 1) << name;
        int backgroundChecked = 0;
        // Steps of 47 and 53 spread 11 rows of 12 points, 132 in all, over the layout. More than
        // 100 must remain once those under a lit control are left out.
        for (int y = 5; y < 480; y += 47)
            for (int x = 7; x < 640; x += 53) {
                bool underLit = false;
                for (auto it = lit.begin(); it != lit.end() && !underLit; ++it) underLit = it->HitTest(m_x + x, m_y + y);
                // Turns the layout point into one of the background's own pixels; a point outside
                // its surface is skipped below, as PixelOf does not check its range.
                const int sx = x - (remix.DestRect().left - m_x), sy = y - (remix.DestRect().top - m_y);
                if (underLit || sx < 0 || sy < 0 || sx >= remix.Width() || sy >= remix.Height()) continue;
                EXPECT_EQ(onScreen(x, y), PixelOf(remix, sx, sy)) << name << " background at " << x << "," << y;
                ++backgroundChecked;
            }
        EXPECT_GT(backgroundChecked, 100) << name;
    }
}

// A 24-bit picture (the usual form of a mix's picture) shows in its colours
// on a 16 or 32-bit display, not as a black rectangle.
TEST_F(GraphicDDTest, TwentyFourBitPictureShowsInItsColours) {
    // ScreenValue has no 8-bit form: a pixel there is an index, which cannot be worked out from
    // the colour alone.
    if (m_depth == 8) GTEST_SKIP() << "the picture goes through the palette there";
    const Rgb colour{200, 40, 120};
    std::string dir = testsupport::ScratchDir("deep-picture");
    rendertest::WriteFile(dir + "/mix.bmp", skin::EncodeBmp(Canvas(64, 32, colour), 24, nullptr));
    CGraphicDD picture;
    picture.Set565(m_is565);
    ASSERT_TRUE(picture.LoadBitmapFile((dir + "/mix.bmp").c_str(), m_x, m_y, m_depth));
    EXPECT_EQ(PixelOf(picture, 10, 10), ScreenValue(m_depth, m_is565, colour));
    EXPECT_EQ(picture.DrawAt(m_x, m_y), 1);
}

// One sprite shows one picture after another (a mix's picture, then the
// next mix's): each is drawn whole at its own size, whatever the last one was.
TEST_F(GraphicDDTest, ASecondPictureOfAnotherSizeGetsItsOwnSurface) {
    std::string dir = testsupport::ScratchDir("picture-sizes");
    const Rgb first{200, 40, 120}, second{30, 160, 90};
    rendertest::WriteFile(dir + "/small.bmp", skin::EncodeBmp(Canvas(64, 32, first), 24, nullptr));
    rendertest::WriteFile(dir + "/wide.bmp", skin::EncodeBmp(Canvas(200, 16, second), 24, nullptr));
    rendertest::WriteFile(dir + "/tiny.bmp", skin::EncodeBmp(Canvas(8, 4, first), 24, nullptr));
    CGraphicDD picture;
    picture.Set565(m_is565);
    // The sizes are chosen so that neither of the first two fits in the other: 200 x 16 is wider
    // but lower than 64 x 32. Then comes a much smaller picture, and the wide one again after it.
    struct Step { const char* file; int width, height; Rgb colour; } const steps[] = {
        {"small.bmp", 64, 32, first}, {"wide.bmp", 200, 16, second}, {"tiny.bmp", 8, 4, first}, {"wide.bmp", 200, 16, second}};
    for (const Step& step : steps) {
        ASSERT_TRUE(picture.LoadBitmapFile((dir + "/" + step.file).c_str(), m_x, m_y, m_depth)) << step.file;
        EXPECT_EQ(picture.Width(), step.width) << step.file;
        EXPECT_EQ(picture.Height(), step.height) << step.file;
        EXPECT_EQ(picture.SourceRect().right, step.width) << step.file;
        EXPECT_EQ(picture.SourceRect().bottom, step.height) << step.file;
        // The bottom right pixel is the one a surface kept from the previous picture would lack:
        // (199, 15) lies outside 64 x 32.
        if (m_depth != 8) EXPECT_EQ(PixelOf(picture, step.width - 1, step.height - 1), ScreenValue(m_depth, m_is565, step.colour)) << step.file;
        EXPECT_EQ(picture.DrawAt(m_x, m_y), 1) << step.file;
    }
}

// A picture file whose header lies (sizes far beyond the file, a negative
// width, a 4-byte file) is refused before any of its values is used.
TEST_F(GraphicDDTest, PictureFilesWithLyingHeadersAreRefused) {
    std::string dir = testsupport::ScratchDir("lying-pictures");
    const Bytes good = skin::EncodeBmp(Canvas(16, 8, Rgb{1, 2, 3}), 24, nullptr);
    // Offsets in the file: 10 is where the pixels start, 18 the width, 22 the height. Sums in 32
    // bits would mislead here: the good picture has 8 rows of 48 bytes, and 0xFFFFFF00 + 384 wraps
    // round to 128, which is inside the file.
    struct Case { const char* what; size_t at; uint32_t value; } const cases[] = {
        {"width of most of the address space", 18, 0x80000000u},
        {"negative width", 18, (uint32_t)-16},
        {"huge height with a small image size", 22, 0x7FFFFFFFu},
        {"pixels far past the end", 10, 0xFFFFFF00u},
    };
    CGraphicDD picture;
    picture.Set565(m_is565);
    for (const Case& c : cases) {
        // Starts again from the good file, so each case has one lying value besides the image
        // size.
        Bytes bad = good;
        skin::PutU32(bad, c.at, c.value);
        skin::PutU32(bad, 34, 16);  // biSizeImage: small
        rendertest::WriteFile(dir + "/bad.bmp", bad);
        EXPECT_FALSE(picture.LoadBitmapFile((dir + "/bad.bmp").c_str(), m_x, m_y, m_depth)) << c.what;
    }
    rendertest::WriteFile(dir + "/short.bmp", Bytes{'B', 'M', 0, 0});
    EXPECT_FALSE(picture.LoadBitmapFile((dir + "/short.bmp").c_str(), m_x, m_y, m_depth));
    // The same sprite then takes the undamaged file, so the refusals have not left it unusable.
    rendertest::WriteFile(dir + "/good.bmp", good);
    EXPECT_TRUE(picture.LoadBitmapFile((dir + "/good.bmp").c_str(), m_x, m_y, m_depth));
}

// A mix's 8-bit picture brings its own colours; the skin's sprites reloaded
// after it (a lost surface) keep theirs.
TEST_F(GraphicDDTest, APicturesColoursNeverChangeTheSkins) {
    CGraphicsDataFile file;
    OpenSkin(file, "qen5_8.kdf");
    auto start = Loaded(file, 3);
    auto button = Loaded(file, 170);
    const std::vector<BYTE> before = SurfaceBytes(*button);

    // 64 x 64 pixels, each of another colour, are far more than a palette holds, so the picture's
    // palette is filled with its own gradient and has little in common with the skin's.
    Canvas art(64, 64, Rgb{0, 0, 0});
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) art.Set(x, y, Rgb{(uint8_t)(x * 4), (uint8_t)(y * 4), (uint8_t)(255 - x * 2)});
    skin::Palette own({&art});
    std::string dir = testsupport::ScratchDir("mix-picture");
    rendertest::WriteFile(dir + "/mix.bmp", skin::EncodeBmp(art, 8, &own));
    CGraphicDD picture;
    picture.Set565(m_is565);
    ASSERT_TRUE(picture.LoadBitmapFile((dir + "/mix.bmp").c_str(), m_x, m_y, m_depth));
    picture.DrawAt(m_x, m_y);

    ASSERT_TRUE(button->LoadSurface(0, 0, m_depth, FALSE));  // the reload after a lost surface
    // The button's pixels are indices into the skin's palette; had the picture's palette taken its
    // place, the reloaded surface would differ.
    EXPECT_EQ(SurfaceBytes(*button), before);
}

// The skin issue's rule: an item whose depth is not its file's is left
// unloaded (it would draw black), so the skin is reported.
TEST_F(GraphicDDTest, AnItemOfAnotherDepthThanItsFileIsRefused) {
    Canvas art(8, 8, Rgb{10, 200, 30});
    skin::Palette palette({&art});
    std::string path = WriteSkin({{"eight", 0, 0, skin::EncodeBmp(art, 8, &palette)},
                                  {"deep", 0, 0, skin::EncodeBmp(art, 24, nullptr)}});
    CGraphicsDataFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    ASSERT_TRUE(file.ReadDirectory());
    CGraphicDD eight(&file, 1, TRUE, FALSE), deep(&file, 2, TRUE, FALSE);
    // Tells each sprite the depth its file should have. The 24-bit item is then refused on any
    // display, even one that is itself 24-bit.
    eight.SetItemDepth(8);
    deep.SetItemDepth(8);
    EXPECT_TRUE(eight.LoadSurface(0, 0, m_depth, FALSE));
    EXPECT_FALSE(deep.LoadSurface(0, 0, m_depth, FALSE));
    EXPECT_EQ(deep.Surface(), nullptr);
}

// A stored sprite read into one that already has a smaller surface fills
// that surface as far as it reaches and no further.
TEST_F(GraphicDDTest, ArchiveFormIntoASmallerSurfaceStaysInside) {
    CGraphicsDataFile file;
    OpenSkin(file, "qen5_8.kdf");
    auto start = Loaded(file, 3);
    auto light = Loaded(file, 30);
    // The test depends on the stored picture being wider than the surface it is read into; without
    // that nothing would have to be cut off.
    ASSERT_LT(light->Width(), start->Width());
    const int width = light->Width(), height = light->Height();
    CMemFile memory;
    {
        CArchive ar(&memory, CArchive::store);
        start->Serialize(ar);
    }
    memory.SeekToBegin();
    {
        CArchive ar(&memory, CArchive::load);
        light->Serialize(ar);
    }
    EXPECT_EQ(light->Width(), width);
    EXPECT_EQ(light->Height(), height);
    // The four corners must match the same coordinates of the larger picture, so it is cut at the
    // right and bottom and not scaled. The lower corners would also show rows read at the wrong
    // stride.
    for (int y : {0, height - 1})
        for (int x : {0, width - 1}) EXPECT_EQ(PixelOf(*light, x, y), PixelOf(*start, x, y)) << x << "," << y;
}

// With the switch for pumping while drawing on, the synthesizer is pumped
// after every blit; with it off, never.
TEST_F(GraphicDDTest, BlitsPumpTheAudioOnlyWithTheSwitchOn) {
    CGraphicsDataFile file;
    OpenSkin(file, "qen5_8.kdf");
    auto start = Loaded(file, 3);
    auto light = Loaded(file, 30, m_x, m_y);
    // Static, so that the lambda below needs no capture and converts to a plain function pointer.
    // It is set to 0 separately because the value outlives one run of the test.
    static int pumps;
    pumps = 0;
    CGraphicDD::s_pfnRefillAudio = [] { ++pumps; };
    const int saved = g_PerformanceSwitches.pumpWhileDrawing;
    // Three pumps with the switch on: one each for Blt, BltKeyed and FillRect.
    struct Case { int on; int expected; } cases[] = {{0, 0}, {1, 3}};
    for (const Case& c : cases) {
        pumps = 0;
        g_PerformanceSwitches.pumpWhileDrawing = c.on;
        light->Blt();
        light->BltKeyed();
        light->FillRect(RECT{0, 0, 4, 4}, 0);
        EXPECT_EQ(pumps, c.expected) << "switch " << c.on;
    }
    // The switch and the callback are global, so both are put back for the tests that follow.
    g_PerformanceSwitches.pumpWhileDrawing = saved;
    CGraphicDD::s_pfnRefillAudio = nullptr;
}

}  // namespace
