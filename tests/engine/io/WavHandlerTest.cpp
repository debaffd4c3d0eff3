// The WAV handler: header layout, chunk walking and every PCM width.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IoTestUtil.h"
#include "engine/SoundFormat.h"
#include "tests/support/TestPaths.h"

namespace {

using iotest::Bytes;
using iotest::GetLe32;

// Needs two bytes from `at`; nothing checks the range.
uint16_t GetLe16(const std::vector<unsigned char>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

// Builds a 16-byte fmt chunk whose block align and byte rate follow from the arguments. Bits round
// up to whole bytes, so 2 channels of 16 bits align to 4 and one channel of 4 bits to 1.
// Impossible values pass straight through, which the fault table relies on.
Bytes FmtChunk(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    Bytes b;
    uint16_t align = static_cast<uint16_t>(channels * ((bits + 7) / 8));
    b.Text("fmt ").Le32(16).Le16(tag).Le16(channels).Le32(rate).Le32(rate * align).Le16(align).Le16(bits);
    return b;
}

std::vector<unsigned char> Riff(const Bytes& chunks) {
    Bytes b;
    // The RIFF size counts "WAVE" and the chunks, but not the 8 bytes of tag and size before them.
    b.Text("RIFF").Le32(static_cast<uint32_t>(chunks.v.size() + 4)).Text("WAVE").Append(chunks.v);
    return b.v;
}

// Writes the image and opens it with the kind given, so detection plays no part. The stream goes
// to the object, and the tests close only the object.
AudioObject* OpenWav(const std::string& path, const std::vector<unsigned char>& image) {
    iotest::WriteAll(path, image);
    FILE* f = std::fopen(path.c_str(), "rb");
    return AudioObjectOpenStream(f, path.c_str(), SoundKindWav);
}

TEST(WavHandlerTest, ThousandFramesMakeA2044ByteFile) {
    std::string path = testsupport::ScratchDir("engine-io-wav") + "/tone.wav";
    AudioFormat f{8000.0f, 2, 2, 1};
    AudioObject* o = AudioObjectCreateFile(&f, path.c_str(), SoundKindWav);
    ASSERT_EQ(AudioObjectGetError(o), AudioOk);
    std::vector<int32_t> tone = iotest::Tone(1000, 1);
    int written = 0;
    ASSERT_EQ(AudioObjectWrite(o, tone.data(), 1000, &written), AudioOk);
    EXPECT_EQ(written, 1000);

    // Until it is closed the file is written beside its target, and its
    // header carries the placeholder size.
    std::fflush(AudioObjectGetFile(o));
    EXPECT_TRUE(iotest::ReadAll(path).empty());
    // ReadAll gives an empty vector for a missing file, so the size check below also proves that
    // the .part file exists.
    std::vector<unsigned char> open = iotest::ReadAll(path + ".part");
    ASSERT_GE(open.size(), 44u);
    // The RIFF size exceeds the data size by the 36 header bytes after its own field: 0x7FFFFFDB +
    // 36 = 0x7FFFFFFF.
    EXPECT_EQ(GetLe32(open, 40), 0x7FFFFFDBu);
    EXPECT_EQ(GetLe32(open, 4), 0x7FFFFFFFu);
    AudioObjectClose(o);

    std::vector<unsigned char> b = iotest::ReadAll(path);
    // 44 header bytes and 1000 samples of 2 bytes.
    ASSERT_EQ(b.size(), 2044u);
    // The length 16 is spelled out because the text holds zero bytes, which would end a plain C
    // string. F4 07 00 00 is 2036 in little-endian order.
    EXPECT_EQ(std::string(b.begin(), b.begin() + 16), std::string("RIFF\xF4\x07\0\0WAVEfmt ", 16));
    EXPECT_EQ(GetLe32(b, 4), 2036u);
    EXPECT_EQ(GetLe32(b, 16), 16u);
    EXPECT_EQ(GetLe16(b, 20), 1);
    EXPECT_EQ(GetLe16(b, 22), 1);
    EXPECT_EQ(GetLe32(b, 24), 8000u);
    EXPECT_EQ(GetLe32(b, 28), 16000u);
    EXPECT_EQ(GetLe16(b, 32), 2);
    EXPECT_EQ(GetLe16(b, 34), 16);
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    EXPECT_EQ(GetLe32(b, 40), 2000u);

    o = AudioObjectOpenRead(path.c_str());
    ASSERT_EQ(AudioObjectGetError(o), AudioOk);
    EXPECT_EQ(AudioObjectGetLength(o), 1000);
    // 333 does not divide 1000, so the last block holds a single sample. The tone survives 16-bit
    // storage exactly because its low halves are zero.
    EXPECT_EQ(iotest::ReadSamples(o, 333), tone);
    AudioObjectClose(o);
}

TEST(WavHandlerTest, EveryPcmWidthRoundTrips) {
    std::string dir = testsupport::ScratchDir("engine-io-wav-widths");
    // Full-scale ends and values that tell cutting from rounding: 0x00800000 must become 0 in an
    // 8-bit file, and -256 must become -65536 in a 16-bit one.
    const std::vector<int32_t> in = {0, 0x7FFFFFFF, INT32_MIN, 0x12345678, -0x789ABCDE, 0x00800000, -256};
    struct Case {
        int size;
        uint16_t bits;
        int32_t keep;  // bits of the sample the file holds
        int16_t style;
    } cases[] = {{1, 8, static_cast<int32_t>(0xFF000000), 1},
                 {2, 16, static_cast<int32_t>(0xFFFF0000), 2},
                 {3, 24, static_cast<int32_t>(0xFFFFFF00), 2},
                 {4, 32, -1, 2}};
    for (const Case& c : cases) {
        std::string path = dir + "/w" + std::to_string(c.bits) + ".wav";
        // Style -1 leaves the choice to the engine, which must settle on 1 for 8-bit samples and 2
        // for the wider ones.
        AudioFormat f{44100.0f, static_cast<int16_t>(c.size), -1, 1};
        AudioObject* o = AudioObjectCreateFile(&f, path.c_str(), SoundKindWav);
        int written = 0;
        ASSERT_EQ(AudioObjectWrite(o, in.data(), 7, &written), AudioOk) << c.bits;
        EXPECT_EQ(AudioObjectGetStyle(o), c.style);
        AudioObjectClose(o);

        std::vector<unsigned char> b = iotest::ReadAll(path);
        // No pad byte is expected after odd-sized data: seven 3-byte samples give 44 + 21 = 65
        // bytes.
        ASSERT_EQ(b.size(), 44u + 7u * c.size) << c.bits;
        EXPECT_EQ(GetLe16(b, 32), c.size) << "block align";
        EXPECT_EQ(GetLe16(b, 34), c.bits);
        EXPECT_EQ(GetLe32(b, 40), 7u * c.size);

        FILE* stream = std::fopen(path.c_str(), "rb");
        o = AudioObjectOpenStream(stream, path.c_str(), SoundKindWav);
        ASSERT_EQ(AudioObjectGetError(o), AudioOk) << c.bits;
        EXPECT_EQ(AudioObjectGetSampleSize(o), c.size);
        std::vector<int32_t> out = iotest::ReadSamples(o);
        ASSERT_EQ(out.size(), in.size());
        // `keep` clears the bits the width can't hold: 0x12345678 comes back as 0x12000000 from 8
        // bits and 0x12345600 from 24.
        for (size_t i = 0; i < in.size(); ++i) EXPECT_EQ(out[i], in[i] & c.keep) << c.bits << " #" << i;
        AudioObjectClose(o);
    }
}

TEST(WavHandlerTest, ChunksAroundTheDataAreSkippedWithTheirPadByte) {
    std::string path = testsupport::ScratchDir("engine-io-wav-list") + "/list.wav";
    Bytes chunks = FmtChunk(1, 2, 44100, 16);
    chunks.Text("LIST").Le32(5).Text("INFOx").Byte(0);  // odd length: one pad byte
    chunks.Text("data").Le32(8).Le16(1).Le16(2).Le16(3).Le16(0xFFFF);
    // A chunk after the data must not be taken for samples, so the length below stays at the 4
    // samples that 8 bytes hold.
    chunks.Text("id3 ").Le32(3).Text("abc").Byte(0);
    AudioObject* o = OpenWav(path, Riff(chunks));
    ASSERT_EQ(AudioObjectGetError(o), AudioOk);
    EXPECT_EQ(AudioObjectGetSampleSize(o), 2);
    EXPECT_EQ(AudioObjectGetStyle(o), 2);
    EXPECT_EQ(AudioObjectGetChannels(o), 2);
    EXPECT_EQ(AudioObjectGetRate(o), 44100.0f);
    EXPECT_EQ(AudioObjectGetLength(o), 4);
    EXPECT_EQ(iotest::ReadSamples(o), (std::vector<int32_t>{1 << 16, 2 << 16, 3 << 16, -1 << 16}));
    AudioObjectClose(o);
}

TEST(WavHandlerTest, HeaderFaults) {
    std::string path = testsupport::ScratchDir("engine-io-wav-faults") + "/bad.wav";
    Bytes data;
    // One small data chunk shared by the rows. Append changes the object it is called on, so the
    // row that puts data first works on a copy.
    data.Text("data").Le32(4).Le32(0);
    // The status depends on the kind of fault. Codings the handler doesn't take and a RIFX tag are
    // unsupported, a zero channel count or an impossible rate is malformed input, and broken chunk
    // structure or a 40-bit width is a file error.
    struct Case {
        const char* what;
        std::vector<unsigned char> image;
        AudioError status;
    } cases[] = {
        {"data before fmt only", Riff(Bytes(data).Append(FmtChunk(1, 1, 8000, 16).v)), AudioFileError},
        {"IMA ADPCM", Riff(FmtChunk(17, 1, 8000, 4).Append(data.v)), AudioUnsupportedFormat},
        {"float", Riff(FmtChunk(3, 1, 8000, 32).Append(data.v)), AudioUnsupportedFormat},
        {"40-bit", Riff(FmtChunk(1, 1, 8000, 40).Append(data.v)), AudioFileError},
        {"zero channels", Riff(FmtChunk(1, 0, 8000, 16).Append(data.v)), AudioMalformedInput},
        {"absurd rate", Riff(FmtChunk(1, 1, 0xFFFFFFF0u, 16).Append(data.v)), AudioMalformedInput},
        {"zero rate", Riff(FmtChunk(1, 1, 0, 16).Append(data.v)), AudioMalformedInput},
        {"short fmt", Riff(Bytes().Text("fmt ").Le32(14).Le16(1).Le16(1).Le32(8000).Le32(16000).Le16(2).Append(data.v)),
         AudioFileError},
        {"not WAVE", Bytes().Text("RIFF").Le32(4).Text("AVI ").Append(data.v).v, AudioFileError},
        {"not RIFF", Bytes().Text("RIFX").Le32(4).Text("WAVE").v, AudioUnsupportedFormat},
        {"no data", Riff(FmtChunk(1, 1, 8000, 16)), AudioFileError},
        {"fmt past the end", Riff(Bytes().Text("fmt ").Le32(0xFFFFFFF0u).Le16(1)), AudioFileError},
        {"chunk past the end", Riff(FmtChunk(1, 1, 8000, 16).Text("junk").Le32(0x7FFFFFFF)), AudioFileError},
    };
    for (const Case& c : cases) {
        AudioObject* o = OpenWav(path, c.image);
        EXPECT_EQ(AudioObjectGetError(o), c.status) << c.what;
        // A failed open still returns an object, which holds the status and has to be closed.
        AudioObjectClose(o);
    }
}

TEST(WavHandlerTest, DataSizePastTheEndIsHeldToTheFile) {
    std::string path = testsupport::ScratchDir("engine-io-wav-long") + "/long.wav";
    // 0x7FFFFFDB is the placeholder size a WAV carries until it is closed, so this is the shape of
    // a recording that was cut off.
    AudioObject* o = OpenWav(path, Riff(FmtChunk(1, 1, 8000, 8).Text("data").Le32(0x7FFFFFDB).Byte(0x80).Byte(0xFF)));
    ASSERT_EQ(AudioObjectGetError(o), AudioOk);
    // Just two bytes follow the data header, and they set the length, not the size in the header.
    EXPECT_EQ(AudioObjectGetLength(o), 2);
    // 8-bit PCM is unsigned: 0x80 is silence.
    EXPECT_EQ(iotest::ReadSamples(o), (std::vector<int32_t>{0, 0x7F000000}));
    AudioObjectClose(o);
}

// Checks only what the header yields; the samples of this fixture are compared in the sox interop
// tests.
TEST(WavHandlerTest, SoxExtensibleHeaderIsRead) {
    AudioObject* o = AudioObjectOpenRead(testsupport::TestDataPath("engine-io/wav24.wav").c_str());
    ASSERT_EQ(AudioObjectGetError(o), AudioOk);
    EXPECT_EQ(AudioObjectGetSampleSize(o), 3);
    EXPECT_EQ(AudioObjectGetChannels(o), 2);
    EXPECT_EQ(AudioObjectGetRate(o), 11025.0f);
    AudioObjectClose(o);
}

TEST(WavHandlerTest, AFailedSaveKeepsThePreviousFile) {
    std::string path = testsupport::ScratchDir("engine-io-wav-save") + "/take.wav";
    iotest::WriteAll(path, {'o', 'l', 'd'});
    std::vector<int32_t> tone = iotest::Tone(100, 1);
    int written = 0;

    // 16-bit u-law has no file form: the write fails and the old file stays.
    AudioFormat bad{8000.0f, 2, AudioStyleULaw, 1};
    AudioObject* o = AudioObjectCreateFile(&bad, path.c_str(), SoundKindWav);
    // Creating the object succeeds even with this format. The failure comes at the write, when a
    // temporary file may already be in use.
    ASSERT_EQ(AudioObjectGetError(o), AudioOk);
    EXPECT_EQ(AudioObjectWrite(o, tone.data(), 100, &written), AudioInternalError);
    EXPECT_EQ(written, 0);
    // Closing after a failed write must neither replace the target nor leave data in a .part file,
    // which the next two checks confirm.
    AudioObjectClose(o);
    EXPECT_EQ(iotest::ReadAll(path), (std::vector<unsigned char>{'o', 'l', 'd'}));
    EXPECT_TRUE(iotest::ReadAll(path + ".part").empty());

    // A good save replaces it.
    AudioFormat good{8000.0f, 2, 2, 1};
    o = AudioObjectCreateFile(&good, path.c_str(), SoundKindWav);
    ASSERT_EQ(AudioObjectWrite(o, tone.data(), 100, &written), AudioOk);
    AudioObjectClose(o);
    // 44 header bytes and 100 samples of 2 bytes.
    EXPECT_EQ(iotest::ReadAll(path).size(), 244u);
}

TEST(WavHandlerTest, AFailedWriteReachesTheCaller) {
    // A file opened for update over a read-only stream: the header reads,
    // every write fails.
    std::string path = testsupport::ScratchDir("engine-io-wav-fail") + "/ro.wav";
    // A complete header with an empty data chunk, so opening for update succeeds and the first
    // failure comes from writing.
    iotest::WriteAll(path, Riff(FmtChunk(1, 1, 8000, 16).Text("data").Le32(0)));
    FILE* f = std::fopen(path.c_str(), "rb");
    AudioObject* o = AudioObjectOpenUpdateStream(f, path.c_str(), SoundKindWav);
    ASSERT_EQ(AudioObjectGetError(o), AudioOk);
    EXPECT_EQ(AudioObjectGetType(o), AudioFileWrite);
    std::vector<int32_t> tone = iotest::Tone(5000, 1);
    int written = -1;
    EXPECT_EQ(AudioObjectWrite(o, tone.data(), 5000, &written), AudioFileError);
    EXPECT_LT(written, 5000);
    // The error also stays on the object, so a caller that ignored the result of the write can
    // still find it.
    EXPECT_EQ(AudioObjectGetError(o), AudioFileError);
    AudioObjectClose(o);
}

}  // namespace
