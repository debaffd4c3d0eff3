/*
 * Converts bytes to lower-case hexadecimal text and back, each byte as two digits with the high
 * half first.
 */
#include "farsend/HexText.h"

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string ToHex(const unsigned char* bytes, size_t count) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 15];
    }
    return out;
}

bool FromHex(const std::string& text, std::string& bytes) {
    if (text.size() % 2) return false;
    std::string decoded;
    decoded.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        // The first digit is the upper half: "4f" gives 4 << 4 | 15, which is 79.
        decoded += (char)(hi << 4 | lo);
    }
    // Appended to what the caller already holds, and only once every pair has parsed, so a bad
    // digit near the end adds nothing.
    bytes += decoded;
    return true;
}
