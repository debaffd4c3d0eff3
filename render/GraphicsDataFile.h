#pragma once
// The reader of a graphics data file (.kdf): a 40-byte header, a directory
// of 40-byte entries and numbered BMP items, each read on first request and
// kept until it is released or the file is closed. The studio keeps its
// skin files open, with no sharing, for the whole run.
#include "mfc/File.h"
#include "mfc/WinTypes.h"

#include <vector>

#pragma pack(push, 1)
struct GraphicsFileHeader {
    DWORD reserved0;
    char magic[4];        // "KVDF"
    DWORD reserved1;
    DWORD directoryOffset;
    DWORD entryCount;
    BYTE reserved2[20];
};

struct GraphicsFileEntry {
    DWORD size;           // the item's whole BMP image
    DWORD reserved[2];
    DWORD offset;         // absolute file offset of the item's first byte
    LONG x, y;            // placement, added to every draw position
    char name[16];        // NUL-padded; 16 characters have no terminator
};
#pragma pack(pop)
static_assert(sizeof(GraphicsFileHeader) == 40 && sizeof(GraphicsFileEntry) == 40);

class CGraphicsDataFile {
public:
    CGraphicsDataFile() = default;
    ~CGraphicsDataFile();
    CGraphicsDataFile(const CGraphicsDataFile&) = delete;
    CGraphicsDataFile& operator=(const CGraphicsDataFile&) = delete;

    // Opens an existing file for reading with no sharing; on failure keeps
    // the CFileException cause (11: another process holds the file).
    BOOL Open(LPCTSTR path);
    // Reads the header and the directory; on false the caller closes.
    BOOL ReadDirectory();
    // The bytes of item n (1..N), read on first use and kept; null when n
    // is no item or the item cannot be read (it then stays unloaded).
    BYTE* GetItem(UINT n);
    // The item's byte count from its entry, 0 for no item.
    DWORD GetItemSize(UINT n) const;
    // The 16-byte name field of entry n, or null.
    const char* GetItemName(UINT n) const;
    // Copies entry n; leaves `entry` untouched when n is no item.
    void GetEntry(UINT n, GraphicsFileEntry& entry) const;
    // Frees item n's bytes so the next GetItem reads it again.
    BOOL ReleaseItem(UINT n);
    void Close();

    BOOL IsOpen() const { return m_bOpen; }
    int GetOpenCause() const { return m_nOpenCause; }
    BOOL HasDirectory() const { return m_bHasDirectory; }
    UINT GetItemCount() const { return m_bHasDirectory ? (UINT)m_directory.size() : 0; }
    const GraphicsFileHeader& GetHeader() const { return m_header; }

private:
    struct Record {
        GraphicsFileEntry entry;
        std::vector<BYTE> bytes;  // empty until loaded
        bool loaded = false;
    };
    const Record* Find(UINT n) const;
    BOOL ReadExactly(DWORD offset, void* buffer, DWORD count);
    void DropDirectory();

    GraphicsFileHeader m_header{};
    std::vector<Record> m_directory;
    BOOL m_bHasDirectory = FALSE;
    CFile m_file;
    BOOL m_bOpen = FALSE;
    int m_nOpenCause = 0;
};
