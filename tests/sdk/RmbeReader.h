#pragma once
// Reads back the file of our RealAudio build engine: the text header's lines
// and the records after the line "Data". Throws std::runtime_error on a
// damaged file.
#include <cstdint>
#include <string>
#include <vector>

struct RmbeRecord {
    uint32_t timeMs = 0, flags = 0;
    std::vector<uint8_t> bytes;
};

struct RmbeContents {
    std::vector<std::string> header;  // without the first line and "Data"
    std::vector<RmbeRecord> records;
    // The values of the header lines "<name>: value", in order.
    std::vector<std::string> Values(const std::string& name) const;
    std::vector<uint8_t> Pcm() const;
};

RmbeContents ReadRmbe(const std::vector<uint8_t>& file);
