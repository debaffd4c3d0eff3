// Samples from WAV files, the whole-file reader, and samples written as WAV.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>
#ifndef _WIN32
#include <unistd.h>
#endif

#include "TrackTestSupport.h"
#include "model/Sample.h"
#include "model/WholeWavReader.h"
#include "tests/support/TestPaths.h"

namespace {

// The wave-built samples keep a log; the plain one ignores it.
class LoggingSample : public CSample {
public:
    void AppendToLog(const char* text) override { log += text; }
    std::string log;
};

std::string Fixture(const char* name) { return testsupport::TestDataPath(std::string("tracks/") + name); }

void WriteBytes(const std::string& path, const std::vector<BYTE>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::vector<BYTE> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

// A RIFF WAVE image: fmt (size fmtSize) and data chunks, optional extra chunk between.
std::vector<BYTE> Wave(DWORD rate, WORD channels, WORD bits, const std::vector<BYTE>& data, DWORD fmtSize = 16,
                       bool extraChunk = false)
{
    std::vector<BYTE> w;
    auto put = [&](const void* p, size_t n) { w.insert(w.end(), (const BYTE*)p, (const BYTE*)p + n); };
    auto put32 = [&](DWORD v) { put(&v, 4); };
    auto put16 = [&](WORD v) { put(&v, 2); };
    put("RIFF", 4);
    put32(0);
    put("WAVE", 4);
    if (extraChunk) {
        put("LIST", 4);
        put32(3);
        put("abc\0", 4);  // odd size and its pad byte
    }
    put("fmt ", 4);
    put32(fmtSize);
    put16(1);
    put16(channels);
    put32(rate);
    put32(rate * channels * bits / 8);
    put16(static_cast<WORD>(channels * bits / 8));
    put16(bits);
    for (DWORD i = 16; i < fmtSize; ++i)
        w.push_back(0);
    put("data", 4);
    put32(static_cast<DWORD>(data.size()));
    put(data.data(), data.size());
    const DWORD riff = static_cast<DWORD>(w.size() - 8);
    std::memcpy(&w[4], &riff, 4);
    return w;
}

class SampleWavTest : public tracktest::PoolTest {
protected:
    void SetUp() override
    {
        PoolTest::SetUp();
        m_dir = testsupport::ScratchDir("sample-wav");
        CSample::SetConversionPath((m_dir + "/convert.wav").c_str());
    }
    void TearDown() override
    {
        CSample::SetConversionPath(nullptr);
        PoolTest::TearDown();
    }
    std::string m_dir;
};

TEST_F(SampleWavTest, FilesLoadAtTheirRateOrConverted)
{
    struct Case {
        const char* name;
        DWORD rate;
        DWORD minSamples, maxSamples;
    } cases[] = {
        {"mono44k.wav", 44100, 22050, 22050},      // used as it is
        {"mono48k.wav", 48000, 24000, 24000},      // kept at 48,000 Hz
        {"stereo22k8.wav", 44100, 22000, 22100},   // converted to 44,100 Hz 16-bit mono
    };
    for (const Case& c : cases) {
        LoggingSample sample;
        ASSERT_EQ(sample.LoadWav(Fixture(c.name).c_str()), 0) << c.name;
        EXPECT_TRUE(sample.HasData());
        EXPECT_EQ(sample.GetRate(), c.rate) << c.name;
        EXPECT_EQ(sample.m_baseRate, c.rate) << c.name;
        EXPECT_EQ(sample.GetBits(), 16u);
        EXPECT_EQ(sample.GetChannels(), 1u);
        EXPECT_GE(sample.GetSampleCount(), c.minSamples) << c.name;
        EXPECT_LE(sample.GetSampleCount(), c.maxSamples) << c.name;
        // The defaults of a loaded file.
        EXPECT_EQ(sample.GetKeyLow(), 21);
        EXPECT_EQ(sample.GetKeyHigh(), 108);
        EXPECT_EQ(sample.m_rootKey, 60);
        EXPECT_EQ(sample.m_volume, 99);
        EXPECT_EQ(sample.m_pan, 63);  // trunc(99 / 198 x 127)
        EXPECT_EQ(sample.GetHeaderDword(SampleBlock::kPanPosition), 32767u);
        EXPECT_EQ(sample.m_reservedWords[1], 99);
        EXPECT_STREQ(sample.m_source, Fixture(c.name).substr(0, 79).c_str());
        EXPECT_TRUE(sample.log.empty());
    }
}

TEST_F(SampleWavTest, OtherSoundFilesAndBadFiles)
{
    // Other sound files go through the engine: a one-second AIFF tone is
    // one second of that tone (not eight seconds of its bytes as 8-bit
    // noise).
    LoggingSample fromAiff;
    ASSERT_EQ(fromAiff.LoadWav(Fixture("tone1s.aiff").c_str()), 0);
    EXPECT_EQ(fromAiff.GetRate(), 44100u);
    EXPECT_EQ(fromAiff.GetBits(), 16u);
    EXPECT_NEAR(fromAiff.GetSampleCount(), 44100u, 50u);
    const SHORT* tone = reinterpret_cast<const SHORT*>(fromAiff.GetData());
    const SHORT loudest = *std::max_element(tone, tone + fromAiff.GetSampleCount());
    EXPECT_NEAR(loudest, 16422, 400);  // a sine at -6 dB

    // Bytes the engine cannot read fail; the sample stays empty.
    std::vector<BYTE> raw(11025);
    for (size_t i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<BYTE>(128 + 60 * ((i / 20) % 2 ? 1 : -1));
    WriteBytes(m_dir + "/raw.snd", raw);
    LoggingSample fromRaw;
    EXPECT_EQ(fromRaw.LoadWav((m_dir + "/raw.snd").c_str()), -3);
    EXPECT_FALSE(fromRaw.HasData());

    LoggingSample missing;
    EXPECT_EQ(missing.LoadWav((m_dir + "/none.wav").c_str()), -2);
    EXPECT_EQ(missing.log, m_dir + "/none.wav not found.\n");
    EXPECT_FALSE(missing.HasData());

    std::vector<BYTE> noData = Wave(44100, 1, 16, {});
    noData.resize(noData.size() - 8);  // no data chunk at all
    const std::vector<std::vector<BYTE>> bad = {
        noData,
        {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '},
        {},
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        const std::string path = m_dir + "/bad" + std::to_string(i) + ".wav";
        WriteBytes(path, bad[i]);
        LoggingSample sample;
        EXPECT_EQ(sample.LoadWav(path.c_str()), -3) << i;
        EXPECT_FALSE(sample.HasData());
    }
}

// The reader finds the chunks wherever they are and never lets the PCM run
// past the bytes read.
TEST_F(SampleWavTest, WholeFileReaderBoundsThePcm)
{
    std::vector<BYTE> data(400);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<BYTE>(i);
    struct Case {
        const char* what;
        std::vector<BYTE> file;
        DWORD pcmOffset, pcmBytes;
    };
    std::vector<BYTE> truncated = Wave(44100, 1, 16, data);
    truncated.resize(truncated.size() - 100);
    std::vector<BYTE> riffTooBig = Wave(44100, 1, 16, data);
    riffTooBig[4] = riffTooBig[5] = riffTooBig[6] = 0xFF;
    std::vector<BYTE> riffTooSmall = Wave(44100, 1, 16, data);
    const DWORD small = 36 + 200;
    std::memcpy(&riffTooSmall[4], &small, 4);
    const std::vector<Case> cases = {
        {"canonical", Wave(44100, 1, 16, data), 256 + 44, 400},
        {"18-byte fmt", Wave(44100, 1, 16, data, 18), 256 + 46, 400},
        {"extra chunk with pad", Wave(44100, 1, 16, data, 16, true), 256 + 56, 400},
        {"data cut by the file", truncated, 256 + 44, 300},
        {"RIFF size past the file", riffTooBig, 256 + 44, 400},
        {"RIFF size inside the data", riffTooSmall, 256 + 44, 200},
    };
    for (const Case& c : cases) {
        const std::string path = m_dir + "/case.wav";
        WriteBytes(path, c.file);
        std::FILE* f = std::fopen(path.c_str(), "rb");
        std::vector<BYTE> block;
        const DWORD bytes = ReadWaveFile(f, block);
        std::fclose(f);
        ASSERT_EQ(bytes, c.file.size() + 256) << c.what;
        DWORD offset, length;
        std::memcpy(&offset, &block[0], 4);
        std::memcpy(&length, &block[16], 4);
        EXPECT_EQ(offset, c.pcmOffset) << c.what;
        EXPECT_EQ(length, c.pcmBytes) << c.what;
        EXPECT_LE(offset + length, block.size()) << c.what;
    }
}

// Every cut of a WAV file loads what is there or fails with -3.
TEST_F(SampleWavTest, TruncatedFilesLoadWhatIsThereOrFail)
{
    std::vector<BYTE> data(2000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<BYTE>(i * 7);
    const std::vector<BYTE> whole = Wave(44100, 1, 16, data, 18, true);
    const std::string path = m_dir + "/cut.wav";
    for (size_t cut = 0; cut <= whole.size(); cut += cut < 80 ? 1 : 53) {
        WriteBytes(path, std::vector<BYTE>(whole.begin(), whole.begin() + cut));
        LoggingSample sample;
        const int result = sample.LoadWav(path.c_str());
        ASSERT_TRUE(result == 0 || result == -3) << cut << ": " << result;
        const size_t dataStart = 58;  // RIFF, LIST, 18-byte fmt and data headers
        // Shorter cuts than a RIFF header are no sound file the engine reads.
        EXPECT_EQ(result == 0, cut >= dataStart) << cut;
        if (result == 0) {
            EXPECT_EQ(sample.GetDataSize(), cut - dataStart) << cut;
        }
    }
}

// A WAV file's rate is the sample's base rate as it is: one a stored track
// could not name again (nor the pitch arithmetic hold) is refused.
TEST_F(SampleWavTest, RatesAboveTheHighestStoredRateAreRefused)
{
    const std::vector<BYTE> data(2000, 0x11);
    struct Case {
        DWORD rate;
        int result;
    } cases[] = {
        {kHighestSampleRate, 0},
        {kHighestSampleRate + 1, -3},
        {4000000000u, -3},
        {0xFFFFFFFFu, -3},
    };
    for (const Case& c : cases) {
        const std::string path = m_dir + "/fast.wav";
        WriteBytes(path, Wave(c.rate, 1, 16, data));
        LoggingSample sample;
        EXPECT_EQ(sample.LoadWav(path.c_str()), c.result) << c.rate;
        EXPECT_EQ(sample.HasData() != 0, c.result == 0) << c.rate;
        if (c.result == 0) {
            EXPECT_EQ(sample.m_baseRate, c.rate);
        }
    }
}

TEST_F(SampleWavTest, WriteWavRoundTripsAtTheRealRate)
{
    LoggingSample sample;
    ASSERT_EQ(sample.LoadWav(Fixture("mono48k.wav").c_str()), 0);
    const std::string out = m_dir + "/out.wav";
    ASSERT_EQ(sample.WriteWav(out.c_str()), 0);
    const std::vector<BYTE> written = ReadBytes(out);
    ASSERT_EQ(written.size(), 46 + sample.GetDataSize());
    DWORD rate;
    std::memcpy(&rate, &written[24], 4);
    EXPECT_EQ(rate, 48000u);
    EXPECT_EQ(written[22], 1);   // channels
    EXPECT_EQ(written[16], 18);  // format chunk size

    // The studio reads back its own 18-byte-format files sample for sample.
    LoggingSample again;
    ASSERT_EQ(again.LoadWav(out.c_str()), 0);
    ASSERT_EQ(again.GetDataSize(), sample.GetDataSize());
    EXPECT_EQ(std::memcmp(again.GetData(), sample.GetData(), sample.GetDataSize()), 0);
    EXPECT_EQ(again.GetRate(), 48000u);

    // A save that cannot be made is reported.
    EXPECT_EQ(sample.WriteWav((m_dir + "/no-such-folder/x.wav").c_str()), -1);
    ASSERT_FALSE(m_texts.empty());
    EXPECT_EQ(m_texts.back(), "Wav File Error: Cannot create output file!");
}

// Each failing step of a WAV write shows its own string-table entry, and the
// file that was there before stays as it was.
TEST_F(SampleWavTest, WriteWavFailuresShowTheirStep)
{
    LoggingSample sample;
    ASSERT_EQ(sample.LoadWav(Fixture("mono44k.wav").c_str()), 0);
    const std::string kept = m_dir + "/kept.wav";
    {
        std::ofstream(kept, std::ios::binary) << "previous";
    }
    struct Case {
        const char* what;
        std::string path;
        std::string partTarget;  // the ".part" file is a link to this device (host only)
        UINT message;
        const char* text;
    };
    std::vector<Case> cases = {
        {"folder missing", m_dir + "/no-such-folder/x.wav", "", 144, "Wav File Error: Cannot create output file!"},
        {"target is a folder", m_dir, "", 155, "Wav File Error: Cannot Ascend out of the wave RIFF chunk!"},
    };
#ifndef _WIN32
    // A full disk: the PCM cannot be written; a short file fails only when
    // its buffer is flushed at close.
    if (std::FILE* full = std::fopen("/dev/full", "wb")) {
        std::fclose(full);
        cases.push_back({"disk full", kept, "/dev/full", 151, "Wav File Error: Trouble writing wave data."});
    }
#endif
    for (const Case& c : cases) {
        m_messages.clear();
        m_texts.clear();
#ifndef _WIN32
        if (!c.partTarget.empty())
            ASSERT_EQ(symlink(c.partTarget.c_str(), (c.path + ".part").c_str()), 0) << c.what;
#endif
        EXPECT_EQ(sample.WriteWav(c.path.c_str()), -1) << c.what;
        ASSERT_EQ(m_messages.size(), 1u) << c.what;
        EXPECT_EQ(m_messages[0], c.message) << c.what;
        EXPECT_EQ(m_texts[0], c.text) << c.what;
        EXPECT_FALSE(std::ifstream(c.path + ".part").good()) << c.what;
    }
    EXPECT_EQ(ReadBytes(kept), std::vector<BYTE>({'p', 'r', 'e', 'v', 'i', 'o', 'u', 's'}));
}

}  // namespace
