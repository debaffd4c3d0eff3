// The renderer's start-up on a real screen: DirectDraw in a window, the
// layout origin, the skin file and its errors, every sprite of the skin, the
// splash, restoring and freeing the sprites.
#include "SongUIScreen.h"

#include "Bmp.h"
#include "RenderTestSupport.h"
#include "SkinManifest.h"
#include "render/GraphicDD.h"
#include "render/GraphicsDataFile.h"
#include "render/SkinSpriteTable.h"
#include "tests/support/TestPaths.h"

#include <cstdio>
#include <filesystem>

namespace rendertest {
namespace {

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class SongUIStartup : public SongUIScreen {
protected:
    // The magenta key in the screen's pixel format.
    DWORD ExpectedKey() const
    {
        if (m_ui->m_screenDepth == 16) return m_ui->m_b565 ? 0xF81F : 0x7C1F;
        return 0xFF00FF;
    }
};

TEST_F(SongUIStartup, DirectDrawStartsInTheWindowAndCentresTheSkin)
{
    MakeRenderer();
    EXPECT_EQ(m_ui->m_bFullScreenMode, 0);
    EXPECT_NE(m_ui->m_pScreen, nullptr);
    EXPECT_EQ(CGraphicDD::Screen(), m_ui->m_pScreen);
    EXPECT_EQ(CGraphicDD::ScreenDepth(), m_ui->m_screenDepth);
    EXPECT_EQ(m_ui->GetOrigin().x, 80);
    EXPECT_EQ(m_ui->GetOrigin().y, 60);
    EXPECT_TRUE(SameRect(m_ui->m_titleRect, RECT{297, 73, 503, 90}));
    if (m_ui->m_screenDepth == 16) EXPECT_EQ(m_ui->m_b565, 1);
    // What the renderer starts with.
    EXPECT_EQ(m_ui->m_room, kRoomNone);
    EXPECT_STREQ(m_ui->m_trackName, "Empty Slot");
    for (const SongSnapshot* block : {&m_ui->m_displayState, &m_ui->m_prevDisplayState}) {
        for (int word = 0; word <= 32; ++word) EXPECT_EQ(block->values[word], 6) << "word " << word;
        EXPECT_EQ(block->values[SongSnapshot::kCrossfader], 100);
    }
    EXPECT_EQ(m_ui->m_trackPan, 64);
    EXPECT_EQ(m_ui->m_trackPitch, 0);
    EXPECT_EQ(m_ui->m_trackVolume, 75);
    EXPECT_EQ(m_ui->m_trackTempo, 120.0f);
    EXPECT_EQ(m_ui->m_sliderMode, 1);
    EXPECT_EQ(m_ui->m_pendingControl, -1);
    for (HFONT font : {m_ui->m_hFont, m_ui->m_hFont13, m_ui->m_hFont13Bold, m_ui->m_hFont12Bold, m_ui->m_hFont12Italic})
        EXPECT_NE(font, nullptr);

    // The skin file for the screen: its own depth, or the 8-bit file for a
    // 32-bit screen (no 32-bit skin is made).
    std::string path = m_ui->m_skinPath;
    if (m_ui->m_screenDepth == 32) {
        EXPECT_EQ(path, "drivers\\qen5_8.kdf");
        EXPECT_EQ(m_ui->m_bConverted, 1);
        EXPECT_EQ(m_ui->m_foundDepth, 8);
    } else {
        EXPECT_EQ(path, "drivers\\qen5_" + std::to_string(m_ui->m_screenDepth) + ".kdf");
        EXPECT_EQ(m_ui->m_bConverted, 0);
    }
}

// Taking the display back runs the start-up again: the hot areas and slider
// areas stay where one origin puts them.
TEST_F(SongUIStartup, LayoutAddsTheOriginOnceHoweverOftenItRuns)
{
    MakeRenderer();
    ASSERT_EQ(m_ui->InitDirectDraw(FALSE), 0);
    m_ui->ComputeLayout();
    EXPECT_TRUE(SameRect(m_ui->m_remixHotAreas[0], RECT{332, 334, 466, 359}));
    EXPECT_TRUE(SameRect(m_ui->m_sliderRects[1], RECT{540, 370, 586, 416}));
    EXPECT_TRUE(SameRect(m_ui->m_recordingHotAreas[2], RECT{352, 475, 446, 529}));
    EXPECT_TRUE(SameRect(m_ui->m_crossfaderKnob, RECT{252, 280, 272, 300}));  // layout coordinates

    SetWindowPos(m_window, nullptr, 0, 0, 640, 480, SWP_NOZORDER);
    m_ui->ComputeLayout();
    EXPECT_EQ(m_ui->GetOrigin().x, 0);
    EXPECT_EQ(m_ui->GetOrigin().y, 0);
    EXPECT_TRUE(SameRect(m_ui->m_remixHotAreas[0], RECT{252, 274, 386, 299}));
    EXPECT_TRUE(SameRect(m_ui->m_titleRect, RECT{217, 13, 423, 30}));
}

TEST_F(SongUIStartup, SkinFileErrorsNameTheirCause)
{
    MakeRenderer();
    std::string folder = testsupport::ScratchDir("songui-bad-skins");
    std::string truncated = folder + "/truncated.kdf";
    skin::Bytes header(40, 0);
    header[4] = 'K', header[5] = 'V', header[6] = 'D', header[7] = 'F';
    header[12] = 40, header[16] = 0xEA, header[17] = 1;  // 490 entries announced, none there
    WriteFile(truncated, header);

    // A second studio while this one holds the skin.
    CGraphicsDataFile holder;
    ASSERT_TRUE(holder.Open(m_ui->m_skinPath));
    struct Case { std::string path; const char* text; };
    const Case cases[] = {
        {m_ui->m_skinPath, "Only one instance of Korvel Studio"},
        {folder + "/missing.kdf", "You need to re-install."},
        {"", "You need to re-install."},  // no file of any depth
        {truncated, "Can't load the Korvel Data File."},
    };
    for (const Case& c : cases) {
        m_boxes.clear();
        std::snprintf(m_ui->m_skinPath, sizeof m_ui->m_skinPath, "%s", c.path.c_str());
        EXPECT_EQ(m_ui->OpenGraphicsFile() & 0xFFFF, 0xFFFFu) << c.path;
        ASSERT_EQ(m_boxes.size(), 1u) << c.path;
        EXPECT_NE(m_boxes[0].find(c.text), std::string::npos) << c.path << ": " << m_boxes[0];
        EXPECT_FALSE(m_ui->m_pSkinFile->IsOpen()) << c.path;
    }
}

TEST_F(SongUIStartup, EverySkinItemBecomesASpriteInItsSlot)
{
    StartGraphics();
    auto manifest = ReadSkinManifest(SkinPath("qen5_manifest.csv"));
    ASSERT_EQ(manifest.size(), 490u);
    EXPECT_EQ(m_ui->m_bGraphicsCreated, 1);
    EXPECT_TRUE(m_boxes.empty());
    const POINT origin = m_ui->GetOrigin();
    for (int item : songui::SpriteCreationOrder()) {
        CGraphicDD* sprite = m_ui->Sprite(item);
        ASSERT_NE(sprite, nullptr) << item;
        EXPECT_EQ(sprite->ItemNumber(), (UINT)item);
        EXPECT_NE(sprite->Surface(), nullptr) << item;
        EXPECT_EQ(sprite->IsColorKeyed(), manifest[item].keyed) << item;
        if (sprite->IsColorKeyed()) EXPECT_EQ(sprite->ColorKey(), ExpectedKey()) << item;
        // Loaded at the layout origin: its place is the manifest's rectangle moved there.
        const ManifestItem& m = manifest[item];
        EXPECT_TRUE(SameRect(sprite->DestRect(), RECT{m.left + origin.x, m.top + origin.y, m.right + origin.x,
                                                      m.bottom + origin.y}))
            << item;
    }
    EXPECT_EQ(m_ui->Sprite(0), nullptr);
    EXPECT_EQ(m_ui->Sprite(1), nullptr);
    for (CGraphicDD* light : m_ui->m_unusedLights) EXPECT_EQ(light, nullptr);
    EXPECT_EQ(m_ui->Sprite(kItemStartPicture)->IsColorKeyed(), FALSE);
}

TEST_F(SongUIStartup, WithoutSplashTheStartPictureShowsAndStays)
{
    StartGraphics();
    EXPECT_EQ(m_ui->m_bSplashShown, 0);
    std::vector<DWORD> before = CaptureSkin();
    Screenshot("start");
    size_t black = std::count(before.begin(), before.end(), 0u);
    EXPECT_LT(black, before.size() / 2) << "the start picture is not on the screen";
    m_ui->EraseSplash();
    EXPECT_EQ(CaptureSkin(), before);
}

// Which splash was drawn cannot be read back under Wine (its blit is shown
// lazily and lost while the sprites load): each case leaves one candidate
// readable (the others present but no pictures), so the search must reach it.
TEST_F(SongUIStartup, SplashSearchReachesEachCandidate)
{
    const std::string document = ProgramFolder() + "/Party.mix";
    const std::string files[] = {ProgramFolder() + "/Party.bmp", DriversFile("splashDE.bmp"), DriversFile("splash.bmp")};
    struct Case { int readable; bool shown; };  // the one readable file; -1: none
    const Case cases[] = {{0, true}, {1, true}, {2, true}, {-1, false}};
    // Each candidate in a colour of its own, exact on every display depth.
    const skin::Rgb colours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE("readable file " + std::to_string(c.readable));
        for (int i = 0; i < 3; ++i) {
            if (i == c.readable)
                WriteFile(files[i], skin::EncodeBmp(Solid(640, 480, colours[i]), 24, nullptr));
            else
                WriteFile(files[i], skin::Bytes{'B', 'M', 0, 0});  // present but no picture
        }
        MakeRenderer();
        m_ui->SetStartupDocument(document.c_str(), "DE");
        ASSERT_EQ(m_ui->OpenGraphicsFile() & 0xFFFF, 0u);
        ASSERT_EQ(m_ui->CreateGraphics(), 0);
        EXPECT_EQ(m_ui->m_bSplashShown, c.shown ? 1 : 0);
        if (c.shown) {
            const skin::Rgb& colour = colours[c.readable];
            const DWORD expected = (DWORD)colour.r << 16 | (DWORD)colour.g << 8 | colour.b;
            for (POINT p : {POINT{0, 0}, POINT{320, 240}, POINT{639, 479}})
                EXPECT_EQ(PixelAt(p.x, p.y), expected) << "the splash on the screen at " << p.x << "," << p.y;
            m_ui->EraseSplash();  // the whole screen cleared to black
            EXPECT_EQ(PixelAt(320, 240), 0u);
        }
        DeleteRenderer();
    }
    for (const std::string& f : files) std::remove(f.c_str());
}

TEST_F(SongUIStartup, ASkinWithoutItem490FailsAfterTheOtherSprites)
{
    MakeRenderer();
    std::string shortSkin = testsupport::ScratchDir("songui-short-skin") + "/short.kdf";
    skin::Bytes bytes = ReadFile(std::string(m_ui->m_skinPath));
    ASSERT_GT(bytes.size(), 40u);
    skin::PutU32(bytes, 16, 489);
    WriteFile(shortSkin, bytes);
    std::snprintf(m_ui->m_skinPath, sizeof m_ui->m_skinPath, "%s", shortSkin.c_str());
    ASSERT_EQ(m_ui->OpenGraphicsFile() & 0xFFFF, 0u);

    EXPECT_EQ(m_ui->CreateGraphics(), -1);
    EXPECT_EQ(m_ui->m_bGraphicsCreated, 0);
    int loaded = 0;
    for (int item = 0; item < CSongUI::kSpriteSlots; ++item)
        loaded += m_ui->Sprite(item) && m_ui->Sprite(item)->Surface();
    EXPECT_EQ(loaded, 483);  // item 3 and items 8 to 489
    EXPECT_EQ(m_ui->Sprite(kItemRemixBackground), nullptr);
    EXPECT_EQ(m_ui->RestoreSurfaces(), 0);  // no graphics to restore
}

TEST_F(SongUIStartup, RestoringAndFreeingTheSprites)
{
    MakeRenderer();
    EXPECT_EQ(m_ui->RestoreSurfaces(), 0);  // before the graphics
    m_ui->m_bFrozen = TRUE;
    EXPECT_EQ(m_ui->RestoreSurfaces(), 1);
    m_ui->m_bFrozen = FALSE;

    StartGraphics();
    std::vector<DWORD> before = CaptureSkin();
    EXPECT_EQ(m_ui->RestoreSurfaces(), 1);
    EXPECT_NE(m_ui->Sprite(kItemTurntable1 + 9)->Surface(), nullptr);
    EXPECT_EQ(CaptureSkin(), before);  // the caller repaints, not the restore

    m_ui->DestroyGraphics();
    for (int item = 0; item < CSongUI::kSpriteSlots; ++item) EXPECT_EQ(m_ui->Sprite(item), nullptr) << item;
    m_ui->DestroyGraphics();
    EXPECT_EQ(m_ui->RestoreSurfaces(), 0);
}

// Taking the display back may fail part-way (a 640 x 480 x 8 mode that
// cannot be set); the shell then releases DirectDraw and goes on repainting.
// No sprite may draw onto the screen surface that was released.
TEST_F(SongUIStartup, AfterReleasingDirectDrawNoSpriteDrawsOnTheReleasedScreen)
{
    StartGraphics();
    m_ui->ShowControlRoom();
    IDirectDrawSurface* const screen = m_ui->m_pScreen;
    if (m_ui->InitDirectDraw(TRUE) == 0) GTEST_SKIP() << "this display can switch to 640 x 480 x 8";
    m_ui->ReleaseDirectDraw();
    EXPECT_EQ(m_ui->m_pScreen, nullptr);
    EXPECT_NE(CGraphicDD::Screen(), screen) << "the sprites still hold the released screen";
    m_ui->ShowControlRoom();  // the repaint after the message: draws nothing, and does not crash
    m_ui->ShowRemixRoom();
    EXPECT_EQ(m_ui->RestoreSurfaces(), 0);

    // A plain release at shutdown likewise.
    DeleteRenderer();
    StartGraphics();
    IDirectDrawSurface* const second = m_ui->m_pScreen;
    m_ui->ReleaseDirectDraw();
    EXPECT_NE(CGraphicDD::Screen(), second);
    m_ui->ReleaseDirectDraw();  // twice: nothing more
}

// The shell may release the display on its own (a switch away) and take it
// back later: the released display is given up whole, sprites included, and
// after a restore (done twice, as the shell's idle handler may) every sprite
// draws on the new screen.
TEST_F(SongUIStartup, AReleaseOnItsOwnThenATakeBackDrawsEverySpriteAgain)
{
    StartGraphics();
    m_ui->ShowControlRoom();
    const std::vector<DWORD> shown = CaptureSkin();

    IDirectDraw* const previous = m_ui->m_pDirectDraw;
    previous->AddRef();
    m_ui->ReleaseDirectDraw();
    EXPECT_EQ(m_ui->Sprite(kItemControlRoomBackground)->Surface(), nullptr) << "a sprite keeps the released display's surface";
    EXPECT_EQ(previous->Release(), 0u) << "the released display is still referenced";
    ASSERT_EQ(m_ui->InitDirectDraw(FALSE), 0);
    EXPECT_EQ(m_ui->RestoreSurfaces(), 1);
    EXPECT_EQ(m_ui->RestoreSurfaces(), 1);
    ClearWindow();
    m_ui->ShowControlRoom();
    EXPECT_EQ(CaptureSkin(), shown);
}

// Taking the display back: the display held so far is given up whole (no
// reference to it stays), and after a restore every sprite draws on the new
// screen, also when an earlier take-back failed and was released.
TEST_F(SongUIStartup, AfterTakingTheDisplayBackEverySpriteDrawsAgain)
{
    StartGraphics();
    m_ui->ShowControlRoom();
    const std::vector<DWORD> shown = CaptureSkin();
    ASSERT_GT(shown.size() - std::count(shown.begin(), shown.end(), 0u), shown.size() / 2);

    IDirectDraw* const previous = m_ui->m_pDirectDraw;
    previous->AddRef();
    ASSERT_EQ(m_ui->InitDirectDraw(FALSE), 0);
    EXPECT_EQ(previous->Release(), 0u) << "the earlier display is still referenced";
    EXPECT_EQ(m_ui->RestoreSurfaces(), 1);
    ClearWindow();
    m_ui->ShowControlRoom();
    EXPECT_EQ(CaptureSkin(), shown);

    // A take-back that fails part-way, released by the shell, then one that works.
    if (m_ui->InitDirectDraw(TRUE) != 0) {
        m_ui->ReleaseDirectDraw();
        EXPECT_EQ(m_ui->RestoreSurfaces(), 0);
        ASSERT_EQ(m_ui->InitDirectDraw(FALSE), 0);
    } else {
        ASSERT_EQ(m_ui->InitDirectDraw(FALSE), 0);  // back from 640 x 480 x 8
    }
    EXPECT_EQ(m_ui->RestoreSurfaces(), 1);
    ClearWindow();
    m_ui->ShowControlRoom();
    Screenshot("control-room-after-take-back");
    EXPECT_EQ(CaptureSkin(), shown);

    // A sprite that cannot be made again (its skin file is gone) fails the restore.
    ASSERT_EQ(m_ui->InitDirectDraw(FALSE), 0);
    m_ui->m_pSkinFile->Close();
    EXPECT_EQ(m_ui->RestoreSurfaces(), 0);
}

}  // namespace
}  // namespace rendertest
