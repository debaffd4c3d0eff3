/*
 * Turns failure causes into thrown exceptions and short English texts. The AfxThrow... functions
 * throw a pointer that the catcher must release with Delete, normally to a new heap object.
 * CFileException first translates a system error code or an errno value into one common set of
 * causes, and GetErrorMessage later looks the cause up in a text table. The tables follow the
 * order of the cause enums in the header, so an enum and its table must change together.
 */
#include "mfc/Exceptions.h"

#include <cerrno>
#include <cstdio>
#include <new>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)

namespace {

// Common last step of the GetErrorMessage overrides. The help context is zeroed even when there is
// no buffer to fill. A text that is too long is cut and still terminated: with nMaxError 4, "Out
// of memory." arrives as "Out".
BOOL CopyMessage(LPCTSTR text, LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) {
    if (pnHelpContext) *pnHelpContext = 0;
    if (!lpszError || nMaxError == 0) return FALSE;
    std::snprintf(lpszError, nMaxError, "%s", text);
    return TRUE;
}

// Indexed by CArchiveException's causes: endOfFile is 3 and picks the fourth text, the one about
// reading past the end. A new cause needs its text at the same index.
const char* const kArchiveTexts[] = {
    "No error occurred.",
    "An unexpected error occurred while reading or writing the archive.",
    "An attempt was made to write to an archive opened for loading.",
    "An attempt was made to read past the end of the archive.",
    "An attempt was made to read from an archive opened for storing.",
    "The archive contains an invalid object index.",
    "The archive contains an unknown class.",
    "The archive contains an object of an unsupported version.",
    "The archive buffer is full.",
};

// Indexed by CFileException's causes in the same way, from none at 0 to endOfFile at 14.
const char* const kFileTexts[] = {
    "No error occurred.",
    "An unspecified error occurred.",
    "The file could not be found.",
    "All or part of the path is invalid.",
    "Too many files are open.",
    "Access to the file was denied.",
    "The file handle is not valid.",
    "The current working directory cannot be removed.",
    "There are no more directory entries.",
    "The file pointer could not be moved.",
    "A hardware error occurred.",
    "A sharing violation occurred.",
    "A locking violation occurred.",
    "The disk is full.",
    "The end of the file was reached.",
};

// N is deduced from the table, so the bound follows when texts are added.
template <size_t N>
const char* TextFor(const char* const (&texts)[N], int cause) {
    // A cause outside the table gets the general text at index 1; for kFileTexts that is -1 or 15,
    // for example. The sign is tested first, so the cast sees no negative number.
    return cause >= 0 && (size_t)cause < N ? texts[cause] : texts[1];
}

}  // namespace

void CException::Delete() {
    // The object may be gone after this line, so neither this method nor its caller may touch it
    // again. With m_bAutoDelete set, the exception must have come from new.
    if (m_bAutoDelete) delete this;
}

// The base class has no text of its own. It still leaves an empty string in a usable buffer, so a
// caller that ignores the FALSE doesn't print stale memory.
BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    if (pnHelpContext) *pnHelpContext = 0;
    if (lpszError && nMaxError) *lpszError = '\0';
    return FALSE;
}

BOOL CMemoryException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    return CopyMessage("Out of memory.", lpszError, nMaxError, pnHelpContext);
}

BOOL CNotSupportedException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    return CopyMessage("The operation is not supported.", lpszError, nMaxError, pnHelpContext);
}

CArchiveException::CArchiveException(int cause, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_strFileName(lpszArchiveName) {}

BOOL CArchiveException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    return CopyMessage(TextFor(kArchiveTexts, m_cause), lpszError, nMaxError, pnHelpContext);
}

CFileException::CFileException(int cause, LONG lOsError, LPCTSTR lpszFileName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszFileName) {}

BOOL CFileException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    return CopyMessage(TextFor(kFileTexts, m_cause), lpszError, nMaxError, pnHelpContext);
}

// Several codes share one cause, so the cause can't be turned back into the code: 80 and 183 both
// give accessDenied. Callers that need the exact code find it in m_lOsError. Codes without a case
// become generic.
int CFileException::OsErrorToException(LONG lOsError) {
    switch (lOsError) {
    case 0: return none;
    case 2: return fileNotFound;          // ERROR_FILE_NOT_FOUND
    case 3: return badPath;               // ERROR_PATH_NOT_FOUND
    case 15: return badPath;              // ERROR_INVALID_DRIVE
    case 123: return badPath;             // ERROR_INVALID_NAME
    case 161: return badPath;             // ERROR_BAD_PATHNAME
    case 4: return tooManyOpenFiles;      // ERROR_TOO_MANY_OPEN_FILES
    case 5: return accessDenied;          // ERROR_ACCESS_DENIED
    case 19: return accessDenied;         // ERROR_WRITE_PROTECT
    case 80: return accessDenied;         // ERROR_FILE_EXISTS
    case 183: return accessDenied;        // ERROR_ALREADY_EXISTS
    case 6: return invalidFile;           // ERROR_INVALID_HANDLE
    case 16: return removeCurrentDir;     // ERROR_CURRENT_DIRECTORY
    case 18: return directoryFull;        // ERROR_NO_MORE_FILES
    case 25: return badSeek;              // ERROR_SEEK
    case 131: return badSeek;             // ERROR_NEGATIVE_SEEK
    case 23: case 29: case 30: case 31:   // CRC, write, read, general failure
        return hardIO;
    case 32: return sharingViolation;     // ERROR_SHARING_VIOLATION
    case 33: return lockViolation;        // ERROR_LOCK_VIOLATION
    case 36: return sharingViolation;     // ERROR_SHARING_BUFFER_EXCEEDED
    case 39: case 112: return diskFull;   // ERROR_HANDLE_DISK_FULL, ERROR_DISK_FULL
    case 38: return endOfFile;            // ERROR_HANDLE_EOF
    default: return generic;
    }
}

// The errno counterpart of OsErrorToException, giving the same causes. EEXIST counts as
// accessDenied, just as codes 80 and 183 do there.
int CFileException::ErrnoToException(int nErrno) {
    switch (nErrno) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR: return badPath;
    case ENAMETOOLONG: return badPath;
    case EINVAL: return badPath;
    case EMFILE: case ENFILE: return tooManyOpenFiles;
    case EACCES: case EPERM: case EROFS: case EEXIST: case EISDIR: return accessDenied;
    case EBADF: return invalidFile;
    case EBUSY: return sharingViolation;
    case ESPIPE: return badSeek;
    case EIO: return hardIO;
    case ENOSPC: case EFBIG: return diskFull;
    default: return generic;
    }
}

// Returns normally for code 0, so it can be called directly with a result code; with other codes
// it does not return.
void CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName) {
    if (lOsError != 0) AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

void CFileException::ThrowErrno(int nErrno, LPCTSTR lpszFileName) {
    // Here m_lOsError receives the errno value, not a Windows code. The same number can mean
    // different things depending on which of the two functions threw.
    if (nErrno != 0) AfxThrowFileException(ErrnoToException(nErrno), nErrno, lpszFileName);
}

void AfxThrowMemoryException() {
    // Out of memory, a fresh exception may not be had: fall back to a
    // static one that Delete() leaves alone.
    static CMemoryException s_memoryException(FALSE);
    // The nothrow form yields null when memory runs out; plain new would throw std::bad_alloc,
    // which handlers for CException* don't catch.
    CMemoryException* e = new (std::nothrow) CMemoryException;
    if (!e) throw &s_memoryException;
    throw e;
}

void AfxThrowNotSupportedException() { throw new CNotSupportedException; }

void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName) {
    throw new CArchiveException(cause, lpszArchiveName);
}

void AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName) {
    throw new CFileException(cause, lOsError, lpszFileName);
}
