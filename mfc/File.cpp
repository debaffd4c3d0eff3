/*
 * Wraps a C runtime file descriptor as an unbuffered binary file. The Os... helpers hide the
 * differences between Windows and POSIX, and the CFile methods reach the system through them. Open
 * reports a failure by returning FALSE and filling the caller's exception, while the constructor
 * with a path and the other operations throw a CFileException pointer. Where an error may come
 * from the system's own code, that code is cleared before the call, so that FillError doesn't pick
 * up an older one.
 */
#include "mfc/File.h"

#include "mfc/Exceptions.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#include <share.h>
#include <stdlib.h>
#else
#include <unistd.h>
#endif

IMPLEMENT_DYNAMIC(CFile, CObject)

namespace {

#ifdef _WIN32
int OsOpen(const char* path, int flags, int share) {
    // Binary mode is forced whatever flags the caller gave, so the runtime doesn't translate line
    // ends and byte counts match the file.
    return _sopen(path, flags | _O_BINARY, share, _S_IREAD | _S_IWRITE);
}
int ShareFlag(UINT nOpenFlags) {
    // The share mode sits in bits 4 to 6. Flags 0x1021 (modeCreate, shareDenyWrite, modeWrite)
    // leave 0x20 and give _SH_DENYWR. Both shareCompat and shareDenyNone end in the default case.
    switch (nOpenFlags & 0x70) {
    case CFile::shareExclusive: return _SH_DENYRW;
    case CFile::shareDenyWrite: return _SH_DENYWR;
    case CFile::shareDenyRead: return _SH_DENYRD;
    default: return _SH_DENYNO;
    }
}
long OsRead(int fd, void* p, unsigned n) { return _read(fd, p, n); }
long OsWrite(int fd, const void* p, unsigned n) { return _write(fd, p, n); }
long OsSeek(int fd, long off, int whence) { return _lseek(fd, off, whence); }
int OsClose(int fd) { return _close(fd); }
int OsTruncate(int fd, long len) { return _chsize(fd, len); }
int OsSync(int fd) { return _commit(fd); }
const int kNoInherit = _O_NOINHERIT;
bool IsDirectory(const CString& path) {
    struct _stat st;
    return _stat(path, &st) == 0 && (st.st_mode & _S_IFDIR) != 0;
}
#else
// The process's umask takes its bits away from 0666 when a file is created.
int OsOpen(const char* path, int flags, int) { return ::open(path, flags, 0666); }
int ShareFlag(UINT) { return 0; }  // POSIX files have no share modes
long OsRead(int fd, void* p, unsigned n) { return (long)::read(fd, p, n); }
long OsWrite(int fd, const void* p, unsigned n) { return (long)::write(fd, p, n); }
long OsSeek(int fd, long off, int whence) { return (long)::lseek(fd, off, whence); }
int OsClose(int fd) { return ::close(fd); }
int OsTruncate(int fd, long len) { return ::ftruncate(fd, len); }
int OsSync(int fd) { return ::fsync(fd); }
const int kNoInherit = O_CLOEXEC;
bool IsDirectory(const CString& path) {
    struct stat st;
    return ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}
#endif

// Makes the next failure's system error code fresh.
void ClearOsError() {
#ifdef _WIN32
    // FillError prefers a nonzero _doserrno to errno, so a value left by an earlier call would
    // hide the real cause.
    _doserrno = 0;
#endif
}

// Folder part of a path: up to the last separator; "" for a bare name.
CString FolderOf(const CString& path) {
    // ReverseFind gives -1 for a separator that isn't there, so the larger result is the last
    // separator of either kind.
    int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    if (slash < 0) return CString();
    // The root keeps its slash, as an empty result would mean a bare name: "/a" gives "/", and
    // "dir/a" gives "dir".
    return slash == 0 ? path.Left(1) : path.Left(slash);
}

// Cause of the last failed call on path: the system's own error code where
// the runtime keeps it, else errno. A missing file in a missing folder is
// a bad path, as the Windows file functions report it.
void FillError(CFileException* pError, int nErrno, LPCTSTR lpszPath) {
    if (!pError) return;
    pError->m_strFileName = lpszPath;
    pError->m_lOsError = nErrno;
    pError->m_cause = CFileException::ErrnoToException(nErrno);
#ifdef _WIN32
    unsigned long osError = _doserrno;
    if (osError != 0) {
        pError->m_lOsError = (LONG)osError;
        pError->m_cause = CFileException::OsErrorToException((LONG)osError);
    }
#endif
    // IsDirectory makes a system call that can change the error codes, so this comes after both
    // have been read. If "logs/a.txt" is missing and so is "logs", the cause becomes badPath. A
    // bare name has no folder to test and stays fileNotFound.
    if (pError->m_cause == CFileException::fileNotFound) {
        CString folder = FolderOf(lpszPath);
        if (!folder.IsEmpty() && !IsDirectory(folder)) pError->m_cause = CFileException::badPath;
    }
}

// errno arrives as an argument, so it is read before the allocation below can change it.
[[noreturn]] void ThrowLastError(int nErrno, LPCTSTR lpszPath) {
    CFileException* e = new CFileException;
    FillError(e, nErrno, lpszPath);
    throw e;
}

int ToOsFlags(UINT nOpenFlags) {
    int flags;
    // The low two bits hold the access mode. The value 3 is no defined mode and opens for reading.
    switch (nOpenFlags & 3) {
    case CFile::modeWrite: flags = O_WRONLY; break;
    case CFile::modeReadWrite: flags = O_RDWR; break;
    default: flags = O_RDONLY; break;
    }
    // modeNoTruncate counts only together with modeCreate: the pair creates a missing file but
    // keeps the contents of an existing one. modeCreate alone empties it.
    if (nOpenFlags & CFile::modeCreate) flags |= O_CREAT | ((nOpenFlags & CFile::modeNoTruncate) ? 0 : O_TRUNC);
    if (nOpenFlags & CFile::modeNoInherit) flags |= kNoInherit;
    return flags;
}

}  // namespace

CFile::CFile() : m_hFile((UINT)hFileNull), m_bCloseOnDelete(FALSE) {}

// The destructor leaves an adopted descriptor open, but Close, Abort and a later Open do close it.
CFile::CFile(int hFile) : m_hFile((UINT)hFile), m_bCloseOnDelete(FALSE) {}

CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags) : CFile() {
    // Allocated before the attempt so that Open can record the cause in it. On success nobody else
    // holds it, so it is released here.
    CFileException* e = new CFileException;
    if (!Open(lpszFileName, nOpenFlags, e)) throw e;
    e->Delete();
}

CFile::~CFile() {
    // Abort is used because it doesn't throw; an exception leaving a destructor would end the
    // program.
    if (IsOpen() && m_bCloseOnDelete) Abort();
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    // Opening again drops the current descriptor first, and an error from closing it is not
    // reported.
    if (IsOpen()) Abort();
    m_strFileName = lpszFileName;
    ClearOsError();
    int fd = OsOpen(lpszFileName, ToOsFlags(nOpenFlags), ShareFlag(nOpenFlags));
    if (fd < 0) {
        FillError(pError, errno, lpszFileName);
        return FALSE;
    }
    m_hFile = (UINT)fd;
    m_bCloseOnDelete = TRUE;
    // Resets an exception object that the caller may have used for an earlier, failed attempt.
    if (pError) {
        pError->m_cause = CFileException::none;
        pError->m_lOsError = 0;
    }
    return TRUE;
}

void CFile::Close() {
    int result = 0;
    ClearOsError();
    if (IsOpen()) result = OsClose((int)m_hFile);
    // The object is marked closed before any throw. After a failed Close the destructor therefore
    // doesn't close the same descriptor number again, which might belong to another file by then.
    // Closing a closed file does nothing.
    m_hFile = (UINT)hFileNull;
    m_bCloseOnDelete = FALSE;
    if (result != 0) ThrowLastError(errno, m_strFileName);
}

void CFile::Abort() {
    if (IsOpen()) OsClose((int)m_hFile);
    m_hFile = (UINT)hFileNull;
    m_bCloseOnDelete = FALSE;
}

// The object holds no data back itself; this asks the system to put what it has cached on the
// disk. A closed file is skipped.
void CFile::Flush() {
    ClearOsError();
    if (IsOpen() && OsSync((int)m_hFile) != 0) ThrowLastError(errno, m_strFileName);
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
    BYTE* p = static_cast<BYTE*>(lpBuf);
    UINT nRead = 0;
    // One system call may deliver less than was asked, so reading goes on until the buffer is full
    // or the file ends. With nCount 100 and 60 bytes left, the first pass gets 60, the second gets
    // 0, and the result is 60.
    while (nRead < nCount) {
        ClearOsError();
        long n = OsRead((int)m_hFile, p + nRead, nCount - nRead);
        // A signal interrupted the call before it moved any data, so the same request is repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ThrowLastError(errno, m_strFileName);
        if (n == 0) break;
        nRead += (UINT)n;
    }
    return nRead;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
    const BYTE* p = static_cast<const BYTE*>(lpBuf);
    UINT nWritten = 0;
    while (nWritten < nCount) {
        ClearOsError();
        long n = OsWrite((int)m_hFile, p + nWritten, nCount - nWritten);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ThrowLastError(errno, m_strFileName);
        // No progress without an error is treated as a full disk; otherwise the loop would repeat
        // forever. The -1 says that there is no system code.
        if (n == 0) AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
        nWritten += (UINT)n;
    }
}

LONG CFile::Seek(LONG lOff, UINT nFrom) {
    // An nFrom other than current or end counts from the beginning.
    int whence = nFrom == current ? SEEK_CUR : (nFrom == end ? SEEK_END : SEEK_SET);
    long pos = OsSeek((int)m_hFile, lOff, whence);
    if (pos < 0) AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    return (LONG)pos;
}

DWORD CFile::GetPosition() const {
    long pos = OsSeek((int)m_hFile, 0, SEEK_CUR);
    if (pos < 0) AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    return (DWORD)pos;
}

DWORD CFile::GetLength() const {
    // The length is found by seeking to the end, so the position is saved first and restored
    // below; the next Read or Write continues where it was. If a seek fails, length is -1 and the
    // restoring seek is skipped.
    long pos = OsSeek((int)m_hFile, 0, SEEK_CUR);
    long length = pos < 0 ? -1 : OsSeek((int)m_hFile, 0, SEEK_END);
    if (length < 0 || OsSeek((int)m_hFile, pos, SEEK_SET) < 0)
        AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    return (DWORD)length;
}

void CFile::SetLength(DWORD dwNewLen) {
    ClearOsError();
    if (OsTruncate((int)m_hFile, (long)dwNewLen) != 0) ThrowLastError(errno, m_strFileName);
}

CString CFile::GetFileName() const {
    int slash = std::max(m_strFileName.ReverseFind('/'), m_strFileName.ReverseFind('\\'));
    // Without a separator slash is -1, and Mid(0) returns the whole name.
    return m_strFileName.Mid(slash + 1);
}

CString CFile::GetFileTitle() const {
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    // Only the last extension goes: "a.tar.gz" gives "a.tar". A name whose only dot comes first,
    // such as ".cfg", gives an empty title.
    return dot < 0 ? name : name.Left(dot);
}

CString CFile::GetFilePath() const { return m_strFileName; }

void CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName) {
#ifndef _WIN32
    // Renaming never replaces a file, on Windows or here.
    struct stat st;
    if (::stat(lpszNewName, &st) == 0) AfxThrowFileException(CFileException::accessDenied, EEXIST, lpszOldName);
#endif
    ClearOsError();
    if (std::rename(lpszOldName, lpszNewName) != 0) ThrowLastError(errno, lpszOldName);
}

void CFile::Remove(LPCTSTR lpszFileName) {
    ClearOsError();
    if (std::remove(lpszFileName) != 0) ThrowLastError(errno, lpszFileName);
}
