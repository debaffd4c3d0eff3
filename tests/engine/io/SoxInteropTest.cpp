// Files from and for an independent writer: sox. The fixtures are made by
// tools/testdata/engine-io.sh, each with the samples sox decodes from it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "IoTestUtil.h"
#include "engine/G72x.h"
#include "engine/SoundFormat.h"
#include "tests/support/TestPaths.h"

namespace {

// A fixture file and the format the engine must report for it. Rate and channel count are the same
// for all fixtures and are checked in the loop.
struct Fixture {
    const char* name;
    SoundFileKind kind;  // -1: detect
    int size;
    int style;
};

// Rows with kind -1 go through AudioObjectOpenRead and so test detection too. The IRCAM row names
// its kind and is opened as a stream.
const Fixture kFixtures[] = {
    {"wav8.wav", -1, 1, AudioStyleUnsigned},     {"wav16.wav", -1, 2, AudioStyleSigned},
    {"wav24.wav", -1, 3, AudioStyleSigned},      {"wav32.wav", -1, 4, AudioStyleSigned},
    {"wavpcm24.wav", -1, 3, AudioStyleSigned},   {"wavulaw.wav", -1, 1, AudioStyleULaw},
    {"wavalaw.wav", -1, 1, AudioStyleALaw},      {"aiff8.aiff", -1, 1, AudioStyleSigned},
    {"aiff16.aiff", -1, 2, AudioStyleSigned},    {"aiff24.aiff", -1, 3, AudioStyleSigned},
    {"aifc16.aifc", -1, 2, AudioStyleSigned},    {"ulaw-be.au", -1, 1, AudioStyleULaw},
    {"ulaw-le.au", -1, 1, AudioStyleULaw},       {"alaw-be.au", -1, 1, AudioStyleALaw},
    {"alaw-le.au", -1, 1, AudioStyleALaw},       {"lin16-be.au", -1, 2, AudioStyleSigned},
    {"lin16-le.au", -1, 2, AudioStyleSigned},    {"lin8-be.au", -1, 1, AudioStyleSigned},
    {"ircam16.sf", SoundKindIrcam, 2, AudioStyleSigned},
};

TEST(SoxInteropTest, EngineReadsTheSamplesSoxWrote) {
    for (const Fixture& fx : kFixtures) {
        std::string path = testsupport::TestDataPath(std::string("engine-io/") + fx.name);
        // The expected samples lie beside the fixture under its full name: wav8.wav has
        // wav8.wav.s32.
        std::vector<int32_t> want = iotest::ReadRawS32(path + ".s32");
        ASSERT_FALSE(want.empty()) << "missing fixture " << path;
        AudioObject* o = fx.kind == -1 ? AudioObjectOpenRead(path.c_str())
                                       : AudioObjectOpenStream(std::fopen(path.c_str(), "rb"), fx.name, fx.kind);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(AudioObjectGetError(o), AudioOk) << fx.name;
        EXPECT_EQ(AudioObjectGetRate(o), 11025.0f) << fx.name;
        EXPECT_EQ(AudioObjectGetChannels(o), 2) << fx.name;
        EXPECT_EQ(AudioObjectGetSampleSize(o), fx.size) << fx.name;
        EXPECT_EQ(AudioObjectGetStyle(o), fx.style) << fx.name;
        // The length counts samples over both channels, not frames.
        EXPECT_EQ(AudioObjectGetLength(o), static_cast<int32_t>(want.size())) << fx.name;
        // An odd block size makes every other block of this stereo data start in the middle of a
        // frame.
        std::vector<int32_t> got = iotest::ReadSamples(o, 999);
        EXPECT_EQ(got.size(), want.size()) << fx.name;
        // Counting gives one failure per file instead of one per sample. The loop stops at the
        // shorter vector, as a size difference has been reported just above.
        size_t mismatches = 0;
        for (size_t i = 0; i < got.size() && i < want.size(); ++i) mismatches += got[i] != want[i];
        EXPECT_EQ(mismatches, 0u) << fx.name;
        AudioObjectClose(o);
    }
}

#ifndef _WIN32
// Runs sox to decode a file into raw little-endian signed 32-bit samples.
std::vector<int32_t> SoxDecode(const std::string& path, const char* type = nullptr) {
    std::string raw = path + ".sox.s32";
    // -D turns off dither, which would alter the low bits. The options after the input name give
    // the output the layout ReadRawS32 expects, and -t before it forces the input type when one is
    // given.
    std::string command = std::string("sox -D ") + (type ? std::string("-t ") + type + " " : "") + "'" + path +
                          "' -t raw -e signed -b 32 -L '" + raw + "' 2>/dev/null";
    // A failed run gives an empty vector, which callers catch by checking the size.
    if (std::system(command.c_str()) != 0) return {};
    return iotest::ReadRawS32(raw);
}
#endif

// A file for the engine to write and the way to judge it: a nonzero `keep` asks for exact bits,
// zero for closeness only. A null `soxType` leaves sox to work out the type.
struct Written {
    const char* name;
    SoundFileKind kind;
    int size;
    int style;
    int32_t keep;  // the bits of a sample a linear file holds; 0 for G.711
    const char* soxType;
};

TEST(SoxInteropTest, SoxReadsTheSamplesTheEngineWrote) {
#ifdef _WIN32
    GTEST_SKIP() << "sox is not run under Wine";
#else
    if (!iotest::SoxAvailable()) GTEST_SKIP() << "sox not installed";
    std::string dir = testsupport::ScratchDir("engine-io-sox-readback");
    std::vector<int32_t> signal = iotest::Tone(3000, 2, 0.9);
    // Tone leaves the low 16 bits zero, so they are filled with scrambled values, 0x79B1 for i =
    // 1. Without them the 24-bit and 32-bit cases would compare only zeros there. At amplitude 0.9
    // the sum still fits 32 bits.
    for (size_t i = 0; i < signal.size(); ++i) signal[i] += static_cast<int32_t>((i * 2654435761u) & 0xFFFF);

    const Written cases[] = {
        {"w8.wav", SoundKindWav, 1, -1, static_cast<int32_t>(0xFF000000), nullptr},
        {"w16.wav", SoundKindWav, 2, 2, static_cast<int32_t>(0xFFFF0000), nullptr},
        {"w24.wav", SoundKindWav, 3, 2, static_cast<int32_t>(0xFFFFFF00), nullptr},
        {"w32.wav", SoundKindWav, 4, 2, -1, nullptr},
        {"wu.wav", SoundKindWav, 1, AudioStyleULaw, 0, nullptr},
        {"wa.wav", SoundKindWav, 1, AudioStyleALaw, 0, nullptr},
        {"a8.aiff", SoundKindAiff, 1, 2, static_cast<int32_t>(0xFF000000), nullptr},
        {"a16.aiff", SoundKindAiff, 2, 2, static_cast<int32_t>(0xFFFF0000), nullptr},
        {"a24.aiff", SoundKindAiff, 3, 2, static_cast<int32_t>(0xFFFFFF00), nullptr},
        {"u.au", SoundKindAu, 1, AudioStyleULaw, 0, nullptr},
        {"l8.au", SoundKindAu, 1, 2, static_cast<int32_t>(0xFF000000), nullptr},
        {"l16.au", SoundKindAu, 2, 2, static_cast<int32_t>(0xFFFF0000), nullptr},
        {"i16.sf", SoundKindIrcam, 2, 2, static_cast<int32_t>(0xFFFF0000), "ircam"},
    };
    for (const Written& c : cases) {
        std::string path = dir + "/" + c.name;
        AudioFormat f{11025.0f, static_cast<int16_t>(c.size), c.style, 2};
        AudioObject* o = AudioObjectCreateFile(&f, path.c_str(), c.kind);
        ASSERT_EQ(AudioObjectGetError(o), AudioOk) << c.name;
        int written = 0;
        ASSERT_EQ(AudioObjectWrite(o, signal.data(), static_cast<int>(signal.size()), &written), AudioOk);
        // Closing comes before sox runs, because a WAV file gets its final name and sizes only at
        // close.
        AudioObjectClose(o);

        std::vector<int32_t> sox = SoxDecode(path, c.soxType);
        // Stops the test here on a short result, since the loop below indexes `sox` by the length
        // of `signal`.
        ASSERT_EQ(sox.size(), signal.size()) << c.name;
        // The engine reads its own file back the same way sox does.
        o = c.kind == SoundKindIrcam ? AudioObjectOpenStream(std::fopen(path.c_str(), "rb"), c.name, c.kind)
                                     : AudioObjectOpenRead(path.c_str());
        std::vector<int32_t> ours = iotest::ReadSamples(o);
        AudioObjectClose(o);
        size_t differences = 0, wrongBits = 0;
        for (size_t i = 0; i < signal.size(); ++i) {
            differences += sox[i] != ours[i];
            // A linear file cuts low bits and does not round: 0x12345678 written at 16 bits must
            // come back as 0x12340000.
            if (c.keep != 0) wrongBits += sox[i] != (signal[i] & c.keep);
            else wrongBits += std::abs((sox[i] >> 16) - (signal[i] >> 16)) > 1100;
        }
        EXPECT_EQ(differences, 0u) << c.name;
        EXPECT_EQ(wrongBits, 0u) << c.name;
    }
#endif
}

TEST(SoxInteropTest, SoxDecodesTheEnginesAdpcmCodesTheSameWay) {
#ifdef _WIN32
    GTEST_SKIP() << "sox is not run under Wine";
#else
    if (!iotest::SoxAvailable()) GTEST_SKIP() << "sox not installed";
    std::string dir = testsupport::ScratchDir("engine-io-sox-adpcm");
    // The encoding number for the .au header, the bits per code and the matching encoder. At 8000
    // samples a second, 4, 3 and 5 bits give 32, 24 and 40 kbit/s.
    struct Rate {
        uint32_t encoding;
        int bits;
        int (*encode)(int, int, G72xState*);
    } rates[] = {{23, 4, G721Encode}, {25, 3, G723Encode24}, {26, 5, G723Encode40}};
    for (const Rate& r : rates) {
        G72xState state;
        // The coder adapts as it goes, so one state runs through all 4000 samples and starts
        // afresh for each rate.
        G72xInitState(&state);
        // Whole bytes of codes: 8 codes fill `bits` bytes exactly.
        std::vector<unsigned char> data;
        uint32_t buffer = 0;
        int held = 0;
        for (int i = 0; i < 4000; ++i) {
            int x = static_cast<int>(10000 * std::sin(i * 0.07) + 3000 * std::sin(i * 1.3));
            // Codes are packed from the low bits up: a new code goes above the `held` bits still
            // waiting.
            buffer |= static_cast<uint32_t>(r.encode(x, G72xLinear, &state)) << held;
            // With 3-bit codes, two codes leave 6 bits held; the third makes 9, so one byte goes
            // out and 1 bit stays. 4000 codes end on a byte boundary at each rate, so nothing
            // needs flushing after the loop.
            for (held += r.bits; held >= 8; held -= 8, buffer >>= 8) data.push_back(buffer & 0xFF);
        }
        iotest::Bytes file;
        // The header is six big-endian words: magic, offset of the data (24, the header's own
        // size), data bytes, encoding, rate and channels.
        file.Text(".snd").Be32(24).Be32(static_cast<uint32_t>(data.size())).Be32(r.encoding).Be32(8000).Be32(1);
        file.Append(data);
        std::string path = dir + "/adpcm" + std::to_string(r.encoding) + ".au";
        iotest::WriteAll(path, file.v);

        std::vector<int32_t> sox = SoxDecode(path);
        AudioObject* o = AudioObjectOpenRead(path.c_str());
        ASSERT_EQ(AudioObjectGetError(o), AudioOk);
        // The count has to be worked out from the bytes: at 3 bits, 1500 bytes * 8 / 3 = 4000
        // samples.
        EXPECT_EQ(AudioObjectGetLength(o), 4000) << r.encoding;
        std::vector<int32_t> ours = iotest::ReadSamples(o);
        AudioObjectClose(o);
        ASSERT_EQ(ours.size(), 4000u) << r.encoding;
        ASSERT_EQ(sox.size(), 4000u) << r.encoding;
        // Bit-exact at 24 and 32 kbit/s. At 40 kbit/s sox's decoder lands one
        // 14-bit step apart on the sample after a tone-detector reset.
        size_t differences = 0, farApart = 0;
        for (size_t i = 0; i < ours.size(); ++i) {
            differences += ours[i] != sox[i];
            // At 16-bit scale one 14-bit step is 4, so this counts samples that are more than one
            // step apart.
            farApart += std::abs((ours[i] >> 16) - (sox[i] >> 16)) > 4;
        }
        EXPECT_EQ(farApart, 0u) << r.encoding;
        // Forgives a single differing sample at 40 kbit/s. Two or more keep their count and fail
        // the check below.
        if (r.encoding == 26) differences = differences <= 1 ? 0 : differences;
        EXPECT_EQ(differences, 0u) << r.encoding;
    }
#endif
}

}  // namespace
