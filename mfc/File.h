#pragma once
// Binary file over the C runtime's low-level I/O, with the open modes,
// positions and error causes of the class library.
#include "mfc/Object.h"
#include "mfc/String.h"

class CFileException;

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,  // accepted, files are always binary
        typeBinary = 0x8000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };
    enum { hFileNull = -1 };

    CFile();
    explicit CFile(int hFile);  // adopts an open descriptor
    // Opens or throws CFileException.
    CFile(LPCTSTR lpszFileName, UINT nOpenFlags);
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // FALSE on failure, with the cause in *pError when given.
    virtual BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    virtual void Close();    // throws CFileException on failure
    virtual void Abort();    // closes, never throws
    virtual void Flush();

    virtual UINT Read(void* lpBuf, UINT nCount);  // bytes read, 0 at the end
    virtual void Write(const void* lpBuf, UINT nCount);  // throws when not all written
    virtual LONG Seek(LONG lOff, UINT nFrom);     // new position
    void SeekToBegin() { Seek(0, begin); }
    DWORD SeekToEnd() { return (DWORD)Seek(0, end); }
    virtual DWORD GetPosition() const;
    virtual DWORD GetLength() const;
    virtual void SetLength(DWORD dwNewLen);

    BOOL IsOpen() const { return m_hFile != (UINT)hFileNull; }
    virtual CString GetFileName() const;   // name without folder
    virtual CString GetFileTitle() const;  // name without folder and extension
    virtual CString GetFilePath() const;   // path as opened
    virtual void SetFilePath(LPCTSTR lpszNewName) { m_strFileName = lpszNewName; }

    // Both throw CFileException; Rename never replaces an existing file.
    static void Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName);
    static void Remove(LPCTSTR lpszFileName);

    UINT m_hFile;  // descriptor, hFileNull when closed

protected:
    BOOL m_bCloseOnDelete;
    CString m_strFileName;
};
