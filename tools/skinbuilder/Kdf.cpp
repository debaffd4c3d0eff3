/*
 * Packs named, placed images into one container and unpacks them again, and moves whole files
 * between disk and memory. WriteKdf and ReadKdf work on byte vectors alone and must agree on the
 * entry offsets. The two file functions know nothing of the format, so a caller joins the halves.
 */
#include "Kdf.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace skin {

constexpr uint32_t kHeaderSize = 40, kEntrySize = 40;

Bytes WriteKdf(const std::vector<KdfItem>& items) {
    const uint32_t n = (uint32_t)items.size();
    Bytes out(kHeaderSize + kEntrySize * n, 0);
    std::memcpy(out.data() + 4, "KVDF", 4);
    PutU32(out, 12, kHeaderSize);
    PutU32(out, 16, n);
    for (uint32_t k = 0; k < n; ++k) {
        const KdfItem& it = items[k];
        // Pads before the offset is recorded. With two items of 70 bytes the directory ends at
        // 120, the first item at 190, and the second starts at 192.
        out.resize((out.size() + 3) & ~size_t(3), 0);
        // An offset rather than a pointer, because growing the vector can move its bytes.
        size_t e = kHeaderSize + kEntrySize * k;
        PutU32(out, e, (uint32_t)it.bmp.size());
        PutU32(out, e + 12, (uint32_t)out.size());
        PutU32(out, e + 16, (uint32_t)it.x);
        PutU32(out, e + 20, (uint32_t)it.y);
        std::memcpy(out.data() + e + 24, it.name.data(), std::min<size_t>(16, it.name.size()));
        out.insert(out.end(), it.bmp.begin(), it.bmp.end());
    }
    return out;
}

bool ReadKdf(const Bytes& file, std::vector<KdfItem>& items, std::vector<std::string>& problems) {
    items.clear();
    if (file.size() < kHeaderSize) {
        problems.push_back("file is shorter than the 40-byte header");
        return false;
    }
    if (std::memcmp(file.data() + 4, "KVDF", 4) != 0) {
        problems.push_back("no KVDF magic at offset 4");
        return false;
    }
    // Held in 64 bits so that the sums below cannot wrap. The size check also bounds n before the
    // resize.
    uint64_t dir = ReadU32(file.data() + 12), n = ReadU32(file.data() + 16);
    if (dir + kEntrySize * n > file.size()) {
        problems.push_back("directory runs past the end of the file");
        return false;
    }
    items.resize(n);
    for (uint64_t k = 0; k < n; ++k) {
        const uint8_t* e = file.data() + dir + kEntrySize * k;
        KdfItem& it = items[k];
        it.x = (int32_t)ReadU32(e + 16);
        it.y = (int32_t)ReadU32(e + 20);
        // A name of 16 characters has no terminating zero, hence the bounded length.
        it.name.assign((const char*)e + 24, strnlen((const char*)e + 24, 16));
        uint64_t size = ReadU32(e), offset = ReadU32(e + 12);
        if (offset + size > file.size()) {
            // The item keeps its name and place, and the result is still true, so callers must
            // look at problems too.
            problems.push_back("item " + std::to_string(k + 1) + " lies past the end of the file");
            continue;
        }
        it.bmp.assign(file.begin() + (ptrdiff_t)offset, file.begin() + (ptrdiff_t)(offset + size));
    }
    return true;
}

bool WriteFileSafely(const std::string& path, const Bytes& bytes, std::string& error) {
    std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
        out.flush();
        // Checked after the flush, so buffered write errors show up here. The block then closes
        // the stream before the rename.
        if (!out) {
            error = "cannot write " + temp;
            out.close();
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path + " (is the studio running and holding it open?)";
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

bool ReadWholeFile(const std::string& path, Bytes& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace skin
