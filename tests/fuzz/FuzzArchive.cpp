// The archive reader: objects with class tags, schemas and back references,
// every collection, strings, counts and text lines.
//
// Input: one mode byte, then the archive.
//   mode & 3:  0  objects of any class until the end of the archive
//              1  one object that must be a CFuzzNode
//              2  strings, counts and text lines until the end
//              3  a string array, a string list, then objects as in 0
//   mode >> 2 chooses the archive's buffer size (small sizes move every
//   buffer edge through the fields).
#include <cstdint>

#include "FuzzArchiveGraph.h"

using fuzzgraph::CFuzzNode;

namespace {

const int kBufferSizes[] = {4096, 1, 2, 3, 7, 16, 64, 512};

void ReadObjectsToEnd(CArchive& ar) {
    for (;;) {
        CObject* object = ar.ReadObject(nullptr);
        (void)object;  // recorded; freed with the rest
    }
}

void ReadText(CArchive& ar) {
    for (;;) {
        CString text;
        ar >> text;
        (void)ar.ReadCount();
        CString line;
        if (!ar.ReadString(line)) return;
        BYTE raw[5];
        ar.Read(raw, sizeof raw);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool recording = (fuzzgraph::RecordCreatedCollections(), true);
    (void)recording;
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    CMemFile file(const_cast<BYTE*>(data + 1), static_cast<UINT>(size - 1));
    try {
        CArchive ar(&file, CArchive::load, kBufferSizes[(mode >> 2) % 8]);
        switch (mode & 3) {
            case 0:
                ReadObjectsToEnd(ar);
                break;
            case 1: {
                CFuzzNode* node = nullptr;
                ar >> node;
                break;
            }
            case 2:
                ReadText(ar);
                break;
            default: {
                CStringArray array;
                array.Serialize(ar);
                CStringList list;
                list.Serialize(ar);
                ReadObjectsToEnd(ar);
                break;
            }
        }
        ar.Close();
    } catch (CException* e) {
        e->Delete();
    }
    fuzzgraph::FreeAll();
    return 0;
}
