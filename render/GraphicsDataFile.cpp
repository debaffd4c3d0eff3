/*
 * Serves numbered items from a data file, loading each into memory when it is first asked for.
 * Open comes first, then ReadDirectory, which checks the header and loads the entries; until that
 * has succeeded once, Find gives null and the lookups report no item. GetItem finds the record and
 * fills its vector through ReadExactly. The pointer it returns is good until the item is released
 * or the directory dropped. File exceptions raised while reading end here as FALSE or null.
 */
#include "render/GraphicsDataFile.h"

#include "mfc/Exceptions.h"

#include <cstring>
#include <new>

CGraphicsDataFile::~CGraphicsDataFile() { Close(); }

BOOL CGraphicsDataFile::Open(LPCTSTR path) {
    CFileException error;
    // The old file is closed before the new one is tried, so a failed Open leaves no file open.
    if (m_bOpen) Close();
    if (!m_file.Open(path, CFile::modeRead | CFile::shareExclusive | CFile::typeBinary, &error)) {
        m_nOpenCause = error.m_cause;
        return FALSE;
    }
    m_bOpen = TRUE;
    m_nOpenCause = CFileException::none;
    DropDirectory();
    return TRUE;
}

// Reads `count` bytes at `offset`; false on a short read or a file error.
BOOL CGraphicsDataFile::ReadExactly(DWORD offset, void* buffer, DWORD count) {
    if (!m_bOpen) return FALSE;
    try {
        if ((DWORD)m_file.Seek((LONG)offset, CFile::begin) != offset) return FALSE;
        BYTE* p = static_cast<BYTE*>(buffer);
        DWORD done = 0;
        while (done < count) {
            // Read may deliver less than asked: if 30 of 40 bytes arrive, the next pass asks for
            // 10. Zero bytes means the end of the file.
            UINT got = m_file.Read(p + done, count - done);
            if (got == 0) return FALSE;
            done += got;
        }
        return TRUE;
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
}

void CGraphicsDataFile::DropDirectory() {
    // Destroying the records also frees the loaded items, so pointers from GetItem end here.
    m_directory.clear();
    m_directory.shrink_to_fit();
    m_bHasDirectory = FALSE;
}

BOOL CGraphicsDataFile::ReadDirectory() {
    GraphicsFileHeader header;
    // Read into a local first: a bad header leaves the previous header and directory as they were.
    // After a later failure there is no directory.
    if (!ReadExactly(0, &header, sizeof header)) return FALSE;
    if (std::memcmp(header.magic, "KVDF", 4) != 0) return FALSE;
    m_header = header;
    DropDirectory();
    // A directory that cannot fit in the file would end in a short read;
    // refusing it first also keeps a hostile count from a huge allocation.
    DWORD length = 0;
    try {
        length = m_file.GetLength();
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    // Summed in 64 bits, because 120,000,000 entries take 4,800,000,000 bytes, which 32 bits would
    // cut to 505,032,704. Once this test has passed, the 32-bit offsets in the loop below cannot
    // wrap.
    unsigned long long end = (unsigned long long)header.directoryOffset + 40ull * header.entryCount;
    if (end > length) return FALSE;
    try {
        m_directory.resize(header.entryCount);
    } catch (const std::bad_alloc&) {
        DropDirectory();
        return FALSE;
    }
    for (DWORD k = 0; k < header.entryCount; ++k) {
        if (!ReadExactly(header.directoryOffset + 40 * k, &m_directory[k].entry, sizeof(GraphicsFileEntry))) {
            DropDirectory();
            return FALSE;
        }
    }
    m_bHasDirectory = TRUE;
    return TRUE;
}

const CGraphicsDataFile::Record* CGraphicsDataFile::Find(UINT n) const {
    if (!m_bHasDirectory || n < 1 || n > m_directory.size()) return nullptr;
    // Items count from 1, so item 1 is record 0 and the last valid n equals the directory's size.
    return &m_directory[n - 1];
}

BYTE* CGraphicsDataFile::GetItem(UINT n) {
    Record* r = const_cast<Record*>(Find(n));
    if (!r) return nullptr;
    if (r->loaded) return r->bytes.data();
    const DWORD size = r->entry.size;
    if (size == 0) return nullptr;
    try {
        // Never allocate beyond what the file can hold.
        if ((unsigned long long)r->entry.offset + size > m_file.GetLength()) return nullptr;
        r->bytes.resize(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (CException* e) {
        e->Delete();
        return nullptr;
    }
    if (!ReadExactly(r->entry.offset, r->bytes.data(), size)) {
        // The record stays unloaded and its memory is given back, so the next request tries the
        // file again.
        r->bytes.clear();
        r->bytes.shrink_to_fit();
        return nullptr;
    }
    r->loaded = true;
    return r->bytes.data();
}

DWORD CGraphicsDataFile::GetItemSize(UINT n) const {
    const Record* r = Find(n);
    // Comes from the entry alone, so a size above 0 does not mean that GetItem can read the item.
    return r ? r->entry.size : 0;
}

const char* CGraphicsDataFile::GetItemName(UINT n) const {
    const Record* r = Find(n);
    return r ? r->entry.name : nullptr;
}

void CGraphicsDataFile::GetEntry(UINT n, GraphicsFileEntry& entry) const {
    if (const Record* r = Find(n)) entry = r->entry;
}

// Also returns TRUE for an item that was never loaded; FALSE means there is no such item.
BOOL CGraphicsDataFile::ReleaseItem(UINT n) {
    Record* r = const_cast<Record*>(Find(n));
    if (!r) return FALSE;
    r->bytes.clear();
    r->bytes.shrink_to_fit();
    r->loaded = false;
    return TRUE;
}

void CGraphicsDataFile::Close() {
    if (!m_bOpen) return;
    // Abort closes the file without throwing, which matters because the destructor comes through
    // here.
    m_file.Abort();
    DropDirectory();
    m_bOpen = FALSE;
}
