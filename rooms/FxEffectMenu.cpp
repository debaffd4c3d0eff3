// The FX Studio's effect menu: a popup of the effects folder (its .fx files
// and its folders) opened by a right click on a slot button; a file goes
// into that slot, a folder opens the menu again one level down or up.
#include <cstring>

#include "app/EffectSettingsFiles.h"
#include "app/MainWindow.h"
#include "app/StudioGlobals.h"
#include "fxoffline/DSPEffect.h"
#include "render/BubbleHelp.h"
#include "render/GraphicDD.h"
#include "rooms/DSPUI.h"
#include "rooms/FxRoom.h"
#include "rooms/RoomInput.h"
#include "util/MessageBoxes.h"

namespace {

// Fills the menu with the folder's sub-folders ("[name]", the parent as
// "[..]") and its .fx files, ids 1, 2, 3, ... (0 is the dismissed menu);
// false when the folder cannot be listed.
bool FillEffectMenu(HMENU menu, const CString& folder)
{
    WIN32_FIND_DATAA found{};
    const HANDLE search = ::FindFirstFileA(folder + "*", &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    UINT id = 1;
    do {
        const char* name = found.cFileName;
        if (std::strcmp(name, ".") == 0) continue;
        const size_t length = std::strlen(name);
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ::AppendMenuA(menu, MF_STRING, id++, CString("[") + name + "]");
        else if (length > 3 && _stricmp(name + length - 3, ".fx") == 0)
            ::AppendMenuA(menu, MF_STRING, id++, name);
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
    return true;
}

void CloseMenu()
{
    FxRoomState& room = FxRoom();
    if (room.menu) ::DestroyMenu(room.menu);
    room.menu = nullptr;
    room.menuOpen = false;
}

}  // namespace

void ShowFxEffectMenu(int slot)
{
    if (slot > 5 || !g_pDSPUI) return;
    FxRoomState& room = FxRoom();
    const POINT origin = g_pDSPUI->GetOrigin();
    int x = origin.x, y = origin.y;
    if (g_pHoverSprite) {
        x += g_pHoverSprite->PlacementX() + g_pHoverSprite->Width();
        y += g_pHoverSprite->PlacementY();
    }
    CloseMenu();
    room.menu = ::CreatePopupMenu();
    if (!room.menu) return;
    room.menuSlot = slot;
    if (room.menuFolder.IsEmpty()) room.menuFolder = g_szEffectsFolder;
    if (!FillEffectMenu(room.menu, room.menuFolder)) {
        MessageBoxById(242);
        CloseMenu();
        return;
    }
    room.menuOpen = true;
    POINT screen{x, y};
    ::ClientToScreen(g_hMainWnd, &screen);
    const int picked = RoomPopupMenu(room.menu, TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x, screen.y, g_hMainWnd);
    if (picked > 0)
        OnFxEffectMenuChoice(static_cast<WPARAM>(picked));
    else
        CloseMenu();
}

int OnFxEffectMenuChoice(WPARAM wParam)
{
    FxRoomState& room = FxRoom();
    if (!room.menuOpen || !room.menu) return 0;
    char text[MAX_PATH] = {};
    ::GetMenuStringA(room.menu, LOWORD(wParam), text, sizeof text, MF_BYCOMMAND);
    CloseMenu();
    if (text[0] == '[') {
        CString folder = room.menuFolder;
        if (std::strcmp(text, "[..]") == 0) {
            if (folder.GetLength() > 0 && folder[folder.GetLength() - 1] == '\\') folder = folder.Left(folder.GetLength() - 1);
            const int cut = folder.ReverseFind('\\');
            if (cut < 0) {
                MessageBoxById(22);
                return 1;
            }
            folder = folder.Left(cut + 1);
        } else {
            CString name(text + 1);
            name = name.Left(name.GetLength() - 1);
            folder += name + "\\";
        }
        // Folders stay inside the bounded path the menu keeps.
        if (folder.GetLength() >= MAX_PATH - 1) return 0;
        room.menuFolder = folder;
        ShowFxEffectMenu(room.menuSlot);
        return 0;
    }
    CDSPEffect effect;
    if (LoadFxFile(room.menuFolder + text, &effect)) {
        AttachFxPictures(&effect);
        g_pDSPUI->SetSlotEffect(room.menuSlot, effect);
        DeleteFxUndoFiles(room.menuSlot);
        room.renderPending = true;
    }
    return 0;
}
