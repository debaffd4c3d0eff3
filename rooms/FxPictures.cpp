// The FX Studio's busy thread, which steps the busy animation while a render
// holds the user-interface thread, and the effect pictures: the 154 sprites
// of drivers\fx<depth>.kdf and the first picture of each effect type.
#include <windows.h>

#include <mmsystem.h>

#include "fxoffline/DSPEffect.h"
#include "mfc/Wnd.h"
#include "render/DisplaySwitches.h"
#include "render/GraphicDD.h"
#include "render/GraphicsDataFile.h"
#include "render/SongUI.h"
#include "rooms/DSPUI.h"
#include "rooms/FxRoom.h"
#include "util/Files.h"
#include "util/MessageBoxes.h"
#include "util/WindowHelpers.h"

using namespace fxlayout;

namespace {

// Keeps the busy animation moving from a lowest-priority thread and holds the pictures that
// effects are drawn with. StartFxBusyThread and StopFxBusyThread bracket a render and share the
// stop flag, the handle and the last step time in FxRoom(). LoadFxGraphics opens the picture
// archive and fills one array with sprites; FxEffectFirstSprite turns an effect type into a
// position in that array, which AttachFxPictures hands to the effect. The pictures have to be
// loaded before they are attached.
constexpr DWORD kStepMs = 125;

CObArray& Sprites()
{
    static CObArray sprites;
    return sprites;
}

DWORD WINAPI FxBusyThread(LPVOID parameter)
{
    const DWORD interval = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(parameter));
    FxRoomState& room = FxRoom();
    while (!InterlockedCompareExchange(&room.busyStop, 0, 0)) {
        const DWORD now = ::timeGetTime();
        // Unsigned subtraction stays right when the millisecond clock wraps: from 0xFFFFFFF0 to
        // 0x10 gives 32.
        if (now - room.lastStep > interval) {
            if (g_pDSPUI) g_pDSPUI->StepBusyAnimation();
            room.lastStep = now;
        }
        ::Sleep(1);
    }
    return 0;
}

// Low word 0 on success; the file's name in a box otherwise.
DWORD OpenFxGraphicsFile(CGraphicsDataFile& file, int& itemDepth)
{
    const int depth = g_pSongUI ? g_pSongUI->m_screenDepth : 8;
    const songui::GraphicsFileChoice choice = songui::ChooseGraphicsFile(
        "drivers\\fx", depth, [](const std::string& path) { return FileExists(path.c_str()) != 0; });
    // For a converted choice the sprites get the depth of the file that was found: foundDepth 16
    // on a 32-bit screen gives 16.
    itemDepth = choice.converted && choice.foundDepth ? choice.foundDepth : depth;
    if (!file.Open(choice.path.c_str()) || !file.ReadDirectory()) {
        file.Close();
        MessageBoxText(choice.path.c_str());
        return 0xFFFF;
    }
    return 0;
}

DWORD CreateFxSprites(CGraphicsDataFile& file, int itemDepth)
{
    RECT r{};
    const HWND window = g_pSongUI && g_pSongUI->m_pMainWnd ? g_pSongUI->m_pMainWnd->GetSafeHwnd() : nullptr;
    if (window) ::GetWindowRect(window, &r);
    // Centres the skin in a larger window, 200 pixels of extra width giving x = 100; a smaller
    // window or none gives 0.
    const int x = r.right - r.left > songui::kSkinWidth ? (r.right - r.left - songui::kSkinWidth) / 2 : 0;
    const int y = r.bottom - r.top > songui::kSkinHeight ? (r.bottom - r.top - songui::kSkinHeight) / 2 : 0;
    const int depth = g_pSongUI ? g_pSongUI->m_screenDepth : 8;
    Sprites().RemoveAll();
    // Items are added in order, so an item's array position is item - kFxFirstItem; the numbers in
    // FxEffectFirstSprite depend on that.
    for (int item = kFxFirstItem; item <= kFxLastItem; ++item) {
        CGraphicDD* sprite = CGraphicDD::CreateFromArchive(&file, static_cast<UINT>(item), g_bSpritesInVideoMemory, FALSE);
        if (!sprite) return 0xFFFF;
        sprite->Set565(g_pSongUI ? g_pSongUI->m_b565 : 0);
        sprite->SetItemDepth(itemDepth);
        if (!sprite->LoadSurface(x, y, depth, FALSE)) {
            // The sprite is not in the array yet, so FreeFxGraphics would not find it.
            delete sprite;
            return 0xFFFF;
        }
        // The colour is matched against the loaded surface, so this has to follow LoadSurface.
        sprite->SetColorKey(SurfaceColorMatch(reinterpret_cast<IDirectDrawSurface*>(sprite->Surface()), RGB(255, 0, 255)));
        Sprites().Add(sprite);
    }
    file.Close();
    return 0;
}

}  // namespace

FxRoomState& FxRoom()
{
    static FxRoomState state;
    return state;
}

void StartFxBusyThread()
{
    FxRoomState& room = FxRoom();
    if (room.busyThread) return;  // one runs already: its handle is the one to stop
    room.lastStep = ::timeGetTime();
    // Cleared before the thread starts; a 1 left from the last stop would end it at once.
    InterlockedExchange(&room.busyStop, 0);
    DWORD id = 0;
    room.busyThread = ::CreateThread(nullptr, 0, FxBusyThread, reinterpret_cast<LPVOID>(UINT_PTR{kStepMs}), 0, &id);
    if (!room.busyThread) {
        MessageBoxById(56);
        return;
    }
    ::SetThreadPriority(room.busyThread, THREAD_PRIORITY_LOWEST);
}

void StopFxBusyThread()
{
    FxRoomState& room = FxRoom();
    if (room.busyThread) {
        // The wait lets a step in progress finish before the handle is closed and frame 0 is
        // drawn, so no late step paints over it.
        InterlockedExchange(&room.busyStop, 1);
        ::WaitForSingleObject(room.busyThread, INFINITE);
        ::CloseHandle(room.busyThread);
        room.busyThread = nullptr;
    }
    if (g_pDSPUI) g_pDSPUI->DrawBusyFrame(0);
}

bool IsFxBusy() { return FxRoom().busyThread != nullptr; }

void LoadFxGraphics()
{
    if (Sprites().GetSize() > 0) return;
    static CGraphicsDataFile file;
    int itemDepth = 8;
    if (OpenFxGraphicsFile(file, itemDepth) & 0xFFFF) {
        MessageBoxById(405);
        return;
    }
    if (CreateFxSprites(file, itemDepth) & 0xFFFF) {
        // CreateFxSprites closes the archive itself only when it succeeds.
        file.Close();
        MessageBoxById(406);
    }
}

const CObArray& FxEffectSprites() { return Sprites(); }

void FreeFxGraphics()
{
    for (int i = 0; i < Sprites().GetSize(); ++i) delete Sprites()[i];
    // Emptying the array lets LoadFxGraphics load again and leaves no pointers to freed sprites.
    Sprites().RemoveAll();
}

int FxEffectFirstSprite(int type)
{
    // By type 0..42; -1: the type has no pictures.
    static const int kFirst[43] = {-1, 57, 69, 31, 6,  62, -1, -1, -1, -1, -1,  40,  36,  2,   -1,  75,  -1,  10, 13,  0,  72, 52,
                                   44, 21, -1, -1, -1, 133, 84, 90, 97, 104, 111, -1, 118, 127, 0, 136, 111, 111, 144, 111, 111};
    // Position 0 is a real picture (types 19 and 36), hence -1 for none. Types can share pictures:
    // 32, 38, 39, 41 and 42 all give 111.
    return type >= 0 && type < 43 ? kFirst[type] : -1;
}

int AttachFxPictures(CDSPEffect* effect)
{
    if (!effect) return 0;
    const int first = FxEffectFirstSprite(effect->m_type);
    if (first >= 0) effect->AttachGraphics(Sprites(), first);
    return 1;
}

void AttachFxPicturesToSlots()
{
    if (!g_pDSPUI) return;
    for (int n = 0; n < kSlots; ++n) AttachFxPictures(g_pDSPUI->GetSlot(n));
}
