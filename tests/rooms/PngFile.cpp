/*
 * Builds a 24-bit RGB PNG in memory and then writes it to disk in one go. Each row is packed
 * behind a filter byte, the rows are wrapped as a zlib stream of stored blocks, and that stream is
 * framed between a header chunk and an end chunk. Every chunk carries its big-endian length and a
 * checksum, so the parts must be appended in file order.
 */
#include "tests/rooms/PngFile.h"

#include <cstdio>

namespace {

DWORD Crc(const std::string& bytes)
{
    static DWORD table[256];
    // Entry 0 stays 0 even once the table is filled, so entry 1, which ends up nonzero, tells
    // whether it has been built.
    if (!table[1])
        for (DWORD n = 0; n < 256; ++n) {
            DWORD c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
    DWORD c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void PutBig(std::string& out, DWORD value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void Chunk(std::string& out, const char* type, const std::string& data)
{
    PutBig(out, static_cast<DWORD>(data.size()));
    const std::string typed = std::string(type) + data;
    out += typed;
    PutBig(out, Crc(typed));
}

// The image rows in deflate's stored blocks, with the zlib header and sum.
std::string StoredZlib(const std::string& raw)
{
    std::string out("\x78\x01", 2);
    size_t at = 0;
    do {
        // A stored block's length is 16 bits, so 70000 bytes split into 65535 and 4465. The do
        // loop still writes one final block for empty input.
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + n == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<char>(n & 0xFF));
        out.push_back(static_cast<char>(n >> 8));
        out.push_back(static_cast<char>(~n & 0xFF));
        out.push_back(static_cast<char>((~n >> 8) & 0xFF));
        out.append(raw, at, n);
        at += n;
    } while (at < raw.size());
    DWORD a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    PutBig(out, (b << 16) | a);
    return out;
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<DWORD>& pixels)
{
    std::string raw;
    raw.reserve(static_cast<size_t>(height) * (width * 3 + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            const DWORD p = pixels[static_cast<size_t>(y) * width + x];
            raw.push_back(static_cast<char>((p >> 16) & 0xFF));
            raw.push_back(static_cast<char>((p >> 8) & 0xFF));
            raw.push_back(static_cast<char>(p & 0xFF));
        }
    }
    std::string header;
    PutBig(header, static_cast<DWORD>(width));
    PutBig(header, static_cast<DWORD>(height));
    header += std::string("\x08\x02\x00\x00\x00", 5);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", StoredZlib(raw));
    Chunk(png, "IEND", "");
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // fclose comes first so that the file is closed even after a short write, and a failed flush
    // also gives false.
    return std::fclose(file) == 0 && written;
}
