#pragma once
// Reads back an ASF file of one uncompressed stream, from the container's
// published layout: the header objects a test checks and every packet's
// single payload. Throws std::runtime_error on anything it does not expect.
#include <cstdint>
#include <string>
#include <vector>

struct AsfSample {
    uint32_t timeMs = 0;  // presentation time
    std::vector<uint8_t> bytes;
};

struct AsfContents {
    std::u16string title, author, copyright;
    std::vector<std::pair<std::u16string, std::u16string>> extended;  // text entries
    std::vector<uint8_t> waveFormat;
    uint64_t packetCount = 0, duration = 0, fileSize = 0;
    std::vector<AsfSample> samples;
    std::vector<uint8_t> Pcm() const;
};

AsfContents ReadAsf(const std::vector<uint8_t>& file);
