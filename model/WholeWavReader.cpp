/*
 * Loads a sound file behind a block header, so one buffer holds both the samples and their
 * description. The whole file is read before any of it is interpreted; then FindChunks locates the
 * format and data of a RIFF file, or the raw defaults stand. The header is written last, with its
 * PCM offset counted from the start of the block. A failure returns 0, but the buffer may already
 * have been resized.
 */
#include "model/WholeWavReader.h"

#include <cstring>

#include "model/Sample.h"

namespace {

DWORD Le32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24); }
WORD Le16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

void Put32(std::vector<BYTE>& block, DWORD offset, DWORD value) { std::memcpy(&block[offset], &value, 4); }

struct WaveChunks {
    DWORD rate = 0, bits = 0, channels = 0;
    DWORD dataOffset = 0, dataBytes = 0;  // in the file
    bool haveFormat = false, haveData = false;
};

// Walks the chunks inside the RIFF size (cut to the file), pad bytes included.
WaveChunks FindChunks(const BYTE* file, DWORD length)
{
    WaveChunks found;
    DWORD end = Le32(file + 4);
    // Compared before 8 is added, so a RIFF size near the 32-bit limit cannot wrap. The
    // subtraction relies on the caller having checked that length is at least 12.
    end = end > length - 8 ? length : end + 8;
    DWORD at = 12;
    while (at + 8 <= end && !(found.haveFormat && found.haveData)) {
        const BYTE* chunk = file + at;
        const DWORD size = Le32(chunk + 4);
        const DWORD body = at + 8;
        const DWORD available = end - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && available >= 16) {
            found.channels = Le16(chunk + 10);
            found.rate = Le32(chunk + 12);
            found.bits = Le16(chunk + 22);
            // A rate above the highest a stored sample may name is damage.
            found.haveFormat = found.channels >= 1 && found.rate >= 1 && found.rate <= kHighestSampleRate &&
                               found.bits >= 1;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            found.dataOffset = body;
            found.dataBytes = size < available ? size : available;
            found.haveData = true;
        }
        // A chunk that reaches the end is the last one, and leaving here keeps the next sum from
        // wrapping. Otherwise an odd size skips its pad byte: body 20 with size 5 continues at 26.
        if (size >= end - body)
            break;
        at = body + size + (size & 1);
    }
    return found;
}

}  // namespace

DWORD ReadWaveFile(std::FILE* file, std::vector<BYTE>& block)
{
    if (!file || std::fseek(file, 0, SEEK_END) != 0)
        return 0;
    const long size = std::ftell(file);
    // ftell gives -1 on failure; the upper limit keeps length plus header and room within a signed
    // 32-bit value.
    if (size < 0 || static_cast<unsigned long>(size) > 0x7FFFFFFFul - SampleBlock::kImage - SampleBlock::kRoom)
        return 0;
    const DWORD length = static_cast<DWORD>(size);
    std::rewind(file);
    try {
        block.assign(length + SampleBlock::kImage, 0);
    } catch (...) {
        return 0;
    }
    BYTE* image = block.data() + SampleBlock::kImage;
    if (std::fread(image, 1, length, file) != length)
        return 0;

    DWORD pcmOffset = SampleBlock::kImage, pcmBytes = length, rate = 11025, bits = 8, channels = 1;
    if (length >= 4 && std::memcmp(image, "RIFF", 4) == 0) {
        if (length < 12 || std::memcmp(image + 8, "WAVE", 4) != 0)
            return 0;
        const WaveChunks chunks = FindChunks(image, length);
        if (!chunks.haveFormat || !chunks.haveData)
            return 0;
        // Data at file byte 44 is recorded as 300, since the image starts 256 bytes into the
        // block.
        pcmOffset = SampleBlock::kImage + chunks.dataOffset;
        pcmBytes = chunks.dataBytes;
        rate = chunks.rate;
        bits = chunks.bits;
        channels = chunks.channels;
    }
    Put32(block, SampleBlock::kPcmOffset, pcmOffset);
    Put32(block, SampleBlock::kPcmBytes, pcmBytes);
    Put32(block, SampleBlock::kLevels, 0x7FFF7FFF);
    Put32(block, SampleBlock::kRate, rate);
    Put32(block, SampleBlock::kBits, bits);
    Put32(block, SampleBlock::kChannels, channels);
    // Eight-bit WAVE samples are unsigned and 16-bit ones signed, so the mark is set for 8 bits
    // alone.
    Put32(block, SampleBlock::kUnsigned, bits == 8 ? 0x8000 : 0);
    Put32(block, SampleBlock::kPanPosition, 32769);
    return length + SampleBlock::kImage;
}
