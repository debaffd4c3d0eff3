#include "common/TrackInfoBlock.h"

#include "common/FileExtension.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

// The substitution table: a Fisher-Yates shuffle of 0..255 (i from 255 down
// to 1, x = x * 1103515245 + 12345 mod 2^32 seeded 0x4B6F7276, j = (x >> 16)
// mod (i + 1)), written out once. Index: the value of a hex pair; entry: the
// plain byte.
const unsigned char kTrackInfoTable[256] = {
    0xd4, 0xc7, 0x45, 0x21, 0xa2, 0x44, 0x93, 0xbb, 0xb8, 0x00, 0x28, 0xe4, 0xa1, 0x20, 0x09, 0x94,
    0x88, 0x41, 0x50, 0xf8, 0xf6, 0x25, 0x7e, 0xb1, 0xe1, 0xb4, 0x6d, 0xda, 0xe3, 0x3e, 0x46, 0x12,
    0x9d, 0x24, 0xdb, 0x15, 0x2b, 0x82, 0x99, 0x40, 0xec, 0xeb, 0x33, 0x2f, 0x56, 0x75, 0x90, 0x4a,
    0x2c, 0xa9, 0xcf, 0x4f, 0x38, 0x68, 0x35, 0x9c, 0x49, 0x59, 0xdd, 0x14, 0x39, 0xab, 0x77, 0x64,
    0x32, 0x87, 0x1d, 0x8d, 0x67, 0xef, 0x47, 0x62, 0x34, 0x5e, 0x5a, 0x7f, 0x79, 0xf9, 0xf7, 0xd1,
    0x11, 0x85, 0xdf, 0xb9, 0x26, 0xd6, 0x71, 0xb3, 0x55, 0x0d, 0x17, 0x22, 0xc1, 0x1c, 0x96, 0x3f,
    0x8e, 0x9b, 0xf4, 0xa7, 0xc5, 0x92, 0xca, 0x81, 0x51, 0x4e, 0xff, 0x91, 0x65, 0xcd, 0x53, 0x57,
    0xe2, 0x5f, 0xd5, 0x27, 0xfd, 0xaf, 0x4d, 0x3a, 0xc2, 0x1f, 0xdc, 0x95, 0x18, 0x29, 0xe9, 0x66,
    0xd0, 0x03, 0x8f, 0x42, 0xbf, 0x6f, 0x7b, 0x69, 0x2a, 0xf2, 0xd9, 0xcb, 0x3c, 0x04, 0xfb, 0xf5,
    0x52, 0xd2, 0xcc, 0xbd, 0xed, 0x02, 0x0f, 0x19, 0x6a, 0x3d, 0x01, 0xb5, 0xf3, 0x1b, 0xe5, 0x6e,
    0xd8, 0xb6, 0x74, 0x0a, 0xa8, 0x7a, 0x58, 0x8a, 0xe7, 0x63, 0xc8, 0xba, 0x6c, 0x1a, 0x10, 0xe6,
    0x43, 0x6b, 0xac, 0xa3, 0xfa, 0x1e, 0x3b, 0x0e, 0x05, 0x37, 0xad, 0xfe, 0x8b, 0x5c, 0xc9, 0x9e,
    0xb0, 0x83, 0xa6, 0xaa, 0xb7, 0xd3, 0x54, 0x16, 0x23, 0x78, 0x13, 0xf1, 0x89, 0xe8, 0x08, 0xa0,
    0x30, 0x76, 0xfc, 0x80, 0xf0, 0x5b, 0xa4, 0x9a, 0x31, 0x8c, 0x86, 0x5d, 0x98, 0xc6, 0xd7, 0xde,
    0xc0, 0xa5, 0xb2, 0xbc, 0x06, 0x7d, 0xce, 0x4c, 0x2e, 0x73, 0x72, 0xbe, 0x84, 0xc4, 0x48, 0x4b,
    0x9f, 0xe0, 0x36, 0xae, 0x70, 0x2d, 0x61, 0x0c, 0x0b, 0x7c, 0x07, 0x60, 0xea, 0xee, 0xc3, 0x97,
};

namespace {

// Bytes a block's counted string may span: a 16-bit length, its 3-byte
// prefix and the zero byte before it.
constexpr size_t kLongestTail = 0xFFFF + 4;

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

std::array<unsigned char, 256> InverseTable() {
    std::array<unsigned char, 256> inverse{};
    for (int v = 0; v < 256; ++v) inverse[kTrackInfoTable[v]] = (unsigned char)v;
    return inverse;
}

std::string Clamped(const unsigned char* text, size_t length) {
    return std::string(reinterpret_cast<const char*>(text), std::min(length, kTrackInfoMaxScrambled));
}

// The counted-string prefix for length, and its size.
std::string LengthPrefix(size_t length) {
    if (length < 0xFF) return std::string(1, char(length));
    return std::string{char(0xFF), char(length & 0xFF), char(length >> 8)};
}

// Whether the text starting at p (to the end) is a counted string whose
// prefix directly follows a zero byte.
bool IsBlockStart(const unsigned char* data, size_t p, size_t length) {
    if (length < 0xFF) return p >= 2 && data[p - 1] == length && data[p - 2] == 0;
    return p >= 4 && data[p - 3] == 0xFF && size_t(data[p - 2] | data[p - 1] << 8) == length &&
           data[p - 4] == 0;
}

// The block as the first readers found it: the byte after the nearest zero
// from the end is the length prefix; the text stops early at the end.
std::string FindByNearestZero(const unsigned char* data, size_t size, size_t zero) {
    size_t q = zero + 1;
    size_t length = data[q++];
    if (length == 0xFF) {
        if (size - q < 2) return "";
        length = size_t(data[q] | data[q + 1] << 8);
        q += 2;
    }
    return Clamped(data + q, std::min(length, size - q));
}

}  // namespace

std::string ScrambleTrackInfo(std::string_view plain) {
    static const std::array<unsigned char, 256> inverse = InverseTable();
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(plain.size() * 2);
    for (char c : plain) {
        unsigned char v = inverse[(unsigned char)c];
        out += digits[v >> 4];
        out += digits[v & 15];
    }
    return out;
}

std::string UnscrambleTrackInfo(std::string_view scrambled) {
    std::string out;
    for (size_t i = 0; i + 1 < scrambled.size(); i += 2) {
        int high = HexValue(scrambled[i]);
        int low = HexValue(scrambled[i + 1]);
        int value = high < 0 ? 0 : low < 0 ? high : high * 16 + low;
        char plain = char(kTrackInfoTable[value]);
        if (plain == 0) break;  // the text is a C string for its readers
        out += plain;
    }
    return out;
}

std::vector<TrackInfoField> ParseTrackInfoFields(std::string_view plain) {
    std::vector<TrackInfoField> fields;
    if (plain.find('=') == std::string_view::npos) return fields;
    size_t start = 0;
    while (start <= plain.size()) {
        size_t end = std::min(plain.find('~', start), plain.size());
        std::string_view piece = plain.substr(start, end - start);
        start = end + 1;
        size_t i = piece.find_first_not_of(" \t");
        if (i == std::string_view::npos) continue;
        char key = Upper(piece[i]);
        size_t value = piece.find_first_not_of(" \t=", i + 1);
        fields.push_back({key, value == std::string_view::npos ? std::string() : std::string(piece.substr(value))});
    }
    return fields;
}

std::string ExpandTrackInfoEscapes(std::string_view value, int* lineBreaks) {
    std::string out;
    int breaks = 0;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size() && (value[i + 1] == 'n' || value[i + 1] == 't')) {
            bool isBreak = value[++i] == 'n';
            out += isBreak ? '\n' : '\t';
            breaks += isBreak;
        } else {
            out += value[i];
        }
    }
    if (lineBreaks) *lineBreaks = breaks;
    return out;
}

std::string ComposeTrackInfoText(const std::vector<TrackInfoField>& fields) {
    std::string text;
    for (const TrackInfoField& field : fields) {
        text += field.key;
        text += '=';
        for (char c : field.value) {
            if (c == '\n') text += "\\n";
            else if (c == '\t') text += "\\t";
            else if (c == '~') text += '-';
            else if (c != '\r' && c != 0) text += c;
        }
        text += '~';
    }
    text += "V=";
    text += kTrackInfoMarker;
    return text.size() * 2 <= kTrackInfoMaxScrambled ? text : std::string();
}

bool IsBarePictureName(std::string_view name) {
    if (name.empty() || name.find("..") != std::string_view::npos) return false;
    for (char c : name)
        if (c == '\\' || c == '/' || c == ':' || (unsigned char)c < 0x20) return false;
    return true;
}

bool IsWebLink(std::string_view text) {
    size_t scheme = StartsWithNoCase(text, "http://") ? 7 : StartsWithNoCase(text, "https://") ? 8 : 0;
    if (scheme == 0 || text.size() == scheme || text[scheme] == '/') return false;
    for (char c : text)
        if ((unsigned char)c <= 0x20 || c == 0x7F) return false;
    return true;
}

std::string FindTrackInfoBlock(const unsigned char* data, size_t size) {
    if (size == 0 || data[size - 1] == 0) return "";
    // Walk back over the text (which holds no zero byte) and take the first
    // start whose counted-string prefix follows a zero byte. Checking the
    // whole prefix, not the byte after the nearest zero, also finds blocks
    // whose 16-bit length holds a zero byte.
    size_t p = size;
    while (p > 0 && data[p - 1] != 0 && size - p < kLongestTail) {
        --p;
        if (IsBlockStart(data, p, size - p)) return Clamped(data + p, size - p);
    }
    if (p == 0 || data[p - 1] != 0) return "";  // no zero near enough: no block
    return FindByNearestZero(data, size, p - 1);
}

int ReadTrackInfoBlock(const char* path, std::string& scrambled, uint16_t* version,
                       const std::function<bool()>& cancelled) {
    scrambled.clear();
    if (version) *version = 0;
    auto stop = [&] { return cancelled && cancelled(); };
    if (stop()) return kTrackInfoCancelled;
    if (!path || !*path) return kTrackInfoNoFile;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "rb"), std::fclose);
    if (!file) return kTrackInfoNoFile;
    if (stop()) return kTrackInfoCancelled;

    unsigned char word[2] = {0, 0};
    size_t got = std::fread(word, 1, 2, file.get());
    uint16_t fileVersion = got == 2 ? uint16_t(word[0] | word[1] << 8) : 0;
    if (version) *version = fileVersion;
    if (stop()) return kTrackInfoCancelled;
    if (fileVersion < 8) return kTrackInfoOldVersion;

    if (std::fseek(file.get(), 0, SEEK_END) != 0) return kTrackInfoRead;
    long size = std::ftell(file.get());
    if (stop()) return kTrackInfoCancelled;
    if (size <= 0) return kTrackInfoRead;
    size_t tailSize = std::min<size_t>(size_t(size), kLongestTail + 1);
    std::vector<unsigned char> tail(tailSize);
    bool read = std::fseek(file.get(), long(size - long(tailSize)), SEEK_SET) == 0 &&
                std::fread(tail.data(), 1, tailSize, file.get()) == tailSize;
    if (stop()) return kTrackInfoCancelled;
    if (read) scrambled = FindTrackInfoBlock(tail.data(), tail.size());
    return kTrackInfoRead;
}

std::string TrackInfoStoredValue(std::string_view blockOrStored) {
    if (blockOrStored.empty() || blockOrStored[0] == 0) return std::string(blockOrStored);
    // No reader takes more than kTrackInfoMaxScrambled characters; the cut
    // keeps the prefix in its 16-bit form.
    std::string text(blockOrStored.substr(0, 0xFFF0));
    // A length that is a multiple of 256 would put a zero byte in the prefix,
    // which the first readers stop at: one "~" more is an empty field.
    if (text.size() >= 0x100 && text.size() % 0x100 == 0) text += ScrambleTrackInfo("~");
    return std::string(1, '\0') + LengthPrefix(text.size()) + text;
}

std::string TrackInfoBlockText(std::string_view stored) {
    if (stored.empty() || stored[0] != 0) return std::string(stored);
    std::string_view rest = stored.substr(1);
    size_t length = rest.empty() ? 0 : (unsigned char)rest[0];
    size_t start = 1;
    if (length == 0xFF && rest.size() >= 3) {
        length = size_t((unsigned char)rest[1] | (unsigned char)rest[2] << 8);
        start = 3;
    }
    return start > rest.size() ? std::string() : std::string(rest.substr(start, length));
}
