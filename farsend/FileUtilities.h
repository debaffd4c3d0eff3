#pragma once
// File, version and dialog helpers the wizard's parts share. None shows a
// message; each reports failure by its result.
#include "mfc/String.h"

#include <windows.h>

class CWnd;

// The text before the last "\" ("X:" keeps its "\"); empty without one.
CString GetFolderOfPath(const CString& path);
// TRUE when the file opens for reading with no sharing restriction.
BOOL FileCanBeOpened(const CString& path);
// The FileVersion text of the file's version resource, or empty.
CString GetFileVersionString(const CString& path);
double GetFileVersionNumber(const CString& path);
// A new empty temporary file ("mxn" + hex digits + ".tmp"), or empty.
CString MakeTempFileName();
// Sets the file's attributes to normal when it exists; always TRUE.
BOOL ClearReadOnlyAttribute(const CString& path);
// Copies over a destination, read-only or not; TRUE on success.
BOOL CopyFileOver(const CString& source, const CString& destination);
// Deletes a file, read-only or not; TRUE when it was deleted.
BOOL DeleteFileForce(const CString& path);
// Cuts the file to its first maxBytes bytes through a work copy beside it
// (the path with its last extension replaced by ".cropped.rm"). FALSE when
// the copy could not be made; the file is then unchanged.
BOOL CropFile(const char* path, DWORD maxBytes);
// Selects all text of the dialog's edit control, scrolls to the caret and
// focuses it; FALSE when the dialog has no such control.
BOOL SelectEditText(CWnd* dialog, int controlId);

// The wizard frame's Next button (control 1006): "&Next >>" in normal
// weight, or "&Upload >>" in bold.
enum { kNextButtonId = 1006 };
void SetNextButtonNormal(CWnd* frame);
void SetNextButtonUpload(CWnd* frame);
