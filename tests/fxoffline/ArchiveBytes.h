#pragma once
// Bytes through archives for the file tests: what a store writes, whether a
// load of given bytes is refused, and a writer of hand-made streams.
#include <cstring>
#include <string>
#include <vector>

#include "mfc/Archive.h"
#include "mfc/MemFile.h"

namespace fxtest {

using Bytes = std::vector<BYTE>;

template <class Store>
Bytes Stored(Store store)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        store(ar);
        ar.Close();
    }
    Bytes bytes(file.GetLength());
    file.SeekToBegin();
    file.Read(bytes.data(), (UINT)bytes.size());
    return bytes;
}

// The archive exception's cause, 100 for another exception, -1 when loaded.
template <class Load>
int LoadCause(const Bytes& bytes, Load load)
{
    CMemFile file(const_cast<BYTE*>(bytes.data()), (UINT)bytes.size());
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

// Little-endian words and doubles, counted strings of up to 254 bytes.
struct Writer {
    Bytes bytes;
    Writer& Word(WORD w)
    {
        bytes.push_back((BYTE)w);
        bytes.push_back((BYTE)(w >> 8));
        return *this;
    }
    Writer& Double(double d)
    {
        BYTE raw[8];
        std::memcpy(raw, &d, 8);
        bytes.insert(bytes.end(), raw, raw + 8);
        return *this;
    }
    Writer& Text(const std::string& s)
    {
        bytes.push_back((BYTE)s.size());
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    Writer& Raw(const Bytes& more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
};

}  // namespace fxtest
