/*
 * Splits a file into text header lines and binary records: ReadRmbe collects lines up to "Data",
 * then reads records until the bytes run out, and Values and Pcm query the result.
 */
#include "tests/sdk/RmbeReader.h"

#include <stdexcept>

std::vector<std::string> RmbeContents::Values(const std::string& name) const {
    std::vector<std::string> out;
    for (const std::string& line : header)
        if (line.compare(0, name.size() + 2, name + ": ") == 0) out.push_back(line.substr(name.size() + 2));
    return out;
}

std::vector<uint8_t> RmbeContents::Pcm() const {
    std::vector<uint8_t> out;
    for (const RmbeRecord& r : records) out.insert(out.end(), r.bytes.begin(), r.bytes.end());
    return out;
}

RmbeContents ReadRmbe(const std::vector<uint8_t>& file) {
    RmbeContents out;
    size_t at = 0;
    bool first = true;
    for (;;) {
        size_t end = at;
        while (end < file.size() && file[end] != '\n') ++end;
        // A line counts only with its newline, so a file ending in a bare "Data" is refused too.
        if (end == file.size()) throw std::runtime_error("RMBE: no Data line");
        const std::string line(file.begin() + at, file.begin() + end);
        at = end + 1;
        if (line == "Data") break;
        if (!first) out.header.push_back(line);
        first = false;
    }
    // Reads four bytes, low byte first; callers make sure that they exist.
    auto number = [&](size_t p) {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= (uint32_t)file[p + i] << (8 * i);
        return v;
    };
    while (at < file.size()) {
        // Each record starts with 12 bytes: time, flags and byte count.
        if (file.size() - at < 12) throw std::runtime_error("RMBE: cut record");
        RmbeRecord r;
        r.timeMs = number(at);
        r.flags = number(at + 4);
        const uint32_t bytes = number(at + 8);
        at += 12;
        // A count of 0 is valid and gives an empty record.
        if (bytes > file.size() - at) throw std::runtime_error("RMBE: cut record");
        r.bytes.assign(file.begin() + at, file.begin() + at + bytes);
        at += bytes;
        out.records.push_back(std::move(r));
    }
    return out;
}
