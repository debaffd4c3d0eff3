/*
 * Builds preset records in memory and moves raw bytes to and from files, so that tests control
 * each field, including values a normal save would not produce. The appending calls return the
 * object itself, so a chain of calls reads in record order. The slot record builder sets that
 * order, and the empty slot and master records are fixed fillings of it.
 */
#pragma once
// Writes archive bytes by hand, field by field, as the .rfx record lays
// them out (little-endian WORDs and floats, strings with a length byte,
// string lists with a WORD count).
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

struct Bytes {
    std::vector<uint8_t> data;

    // Low byte first whatever the host's byte order: 0x1234 becomes 34 12.
    Bytes& Word(uint16_t w) {
        data.push_back(static_cast<uint8_t>(w & 0xFF));
        data.push_back(static_cast<uint8_t>(w >> 8));
        return *this;
    }
    Bytes& Dword(uint32_t d) {
        Word(static_cast<uint16_t>(d & 0xFFFF));
        return Word(static_cast<uint16_t>(d >> 16));
    }
    // Copies the bit pattern, so NaN and infinities can be written too; 1.0f becomes 00 00 80 3F.
    Bytes& Float(float f) {
        uint32_t d;
        std::memcpy(&d, &f, 4);
        return Dword(d);
    }
    // The length has one byte, so a text may hold at most 255 characters.
    Bytes& Text(const std::string& s) {
        data.push_back(static_cast<uint8_t>(s.size()));
        data.insert(data.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& Texts(const std::vector<std::string>& list) {
        Word(static_cast<uint16_t>(list.size()));
        for (const std::string& s : list) Text(s);
        return *this;
    }
    // The other record must be a different object, as a vector cannot insert a range of its own
    // elements.
    Bytes& Append(const Bytes& other) {
        data.insert(data.end(), other.data.begin(), other.data.end());
        return *this;
    }
};

struct ParamBytes {
    float value;
    uint16_t mapping;
    float minimum, maximum;
    uint16_t flags, id;
};

inline const std::vector<std::string>& StandardTypeNames() {
    static const std::vector<std::string> names = {"Undefined", "Low Pass Filter", "Band Pass Filter",
                                                   "High Pass Filter", "Flange", "Distortion",
                                                   "Digital Delay", "Reverb"};
    return names;
}

// One slot record: version 1, type names, parameter names, type, parameters.
inline Bytes SlotRecord(const std::vector<std::string>& typeNames, const std::vector<std::string>& paramNames,
                        uint16_t type, const std::vector<ParamBytes>& params, uint16_t version = 1) {
    Bytes b;
    b.Word(version).Texts(typeNames).Texts(paramNames).Word(type);
    // No count precedes the parameters, unlike the names, so the caller must pass as many as the
    // reader expects. Writing field by field keeps struct padding out: 18 bytes each.
    for (const ParamBytes& p : params)
        b.Float(p.value).Word(p.mapping).Float(p.minimum).Float(p.maximum).Word(p.flags).Word(p.id);
    return b;
}

inline Bytes EmptySlotRecord() {
    return SlotRecord(StandardTypeNames(), std::vector<std::string>(6, "Unused"), 0,
                      std::vector<ParamBytes>(6, ParamBytes{1.0f, 0, 0.0f, 1.0f, 0, 0}));
}

inline Bytes MasterOwnRecord() {
    // A copy, because the list is one static object shared by all callers.
    std::vector<std::string> types = StandardTypeNames();
    types[0] = "MasterGainMix";
    return SlotRecord(types, {"FX Send Gain", "FX Dry/Wet Mix", "Unused", "Unused", "Unused", "Unused"}, 0,
                      std::vector<ParamBytes>(6, ParamBytes{1.0f, 0, 0.0f, 1.0f, 0, 0}));
}

inline void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

inline std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    // Binary mode keeps Windows from translating line ends; a file that cannot be opened gives an
    // empty vector.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
