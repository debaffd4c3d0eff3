// Loading a sample from a sound file and writing it as a WAV file.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/AudioCopy.h"
#include "engine/AudioFormat.h"
#include "engine/AudioObject.h"
#include "model/Sample.h"
#include "model/TemporaryFiles.h"
#include "model/TrkMessages.h"
#include "model/WholeWavReader.h"

namespace {

std::string& ConversionPath()
{
    static std::string path;
    return path;
}

std::string TemporaryWavePath()
{
    if (!ConversionPath().empty())
        return ConversionPath();
    return TemporaryFilePath("VelmaroConvert.wav");
}

AudioError CopyToWave44(AudioObject* source, const char* destination)
{
    AudioFormat format;
    AudioFormatSet(&format, 44100.0f, 2, AudioStyleSigned, 1);
    AudioObject* out = AudioObjectCreateFile(&format, destination, SoundKindWav);
    if (!out)
        return 1;
    AudioError status = AudioObjectGetError(out);
    if (status == 0)
        status = AudioObjectCopy(source, out);
    const AudioError finished = AudioObjectClose(out);
    return status ? status : finished;
}

// Copies a source object (closed here) into the destination file.
AudioError ConvertObject(AudioObject* in, const char* destination)
{
    if (!in)
        return 1;
    AudioError status = AudioObjectGetError(in);
    if (status == 0)
        status = CopyToWave44(in, destination);
    AudioObjectClose(in);
    return status;
}

// Any file the engine reads, as a 44,100 Hz 16-bit mono WAV file.
AudioError ConvertToWave44(const char* path, const char* destination)
{
    return ConvertObject(AudioObjectOpenRead(path), destination);
}

// The messages of a failed WAV write, one per step.
constexpr UINT kWavCannotCreateFile = 144;
constexpr UINT kWavCannotCreateFormatChunk = 145;
constexpr UINT kWavCannotWriteFormat = 146;
constexpr UINT kWavCannotCreateDataChunk = 148;
constexpr UINT kWavUnableToWrite = 149;
constexpr UINT kWavTroubleWritingData = 151;
constexpr UINT kWavCannotCloseDataChunk = 154;
constexpr UINT kWavCannotCloseRiffChunk = 155;

struct WaveWriteStep {
    const void* data;
    size_t bytes;
    UINT failure;
};

void Put16(BYTE* p, WORD v) { std::memcpy(p, &v, 2); }
void Put32(BYTE* p, DWORD v) { std::memcpy(p, &v, 4); }

}  // namespace

void CSample::SetConversionPath(const char* path) { ConversionPath() = path ? path : ""; }

void CSample::SetWaveDefaults(const char* path)
{
    m_name[0] = 0;
    std::snprintf(m_source, sizeof m_source, "%s", path);
    m_fineTune = 63;
    m_midiChannel = 0;
    m_volume = 99;
    m_pan = 99;
    m_keyLow = 21;
    m_keyHigh = 108;
    m_reservedByte = 99;
    m_basePan = 99;
    m_scramble = 0;
    m_reservedWord = 0;
    m_rootKey = 60;
    m_keyTracking = 0;
    m_reservedWords[0] = 0;
    m_reservedWords[1] = 99;
    ApplyBasePan();
    m_pan = GetBasePan();
    // Fine tune 63 is none: the playback rate is the file's rate.
    m_baseRate = GetRate();
}

namespace {

DWORD ImageField(const std::vector<BYTE>& image, DWORD offset)
{
    DWORD value;
    std::memcpy(&value, image.data() + offset, 4);
    return value;
}

}  // namespace

// Copies the header and the PCM of a whole-file image into a pool block,
// the PCM at byte 300.
int CSample::UseImage(const std::vector<BYTE>& image, const char* path)
{
    const DWORD pcmBytes = ImageField(image, SampleBlock::kPcmBytes);
    if (!AllocateBlock(SampleBlock::kPcm + pcmBytes))
        return -1;
    std::memcpy(m_pBlock, image.data(), SampleBlock::kImage);
    std::memcpy(m_pBlock + SampleBlock::kPcm, image.data() + ImageField(image, SampleBlock::kPcmOffset), pcmBytes);
    SetPcm(SampleBlock::kPcm, pcmBytes);
    SetWaveDefaults(path);
    m_hasData = 1;
    return 0;
}

BOOL CSample::SetPcm16(const SHORT* samples, DWORD count, DWORD rate)
{
    if (count > (0x7FFFFFFFu - SampleBlock::kPcm) / 2 || !AllocateBlock(SampleBlock::kPcm + count * 2))
        return 0;
    if (count)
        std::memcpy(m_pBlock + SampleBlock::kPcm, samples, count * 2);
    SetPcm(SampleBlock::kPcm, count * 2);
    SetHeaderDword(SampleBlock::kLevels, 0x7FFF7FFF);
    SetHeaderDword(SampleBlock::kRate, rate);
    SetHeaderDword(SampleBlock::kBits, 16);
    SetHeaderDword(SampleBlock::kChannels, 1);
    SetHeaderDword(SampleBlock::kPanPosition, 32769);
    SetWaveDefaults("");
    m_hasData = 1;
    return 1;
}

int CSample::LoadWav(const char* path)
{
    m_hasData = 0;
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        AppendToLog((std::string(path) + " not found.\n").c_str());
        return -2;
    }
    std::vector<BYTE> image;
    const DWORD imageBytes = ReadWaveFile(file, image);
    std::fclose(file);
    if (imageBytes == 0) {
        const std::string name = std::filesystem::path(path).filename().string();
        AppendToLog(("(from mac:" + name + ") has bad data.\n").c_str());
        return -3;
    }
    const bool riff = std::memcmp(image.data() + SampleBlock::kImage, "RIFF", 4) == 0;
    if (riff && ImageField(image, SampleBlock::kBits) == 16 && ImageField(image, SampleBlock::kChannels) == 1 &&
        ImageField(image, SampleBlock::kRate) >= 44100)
        return UseImage(image, path);

    // Anything else (other WAV layouts, and every other sound file the
    // engine reads) goes through the engine to 44,100 Hz 16-bit mono first;
    // a file the engine cannot read fails.
    image.clear();
    const std::string converted = TemporaryWavePath();
    const AudioError status = ConvertToWave44(path, converted.c_str());
    int result = -3;
    file = status == 0 ? std::fopen(converted.c_str(), "rb") : nullptr;
    if (file) {
        const DWORD convertedBytes = ReadWaveFile(file, image);
        std::fclose(file);
        if (convertedBytes && ImageField(image, SampleBlock::kBits) == 16 &&
            ImageField(image, SampleBlock::kChannels) == 1)
            result = UseImage(image, path);
    }
    std::remove(converted.c_str());
    return result;
}

int CSample::WriteWav(const char* path) const
{
    const DWORD bytes = GetDataSize();
    const WORD channels = static_cast<WORD>(GetChannels() ? GetChannels() : 1);
    const WORD bits = static_cast<WORD>(GetBits() ? GetBits() : 16);
    const DWORD rate = GetRate() ? GetRate() : 44100;
    const WORD align = static_cast<WORD>(channels * bits / 8);
    BYTE header[46];
    std::memcpy(header, "RIFF", 4);
    Put32(header + 4, 38 + bytes + (bytes & 1));
    std::memcpy(header + 8, "WAVEfmt ", 8);
    Put32(header + 16, 18);
    Put16(header + 20, 1);
    Put16(header + 22, channels);
    Put32(header + 24, rate);
    Put32(header + 28, rate * align);
    Put16(header + 32, align);
    Put16(header + 34, bits);
    Put16(header + 36, 0);
    std::memcpy(header + 38, "data", 4);
    Put32(header + 42, bytes);

    // Written beside the target and moved over it only when complete, so a
    // failed write leaves the previous file as it was. Each step that fails
    // shows its own entry and stops.
    const std::string part = std::string(path) + ".part";
    std::FILE* file = std::fopen(part.c_str(), "wb");
    if (!file) {
        ShowTrackMessage(kWavCannotCreateFile);
        return -1;
    }
    const BYTE pad = 0;
    const WaveWriteStep steps[] = {
        {header, 20, kWavCannotCreateFormatChunk},   // "RIFF", its size, "WAVE", "fmt " and its size
        {header + 20, 18, kWavCannotWriteFormat},    // the format bytes
        {header + 38, 8, kWavCannotCreateDataChunk}, // "data" and its size
        {m_pPcm, bytes, kWavTroubleWritingData},
        {&pad, bytes & 1, kWavCannotCloseDataChunk}, // the pad byte that ends an odd data chunk
    };
    UINT failure = 0;
    for (const WaveWriteStep& step : steps)
        if (step.bytes && std::fwrite(step.data, 1, step.bytes, file) != step.bytes) {
            failure = step.failure;
            break;
        }
    if (std::fclose(file) != 0 && failure == 0)
        failure = kWavUnableToWrite;
    std::error_code error;
    if (failure == 0) {
        std::filesystem::rename(part, path, error);
        if (error)
            failure = kWavCannotCloseRiffChunk;
    }
    if (failure != 0) {
        std::remove(part.c_str());
        ShowTrackMessage(failure);
        return -1;
    }
    return 0;
}
