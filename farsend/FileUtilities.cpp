/*
 * Wraps Win32 and MFC calls for files, version resources and dialog controls, turning failures
 * into FALSE or empty strings. The file helpers build on one another: copying and deleting first
 * reset the target's attributes, and cropping writes a shortened work copy, copies it over the
 * original and deletes it. The version number is parsed from the version text, which is read after
 * a trial open has succeeded. Nothing is kept between calls.
 */
#include "farsend/FileUtilities.h"

#include "common/PathNames.h"
#include "common/WindowFont.h"
#include "farsend/FarsendStrings.h"
#include "farsend/VersionNumber.h"
#include "mfc/Exceptions.h"
#include "mfc/File.h"
#include "mfc/Wnd.h"

#include <cstdio>
#include <memory>
#include <vector>

CString GetFolderOfPath(const CString& path) { return PathFolder(path); }

BOOL FileCanBeOpened(const CString& path) {
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone)) return FALSE;
    // Abort closes the handle without throwing, unlike Close, so the trial open ends quietly.
    file.Abort();
    return TRUE;
}

CString GetFileVersionString(const CString& path) {
    if (path.IsEmpty() || !FileCanBeOpened(path)) return CString();
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &handle);
    if (size == 0) return CString();
    std::vector<char> buffer(size + 1);
    if (!GetFileVersionInfoA(path, 0, size, buffer.data())) return CString();
    void* translation = nullptr;
    UINT length = 0;
    // A DWORD is read from this block next, so at least 4 bytes must be there.
    if (!VerQueryValueA(buffer.data(), "\\VarFileInfo\\Translation", &translation, &length) || length < 4)
        return CString();
    const DWORD pair = *static_cast<const DWORD*>(translation);
    char query[64];
    // The first pair's low word is the language, its high word the code page: 0x04B00409 gives
    // "040904b0".
    snprintf(query, sizeof query, "\\StringFileInfo\\%04x%04x\\FileVersion", (unsigned)LOWORD(pair),
             (unsigned)HIWORD(pair));
    void* text = nullptr;
    if (!VerQueryValueA(buffer.data(), query, &text, &length) || !text) return CString();
    // The text points into buffer, so it has to be copied into the CString before buffer goes;
    // length bounds the search for the terminator.
    return CString(static_cast<const char*>(text), (int)strnlen(static_cast<const char*>(text), length));
}

double GetFileVersionNumber(const CString& path) { return VersionStringToNumber(GetFileVersionString(path)); }

CString MakeTempFileName() {
    char folder[1024 + 1], name[MAX_PATH + 1];
    const DWORD length = GetTempPathA(sizeof folder - 1, folder);
    // GetTempPathA returns 0 on failure and the size it needs when the buffer is too small.
    if (length == 0 || length >= sizeof folder - 1) return CString();
    // With 0 as the number Windows picks an unused name and creates the file, so the caller has a
    // real file to delete later.
    if (GetTempFileNameA(folder, "mxn", 0, name) == 0) return CString();
    return CString(name);
}

BOOL ClearReadOnlyAttribute(const CString& path) {
    // The new value replaces the whole set: hidden and system go along with read-only.
    if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
    return TRUE;
}

BOOL CopyFileOver(const CString& source, const CString& destination) {
    ClearReadOnlyAttribute(destination);
    return CopyFileA(source, destination, FALSE) != FALSE;
}

BOOL DeleteFileForce(const CString& path) {
    ClearReadOnlyAttribute(path);
    return DeleteFileA(path) != FALSE;
}

BOOL CropFile(const char* path, DWORD maxBytes) {
    CString work = path;
    ReplaceExtension(work, "cropped");
    work += ".rm";
    try {
        CFile file(path, CFile::modeRead | CFile::shareDenyNone);
        CFile copy(work, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite);
        // With maxBytes 65000, a 200000-byte file gives 65000 and a 1000-byte file 1000; an empty
        // one gives 0 and an empty copy.
        const DWORD count = std::min(file.GetLength(), maxBytes);
        std::unique_ptr<char[]> buffer(new char[count ? count : 1]);
        if (file.Read(buffer.get(), count) != count) AfxThrowFileException(CFileException::endOfFile, -1, path);
        copy.Write(buffer.get(), count);
        // Closed before copying back, so that CopyFileOver reads a finished work file.
        copy.Close();
        file.Close();
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    // A file another program holds open keeps its whole length: that is a
    // failure too, or the whole file would pass for the cut one.
    const BOOL replaced = CopyFileOver(work, path);
    DeleteFileForce(work);
    return replaced;
}

BOOL SelectEditText(CWnd* dialog, int controlId) {
    HWND edit = dialog ? GetDlgItem(dialog->GetSafeHwnd(), controlId) : nullptr;
    if (!edit) return FALSE;
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SendMessageA(edit, EM_SCROLLCARET, 0, 0);
    SetFocus(edit);
    return TRUE;
}

namespace {

void SetNextButton(CWnd* frame, UINT textId, BOOL bold) {
    HWND button = GetDlgItem(frame->GetSafeHwnd(), kNextButtonId);
    if (!button) return;
    CString text;
    text.LoadString(textId);
    SetWindowTextA(button, text);
    SetWindowFontBold(button, bold);
}

}  // namespace

void SetNextButtonNormal(CWnd* frame) { SetNextButton(frame, IDS_NEXT_BUTTON, FALSE); }
void SetNextButtonUpload(CWnd* frame) { SetNextButton(frame, IDS_UPLOAD_BUTTON, TRUE); }
