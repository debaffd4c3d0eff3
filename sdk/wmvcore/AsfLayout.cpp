/*
 * Lays out the bytes of an ASF file's header and data packets in memory, without touching a file.
 * The object functions each fill a body through Writer, which puts numbers in little-endian order,
 * and Object sets the identifier and size in front. BuildHeader joins these objects and ends with
 * the start of the data object, after which the results of BuildPacket are meant to follow. No
 * state is kept between calls, so the same input gives the same bytes.
 */
#include "sdk/wmvcore/AsfLayout.h"

namespace asf {

namespace {

struct Guid {
    uint32_t a;
    uint16_t b, c;
    uint8_t d[8];
};

constexpr Guid kHeaderObject = {0x75B22630, 0x668E, 0x11CF, {0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C}};
constexpr Guid kFileProperties = {0x8CABDCA1, 0xA947, 0x11CF, {0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65}};
constexpr Guid kStreamProperties = {0xB7DC0791, 0xA9B7, 0x11CF, {0x8E, 0xE6, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65}};
constexpr Guid kHeaderExtension = {0x5FBF03B5, 0xA92E, 0x11CF, {0x8E, 0xE3, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65}};
constexpr Guid kReserved1 = {0xABD3D211, 0xA9BA, 0x11CF, {0x8E, 0xE6, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65}};
constexpr Guid kContentDescription = {0x75B22633, 0x668E, 0x11CF, {0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C}};
constexpr Guid kExtendedContent = {0xD2D0A440, 0xE307, 0x11D2, {0x97, 0xF0, 0x00, 0xA0, 0xC9, 0x5E, 0xA8, 0x50}};
constexpr Guid kDataObject = {0x75B22636, 0x668E, 0x11CF, {0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C}};
constexpr Guid kAudioMedia = {0xF8699E40, 0x5B4D, 0x11CF, {0xA8, 0xFD, 0x00, 0x80, 0x5F, 0x5C, 0x44, 0x2B}};
constexpr Guid kNoErrorCorrection = {0x20FB5700, 0x5B55, 0x11CF, {0xA8, 0xFD, 0x00, 0x80, 0x5F, 0x5C, 0x44, 0x2B}};
// Written both in the file properties and in the data object's header, where the two must agree.
constexpr Guid kFileId = {0x56454C4D, 0x4152, 0x4F57, {0x4D, 0x41, 0x45, 0x58, 0x50, 0x4F, 0x52, 0x54}};

class Writer {
public:
    explicit Writer(Bytes& out) : m_out(out) {}
    void U8(uint8_t v) { m_out.push_back(v); }
    void U16(uint16_t v) { Little(v, 2); }
    void U32(uint32_t v) { Little(v, 4); }
    void U64(uint64_t v) { Little(v, 8); }
    // Goes field by field because the first three parts are little-endian while the last eight
    // bytes keep their order.
    void Id(const Guid& g) {
        U32(g.a);
        U16(g.b);
        U16(g.c);
        m_out.insert(m_out.end(), g.d, g.d + 8);
    }
    void Append(const Bytes& bytes) { m_out.insert(m_out.end(), bytes.begin(), bytes.end()); }
    // Writes the closing zero too, which TextBytes counts; the two must change together.
    void Text(const std::u16string& text) {
        for (char16_t c : text) U16((uint16_t)c);
        U16(0);
    }

private:
    // Lowest byte first whatever the host's order: 0x1234 in two bytes becomes 34 12.
    void Little(uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) m_out.push_back((uint8_t)(v >> (8 * i)));
    }
    Bytes& m_out;
};

// An object: its identifier, its size (filled in) and the body.
Bytes Object(const Guid& id, const Bytes& body) {
    Bytes out;
    Writer w(out);
    w.Id(id);
    // The size includes the 16-byte identifier and the 8-byte size field itself. The 22-byte body
    // of HeaderExtension gives 46.
    w.U64(24 + body.size());
    w.Append(body);
    return out;
}

// "ProfileID" has 9 characters and gives 20 bytes; an empty text gives 2. The result fits 16 bits
// up to 32766 characters.
uint16_t TextBytes(const std::u16string& text) { return (uint16_t)(2 * (text.size() + 1)); }

Bytes FileProperties(const FileHeader& h, uint64_t fileSize) {
    Bytes body;
    Writer w(body);
    w.Id(kFileId);
    w.U64(fileSize);
    w.U64(0);  // creation date
    w.U64(h.packetCount);
    w.U64(h.duration);  // play duration
    w.U64(h.duration);  // send duration
    w.U64(0);           // preroll
    w.U32(2);           // seekable
    // Minimum and maximum packet size are equal because the packets all have one size.
    w.U32(h.packetSize);
    w.U32(h.packetSize);
    w.U32(h.bytesPerSecond * 8);
    return Object(kFileProperties, body);
}

Bytes StreamProperties(const FileHeader& h) {
    Bytes body;
    Writer w(body);
    w.Id(kAudioMedia);
    w.Id(kNoErrorCorrection);
    w.U64(0);
    w.U32((uint32_t)h.waveFormat.size());
    // No error correction data, so the format is the last thing in the body.
    w.U32(0);
    w.U16(kStreamNumber);
    w.U32(0);
    w.Append(h.waveFormat);
    return Object(kStreamProperties, body);
}

Bytes HeaderExtension() {
    Bytes body;
    Writer w(body);
    w.Id(kReserved1);
    w.U16(6);
    w.U32(0);
    return Object(kHeaderExtension, body);
}

Bytes ContentDescription(const FileHeader& h) {
    Bytes body;
    Writer w(body);
    // The five lengths come first and the texts follow in the same order. A length of 0 has no
    // text behind it, not even a terminator.
    w.U16(TextBytes(h.title));
    w.U16(TextBytes(h.author));
    w.U16(TextBytes(h.copyright));
    w.U16(0);  // description
    w.U16(0);  // rating
    w.Text(h.title);
    w.Text(h.author);
    w.Text(h.copyright);
    return Object(kContentDescription, body);
}

Bytes ExtendedContent(const FileHeader& h) {
    Bytes body;
    Writer w(body);
    w.U16(1);
    const std::u16string name = u"ProfileID";
    w.U16(TextBytes(name));
    w.Text(name);
    w.U16(0);  // a text
    w.U16(TextBytes(h.profileId));
    w.Text(h.profileId);
    return Object(kExtendedContent, body);
}

}  // namespace

Bytes BuildHeader(const FileHeader& h) {
    const Bytes parts[] = {StreamProperties(h), HeaderExtension(), ContentDescription(h), ExtendedContent(h)};
    size_t partBytes = 0;
    for (const Bytes& p : parts) partBytes += p.size();
    // 30 is the header object's own part: identifier 16, size 8, object count 4 and two single
    // bytes. FileProperties has fixed-width fields, so measuring it with file size 0 gives its
    // true length.
    const size_t headerSize = 30 + FileProperties(h, 0).size() + partBytes;
    // 50 is the data object's own part: 16 + 8 + 16 + 8 + 2. Ten packets of 32793 bytes give
    // 327980.
    const uint64_t dataSize = 50 + h.packetCount * h.packetSize;

    Bytes out;
    Writer w(out);
    w.Id(kHeaderObject);
    w.U64(headerSize);
    w.U32(1 + sizeof parts / sizeof parts[0]);
    w.U8(1);
    w.U8(2);
    w.Append(FileProperties(h, headerSize + dataSize));
    for (const Bytes& p : parts) w.Append(p);
    w.Id(kDataObject);
    w.U64(dataSize);
    w.Id(kFileId);
    w.U64(h.packetCount);
    w.U16(0x0101);
    return out;
}

Bytes BuildPacket(const Bytes& sample, uint32_t packetSize, uint32_t objectNumber, uint32_t timeMs, uint16_t durationMs) {
    Bytes out;
    Writer w(out);
    // A sample of 1000 bytes in a packet of 32793 leaves 31768. A sample that does not fit would
    // wrap this unsigned value. Adding or removing a field below means changing kPacketOverhead as
    // well.
    const uint32_t padding = packetSize - kPacketOverhead - (uint32_t)sample.size();
    w.U8(0x10);  // padding length as a WORD, no packet length, one payload
    w.U8(0x5D);  // replicated data length BYTE, offset DWORD, object number BYTE, stream number BYTE
    w.U16((uint16_t)padding);
    w.U32(timeMs);  // send time
    w.U16(durationMs);
    w.U8(0x80 | kStreamNumber);  // key frame
    // Only the low byte is stored, so the number after 255 is 0 again.
    w.U8((uint8_t)objectNumber);
    w.U32(0);  // offset into the object
    w.U8(8);   // replicated data: object size, presentation time
    w.U32((uint32_t)sample.size());
    w.U32(timeMs);
    w.Append(sample);
    // Appends the padding announced above as zeros, which brings the packet to its fixed size.
    out.resize(packetSize, 0);
    return out;
}

}  // namespace asf
