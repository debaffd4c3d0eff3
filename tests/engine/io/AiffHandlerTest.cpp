// The AIFF / AIFC handler and the 80-bit extended rate.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "IoTestUtil.h"
#include "engine/SoundFormat.h"
#include "engine/SoundHandlers.h"
#include "tests/support/TestPaths.h"

namespace {

using iotest::Bytes;
using iotest::GetBe32;

// Builds AIFF and AIFC files byte by byte, or through the writer, and checks the status, layout
// and samples the handler gives for them. The helpers nest: Rate supplies the 10 bytes that end a
// Comm chunk, Form wraps finished chunks in the container, and OpenAiff puts the image on disk and
// opens it with the kind stated. Images below the 132 bytes that detection reads must go through
// OpenAiff. Samples are expected left-aligned in 32 bits, so a 16-bit 1 reads back as 1 << 16.
Bytes Rate(double rate) {
    unsigned char bytes[10];
    DoubleToIeeeExtended(rate, bytes);
    Bytes b;
    b.v.assign(bytes, bytes + 10);
    return b;
}

// The size 18 is 2 bytes of channels, 4 of frames, 2 of bits and 10 of rate. The frame count is
// fixed at 2, so the sound data passed to Ssnd has to hold two frames to match.
Bytes Comm(int channels, int bits, double rate) {
    Bytes b;
    b.Text("COMM").Be32(18).Be16(channels).Be32(2).Be16(bits).Append(Rate(rate).v);
    return b;
}

// The chunk size covers the two 4-byte words (offset and block size), the skipped zeros and the
// data: two bytes at offset 4 give 2 + 8 + 4 = 14. No pad byte is added, so data and offset
// together should have an even length.
Bytes Ssnd(const std::vector<unsigned char>& data, uint32_t offset = 0) {
    Bytes b;
    b.Text("SSND").Be32(static_cast<uint32_t>(data.size() + 8 + offset)).Be32(offset).Be32(0).Zeros(offset).Append(data);
    return b;
}

// The form size counts the 4-byte type and the chunks but not the 8 bytes of "FORM" and the size
// itself, hence the + 4.
std::vector<unsigned char> Form(const char* type, const Bytes& chunks) {
    Bytes b;
    b.Text("FORM").Be32(static_cast<uint32_t>(chunks.v.size() + 4)).Text(type).Append(chunks.v);
    return b.v;
}

// Naming the kind bypasses detection, which lets the tests open very small images. The stream is
// handed to the object; the tests close only the object.
AudioObject* OpenAiff(const std::string& path, const std::vector<unsigned char>& image) {
    iotest::WriteAll(path, image);
    return AudioObjectOpenStream(std::fopen(path.c_str(), "rb"), path.c_str(), SoundKindAiff);
}

TEST(IeeeExtendedTest, KnownBytesAndRoundTrips) {
    unsigned char bytes[10];
    DoubleToIeeeExtended(44100.0, bytes);
    // 44100 lies between 2^15 and 2^16, so the biased exponent is 16383 + 15 = 0x400E. The
    // mantissa keeps its leading one explicitly, and 44100 is 0xAC44 with the top bit already set,
    // so it appears unshifted.
    const unsigned char expected[10] = {0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 10), std::vector<unsigned char>(expected, expected + 10));
    // Exact equality is fair here because the extended format has more exponent and mantissa bits
    // than a double. The list includes zero, a negative, a huge value and 3.0e-310, which is a
    // subnormal double and needs normalising on the way out and denormalising on the way back.
    for (double rate : {0.0, 1.0, 8000.0, 11025.0, 22050.0, 48000.0, 96000.0, 0.001, -44100.0, 1e300, 3.0e-310}) {
        DoubleToIeeeExtended(rate, bytes);
        EXPECT_EQ(IeeeExtendedToDouble(bytes), rate) << rate;
    }
    // Infinity has all 15 exponent bits set and a clear sign bit, giving 0x7F 0xFF.
    DoubleToIeeeExtended(HUGE_VAL, bytes);
    EXPECT_EQ(bytes[0], 0x7F);
    EXPECT_EQ(bytes[1], 0xFF);
    EXPECT_TRUE(std::isinf(IeeeExtendedToDouble(bytes)));
}

TEST(AiffHandlerTest, HundredFramesMakeA254ByteFile) {
    std::string path = testsupport::ScratchDir("engine-io-aiff") + "/tone.aiff";
    AudioFormat f{44100.0f, 2, 2, 1};
    AudioObject* o = AudioObjectCreateFile(&f, path.c_str(), SoundKindAiff);
    ASSERT_EQ(AudioObjectGetError(o), AudioOk);
    std::vector<int32_t> tone = iotest::Tone(100, 1);
    int written = 0;
    ASSERT_EQ(AudioObjectWrite(o, tone.data(), 100, &written), AudioOk);
    AudioObjectClose(o);

    std::vector<unsigned char> b = iotest::ReadAll(path);
    // 12 bytes of form header, 26 of COMM, 16 of SSND header and 100 samples of 2 bytes make 254.
    // The offsets checked below follow from this layout, with COMM at 12 and SSND at 38.
    ASSERT_EQ(b.size(), 254u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "FORM");
    // The whole file less the first 8 bytes: 254 - 8.
    EXPECT_EQ(GetBe32(b, 4), 246u);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "AIFFCOMM");
    EXPECT_EQ(GetBe32(b, 16), 18u);
    EXPECT_EQ(GetBe32(b, 22), 100u);
    EXPECT_EQ(b[26] * 256 + b[27], 16);
    EXPECT_EQ(b[28], 0x40);
    EXPECT_EQ(b[29], 0x0E);
    // 200 data bytes plus the 8 bytes of offset and block size.
    EXPECT_EQ(GetBe32(b, 42), 208u);
    // Big-endian samples from byte 54.
    EXPECT_EQ(static_cast<int16_t>(b[56] << 8 | b[57]), tone[1] >> 16);

    o = AudioObjectOpenRead(path.c_str());
    ASSERT_EQ(AudioObjectGetError(o), AudioOk);
    EXPECT_EQ(AudioObjectGetRate(o), 44100.0f);
    EXPECT_EQ(AudioObjectGetLength(o), 100);
    // The equality needs tone samples whose low 16 bits are zero, since the file keeps only the
    // upper 16.
    EXPECT_EQ(iotest::ReadSamples(o), tone);
    AudioObjectClose(o);
}

TEST(AiffHandlerTest, TwentyFourBitSamplesAreThreeBigEndianBytes) {
    std::string path = testsupport::ScratchDir("engine-io-aiff24") + "/x.aiff";
    AudioFormat f{8000.0f, 3, 2, 1};
    AudioObject* o = AudioObjectCreateFile(&f, path.c_str(), SoundKindAiff);
    // Only the upper 24 bits reach the file: -0x100 is 0xFFFFFF00, so it is stored as FF FF FF.
    // Both values have a zero low byte and therefore survive the round trip.
    int32_t samples[2] = {0x12345600, -0x100};
    int written = 0;
    ASSERT_EQ(AudioObjectWrite(o, samples, 2, &written), AudioOk);
    AudioObjectClose(o);
    std::vector<unsigned char> b = iotest::ReadAll(path);
    // The same 54 bytes of headers as for 16 bits, then two samples of 3 bytes.
    ASSERT_EQ(b.size(), 60u);
    EXPECT_EQ(std::vector<unsigned char>(b.begin() + 54, b.end()),
              (std::vector<unsigned char>{0x12, 0x34, 0x56, 0xFF, 0xFF, 0xFF}));
    o = AudioObjectOpenRead((path).c_str());
    EXPECT_EQ(AudioObjectGetError(o), AudioFileError);  // shorter than the 132 bytes detection reads
    AudioObjectClose(o);
    o = OpenAiff(path, b);
    EXPECT_EQ(iotest::ReadSamples(o), (std::vector<int32_t>{0x12345600, -0x100}));
    AudioObjectClose(o);
}

TEST(AiffHandlerTest, ChunkVariants) {
    std::string path = testsupport::ScratchDir("engine-io-aiff-chunks") + "/x.aiff";
    // Two big-endian 16-bit samples, 1 and -1.
    const std::vector<unsigned char> data = {0x00, 0x01, 0xFF, 0xFF};
    Bytes mark;
    // The size is the marker count (2), then one marker: id (2), position (4) and a name made of a
    // length byte and three letters (4).
    mark.Text("MARK").Be32(2 + 2 + 4 + 4).Be16(1).Be16(1).Be32(0).Byte(3).Text("beg");
    Bytes inst;
    inst.Text("INST").Be32(20).Zeros(20);
    Bytes aifcComm;
    // 38 is the 18 bytes of a plain COMM, 4 of compression type and a 16-byte name: length byte,
    // 14 letters and a zero that makes the total even.
    aifcComm.Text("COMM").Be32(38).Be16(1).Be32(2).Be16(16).Append(Rate(8000).v).Text("NONE").Byte(14).Text("not compressed").Byte(0);
    Bytes sowtComm;
    sowtComm.Text("COMM").Be32(38).Be16(1).Be32(2).Be16(16).Append(Rate(8000).v).Text("sowt").Byte(14).Text("not compressed").Byte(0);
    Bytes anno;
    // The chunk size says 3, but a pad byte follows. A reader that skips only 3 bytes would look
    // for the next chunk one byte too early.
    anno.Text("ANNO").Be32(3).Text("odd").Byte(0);
    // The statuses separate several kinds of refusal, so a changed check can fail here even if the
    // file is still rejected. Markers and an instrument are accepted together but malformed
    // singly. A nonzero block size, or an offset of 9 with 4 data bytes, is a file error, and a
    // missing COMM is a caller error. In the last case COMM claims 18 bytes but the file ends
    // after 10.
    struct Case {
        const char* what;
        std::vector<unsigned char> image;
        AudioError status;
    } cases[] = {
        {"plain", Form("AIFF", Comm(1, 16, 8000).Append(Ssnd(data).v)), AudioOk},
        {"sound first", Form("AIFF", Ssnd(data).Append(Comm(1, 16, 8000).v)), AudioOk},
        {"odd annotation", Form("AIFF", Comm(1, 16, 8000).Append(anno.v).Append(Ssnd(data).v)), AudioOk},
        {"markers and instrument", Form("AIFF", Comm(1, 16, 8000).Append(mark.v).Append(inst.v).Append(Ssnd(data).v)), AudioOk},
        {"markers alone", Form("AIFF", Comm(1, 16, 8000).Append(mark.v).Append(Ssnd(data).v)), AudioMalformedInput},
        {"instrument alone", Form("AIFF", Comm(1, 16, 8000).Append(inst.v).Append(Ssnd(data).v)), AudioMalformedInput},
        {"aifc none", Form("AIFC", Bytes(aifcComm).Append(Ssnd(data).v)), AudioOk},
        {"aifc sowt", Form("AIFC", Bytes(sowtComm).Append(Ssnd(data).v)), AudioUnsupportedFormat},
        {"aifc without compression type", Form("AIFC", Comm(1, 16, 8000).Append(Ssnd(data).v)), AudioUnsupportedFormat},
        {"aifc comm size 20", Form("AIFC", Bytes().Text("COMM").Be32(20).Zeros(20).Append(Ssnd(data).v)), AudioMalformedInput},
        {"12-bit", Form("AIFF", Comm(1, 12, 8000).Append(Ssnd(data).v)), AudioUnsupportedFormat},
        {"no sound", Form("AIFF", Comm(1, 16, 8000).Append(anno.v)), AudioMalformedInput},
        {"empty sound", Form("AIFF", Comm(1, 16, 8000).Append(Ssnd({}).v)), AudioMalformedInput},
        {"zero channels", Form("AIFF", Comm(0, 16, 8000).Append(Ssnd(data).v)), AudioMalformedInput},
        {"absurd rate", Form("AIFF", Comm(1, 16, 1e30).Append(Ssnd(data).v)), AudioMalformedInput},
        {"block size", Form("AIFF", Comm(1, 16, 8000).Text("SSND").Be32(12).Be32(0).Be32(4).Zeros(4)), AudioFileError},
        {"offset past data", Form("AIFF", Comm(1, 16, 8000).Text("SSND").Be32(12).Be32(9).Be32(0).Zeros(4)), AudioFileError},
        {"no COMM", Form("AIFF", Ssnd(data)), AudioCallerError},
        {"not FORM", Bytes().Text("FORX").Be32(4).Text("AIFF").v, AudioMalformedInput},
        {"wrong type", Form("AIFX", Comm(1, 16, 8000)), AudioMalformedInput},
        {"rate cut short", Form("AIFF", Bytes().Text("COMM").Be32(18).Be16(1).Be32(2).Be16(16).Byte(0x40).Byte(0x0B)),
         AudioMalformedInput},
    };
    for (const Case& c : cases) {
        AudioObject* o = OpenAiff(path, c.image);
        EXPECT_EQ(AudioObjectGetError(o), c.status) << c.what;
        if (c.status == AudioOk) {
            EXPECT_EQ(AudioObjectGetRate(o), 8000.0f) << c.what;
            EXPECT_EQ(iotest::ReadSamples(o), (std::vector<int32_t>{1 << 16, -1 << 16})) << c.what;
        }
        // A failed open still yields an object that carries the error, so it is closed in every
        // case.
        AudioObjectClose(o);
    }
}

TEST(AiffHandlerTest, AifcKindAndSoundOffset) {
    std::string path = testsupport::ScratchDir("engine-io-aifc") + "/x.aifc";
    Bytes comm;
    comm.Text("COMM").Be32(38).Be16(1).Be32(2).Be16(8).Append(Rate(8000).v).Text("NONE").Byte(14).Text("not compressed").Byte(0);
    // The sound chunk has 4 filler bytes before its data. A reader that ignored the offset would
    // return zeros first instead of 0x7F.
    std::vector<unsigned char> image = Form("AIFC", comm.Append(Ssnd({0x7F, 0x80}, 4).v));
    // The image is 80 bytes long before this, too short for the detection that AudioObjectOpenRead
    // performs. The form size is left at its old value.
    image.resize(200, 0);  // trailing bytes after the form are ignored
    iotest::WriteAll(path, image);
    AudioObject* o = AudioObjectOpenRead(path.c_str());
    ASSERT_EQ(AudioObjectGetError(o), AudioOk);
    EXPECT_EQ(AudioObjectGetFileKind(o), SoundKindAifc);
    EXPECT_STREQ(AudioObjectGetKindName(o), "aifc (uncompressed)");
    std::vector<int32_t> got = iotest::ReadSamples(o);
    ASSERT_GE(got.size(), 2u);
    // 8-bit samples are signed: 0x7F moves to the top byte, and 0x80 becomes the most negative
    // value.
    EXPECT_EQ(got[0], 0x7F000000);
    EXPECT_EQ(got[1], INT32_MIN);
    AudioObjectClose(o);
}

TEST(AiffHandlerTest, WriterFormsAndRefusals) {
    std::string dir = testsupport::ScratchDir("engine-io-aiff-write");
    AudioFormat ulaw{8000.0f, 1, AudioStyleULaw, 1};
    AudioObject* o = AudioObjectCreateFile(&ulaw, (dir + "/u.aiff").c_str(), SoundKindAiff);
    EXPECT_EQ(AudioObjectGetError(o), AudioOk);
    EXPECT_EQ(AudioObjectGetSampleSize(o), 2);  // widened
    EXPECT_EQ(AudioObjectGetStyle(o), AudioStyleSigned);
    AudioObjectClose(o);

    // Four-byte samples are refused, not narrowed, whereas the u-law format above is converted to
    // one the file can hold.
    AudioFormat wide{8000.0f, 4, 2, 1};
    o = AudioObjectCreateFile(&wide, (dir + "/w.aiff").c_str(), SoundKindAiff);
    EXPECT_EQ(AudioObjectGetError(o), AudioUnsupportedFormat);
    AudioObjectClose(o);
}

}  // namespace
