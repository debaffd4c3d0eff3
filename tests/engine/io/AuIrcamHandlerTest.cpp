// The Sun/NeXT au handler (with ADPCM data) and the IRCAM handler.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "IoTestUtil.h"
#include "engine/G711.h"
#include "engine/G72x.h"
#include "engine/SoundFormat.h"
#include "tests/support/TestPaths.h"

namespace {

using iotest::Bytes;
using iotest::GetBe32;

// Checks the au and IRCAM handlers with headers assembled in memory and with files made by the
// writer. AuHeader or IrcamHeader starts an image, sample bytes are appended, and OpenAu or
// OpenIrcam saves it and opens it with the kind stated. For ADPCM, Pack turns codes into the bit
// stream the reader expects, and the codec called directly supplies the reference samples. Lengths
// count samples over all channels, and decoded 16-bit values appear multiplied by 65536.
Bytes AuHeader(uint32_t encoding, uint32_t rate, uint32_t channels, bool little = false, uint32_t headerSize = 24) {
    Bytes b;
    b.Text(little ? "dns." : ".snd");
    // Five words after the magic make the 24-byte minimum header. The data size is all ones, so
    // the lengths the tests expect have to come from the bytes actually present.
    for (uint32_t w : {headerSize, 0xFFFFFFFFu, encoding, rate, channels}) little ? b.Le32(w) : b.Be32(w);
    // Filler is added only for plausible sizes: 28 gives 4 zeros, while 20 or 0x7FFFFFF0 gives
    // none. The fault tests can thus claim a huge header without building one.
    b.Zeros(headerSize > 24 && headerSize < 4096 ? headerSize - 24 : 0);
    return b;
}

AudioObject* OpenAu(const std::string& path, const std::vector<unsigned char>& image) {
    iotest::WriteAll(path, image);
    return AudioObjectOpenStream(std::fopen(path.c_str(), "rb"), path.c_str(), SoundKindAu);
}

TEST(AuHandlerTest, ULawInEitherByteOrder) {
    std::string path = testsupport::ScratchDir("engine-io-au") + "/x.au";
    const std::vector<unsigned char> codes = {0xFF, 0x00, 0x80, 0x7F, 0x33};
    for (bool little : {false, true}) {
        // With a header size of 28, four filler bytes precede the codes. Starting the data at 24
        // would give 9 samples instead of 5.
        AudioObject* o = OpenAu(path, AuHeader(1, 8000, 1, little, 28).Append(codes).v);
        ASSERT_EQ(AudioObjectGetError(o), AudioOk) << little;
        EXPECT_EQ(AudioObjectGetStyle(o), AudioStyleULaw);
        EXPECT_EQ(AudioObjectGetSampleSize(o), 1);
        EXPECT_EQ(AudioObjectGetRate(o), 8000.0f);
        EXPECT_EQ(AudioObjectGetLength(o), 5);
        std::vector<int32_t> want;
        // Multiplying places the 16-bit value in the upper half without left-shifting a negative
        // number.
        for (unsigned char c : codes) want.push_back(ULawToLinear(c) * 65536);
        EXPECT_EQ(iotest::ReadSamples(o), want);
        AudioObjectClose(o);
    }
}

TEST(AuHandlerTest, AdpcmLengthCountsDecodedSamples) {
    std::string path = testsupport::ScratchDir("engine-io-au-adpcm") + "/x.au";
    // 100 bytes are 800 bits. At 4, 3 and 5 bits a code this gives 200, 266 and 160 samples; the 2
    // bits left over in the 3-bit case do not count as a sample.
    struct Case {
        uint32_t encoding;
        int samples;  // decoded from 100 data bytes
    } cases[] = {{23, 200}, {25, 266}, {26, 160}};
    for (const Case& c : cases) {
        AudioObject* o = OpenAu(path, AuHeader(c.encoding, 8000, 1).Zeros(100).v);
        ASSERT_EQ(AudioObjectGetError(o), AudioOk);
        EXPECT_EQ(AudioObjectGetLength(o), c.samples) << c.encoding;
        EXPECT_EQ(iotest::ReadSamples(o, 64).size(), static_cast<size_t>(c.samples)) << c.encoding;
        AudioObjectClose(o);
    }
}

// Codes packed least significant bit first, as the reader takes them.
std::vector<unsigned char> Pack(const std::vector<int>& codes, int bits) {
    std::vector<unsigned char> out;
    uint32_t buffer = 0;
    int held = 0;
    for (int code : codes) {
        // New codes enter above the bits still held. Three 3-bit codes of 3 build up to 0xDB with
        // 9 bits held; one byte goes out and one zero bit stays. Each code must be non-negative
        // and fit in its width, or its extra bits would spoil the next one.
        buffer |= static_cast<uint32_t>(code) << held;
        held += bits;
        while (held >= 8) {
            out.push_back(buffer & 0xFF);
            buffer >>= 8;
            held -= 8;
        }
    }
    // The last partial byte is filled with zero bits at the top.
    if (held > 0) out.push_back(buffer & 0xFF);
    return out;
}

TEST(AuHandlerTest, G721FileDecodesLikeTheCodec) {
    std::string path = testsupport::ScratchDir("engine-io-au-g721") + "/x.au";
    // The codec adapts from sample to sample, so encoder and decoder each need their own state,
    // started alike and advanced once per code in order.
    G72xState enc, dec;
    G72xInitState(&enc);
    G72xInitState(&dec);
    std::vector<int> codes;
    std::vector<int32_t> want;
    for (int i = 0; i < 800; ++i) {
        int x = static_cast<int>(9000 * std::sin(i * 0.2));
        codes.push_back(G721Encode(x, G72xLinear, &enc));
        // The reference is the decoder's output, not the sine itself, because ADPCM is lossy.
        want.push_back(G721Decode(codes.back(), G72xLinear, &dec) * 65536);
    }
    AudioObject* o = OpenAu(path, AuHeader(23, 8000, 1).Append(Pack(codes, 4)).v);
    ASSERT_EQ(AudioObjectGetError(o), AudioOk);
    // The object reports the decoded 16-bit size, not the 4 bits stored.
    EXPECT_EQ(AudioObjectGetSampleSize(o), 2);
    std::vector<int32_t> got = iotest::ReadSamples(o, 77);
    EXPECT_EQ(got, want);
    AudioObjectClose(o);
#ifndef _WIN32
    // An independent decoder reads the same file to the same samples.
    if (!iotest::SoxAvailable()) GTEST_SKIP() << "sox not installed";
    std::string raw = path + ".s32";
    // -D turns off dithering, which could alter samples and break the exact comparison. The output
    // is headerless signed 32-bit little-endian.
    std::string command = "sox -D '" + path + "' -t raw -e signed -b 32 -L '" + raw + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(got, iotest::ReadRawS32(raw));
#endif
}

// A run of the largest positive code drives the decoder past 16 bits: the
// samples saturate at full scale instead of wrapping to negative values.
TEST(AuHandlerTest, LoudAdpcmSaturatesInsteadOfWrapping) {
    std::string path = testsupport::ScratchDir("engine-io-au-loud") + "/x.au";
    // Each code has its top bit clear and all lower bits set: 0111, 011 and 01111.
    struct Case {
        uint32_t encoding;
        int bits, code;
    } cases[] = {{23, 4, 7}, {25, 3, 3}, {26, 5, 15}};
    for (const Case& c : cases) {
        // The parentheses around 400 and the code matter: braces would make a vector of just those
        // two numbers.
        AudioObject* o = OpenAu(path, AuHeader(c.encoding, 8000, 1).Append(Pack(std::vector<int>(400, c.code), c.bits)).v);
        ASSERT_EQ(AudioObjectGetError(o), AudioOk);
        std::vector<int32_t> got = iotest::ReadSamples(o);
        // Closing before the assertions keeps the object from leaking when one of them ends the
        // test early.
        AudioObjectClose(o);
        ASSERT_GE(got.size(), 300u) << c.encoding;
        int32_t peak = 0;
        for (size_t i = 0; i < got.size(); ++i) {
            ASSERT_GE(got[i], 0) << c.encoding << " sample " << i;
            peak = std::max(peak, got[i]);
        }
        // 32767 * 65536 is 0x7FFF0000, which still fits in 32 bits. Reaching it shows the run
        // really hit the limit, so the sign check above was put to use.
        EXPECT_EQ(peak, 32767 * 65536) << c.encoding;
    }
}

TEST(AuHandlerTest, WriterKeepsTheRateAndPicksTheEncoding) {
    std::string dir = testsupport::ScratchDir("engine-io-au-write");
    // size_after is the bytes per sample in the file. Unsigned bytes and 4-byte samples both come
    // out as encoding 1, one byte each, and 2-byte samples as encoding 3 in either style.
    struct Case {
        int size, style;
        uint32_t encoding;
        int16_t size_after;
    } cases[] = {{1, AudioStyleUnsigned, 1, 1}, {1, AudioStyleULaw, 1, 1}, {1, AudioStyleSigned, 2, 1},
                 {2, AudioStyleSigned, 3, 2}, {2, AudioStyleUnsigned, 3, 2}, {4, AudioStyleSigned, 1, 1}};
    const std::vector<int32_t> in = {0, 0x40000000, -0x40000000, 0x12345678};
    for (const Case& c : cases) {
        // All cases reuse one path, so the exact size check also shows that a shorter file
        // replaces a longer one: the last case leaves 28 bytes after one of 32.
        std::string path = dir + "/x.au";
        AudioFormat f{11025.0f, static_cast<int16_t>(c.size), c.style, 1};
        AudioObject* o = AudioObjectCreateFile(&f, path.c_str(), SoundKindAu);
        ASSERT_EQ(AudioObjectGetError(o), AudioOk);
        int written = 0;
        EXPECT_EQ(AudioObjectWrite(o, in.data(), 4, &written), AudioOk);
        AudioObjectClose(o);
        std::vector<unsigned char> b = iotest::ReadAll(path);
        ASSERT_EQ(b.size(), 24u + 4u * c.size_after) << c.size << "/" << c.style;
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), ".snd");
        EXPECT_EQ(GetBe32(b, 4), 24u);
        // The writer ends up with the true data size in the header.
        EXPECT_EQ(GetBe32(b, 8), 4u * c.size_after);
        EXPECT_EQ(GetBe32(b, 12), c.encoding) << c.size << "/" << c.style;
        EXPECT_EQ(GetBe32(b, 16), 11025u);
        EXPECT_EQ(GetBe32(b, 20), 1u);
        if (c.encoding == 3) {
            // Byte 6 of the data is the high byte of the fourth sample, 0x12345678. The unsigned
            // case gives the same byte, so the file holds signed words for both.
            EXPECT_EQ(b[24 + 6], 0x12);  // big-endian words
        }
    }
}

TEST(AuHandlerTest, HeaderFaults) {
    std::string path = testsupport::ScratchDir("engine-io-au-faults") + "/x.au";
    // Most cases carry 8 data bytes, so it is the header value under test and not a lack of sound
    // that has to cause the refusal. The cut header stops after 12 of its 24 bytes.
    struct Case {
        const char* what;
        std::vector<unsigned char> image;
    } cases[] = {
        {"bad magic", Bytes().Text(".snx").Be32(24).Be32(0).Be32(1).Be32(8000).Be32(1).Zeros(4).v},
        {"header below 24", AuHeader(1, 8000, 1, false, 20).Zeros(8).v},
        {"annotation past the end", AuHeader(1, 8000, 1, false, 0x7FFFFFF0).Zeros(8).v},
        {"unknown encoding", AuHeader(5, 8000, 1).Zeros(8).v},
        {"zero channels", AuHeader(1, 8000, 0).Zeros(8).v},
        {"absurd channels", AuHeader(1, 8000, 0xFFFFFFFF).Zeros(8).v},
        {"zero rate", AuHeader(1, 0, 1).Zeros(8).v},
        {"cut header", Bytes().Text(".snd").Be32(24).Be32(0).v},
    };
    for (const Case& c : cases) {
        AudioObject* o = OpenAu(path, c.image);
        EXPECT_EQ(AudioObjectGetError(o), AudioMalformedInput) << c.what;
        AudioObjectClose(o);
    }
}

Bytes IrcamHeader(float rate, int32_t channels, int32_t packing) {
    Bytes b;
    // Four zero bytes hold the place of the rate, which is a float and is copied in below at
    // offset 4. The fixed part is 16 bytes, and records start right after it.
    b.Le32(107364).Zeros(4).Le32(static_cast<uint32_t>(channels)).Le32(static_cast<uint32_t>(packing));
    // The copy uses the host's byte order, which agrees with the little-endian words around it
    // only on a little-endian host.
    std::memcpy(&b.v[4], &rate, 4);
    return b;
}

AudioObject* OpenIrcam(const std::string& path, const std::vector<unsigned char>& image) {
    iotest::WriteAll(path, image);
    return AudioObjectOpenStream(std::fopen(path.c_str(), "rb"), path.c_str(), SoundKindIrcam);
}

TEST(IrcamHandlerTest, WriteThenReadBack) {
    std::string path = testsupport::ScratchDir("engine-io-sf") + "/x.sf";
    AudioFormat f{22050.0f, 2, 2, 2};
    AudioObject* o = AudioObjectCreateFile(&f, path.c_str(), SoundKindIrcam);
    ASSERT_EQ(AudioObjectGetError(o), AudioOk);
    std::vector<int32_t> tone = iotest::Tone(50, 2);
    int written = 0;
    ASSERT_EQ(AudioObjectWrite(o, tone.data(), 100, &written), AudioOk);
    AudioObjectClose(o);
    std::vector<unsigned char> b = iotest::ReadAll(path);
    // The sound starts at byte 1024, and 50 stereo frames of 2-byte samples take 200 bytes.
    ASSERT_EQ(b.size(), 1024u + 200u);
    EXPECT_EQ(iotest::GetLe32(b, 0), 107364u);
    EXPECT_EQ(iotest::GetLe32(b, 12), 2u);
    // The low half of the word is the code and the high half the size. The next record lies 4
    // bytes on, so the size includes the record's own 4-byte header.
    EXPECT_EQ(iotest::GetLe32(b, 16), 0x00040002u);  // comment record: code 2, size 4
    EXPECT_EQ(iotest::GetLe32(b, 20), 0x00040000u);  // end record

    o = AudioObjectOpenStream(std::fopen(path.c_str(), "rb"), path.c_str(), SoundKindIrcam);
    ASSERT_EQ(AudioObjectGetError(o), AudioOk);
    EXPECT_EQ(AudioObjectGetRate(o), 22050.0f);
    EXPECT_EQ(AudioObjectGetChannels(o), 2);
    EXPECT_EQ(AudioObjectGetLength(o), 100);
    EXPECT_EQ(iotest::ReadSamples(o), tone);
    AudioObjectClose(o);
}

TEST(IrcamHandlerTest, HeaderVariantsAndFaults) {
    std::string path = testsupport::ScratchDir("engine-io-sf-faults") + "/x.sf";
    Bytes zeroRecord = IrcamHeader(8000, 1, 2);
    zeroRecord.Le16(2).Le16(0);  // a record of size 0 ends the walk
    // Fills the header up to 1024 bytes, then adds 8 data bytes: four 2-byte samples.
    zeroRecord.Zeros(1024 - zeroRecord.v.size()).Zeros(8);
    Bytes floats = IrcamHeader(8000, 1, 4);
    // 1008 bytes complete the header and 16 more are four 4-byte floats.
    floats.Zeros(1024 - 16 + 16);
    struct Case {
        const char* what;
        std::vector<unsigned char> image;
        AudioError status;
        int length;
    } cases[] = {
        {"size-0 record", zeroRecord.v, AudioOk, 4},
        {"float samples", floats.v, AudioOk, 4},
        {"packing 3", IrcamHeader(8000, 1, 3).Zeros(1024).v, AudioUnsupportedFormat, 0},
        {"short header", IrcamHeader(8000, 1, 2).Zeros(100).v, AudioMalformedInput, 0},
        {"wrong magic", Bytes().Le32(107365).Zeros(1030).v, AudioMalformedInput, 0},
        {"zero channels", IrcamHeader(8000, 0, 2).Zeros(1024).v, AudioMalformedInput, 0},
        {"negative rate", IrcamHeader(-8000, 1, 2).Zeros(1024).v, AudioMalformedInput, 0},
    };
    for (const Case& c : cases) {
        AudioObject* o = OpenIrcam(path, c.image);
        EXPECT_EQ(AudioObjectGetError(o), c.status) << c.what;
        if (c.status == AudioOk) {
            EXPECT_EQ(AudioObjectGetLength(o), c.length) << c.what;
        }
        AudioObjectClose(o);
    }
}

}  // namespace
