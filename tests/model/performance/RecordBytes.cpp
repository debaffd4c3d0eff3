/*
 * Turns archive output into byte vectors and back, and builds expected records by hand from
 * little-endian pieces that Cat joins.
 */
#include "RecordBytes.h"

namespace record_test {

Bytes Store(const std::function<void(CArchive&)>& fn) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        fn(ar);
        ar.Close();
    }
    // The length must be read before Detach, which takes the buffer from the file and leaves the
    // caller to free it.
    const DWORD length = file.GetLength();
    BYTE* data = file.Detach();
    Bytes out(data, data + length);
    free(data);
    return out;
}

LoadResult Load(const Bytes& bytes, const std::function<void(CArchive&)>& fn) {
    Bytes copy = bytes;
    CMemFile file(copy.data(), (UINT)copy.size());
    LoadResult result;
    CArchive ar(&file, CArchive::load);
    try {
        fn(ar);
        // A loading archive reads ahead; Flush moves the file position back to the first unread
        // byte, so GetPosition counts only what fn took.
        ar.Flush();
        result.consumed = file.GetPosition();
    } catch (CArchiveException* e) {
        result.cause = e->m_cause;
        e->Delete();
    }
    ar.Abort();
    return result;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes Le16(unsigned v) { return {BYTE(v), BYTE(v >> 8)}; }
Bytes Le32(unsigned v) { return {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)}; }

Bytes F32(float f) {
    unsigned u;
    std::memcpy(&u, &f, 4);
    return Le32(u);
}

Bytes F64(double d) {
    unsigned long long u;
    std::memcpy(&u, &d, 8);
    return Cat({Le32(unsigned(u)), Le32(unsigned(u >> 32))});
}

Bytes Str(const char* text) {
    // The length is stored in one byte, so the text must stay shorter than 255 characters.
    const size_t length = std::strlen(text);
    Bytes out(1 + length);
    out[0] = BYTE(length);
    std::memcpy(out.data() + 1, text, length);
    return out;
}

Bytes Zeros(size_t n) { return Bytes(n, 0); }

}  // namespace record_test
