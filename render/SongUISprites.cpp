// The sprite table: the splash while the sprites load, one sprite per skin
// item in a fixed order, restoring them after the display lost its surfaces,
// and freeing them.
#include "render/SongUI.h"

#include "common/PathNames.h"
#include "model/PerformanceSwitches.h"
#include "render/DisplaySwitches.h"
#include "render/GraphicDD.h"
#include "render/SkinSpriteTable.h"
#include "util/WindowHelpers.h"

#include <cstring>

namespace {

const char kSplashBase[] = "drivers\\splash";
const char kSplashPlain[] = "drivers\\splash.bmp";

void CopyText(char* target, size_t size, LPCTSTR text)
{
    std::strncpy(target, text ? text : "", size - 1);
    target[size - 1] = '\0';
}

}  // namespace

void CSongUI::SetStartupDocument(LPCTSTR documentPath, LPCTSTR languageSuffix)
{
    CopyText(m_startupDocument, sizeof(m_startupDocument), documentPath);
    CopyText(m_languageSuffix, sizeof(m_languageSuffix), languageSuffix);
}

void CSongUI::ClearSpriteSlots()
{
    for (CGraphicDD*& slot : m_sprites) slot = nullptr;
    for (CGraphicDD*& slot : m_unusedLights) slot = nullptr;
}

// The slots are cleared too, so a second call (or a restore after it) never
// reaches a freed sprite.
void CSongUI::DestroyGraphics()
{
    for (CGraphicDD*& slot : m_sprites) {
        delete slot;
        slot = nullptr;
    }
    for (CGraphicDD*& slot : m_unusedLights) {
        delete slot;
        slot = nullptr;
    }
}

// The picture stays up while the sprites load: some display drivers show a
// blit onto the screen surface only when the surface is next used, and
// taking its device context counts as a use.
void CSongUI::ShowScreenNow()
{
    HDC dc = nullptr;
    if (m_pScreen && SUCCEEDED(m_pScreen->GetDC(&dc))) m_pScreen->ReleaseDC(dc);
}

// The splash: the start-up document's own picture, the installation's
// language splash, then the plain one; true when one was drawn.
bool CSongUI::ShowSplash()
{
    CGraphicDD* splash = new CGraphicDD;
    if (!splash) return false;
    splash->Set565(m_b565);
    CString document(m_startupDocument);
    CString candidates[] = {ReplaceExtension(document, "bmp"), CString(kSplashBase), CString(kSplashPlain)};
    candidates[1] += m_languageSuffix;
    candidates[1] += ".bmp";
    bool shown = false;
    for (const CString& path : candidates) {
        if (splash->LoadBitmapFile(path, m_originX, m_originY, m_screenDepth)) {
            shown = splash->DrawAt(m_originX, m_originY) != 0;
            ShowScreenNow();
            break;
        }
    }
    delete splash;
    return shown;
}

// Makes and loads the sprite of one item into its slot; null on failure
// (a sprite made before a failed load stays in its slot).
CGraphicDD* CSongUI::MakeSprite(int item, BOOL videoMemory, BOOL pageLock, DWORD key)
{
    CGraphicDD* sprite = CGraphicDD::CreateFromArchive(m_pSkinFile, static_cast<UINT>(item), videoMemory, pageLock);
    if (!sprite) return nullptr;
    m_sprites[item] = sprite;
    sprite->Set565(m_b565);
    sprite->SetItemDepth(SkinItemDepth());
    if (item == kItemRemixBackground) sprite->SetKeepGdiCopy(TRUE);
    if (!sprite->LoadSurface(m_originX, m_originY, m_screenDepth, FALSE)) return nullptr;
    if (songui::IsKeyedSkinItem(item)) sprite->SetColorKey(key);
    return sprite;
}

SHORT CSongUI::CreateGraphics()
{
    m_bGraphicsCreated = 0;
    m_bSplashShown = ShowSplash() ? 1 : 0;

    CGraphicDD* start = CGraphicDD::CreateFromArchive(m_pSkinFile, kItemStartPicture, FALSE, TRUE);
    if (!start) return -1;
    m_sprites[kItemStartPicture] = start;
    start->Set565(m_b565);
    start->SetItemDepth(SkinItemDepth());
    if (!start->LoadSurface(m_originX, m_originY, m_screenDepth, StartPictureTakesPalette())) return -1;
    if (!m_bSplashShown) {
        start->RealizeSharedPalette();
        start->DrawAt(m_originX, m_originY);
        ShowScreenNow();
    }

    DWORD key = m_bSplashShown && m_screenDepth == 8
                    ? songui::kPaletteMagenta
                    : SurfaceColorMatch(reinterpret_cast<IDirectDrawSurface*>(start->Surface()), RGB(255, 0, 255));
    for (int item : songui::SpriteCreationOrder()) {
        if (item == kItemStartPicture) continue;
        bool background = item >= kItemControlRoomBackground && item <= kItemRecordingBackground;
        BOOL pageLock = background ? g_PerformanceSwitches.lockSprites : TRUE;
        if (!MakeSprite(item, g_bSpritesInVideoMemory, pageLock, key)) return -1;
    }
    m_bGraphicsCreated = 1;
    return 0;
}

void CSongUI::EraseSplash()
{
    CGraphicDD* start = Sprite(kItemStartPicture);
    if (!m_bSplashShown || !start) return;
    start->ClearScreen();
    start->RealizeSharedPalette();
}

int CSongUI::SkinItemDepth() const { return m_bConverted ? m_foundDepth : m_screenDepth; }

BOOL CSongUI::StartPictureTakesPalette() const { return SkinItemDepth() == 8 ? TRUE : FALSE; }

void CSongUI::DropSpriteSurfaces()
{
    for (CGraphicDD* sprite : m_sprites)
        if (sprite) sprite->DropSurface();
}

// Every sprite comes back with the skin's colours: on any display of an
// 8-bit skin the start picture's palette is taken again first (a picture
// shown meanwhile may have been realized on an 8-bit display). The restore
// succeeds only when every sprite of the table can draw again.
WORD CSongUI::RestoreSurfaces()
{
    if (m_bFrozen) return 1;
    if (!m_pScreen) return 0;
    HCURSOR previous = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    m_pScreen->Restore();
    if (!Sprite(kItemRemixBackground)) {
        ::SetCursor(previous);
        return 0;
    }

    bool restored = true;
    auto restore = [this, &restored](int item) {
        if (CGraphicDD* sprite = Sprite(item))
            restored = sprite->RestoreIfLost(m_originX, m_originY) && sprite->CanDraw() && restored;
    };
    restore(kItemControlRoomBackground);
    if (StartPictureTakesPalette()) {
        CGraphicDD* start = Sprite(kItemStartPicture);
        start->RestoreIfLost(m_originX, m_originY);
        restored = start->LoadSurface(m_originX, m_originY, m_screenDepth, TRUE) && restored;
        if (m_screenDepth == 8) start->RealizeSharedPalette();
    }
    for (int item : {kItemStartPicture, kItemRemixBackground, kItemRemixHelpBackground, kItemCreditsBackground,
                     kItemRecordingBackground})
        restore(item);
    for (int item = kItemLightsState3And7; item <= kItemLastSprite; ++item) restore(item);
    ::SetCursor(previous);
    return restored ? 1 : 0;
}
