/*
 * Lists a folder's entries, keeps those that match a string of type codes, and shows them in a
 * dialog's list box or a popup menu. Both ways read the folder first, then make the program's
 * start folder current again, whether or not the read worked. Folders travel as bracketed names,
 * which the list box reader turns back into a path part ending in a backslash. The menu gets its
 * entries sorted, with folders ahead of files.
 */
#include "rooms/FileLists.h"

#include <cstring>

#include "app/StudioGlobals.h"

// The closing 0 is required, since MatchesFileType walks the codes until it meets one.
const char kTrackBrowseTypes[] = {kTypeTrack, kTypeWave, kTypeFolder, 0};
const char kEffectBrowseTypes[] = {kTypeRealTimeEffect, kTypeFolder, 0};

namespace {

struct TypeRule {
    char code;
    const char* text;
    bool wholeName;  // the name, not its extension part, holds the text
};
constexpr TypeRule kTypeRules[] = {
    {kTypeTrack, ".TRK", false},        {kTypeWave, ".WAV", false},  {kTypeMix, ".MIX", false},
    {kTypeSong, ".SNG", false},         {kTypeSettings, "SETTINGS.TXT", true},
    {kTypeIndex, "INDEX.TXT", true},    {kTypeEffect, ".FX", false}, {kTypeMidi, ".MID", false},
    {kTypeRealTimeEffect, ".RFX", false},
};

// Only the letters a to z are raised; other characters stay as they are. The rule texts are in
// capitals, so names must pass through here before they are compared.
std::string Upper(const char* text)
{
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

bool MatchesCode(char code, const std::string& name, const std::string& extension, bool isFolder)
{
    if (code == kTypeEverything) return true;
    if (code == kTypeFolder) return isFolder;
    // The text may stand anywhere in the part searched, so ".MIDI" satisfies ".MID". ".RFX" does
    // not satisfy ".FX", because the dot has to come directly before the F.
    for (const TypeRule& rule : kTypeRules)
        if (rule.code == code) return (rule.wholeName ? name : extension).find(rule.text) != std::string::npos;
    return false;
}

// The program's drive and folder are current again.
void RestoreProgramFolder()
{
    if (g_szStartFolder[0]) ::SetCurrentDirectoryA(g_szStartFolder);
}

// Every entry of the folder but "." with whether it is a folder; false when
// the folder cannot be opened.
bool ReadFolder(const char* folder, std::vector<std::pair<std::string, bool>>& entries)
{
    char pattern[MAX_PATH];
    // JoinFolderPath puts nothing between the two parts, so the folder has to bring its own
    // trailing backslash, as GetFileListSelection supplies.
    if (!JoinFolderPath(pattern, folder, kListingPattern)) return false;
    WIN32_FIND_DATAA found{};
    HANDLE search = ::FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    do {
        // The parent entry ".." is kept, so a list that includes folders offers "[..]" as the way
        // up.
        if (std::strcmp(found.cFileName, ".") == 0) continue;
        entries.emplace_back(found.cFileName, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
    return true;
}

// The entries that match, each as its text (a folder in brackets).
std::vector<std::pair<std::string, bool>> Matching(const std::vector<std::pair<std::string, bool>>& entries,
                                                   const char* typeCodes)
{
    std::vector<std::pair<std::string, bool>> matching;
    for (const auto& [name, isFolder] : entries)
        if (MatchesFileType(name.c_str(), isFolder, typeCodes))
            matching.emplace_back(isFolder ? "[" + name + "]" : name, isFolder);
    return matching;
}

bool SortsAfter(const std::string& item, const std::string& text) { return ::lstrcmpiA(item.c_str(), text.c_str()) > 0; }

}  // namespace

bool MatchesFileType(const char* name, bool isFolder, const char* typeCodes)
{
    const std::string upper = Upper(name);
    const size_t dot = upper.rfind('.');
    // The part from the last dot on counts as the extension: "Beat.One.trk" gives ".TRK". A name
    // without a dot is used whole and cannot meet the rules that begin with a dot.
    const std::string extension = dot == std::string::npos ? upper : upper.substr(dot);
    for (const char* code = typeCodes; *code; ++code)
        if (MatchesCode(*code, upper, extension, isFolder)) return true;
    return false;
}

bool JoinFolderPath(char (&out)[MAX_PATH], const char* folder, const char* name)
{
    const size_t folderLength = std::strlen(folder);
    const size_t nameLength = std::strlen(name);
    // The limit leaves room for the closing zero: with MAX_PATH at 260, a total of 259 characters
    // fits and 260 is refused. On failure the output is left untouched.
    if (folderLength + nameLength >= MAX_PATH) return false;
    std::memcpy(out, folder, folderLength);
    std::memcpy(out + folderLength, name, nameLength + 1);
    return true;
}

int FillFileListBox(HWND dialog, int listBox, const char* folder, const char* typeCodes, int, int staticId)
{
    std::vector<std::pair<std::string, bool>> entries;
    const bool listed = ReadFolder(folder, entries);
    // The list is emptied only after a successful read, so a folder that cannot be opened leaves
    // the old list and its caption standing.
    if (listed) {
        ::SetDlgItemTextA(dialog, staticId, folder);
        ::SendDlgItemMessageA(dialog, listBox, LB_RESETCONTENT, 0, 0);
        for (const auto& [text, isFolder] : Matching(entries, typeCodes))
            ::SendDlgItemMessageA(dialog, listBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    RestoreProgramFolder();
    return listed ? 1 : 0;
}

// Returns 1 for a folder and 0 for a file, but also 0 when nothing is selected, in which case the
// output is not written.
int GetFileListSelection(HWND dialog, char* out, int capacity, int listBoxId)
{
    const LRESULT index = ::SendDlgItemMessageA(dialog, listBoxId, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR) return 0;
    const LRESULT length = ::SendDlgItemMessageA(dialog, listBoxId, LB_GETTEXTLEN, index, 0);
    if (length == LB_ERR) return 0;
    // LB_GETTEXT also writes a closing zero, hence the extra character, which is cut off again
    // afterwards.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    ::SendDlgItemMessageA(dialog, listBoxId, LB_GETTEXT, index, reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(length));
    if (capacity <= 0) return 0;
    const bool isFolder = text.size() >= 2 && text.front() == '[' && text.back() == ']';
    // "[DRUMS]" becomes "DRUMS\", ready to be put in front of a name by JoinFolderPath.
    if (isFolder) text = text.substr(1, text.size() - 2) + "\\";
    // "DRUMS\" has 6 characters and needs a capacity of at least 7. Text that does not fit gives
    // an empty string, not a shortened name.
    if (text.size() >= static_cast<size_t>(capacity)) {
        out[0] = '\0';
        return isFolder ? 1 : 0;
    }
    std::memcpy(out, text.c_str(), text.size() + 1);
    return isFolder ? 1 : 0;
}

// An insertion sort that ignores case and keeps folders and files in two parts, with firstFile
// marking the border. From "b.trk", "[A]", "a.trk" it makes "[A]", "a.trk", "b.trk". The ids
// follow the order found, so here "b.trk" has the lowest id although it comes last.
std::vector<BrowseItem> OrderBrowseItems(const std::vector<std::pair<std::string, bool>>& found)
{
    std::vector<BrowseItem> items;
    size_t firstFile = 0;
    bool haveFile = false;
    UINT id = kFirstBrowseItemId;
    for (const auto& [text, isFolder] : found) {
        const size_t from = isFolder ? 0 : firstFile;
        size_t at = items.size();
        // The first file skips the search and goes to the end, behind any folders, and so sets the
        // border.
        if (isFolder || haveFile) {
            for (size_t i = from; i < items.size(); ++i)
                if (SortsAfter(items[i].text, text)) {
                    at = i;
                    break;
                }
        }
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), BrowseItem{text, id++, isFolder});
        if (!isFolder && !haveFile) {
            haveFile = true;
            firstFile = at;
        } else if (isFolder && haveFile && at <= firstFile) {
            ++firstFile;  // the files keep their own part of the menu
        }
    }
    return items;
}

// Returns -1 when the folder cannot be opened and 0 when nothing matches. The count is capped at
// 0x7FFF so that it fits a short.
short QuickBrowseMenu(HMENU menu, const char* folder, const char* typeCodes)
{
    std::vector<std::pair<std::string, bool>> entries;
    const bool listed = ReadFolder(folder, entries);
    RestoreProgramFolder();
    if (!listed) return -1;
    const std::vector<BrowseItem> items = OrderBrowseItems(Matching(entries, typeCodes));
    for (const BrowseItem& item : items) {
        ::AppendMenuA(menu, MF_STRING, item.id, item.text.c_str());
        if (!item.isFolder) continue;
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_DATA;
        // This mark is what sets folder items apart from files, which get no item data here.
        info.dwItemData = kBrowseFolderData;
        ::SetMenuItemInfoA(menu, item.id, FALSE, &info);
    }
    return static_cast<short>(items.size() > 0x7FFF ? 0x7FFF : items.size());
}

int MoveWindowToRect(HWND window, const RECT& rect)
{
    // MoveWindow wants a size, so the edges are subtracted: left 10 and right 110 give a width of
    // 100.
    return ::MoveWindow(window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}
