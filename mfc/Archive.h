#pragma once
// Binary archive over a CFile in the class library's persistent object
// format: little-endian scalars, counted strings and counts, and objects with
// class tags (see ArchiveObjects.cpp for the tag rules).
#include "mfc/Exceptions.h"
#include "mfc/File.h"
#include "mfc/Object.h"
#include "mfc/String.h"

#include <unordered_map>
#include <vector>

class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    ~CArchive();  // closes (flushing when storing) unless closed or bNoFlushOnDelete
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    BOOL IsBufferEmpty() const { return m_nBufCur == m_nBufMax; }
    CFile* GetFile() const { return m_pFile; }

    // Storing: writes the buffer to the file. Loading: moves the file back to
    // the archive's logical position, so the file can be read directly.
    void Flush();
    void Close();  // flushes and detaches the file
    void Abort();  // detaches the file without writing the buffer

    // Raw bytes. Read returns the count read (short at the end of the file);
    // EnsureRead throws endOfFile when fewer than nMax bytes are left.
    UINT Read(void* lpBuf, UINT nMax);
    void EnsureRead(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    // Text lines: WriteString writes the characters as they are (no
    // terminator); ReadString reads up to "\n" and drops "\r\n"/"\n".
    void WriteString(LPCTSTR lpsz);
    BOOL ReadString(CString& rString);

    // Element counts: WORD, or 0xFFFF and a DWORD from 0xFFFF on.
    void WriteCount(DWORD dwCount);
    DWORD ReadCount();

    // Objects and classes with tags; ReadObject throws badClass when the
    // object read is not of the requested class. Objects nest at most
    // kMaxObjectDepth deep (generic error beyond, on both sides).
    enum { kMaxObjectDepth = 256 };
    void WriteObject(const CObject* pOb);
    CObject* ReadObject(const CRuntimeClass* pClassRefRequested);
    // Whether the last ReadObject built a new object, rather than answering
    // a reference to one read before (or null).
    bool LastObjectWasNew() const { return m_bLastObjectNew; }
    void WriteClass(const CRuntimeClass* pClassRef);
    CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr,
                             UINT* pSchema = nullptr, DWORD* pObTag = nullptr);
    // Schema stored for the object being read (once; then (UINT)-1).
    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }
    // Registers an object as written/read without archiving it.
    void MapObject(const CObject* pOb);

    CArchive& operator<<(BYTE by);
    CArchive& operator<<(char ch) { return *this << (BYTE)ch; }
    CArchive& operator<<(signed char ch) { return *this << (BYTE)ch; }
    CArchive& operator<<(WORD w);
    CArchive& operator<<(short w) { return *this << (WORD)w; }
    CArchive& operator<<(int i) { return *this << (DWORD)i; }
    CArchive& operator<<(unsigned int u);
    CArchive& operator<<(long l) { return *this << (unsigned int)l; }          // 32 bits as on Windows
    CArchive& operator<<(unsigned long dw) { return *this << (unsigned int)dw; }  // 32 bits as on Windows
    CArchive& operator<<(float f);
    CArchive& operator<<(double d);
    CArchive& operator<<(const CObject* pOb) { WriteObject(pOb); return *this; }

    CArchive& operator>>(BYTE& by);
    CArchive& operator>>(char& ch) { return *this >> (BYTE&)ch; }
    CArchive& operator>>(signed char& ch) { return *this >> (BYTE&)ch; }
    CArchive& operator>>(WORD& w);
    CArchive& operator>>(short& w) { return *this >> (WORD&)w; }
    CArchive& operator>>(int& i) { return *this >> (unsigned int&)i; }
    CArchive& operator>>(unsigned int& u);
    CArchive& operator>>(long& l);
    CArchive& operator>>(unsigned long& dw);
    CArchive& operator>>(float& f);
    CArchive& operator>>(double& d);
    CArchive& operator>>(CObject*& pOb) { pOb = ReadObject(nullptr); return *this; }

    CString m_strFileName;  // named in the exceptions this archive throws

private:
    // Makes at least nBytes unread bytes available in the buffer or throws endOfFile.
    void FillBuffer(UINT nBytes);
    void WriteBytes(const void* p, UINT n);
    void ReadBytes(void* p, UINT n);
    void CheckMode(BOOL bLoading) const;
    void InitMaps();

    CFile* m_pFile;
    UINT m_nMode;
    std::vector<BYTE> m_buffer;
    UINT m_nBufCur = 0;  // next byte to read or write
    UINT m_nBufMax = 0;  // loading: end of valid bytes; storing: buffer size

    // One index space for classes and objects, in the order met, from 1.
    struct LoadEntry {
        void* p;
        bool isClass;
    };
    std::unordered_map<const void*, DWORD> m_storeMap;
    std::vector<LoadEntry> m_loadArray;
    std::unordered_map<const CRuntimeClass*, UINT> m_loadSchemas;  // versionable classes
    DWORD m_nMapCount = 0;
    UINT m_nObjectSchema = (UINT)-1;
    // Objects being written or read inside one another; a hostile file
    // cannot nest them deeply enough to exhaust the stack.
    int m_nDepth = 0;
    bool m_bLastObjectNew = false;
};
