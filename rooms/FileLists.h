#pragma once
// Folder listings by file type: into a dialog's list box, or into a popup
// menu the user walks through folder by folder (the quick-browse popups).
// Folders show as their name in brackets, "[..]" is the parent entry, and
// "." never shows. The program's folder is current again after every
// listing. Type codes are a zero-terminated string of byte codes.
#include <windows.h>

#include <string>
#include <vector>

#include "util/Files.h"  // ListDriveLetters

enum FileTypeCode : char {
    kTypeTrack = 1,     // extension part contains ".TRK"
    kTypeWave = 2,      // ".WAV"
    kTypeMix = 3,       // ".MIX"
    kTypeSong = 4,      // ".SNG"
    kTypeSettings = 5,  // the name contains "SETTINGS.TXT"
    kTypeIndex = 6,     // the name contains "INDEX.TXT"
    kTypeEffect = 7,    // ".FX"
    kTypeMidi = 8,      // ".MID"
    kTypeRealTimeEffect = 9,  // ".RFX"
    kTypeEverything = 100,
    kTypeFolder = 101,
};

// The codes of the track popup (tracks, sound files, folders) and of the
// .rfx popup.
extern const char kTrackBrowseTypes[];
extern const char kEffectBrowseTypes[];

// Whether a directory entry matches any of the codes (names compared
// upper-cased; the extension part runs from the last '.', or is the whole
// name without one).
bool MatchesFileType(const char* name, bool isFolder, const char* typeCodes);

// What a listing appends to its folder.
constexpr char kListingPattern[] = "*.*";

// folder + name into out (MAX_PATH characters); false, out untouched, when
// it would not fit.
bool JoinFolderPath(char (&out)[MAX_PATH], const char* folder, const char* name);

// 1 when the folder (with a trailing backslash) was listed into the list
// box and its text into the static control; 0 when it cannot be opened.
int FillFileListBox(HWND dialog, int listBox, const char* folder, const char* typeCodes, int ignored, int staticId);
// 1 and "name\" for a folder entry (empty when longer than capacity); 0 and
// the text for a file; 0 with out untouched when nothing is selected.
int GetFileListSelection(HWND dialog, char* out, int capacity, int listBoxId);

// One entry of a quick-browse popup: its text and its command id.
struct BrowseItem {
    std::string text;
    UINT id;
    bool isFolder = false;
};
// The item data of a popup entry that is a folder (a file's name may begin
// with "[" too).
constexpr ULONG_PTR kBrowseFolderData = 1;
// The first command id of a popup's entries (0 is no choice).
constexpr UINT kFirstBrowseItemId = 1;
// A folder's matching entries in the popup's order: folders before the
// first item that sorts after them; files, each after the first file, among
// the files. Ids in the order found.
std::vector<BrowseItem> OrderBrowseItems(const std::vector<std::pair<std::string, bool>>& found);
// Lists the folder into the menu; the count of entries, 0 when nothing
// matched, -1 when the folder cannot be opened.
short QuickBrowseMenu(HMENU menu, const char* folder, const char* typeCodes);

// MoveWindow to the rectangle, repainting.
int MoveWindowToRect(HWND window, const RECT& rect);
