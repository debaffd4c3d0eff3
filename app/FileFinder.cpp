/*
 * Looks for a file name in a list of folders and reports the full path of the first match. Find
 * walks the list in order, testing a flat folder with one file query and handing a recursive one
 * to SearchFolder, which descends depth first. Both report to a progress window whose dialog
 * procedure sets m_cancelled, the flag that ends the loops. The record of entered folders outlives
 * Find, so ClearSearched must come before a search that is to enter the same folders again.
 */
#include "app/FileFinder.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "app/MainWindow.h"
#include "app/StoreBeside.h"
#include "app/TrackLoadingResources.h"
#include "mfc/Archive.h"
#include "util/FolderPicker.h"
#include "util/WindowHelpers.h"

IMPLEMENT_SERIAL(CFileFinder, CObject, 1)

CFileFinder g_TrackFinder;

namespace {

CString WithBackslash(const char* folder)
{
    CString text(folder);
    if (!text.IsEmpty() && text[text.GetLength() - 1] != '\\') text += '\\';
    return text;
}

int ListHolds(const CStringArray& list, const CString& folder)
{
    for (int i = 0; i < list.GetSize(); ++i)
        if (list[i] == folder) return 1;
    return 0;
}

// Two paths to the same folder give the same volume serial and file index. False means the folder
// could not be opened or queried, and identity is then untouched.
bool ReadFolderIdentity(const CString& folder, std::tuple<DWORD, DWORD, DWORD>& identity)
{
    // CreateFile opens a directory only with FILE_FLAG_BACKUP_SEMANTICS; access 0 is enough to
    // query its information.
    HANDLE handle = ::CreateFileA(folder, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info = {};
    const BOOL read = ::GetFileInformationByHandle(handle, &info);
    ::CloseHandle(handle);
    if (!read) return false;
    identity = std::make_tuple(info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow);
    return true;
}

INT_PTR CALLBACK ProgressDialogProc(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        ::SetWindowLongPtrA(dialog, GWLP_USERDATA, lParam);
        return TRUE;
    }
    if (message == WM_COMMAND || message == WM_CLOSE || message == WM_DESTROY) {
        // The pointer is null before WM_INITDIALOG and again once CloseProgress has cleared it, so
        // the finder's own closing of the window does not count as a cancel.
        auto* finder = reinterpret_cast<CFileFinder*>(::GetWindowLongPtrA(dialog, GWLP_USERDATA));
        if (finder) finder->CancelSearch();
        if (message != WM_DESTROY) ::ShowWindow(dialog, SW_HIDE);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

CFileFinder::~CFileFinder() { CloseProgress(); }

void CFileFinder::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_version;
    else
        ar >> m_version;
}

int CFileFinder::IsListed(const char* folder) const { return ListHolds(m_folders, CString(folder)); }

void CFileFinder::AddDirectory(const char* folder, int recursive)
{
    const CString entry = WithBackslash(folder);
    if (entry.IsEmpty() || IsListed(entry)) return;
    m_folders.Add(entry);
    m_recursive.Add(static_cast<WORD>(recursive));
}

// No backslash is added here, and Find joins folder and name directly, so the caller must pass the
// folder with its trailing backslash.
void CFileFinder::AddDirectoryFront(const char* folder, int recursive)
{
    if (IsListed(folder)) return;
    m_folders.InsertAt(0, CString(folder));
    m_recursive.InsertAt(0, static_cast<WORD>(recursive));
}

void CFileFinder::ExcludeRecycleBins()
{
    for (char drive = 'A'; drive <= 'Z'; ++drive) {
        CString bin;
        bin.Format("%c:\\Recycled\\", drive);
        // The check lets this be called repeatedly without growing the list beyond one entry per
        // drive letter.
        if (!ListHolds(m_excluded, bin)) m_excluded.Add(bin);
    }
}

int CFileFinder::IsExcluded(const CString& folder) const { return ListHolds(m_excluded, folder); }

void CFileFinder::ClearSearched()
{
    m_searched.RemoveAll();
    m_searchedIds.clear();
}

// A test with a side effect: an identity not seen before is recorded at once, while SearchFolder
// records the path. If the identity cannot be read, only the path guards against a second visit.
int CFileFinder::WasSearched(const CString& folder)
{
    if (ListHolds(m_searched, folder)) return 1;
    std::tuple<DWORD, DWORD, DWORD> identity;
    if (!ReadFolderIdentity(folder, identity)) return 0;
    for (const auto& seen : m_searchedIds)
        if (seen == identity) return 1;
    m_searchedIds.push_back(identity);
    return 0;
}

void CFileFinder::CancelSearch() { m_cancelled = 1; }

int CFileFinder::Find(const char* path, CString& found, int showProgress)
{
    m_wantedPath = path;
    // For "D:\Music\a.wav" slash is 8, giving "D:\Music\" and "a.wav". Without a backslash it is
    // -1, so the folder is empty and the name is the whole path.
    const int slash = m_wantedPath.ReverseFind('\\');
    m_wantedFolder = m_wantedPath.Left(slash + 1);
    m_wantedName = m_wantedPath.Mid(slash + 1);
    found.Empty();
    m_cancelled = 0;
    if (showProgress) OpenProgress(m_wantedName);
    int hit = 0;
    for (int i = 0; i < m_folders.GetSize() && !hit; ++i) {
        // A copy, because SearchFolder changes its argument to the folder of the match and the
        // list must keep its entry.
        CString folder = m_folders[i];
        ShowProgress(folder);
        if (m_recursive[i]) {
            hit = SearchFolder(folder, m_wantedName);
            if (hit) found = folder + m_wantedName;
        } else {
            struct _stat64 status;
            const CString candidate = folder + m_wantedName;
            hit = _stat64(candidate, &status) == 0;
            if (hit) found = candidate;
        }
        if (m_cancelled) break;
    }
    if (!hit) found.Empty();
    CloseProgress();
    return hit;
}

// On a hit, folder is changed to the folder that holds the file: a search of "C:\Music\" that
// finds it in Old returns with "C:\Music\Old\". Without a hit folder keeps its value.
int CFileFinder::SearchFolder(CString& folder, const CString& fileName)
{
    if (m_cancelled || IsExcluded(folder) || WasSearched(folder)) return 0;
    // Recorded before the descent, so a folder that cannot be listed or whose search is cancelled
    // also counts as entered.
    m_searched.Add(folder);
    ShowProgress(folder);
    WIN32_FIND_DATAA entry;
    HANDLE search = ::FindFirstFileA(folder + "*.*", &entry);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int hit = 0;
    do {
        const CString name(entry.cFileName);
        // In a do-while loop, continue jumps to the condition, so FindNextFile still advances to
        // the next entry.
        if (name == "." || name == "..") continue;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // Links are never followed: a link to a folder above would make
            // the search endless.
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) continue;
            CString sub = folder + name + "\\";
            if (SearchFolder(sub, fileName)) {
                folder = sub;
                hit = 1;
            }
        } else if (name == fileName) {
            hit = 1;
        }
    } while (!hit && !m_cancelled && ::FindNextFileA(search, &entry));
    ::FindClose(search);
    return hit;
}

void CFileFinder::OpenProgress(const CString& fileName)
{
    CloseProgress();
    m_progress = ::CreateDialogParamA(g_hInstance, MAKEINTRESOURCEA(IDD_FILE_SEARCH_PROGRESS), g_hMainWnd,
                                      ProgressDialogProc, reinterpret_cast<LPARAM>(this));
    if (!m_progress) return;
    // Says that a window exists, not that it is visible. If creation failed it stays 0 and the
    // search runs without progress.
    m_progressShown = 1;
    m_progressText = ::GetDlgItem(m_progress, IDC_SEARCH_FOLDER);
    ::SetWindowTextA(m_progress, "Searching for " + fileName);
    CenterWindowOnScreen(m_progress);
    // Starting the interval here keeps ShowProgress from acting in a search that takes no more
    // than 250 ms.
    m_lastProgressTime = ::GetTickCount();
}

void CFileFinder::ShowProgress(const CString& folder)
{
    if (!m_progressShown || !m_progress) return;
    const DWORD now = ::GetTickCount();
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x110 is 288
    // ms.
    if (now - m_lastProgressTime <= m_progressInterval) return;
    if (!::IsWindowVisible(m_progress)) {
        ::ShowWindow(m_progress, SW_SHOW);
        ++m_progressShownCount;
    }
    FitPathToControl(folder, m_progressText);
    PumpMessages(m_progress);
    m_lastProgressTime = now;
}

void CFileFinder::CloseProgress()
{
    // Makes repeated calls harmless: OpenProgress, Find and the destructor each call this without
    // knowing whether a window exists.
    if (!m_progressShown) return;
    m_progressShown = 0;
    if (m_progress) {
        ::SetWindowLongPtrA(m_progress, GWLP_USERDATA, 0);
        ::DestroyWindow(m_progress);
    }
    m_progress = m_progressText = nullptr;
    if (g_hMainWnd) ::InvalidateRect(g_hMainWnd, nullptr, FALSE);
}

// The recursive flags are not written, so a folder added as flat comes back from LoadPaths as
// recursive.
int CFileFinder::SavePaths(const char* file) const
{
    // Written beside the list and put in its place only when whole, so a
    // failed write keeps the previous list.
    const StoreResult stored = StoreBeside(file, [this](CArchive& ar) {
        for (int i = 0; i < m_folders.GetSize(); ++i) {
            ar.WriteString(m_folders[i]);
            ar.WriteString("\r\n");
        }
    });
    return stored.Stored() ? 1 : 0;
}

int CFileFinder::LoadPaths(const char* file)
{
    FILE* in = std::fopen(file, "rt");
    if (!in) return 0;
    // Room for MAX_PATH characters, the newline and the terminating NUL.
    char line[MAX_PATH + 2];
    while (std::fgets(line, sizeof line, in)) {
        // A full buffer without a newline means an overlong line, whereas a last line that merely
        // lacks its newline has reached the end of the file and is kept.
        if (!std::strchr(line, '\n') && !std::feof(in)) {
            // Longer than any folder: dropped whole, not cut into pieces.
            int c;
            while ((c = std::fgetc(in)) != EOF && c != '\n') {
            }
            continue;
        }
        CString folder(line);
        folder.TrimRight("\r\n");
        if (!folder.IsEmpty()) AddDirectory(folder, 1);
    }
    std::fclose(in);
    return 1;
}
