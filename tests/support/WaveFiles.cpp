/*
 * Writes a wave file as one RIFF header followed by silent samples. The two helpers emit integers
 * low byte first, as RIFF requires whatever the host's byte order.
 */
#include "tests/support/WaveFiles.h"

#include <fstream>

namespace testsupport {

namespace {

void Put32(std::ofstream& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>(value >> (8 * i)));
}

void Put16(std::ofstream& out, uint16_t value)
{
    out.put(static_cast<char>(value));
    out.put(static_cast<char>(value >> 8));
}

}  // namespace

void WriteWave(const std::string& path, int rate, int channels, int bits, uint32_t dataBytes)
{
    std::ofstream out(path, std::ios::binary);
    const uint16_t block = static_cast<uint16_t>(channels * bits / 8);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first eight bytes: 36 further header bytes plus the data,
    // so 1000 data bytes give 1036.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<uint16_t>(channels));
    Put32(out, static_cast<uint32_t>(rate));
    Put32(out, static_cast<uint32_t>(rate) * block);
    Put16(out, block);
    Put16(out, static_cast<uint16_t>(bits));
    out.write("data", 4);
    Put32(out, dataBytes);
    // Eight-bit PCM is unsigned and rests at 0x80; wider samples are signed and rest at zero.
    const std::string silence(dataBytes, bits == 8 ? '\x80' : '\0');
    out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

}  // namespace testsupport
