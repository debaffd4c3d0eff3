/*
 * Turns the bytes of an ASF file into an AsfContents, or throws. ReadAsf walks the children of the
 * header object and hands each to ReadChild, which fills in the properties, texts and wave format.
 * The header has to be read first, since its packet size and count are needed to check the data
 * object and to find each packet for ReadPacket. All fields are read through a Cursor confined to
 * one object or packet, so a wrong length throws instead of running into the next one.
 */
#include "tests/sdk/AsfReader.h"

#include <array>
#include <cstring>
#include <stdexcept>

namespace {

// Identifiers as they lie in the file (little-endian first three fields).
using Id = std::array<uint8_t, 16>;
// The first three fields are stored low byte first and d as given, so 0x75B22630 becomes 30 26 B2
// 75.
Id MakeId(uint32_t a, uint16_t b, uint16_t c, std::initializer_list<uint8_t> d) {
    Id id{};
    for (int i = 0; i < 4; ++i) id[i] = (uint8_t)(a >> (8 * i));
    for (int i = 0; i < 2; ++i) id[4 + i] = (uint8_t)(b >> (8 * i)), id[6 + i] = (uint8_t)(c >> (8 * i));
    int i = 8;
    for (uint8_t v : d) id[i++] = v;
    return id;
}
const Id kHeader = MakeId(0x75B22630, 0x668E, 0x11CF, {0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C});
const Id kFileProps = MakeId(0x8CABDCA1, 0xA947, 0x11CF, {0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65});
const Id kStreamProps = MakeId(0xB7DC0791, 0xA9B7, 0x11CF, {0x8E, 0xE6, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65});
const Id kContent = MakeId(0x75B22633, 0x668E, 0x11CF, {0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C});
const Id kExtended = MakeId(0xD2D0A440, 0xE307, 0x11D2, {0x97, 0xF0, 0x00, 0xA0, 0xC9, 0x5E, 0xA8, 0x50});
const Id kData = MakeId(0x75B22636, 0x668E, 0x11CF, {0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C});
const Id kAudio = MakeId(0xF8699E40, 0x5B4D, 0x11CF, {0xA8, 0xFD, 0x00, 0x80, 0x5F, 0x5C, 0x44, 0x2B});

// Reads forward through the range from m_at to m_end. It keeps a reference to the bytes, so the
// vector must outlive it. A copy advances on its own and leaves the original's position alone.
class Cursor {
public:
    Cursor(const std::vector<uint8_t>& bytes, size_t begin, size_t end) : m_bytes(bytes), m_at(begin), m_end(end) {
        // Keeps m_at <= m_end <= size, on which the unsigned subtractions in Left and Need rely.
        // An empty range is allowed.
        if (end > bytes.size() || begin > end) throw std::runtime_error("ASF: object beyond the file");
    }
    uint64_t Number(int size) {
        Need(size);
        uint64_t v = 0;
        // Low byte first: 44 AC reads as 0xAC44. The cast to 64 bits comes before the shift
        // because eight-byte fields shift by up to 56.
        for (int i = 0; i < size; ++i) v |= (uint64_t)m_bytes[m_at + i] << (8 * i);
        m_at += size;
        return v;
    }
    // A field of the length type 0..3 (none, byte, word, dword).
    uint64_t Typed(int type) { return type == 0 ? 0 : Number(type == 3 ? 4 : type); }
    Id ReadId() {
        Need(16);
        Id id;
        std::memcpy(id.data(), &m_bytes[m_at], 16);
        m_at += 16;
        return id;
    }
    std::vector<uint8_t> Take(size_t n) {
        Need(n);
        std::vector<uint8_t> out(m_bytes.begin() + m_at, m_bytes.begin() + m_at + n);
        m_at += n;
        return out;
    }
    std::u16string Text(size_t bytes) {
        const std::vector<uint8_t> raw = Take(bytes);
        std::u16string out;
        for (size_t i = 0; i + 1 < raw.size(); i += 2) out.push_back((char16_t)(raw[i] | raw[i + 1] << 8));
        // The byte length includes the ending zero, so an empty text takes two bytes and a length
        // of 0 throws.
        if (out.empty() || out.back() != 0) throw std::runtime_error("ASF: text without its ending zero");
        out.pop_back();
        return out;
    }
    size_t At() const { return m_at; }
    size_t Left() const { return m_end - m_at; }

private:
    void Need(size_t n) const {
        // Compares with what is left rather than adding n to m_at, as a huge n could wrap the sum.
        if (n > m_end - m_at) throw std::runtime_error("ASF: field beyond its object");
    }
    const std::vector<uint8_t>& m_bytes;
    size_t m_at, m_end;
};

// Takes the cursor by value, so the caller's position does not move. An unknown id is ignored, and
// packetSize changes only for the file properties.
void ReadChild(const Id& id, Cursor c, AsfContents& out, uint32_t& packetSize) {
    if (id == kFileProps) {
        c.ReadId();
        out.fileSize = c.Number(8);
        c.Number(8);
        out.packetCount = c.Number(8);
        out.duration = c.Number(8);
        c.Number(8);
        c.Number(8);
        c.Number(4);
        packetSize = (uint32_t)c.Number(4);
        // The smallest and largest packet size must agree, because ReadAsf finds packets by
        // multiplication.
        if (c.Number(4) != packetSize) throw std::runtime_error("ASF: packets of varying size");
    } else if (id == kStreamProps) {
        if (c.ReadId() != kAudio) throw std::runtime_error("ASF: the stream is not audio");
        c.ReadId();
        c.Number(8);
        const uint32_t formatBytes = (uint32_t)c.Number(4);
        c.Number(4);
        c.Number(2);
        c.Number(4);
        out.waveFormat = c.Take(formatBytes);
    } else if (id == kContent) {
        uint16_t lengths[5];
        // All five lengths come before the first text, so they are read together. The last two
        // texts are left unread.
        for (uint16_t& n : lengths) n = (uint16_t)c.Number(2);
        out.title = c.Text(lengths[0]);
        out.author = c.Text(lengths[1]);
        out.copyright = c.Text(lengths[2]);
    } else if (id == kExtended) {
        const int count = (int)c.Number(2);
        for (int i = 0; i < count; ++i) {
            std::u16string name = c.Text(c.Number(2));
            if (c.Number(2) != 0) throw std::runtime_error("ASF: an extended entry that is not text");
            out.extended.emplace_back(name, c.Text(c.Number(2)));
        }
    }
}

AsfSample ReadPacket(Cursor c) {
    const int lengthFlags = (int)c.Number(1);
    // Bit 7 marks error correction data and bit 0 several payloads; either would shift the fields
    // read below.
    if (lengthFlags & 0x81) throw std::runtime_error("ASF: error correction or several payloads");
    const int properties = (int)c.Number(1);
    // Each two-bit type gives the width of one field, and the fields must be consumed in this
    // order even when unused. With flags 0x10 the padding type is 2, so only the padding is
    // present, as a word.
    c.Typed((lengthFlags >> 5) & 3);  // packet length
    c.Typed((lengthFlags >> 1) & 3);  // sequence
    const uint64_t padding = c.Typed((lengthFlags >> 3) & 3);
    c.Number(4);  // send time
    c.Number(2);  // duration
    c.Number(1);  // stream number
    c.Typed((properties >> 4) & 3);
    c.Typed((properties >> 2) & 3);
    const uint64_t replicated = c.Typed(properties & 3);
    // The replicated data starts with the object size and the time, 4 bytes each. The check also
    // keeps replicated - 8 from wrapping.
    if (replicated < 8) throw std::runtime_error("ASF: no presentation time");
    AsfSample sample;
    const uint32_t objectSize = (uint32_t)c.Number(4);
    sample.timeMs = (uint32_t)c.Number(4);
    c.Take(replicated - 8);
    // Padding is tested first so that the subtraction cannot wrap. With 300 bytes left and 180 of
    // padding, objectSize must be 120; a sample split over packets fails here.
    if (padding > c.Left() || c.Left() - padding != objectSize) throw std::runtime_error("ASF: payload size");
    sample.bytes = c.Take(objectSize);
    return sample;
}

}  // namespace

std::vector<uint8_t> AsfContents::Pcm() const {
    std::vector<uint8_t> out;
    for (const AsfSample& s : samples) out.insert(out.end(), s.bytes.begin(), s.bytes.end());
    return out;
}

AsfContents ReadAsf(const std::vector<uint8_t>& file) {
    AsfContents out;
    Cursor top(file, 0, file.size());
    if (top.ReadId() != kHeader) throw std::runtime_error("ASF: no header object");
    const uint64_t headerSize = top.Number(8);
    const int children = (int)top.Number(4);
    top.Number(2);
    uint32_t packetSize = 0;
    Cursor header(file, top.At(), headerSize);
    for (int i = 0; i < children; ++i) {
        const size_t start = header.At();
        const Id id = header.ReadId();
        const uint64_t size = header.Number(8);
        // The size counts the child's own 24 bytes of id and size, which are already consumed: a
        // size of 124 needs 100 more bytes. Below 24, size - 24 would wrap.
        if (size < 24 || size > header.Left() + 24) throw std::runtime_error("ASF: header child size");
        ReadChild(id, Cursor(file, header.At(), start + size), out, packetSize);
        // Steps over the whole child body, however little of it ReadChild used.
        header.Take(size - 24);
    }
    Cursor data(file, headerSize, file.size());
    if (data.ReadId() != kData) throw std::runtime_error("ASF: no data object");
    const uint64_t dataSize = data.Number(8);
    data.ReadId();
    const uint64_t packets = data.Number(8);
    data.Number(2);
    // The data object's head is 16 + 8 + 16 + 8 + 2 = 50 bytes, so one packet of 100 gives a
    // dataSize of 150. The object must also end exactly at the end of the file.
    if (headerSize + dataSize != file.size() || out.fileSize != file.size() || packets != out.packetCount ||
        packetSize == 0 || dataSize != 50 + packets * packetSize)
        throw std::runtime_error("ASF: sizes and counts disagree");
    for (uint64_t i = 0; i < packets; ++i) {
        const size_t start = headerSize + 50 + i * packetSize;
        out.samples.push_back(ReadPacket(Cursor(file, start, start + packetSize)));
    }
    return out;
}
