/*
 * Fills a popup menu with the entries of a folder, shows it and carries out the choice.
 * QuickBrowseTrack and BrowseEffectPresetMenu build the menu and note its kind and its deck or
 * preset in globals; TrackPopup then sends the chosen id as WM_COMMAND, and OnQuickBrowseCommand
 * reads the entry's text back from the menu before destroying it. A chosen folder changes the
 * browse path and opens the popup again, while a chosen file is loaded on the deck or set as the
 * preset's effect. The menu handle and these globals are shared by both kinds, so they must be set
 * before the popup is shown.
 */
#include "rooms/QuickBrowse.h"

#include <cstring>
#include <string>

#include "app/EffectPresets.h"
#include "app/MainWnd.h"
#include "app/MainWindow.h"
#include "app/StudioGlobals.h"
#include "app/TrackFiles.h"
#include "mfc/Wnd.h"
#include "mixer/RealTimeDSPPresets.h"
#include "model/Song.h"
#include "model/Trk.h"
#include "render/BubbleHelp.h"
#include "render/GraphicDD.h"
#include "render/SongUI.h"
#include "rooms/FileLists.h"
#include "rooms/RemixRoomState.h"
#include "rooms/RoomInput.h"
#include "rooms/RoomServices.h"
#include "rooms/ShellServices.h"
#include "util/ContentCd.h"
#include "util/MessageBoxes.h"

int g_bPopupMenuOpen = 0;
short g_nQuickBrowseKind = kTrackPopup;
POINT g_PopupPoint{0, 0};
int g_nPopupPreset = 0;
char g_szEffectBrowseFolder[MAX_PATH] = {};

namespace {

constexpr UINT kNoTrackFiles = 17;
constexpr UINT kCantChangeDrives = 22;
constexpr UINT kCantOpenEffects = 242;
constexpr int kFallbackEditions = 3;

HMENU g_popup = nullptr;

void DestroyPopup()
{
    if (g_popup) ::DestroyMenu(g_popup);
    g_popup = nullptr;
}

// Starts from an empty menu, so entries of an earlier listing cannot mix with the new ones. On
// failure g_popup is null.
bool RecreatePopup()
{
    DestroyPopup();
    g_popup = ::CreatePopupMenu();
    return g_popup != nullptr;
}

// Returns the stored preference itself, so assigning to the result changes the deck's folder for
// good. Needs a song and a valid index.
CString& DeckFolder(int deck) { return g_pSong->m_prefs.m_folders[deck]; }

// A fallback folder that start-up found (empty: none).
bool HaveFallback(int i) { return g_szCdFallbackFolders[i][0] != '\0'; }

// Lists the deck's folder; on a CD-ROM that cannot be read, the content
// CD's edition folders in turn, then the CD's root (listed when list is set).
short ListDeckFolder(int deck, bool listRoot)
{
    CString& folder = DeckFolder(deck);
    if (!IsCdRomPath(folder)) return QuickBrowseMenu(g_popup, folder, kTrackBrowseTypes);
    short count = QuickBrowseMenu(g_popup, folder, kTrackBrowseTypes);
    // Only -1, a folder that cannot be read, moves on to the next fallback; a count of 0 is a
    // valid result and ends the search.
    for (int i = 0; count == -1 && i < kFallbackEditions; ++i) {
        if (!HaveFallback(i)) continue;
        folder = g_szCdFallbackFolders[i];
        if (!RecreatePopup()) return -1;
        count = QuickBrowseMenu(g_popup, folder, kTrackBrowseTypes);
    }
    if (count == -1 && HaveFallback(kFallbackEditions)) {
        // The root becomes the deck's folder even when it is not listed, and the count then stays
        // -1.
        folder = g_szCdFallbackFolders[kFallbackEditions];
        if (listRoot && RecreatePopup()) count = QuickBrowseMenu(g_popup, folder, kTrackBrowseTypes);
    }
    return count;
}

// The popup shown; its choice comes back as the room's WM_COMMAND. A
// dismissed popup stays made until the next click or popup.
void TrackPopup(int x, int y)
{
    // Set before the choice is sent, because OnQuickBrowseCommand ignores any command while the
    // flag is clear.
    g_bPopupMenuOpen = 1;
    const int chosen = RoomPopupMenu(g_popup, TPM_RIGHTBUTTON, x, y, g_hMainWnd);
    if (chosen > 0) CallMainWndProc(g_hMainWnd, WM_COMMAND, static_cast<WPARAM>(chosen), 0);
}

// A chosen entry: its text (at most MAX_PATH characters) and whether the
// listing found it as a folder. The popup goes.
struct ChosenEntry {
    std::string text;
    bool isFolder = false;
};

ChosenEntry TakeChosenEntry(UINT id)
{
    ChosenEntry entry;
    char text[MAX_PATH] = {};
    if (g_popup) {
        ::GetMenuStringA(g_popup, id, text, MAX_PATH, MF_BYCOMMAND);
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_DATA;
        // The listing's item data decides, not the brackets in the text, so a file whose name has
        // brackets is not taken for a folder.
        entry.isFolder = ::GetMenuItemInfoA(g_popup, id, FALSE, &info) && info.dwItemData == kBrowseFolderData;
    }
    entry.text = text;
    // Cleared before the choice is carried out: stepping into a folder opens a new popup that sets
    // the flag again, and clearing it later would make that popup's choice be ignored.
    g_bPopupMenuOpen = 0;
    DestroyPopup();
    return entry;
}

float LoadTempo() { return g_pSong->m_tempoIsDefault ? 0.0f : g_pSong->GetTempo(); }

void LoadChosenTrack(int deck, const std::string& name)
{
    char path[MAX_PATH];
    if (!JoinFolderPath(path, DeckFolder(deck), name.c_str())) {
        ReportTrackLoadFailure(CString(DeckFolder(deck)) + name.c_str());
        return;
    }
    CTrk* track = LoadTrackWithEffects(path, g_pSong->m_trackLoadFlag, g_pMainWnd, LoadTempo());
    if (!track) {
        ReportTrackLoadFailure(path);
        return;
    }
    // The slot is cleared only after the new track has loaded, so a failed load returns above with
    // the deck as it was.
    if (track->IsMadeFromWave() && deck >= 0 && deck < CSong::kDecks) ClearDeckSlot(deck);
    g_pSong->LoadTrackOnDeck(track, deck, 1);
    SelectTrack(deck);
    if (g_pSongUI) g_pSongUI->RedrawMixTitle();
}

int OnTrackPopupCommand(const ChosenEntry& entry)
{
    const std::string& text = entry.text;
    const int deck = g_nQuickBrowseDeck;
    if (text.empty() || !g_pSong || deck < 0 || deck >= CSong::kDecks) return 0;
    if (!entry.isFolder) {
        LoadChosenTrack(deck, text);
        return 0;
    }
    // The disc may no longer be readable, so the folder is first moved to one that can be listed.
    // This rebuilds and destroys g_popup, which is fine as the entry was already copied.
    if (IsCdRomPath(DeckFolder(deck))) ValidateDeckFolder(deck);
    bool atRoot = false;
    if (!StepIntoFolder(DeckFolder(deck), text.c_str(), atRoot)) {
        if (!atRoot) return 0;
        MessageBoxById(kCantChangeDrives);
        return 1;
    }
    QuickBrowseTrack(deck, g_PopupPoint.x, g_PopupPoint.y);
    return 0;
}

int OnEffectPopupCommand(const ChosenEntry& entry)
{
    const std::string& text = entry.text;
    if (text.empty()) return 0;
    if (entry.isFolder) {
        CString folder = g_szEffectBrowseFolder;
        bool atRoot = false;
        if (!StepIntoFolder(folder, text.c_str(), atRoot)) {
            if (!atRoot) return 0;
            MessageBoxById(kCantChangeDrives);
            return 1;
        }
        // The copy fits: StepIntoFolder accepts a longer path only if it stays under MAX_PATH
        // together with the listing pattern, and going up only shortens it.
        std::strcpy(g_szEffectBrowseFolder, folder);
        BrowseEffectPresetMenu(g_nPopupPreset);
        return 0;
    }
    if (text.find(".rfx") == std::string::npos && text.find(".RFX") == std::string::npos) return 0;
    char path[MAX_PATH];
    if (!JoinFolderPath(path, g_szEffectBrowseFolder, text.c_str()) || !g_pDSPPresets) return 0;
    g_pDSPPresets->SetSlotPath(path, g_nPopupPreset);
    ReloadRealTimeEffects(g_nPopupPreset);
    return 0;
}

}  // namespace

// Expects a folder that ends in a backslash and keeps it so. The work is done on a copy and
// assigned at the end, so a refused step leaves the folder alone.
bool StepIntoFolder(CString& folder, const char* entry, bool& atRoot)
{
    atRoot = false;
    std::string path = static_cast<LPCTSTR>(folder);
    const std::string name(entry);
    if (name == "[..]") {
        // Without its last backslash, "C:\Tracks\House\" is cut after the one before "House" and
        // gives "C:\Tracks\". "C:\" becomes "C:", has no backslash left and is reported as the
        // root.
        if (!path.empty() && path.back() == '\\') path.pop_back();
        const size_t slash = path.rfind('\\');
        if (slash == std::string::npos) {
            atRoot = true;
            return false;
        }
        path.resize(slash + 1);
    } else {
        // "[House]" gives "House"; without a closing bracket only the first character is dropped.
        // The name must not be empty, or substr(1) throws; the popup handlers return on empty text
        // before they get here.
        const std::string inner = name.size() >= 2 && name.back() == ']' ? name.substr(1, name.size() - 2) : name.substr(1);
        path += inner + "\\";
        // A folder is entered only when it can be listed.
        if (path.size() + std::strlen(kListingPattern) >= MAX_PATH) return false;
    }
    folder = path.c_str();
    return true;
}

POINT MainWindowToScreen(int x, int y)
{
    POINT at{x, y};
    if (g_hMainWnd) ::ClientToScreen(g_hMainWnd, &at);
    return at;
}

void CloseQuickBrowse()
{
    g_bPopupMenuOpen = 0;
    DestroyPopup();
}

void QuickBrowseTrack(int deck, int x, int y)
{
    if (!g_pSong || deck < 0 || deck >= CSong::kDecks) return;
    g_nQuickBrowseKind = kTrackPopup;
    const int d = CSong::InputToDeck(deck);
    // The popup is built again once after the user fixed the folder.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!RecreatePopup()) return;
        const short count = ListDeckFolder(d, true);
        if (count == -1) {
            // Tried again only when the check reports success, and only on the first pass, so a
            // folder that still fails cannot loop.
            if (attempt == 0 && CheckDefaultTrackDirectory(d)) continue;
            CloseQuickBrowse();
            return;
        }
        if (count == 0) {
            MessageBoxById(kNoTrackFiles);
            CloseQuickBrowse();
            return;
        }
        g_pCurrentTrack = g_pSong->GetDeckTrack(deck);
        g_bTrackSelected = TRUE;
        // Noted before the popup is shown, since the chosen command reads the deck from here.
        g_nQuickBrowseDeck = deck;
        TrackPopup(x, y);
        return;
    }
    CloseQuickBrowse();
}

void BrowseEffectPresetMenu(int preset)
{
    if (!EnsureEffectsFolder(1)) return;
    // Used on the first popup and after a failed listing; otherwise browsing goes on in the folder
    // last entered.
    if (!g_szEffectBrowseFolder[0]) std::strncpy(g_szEffectBrowseFolder, g_szSwevFolder, MAX_PATH - 1);
    POINT at{0, 0};
    if (g_pHoverSprite) {
        const RECT& sprite = g_pHoverSprite->DestRect();
        // Opens at the right edge of the hovered sprite; without one, the popup opens at the
        // screen's top left corner.
        at = MainWindowToScreen(sprite.left + g_pHoverSprite->Width(), sprite.top);
    }
    g_nQuickBrowseKind = kEffectPopup;
    if (!RecreatePopup()) return;
    g_nPopupPreset = preset;
    if (QuickBrowseMenu(g_popup, g_szEffectBrowseFolder, kEffectBrowseTypes) == -1) {
        MessageBoxById(kCantOpenEffects);
        CloseQuickBrowse();
        // A folder that went away would fail every popup after: the next
        // one starts in the Effects folder again.
        g_szEffectBrowseFolder[0] = '\0';
        return;
    }
    TrackPopup(at.x, at.y);
}

void ValidateDeckFolder(int deck)
{
    if (!g_pSong || !RecreatePopup()) return;
    // Called for its side effect: an unreadable CD folder is replaced by a fallback. The menu it
    // fills is never shown.
    ListDeckFolder(CSong::InputToDeck(deck), false);
    DestroyPopup();
}

int OnQuickBrowseCommand(UINT id)
{
    if (!g_bPopupMenuOpen) return 0;
    const ChosenEntry entry = TakeChosenEntry(id);
    return g_nQuickBrowseKind == kEffectPopup ? OnEffectPopupCommand(entry) : OnTrackPopupCommand(entry);
}
