#pragma once
// Searches a file name through a list of folders, each either alone or with
// all its subfolders, behind a cancellable "Searching for" progress window.
// The studio keeps one finder for moved tracks (g_TrackFinder); its folders
// live on between searches and in a text file, one folder a line.
#include <windows.h>

#include <tuple>
#include <vector>

#include "mfc/Arrays.h"
#include "mfc/Object.h"
#include "mfc/String.h"

class CFileFinder : public CObject {
    DECLARE_SERIAL(CFileFinder)
public:
    CFileFinder() = default;
    ~CFileFinder() override;
    CFileFinder(const CFileFinder&) = delete;
    CFileFinder& operator=(const CFileFinder&) = delete;

    void Serialize(CArchive& ar) override;

    // Appends a folder (a trailing "\" is added); empty or listed ones are ignored.
    void AddDirectory(const char* folder, int recursive);
    // Puts a folder first, as given; a listed one is ignored.
    void AddDirectoryFront(const char* folder, int recursive);
    // The recycle bins "X:\Recycled\" of every drive letter are never entered.
    void ExcludeRecycleBins();
    // Forgets which folders the last search entered.
    void ClearSearched();
    int GetFolderCount() const { return static_cast<int>(m_folders.GetSize()); }
    CString GetFolder(int index) const { return m_folders[index]; }

    // Searches path's file name through the folders in list order; 1 with
    // found = the full path of the first match, else 0 with found empty.
    int Find(const char* path, CString& found, int showProgress);

    // Writes the folders, one a line; 0 when the file cannot be created.
    int SavePaths(const char* file) const;
    // Appends the folders of such a file (each recursive); 0 when it cannot be opened.
    int LoadPaths(const char* file);

    // How often the progress window has come up since the finder was made.
    int GetProgressShownCount() const { return m_progressShownCount; }
    // The progress window's Cancel, close or destruction.
    void CancelSearch();

private:
    int IsListed(const char* folder) const;
    int IsExcluded(const CString& folder) const;
    int WasSearched(const CString& folder);
    int SearchFolder(CString& folder, const CString& fileName);
    void OpenProgress(const CString& fileName);
    void ShowProgress(const CString& folder);
    void CloseProgress();

    WORD m_version = 1;
    CStringArray m_folders;
    CWordArray m_recursive;
    CStringArray m_excluded;
    CStringArray m_searched;
    // The volume and file index of every folder entered, so a folder
    // reached again through a link is entered once.
    std::vector<std::tuple<DWORD, DWORD, DWORD>> m_searchedIds;
    CString m_wantedPath, m_wantedFolder, m_wantedName;
    HWND m_progress = nullptr;
    HWND m_progressText = nullptr;
    int m_progressShown = 0;
    int m_progressShownCount = 0;
    int m_cancelled = 0;
    DWORD m_progressInterval = 250;
    DWORD m_lastProgressTime = 0;
};

// The studio's track finder.
extern CFileFinder g_TrackFinder;
