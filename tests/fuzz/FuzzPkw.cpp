// Packed downloads: the container read from a file and unpacked into
// another, and the same bytes decoded as a bare imploded stream in memory.
//
// Input: a whole container, or a bare stream.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "FuzzScratch.h"
#include "farsend/Explode.h"
#include "farsend/PkwContainer.h"

namespace {

struct Memory {
    const uint8_t* data;
    size_t size;
    size_t pos;
    size_t written;
};

unsigned ReadMemory(char* buf, unsigned* size, void* context) {
    auto* m = static_cast<Memory*>(context);
    size_t n = m->size - m->pos < *size ? m->size - m->pos : *size;
    if (n) std::memcpy(buf, m->data + m->pos, n);
    m->pos += n;
    return (unsigned)n;
}

void WriteMemory(char*, unsigned* size, void* context) { static_cast<Memory*>(context)->written += *size; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string source = FuzzScratchPath("pkw-in");
    static const std::string destination = FuzzScratchPath("pkw-out");
    if (FILE* f = std::fopen(source.c_str(), "wb")) {
        const bool written = std::fwrite(data, 1, size, f) == size;
        std::fclose(f);
        if (written) UnpackPkwFile(source.c_str(), destination.c_str());
    }
    Memory m{data, size, 0, 0};
    const ExplodeResult result = Explode(ReadMemory, WriteMemory, &m);
    // A stream decodes to at most 519 bytes per 9 bits of input or so; far
    // more would mean the decoder invents bytes.
    if (m.written > (size + 1) * 8 * 519) __builtin_trap();
    (void)result;
    return 0;
}
