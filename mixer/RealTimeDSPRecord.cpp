// String lists in the class library's array layout: count, then each string.
#include "mixer/RealTimeDSPRecord.h"

void StoreStringArray(CArchive& ar, const CStringArray& array) {
    ar.WriteCount(static_cast<DWORD>(array.GetSize()));
    for (int i = 0; i < array.GetSize(); ++i) ar << array[i];
}

void LoadStringArray(CArchive& ar, CStringArray& array) {
    const DWORD count = ar.ReadCount();
    array.RemoveAll();
    for (DWORD i = 0; i < count; ++i) {
        CString s;
        ar >> s;
        array.Add(s);
    }
}
