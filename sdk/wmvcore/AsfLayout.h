#pragma once
// The container our Windows Media runtime writes: the published ASF layout
// with one stream, its samples stored as they come, one data packet each.
// Free of the Windows API, so it is built and tested on the host too.
#include <cstdint>
#include <string>
#include <vector>

namespace asf {

using Bytes = std::vector<uint8_t>;

// Bytes before a packet's payload: the packet's own fields and the one
// payload's header with its replicated data (object size, presentation time).
constexpr uint32_t kPacketOverhead = 25;
// Stream number of the one stream.
constexpr uint8_t kStreamNumber = 1;

struct FileHeader {
    std::u16string title, author, copyright;
    std::u16string profileId;    // the extended content entry "ProfileID"
    Bytes waveFormat;            // the stream's format, WAVEFORMATEX as given
    uint32_t packetSize = 0;     // every packet has this size
    uint64_t packetCount = 0;
    uint64_t duration = 0;       // play duration in 100-nanosecond units
    uint32_t bytesPerSecond = 0;
};

// The header object followed by the data object's own header; its size
// depends only on the texts and the format, so it is written once with
// zero counts and again at the end.
Bytes BuildHeader(const FileHeader& header);

// One data packet of `packetSize` bytes carrying the whole sample: object
// number (counted from 0), presentation and send time in milliseconds,
// duration in milliseconds. The sample must fit (size + kPacketOverhead <= packetSize).
Bytes BuildPacket(const Bytes& sample, uint32_t packetSize, uint32_t objectNumber, uint32_t timeMs, uint16_t durationMs);

}  // namespace asf
