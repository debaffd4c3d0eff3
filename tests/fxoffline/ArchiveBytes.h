#pragma once
// Bytes through archives for the file tests: what a store writes, whether a
// load of given bytes is refused, and a writer of hand-made streams.
#include <cstring>
#include <string>
#include <vector>

#include "mfc/Archive.h"
#include "mfc/MemFile.h"
#include "tests/support/ArchiveLoad.h"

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

using testsupport::LoadCause;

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
