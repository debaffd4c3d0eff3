/*
 * Wraps Win32 file and folder calls in functions that report plain 1 or 0 and normalises paths for
 * display. Copying and deleting both go through ClearFileAttributes, which itself relies on
 * FileExists. Folder creation ignores the outcome of each level and lets DirectoryExists judge the
 * finished path.
 */
#include "util/Files.h"

#include <windows.h>

#include <cctype>
#include <cstring>

namespace {

// Text with no letters, or with letters of one case, counts as one case; "Readme.txt" holds both
// and does not.
bool IsOneCase(const CString& text) {
    bool lower = false, upper = false;
    for (int i = 0; i < text.GetLength(); ++i) {
        unsigned char c = (unsigned char)text[i];
        lower = lower || std::islower(c);
        upper = upper || std::isupper(c);
    }
    return !lower || !upper;
}

// "NOTEPAD.EXE" and "notepad.exe" both become "Notepad.exe".
CString InitialCapital(CString name) {
    name.MakeLower();
    // Needs a name that is not empty; FindFileFullPath checks this before calling.
    name.SetAt(0, (char)std::toupper((unsigned char)name[0]));
    return name;
}

CString JoinFolder(const CString& folder, const CString& name) {
    if (folder.IsEmpty()) return name;
    // A root such as "C:\" already ends in the separator, so none is added.
    if (folder[folder.GetLength() - 1] == '\\') return folder + name;
    return folder + "\\" + name;
}

}  // namespace

int FileExists(const char* path) {
    // Opening is the test, so a file that another program holds without sharing gives 0, and so
    // does a folder, which needs FILE_FLAG_BACKUP_SEMANTICS to open.
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    ::CloseHandle(file);
    return 1;
}

int ClearFileAttributes(const char* path) {
    if (!FileExists(path)) return 1;
    return ::SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL) ? 1 : 0;
}

int CopyFileTo(const char* source, const char* target) {
    // CopyFileA refuses to overwrite a read-only or hidden target, hence the clearing first.
    if (!ClearFileAttributes(target)) return 0;
    return ::CopyFileA(source, target, FALSE) ? 1 : 0;
}

void ForceDeleteFile(const char* path) {
    ClearFileAttributes(path);
    ::DeleteFileA(path);
}

CString GetLongPath(const char* path) {
    typedef DWORD(WINAPI * LongPathFn)(LPCSTR, LPSTR, DWORD);
    // Older Windows versions lack the call, so it is looked up at run time.
    auto longPath = (LongPathFn)(void (*)())::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "GetLongPathNameA");
    if (!longPath) return CString(path);
    char buffer[MAX_PATH];
    DWORD length = longPath(path, buffer, sizeof(buffer));
    // When the buffer is too small the call returns the size it needs instead of the length
    // written, so such a result counts as failure.
    if (length == 0 || length >= sizeof(buffer)) return CString();
    return CString(buffer);
}

CString FindFileFullPath(const char* name) {
    if (!name || !*name) return CString();
    CString path(name);
    OFSTRUCT found = {};
    found.cBytes = sizeof(found);
    // OpenFile also searches the system's usual folders and the PATH, so a bare program name can
    // gain its folder here. If nothing is found, the name goes on as given and still gets the case
    // rule.
    if (::OpenFile(name, &found, OF_EXIST) != HFILE_ERROR) path = GetLongPath(found.szPathName);
    CString fileName = PathFileName(path);
    if (fileName.IsEmpty() || !IsOneCase(fileName)) return path;
    return JoinFolder(PathFolder(path), InitialCapital(fileName));
}

int DirectoryExists(const char* path) {
    if (!path || !*path) return 0;
    CString folder(path);
    // The length test keeps a lone "\" from being cut to an empty string.
    if (folder.GetLength() > 1 && folder[folder.GetLength() - 1] == '\\') folder = folder.Left(folder.GetLength() - 1);
    // The entries "." and ".." never count, and a pattern names no folder.
    const CString last = PathFileName(folder);
    if (last == "." || last == ".." || folder.FindOneOf("*?") >= 0) return 0;
    // A drive root has no entry of its own for a directory search to find:
    // its attributes answer for it (and for every other folder alike).
    if (folder.GetLength() == 2 && folder[1] == ':') folder += "\\";
    const DWORD attributes = ::GetFileAttributesA(folder);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
}

int IsExistingFolder(const char* path) { return DirectoryExists(path); }

int MakeDirectoryPath(const char* path) {
    CString rest(path), current;
    SplitFirstPathElement(rest, current);
    // A relative path's first folder is created too; a drive is not.
    if (!current.IsEmpty() && current[current.GetLength() - 1] != ':') ::CreateDirectoryA(current, nullptr);
    // For "C:\Mix\Out" the loop creates "C:\Mix" and then "C:\Mix\Out". A level that exists
    // already makes CreateDirectoryA fail without harm, so its result is not looked at.
    while (!rest.IsEmpty()) {
        CString element;
        SplitFirstPathElement(rest, element);
        current += "\\";
        current += element;
        ::CreateDirectoryA(current, nullptr);
    }
    return IsExistingFolder(path);
}

int EnsureDirectory(const char* path) { return DirectoryExists(path) ? 1 : MakeDirectoryPath(path); }

// The buffer needs room for 27 characters: up to 26 letters and the terminator.
short ListDriveLetters(char* out)
{
    short count = 0;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const char root[] = {letter, ':', '\\', '\0'};
        const UINT type = ::GetDriveTypeA(root);
        if (type != DRIVE_UNKNOWN && type != DRIVE_NO_ROOT_DIR) out[count++] = letter;
    }
    out[count] = '\0';
    return count;
}
