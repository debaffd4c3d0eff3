#pragma once
// Loading a record from bytes in a test: runs a load over a loading archive
// and tells how it ended; and the bytes a store writes. Header only: every
// program that uses it links the class library already.
#include <vector>

#include "mfc/Archive.h"
#include "mfc/Exceptions.h"
#include "mfc/MemFile.h"

namespace testsupport {

// The archive exception's cause, 100 for another exception, -1 when loaded.
template <class Load>
int LoadCause(const std::vector<BYTE>& bytes, Load load)
{
    CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    try {
        CArchive ar(&file, CArchive::load);
        load(ar);
        ar.Close();
    } catch (CArchiveException* e) {
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    } catch (CException* e) {
        e->Delete();
        return 100;
    }
    return -1;
}

// The bytes a store writes through a storing archive.
template <class Store>
std::vector<BYTE> StoredBytes(Store store)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        store(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes(file.GetLength());
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

}  // namespace testsupport
