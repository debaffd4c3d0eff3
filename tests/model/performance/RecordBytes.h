#pragma once
// Archive records as byte vectors: store through a function, load from bytes
// and learn how many bytes the load consumed or which archive error it threw.
#include "mfc/Afx.h"

#include <cstring>
#include <functional>
#include <initializer_list>
#include <vector>

namespace record_test {

typedef std::vector<BYTE> Bytes;

Bytes Store(const std::function<void(CArchive&)>& fn);

struct LoadResult {
    int cause = -1;      // archive exception cause, -1 when none was thrown
    DWORD consumed = 0;  // bytes read when nothing was thrown
};
LoadResult Load(const Bytes& bytes, const std::function<void(CArchive&)>& fn);

Bytes Cat(std::initializer_list<Bytes> parts);
Bytes Le16(unsigned v);
Bytes Le32(unsigned v);
Bytes F32(float f);
Bytes F64(double d);
Bytes Str(const char* text);  // the archive's counted string (short form)
Bytes Zeros(size_t n);

}  // namespace record_test
