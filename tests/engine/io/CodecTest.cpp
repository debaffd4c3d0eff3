// G.711 conversions and the G.721 / G.723 ADPCM codecs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/AudioObject.h"
#include "engine/G711.h"
#include "engine/G72x.h"

namespace {

// Checks the G.711 conversions and the ADPCM codecs by known values, by round trips and by signal
// quality. The G.711 tests go through the plain conversion functions and then through memory
// objects. The G.72x tests pass codes from an encoder to a decoder, each with its own G72xState,
// which has to be initialised first and then fed every code in order, because each call adapts it.
// SineSnr is the shared driver: it measures one rate and can also hand its codes to the
// determinism test.
TEST(G711Test, SpotValues) {
    EXPECT_EQ(ULawToLinear(0xFF), 0);
    EXPECT_EQ(ULawToLinear(0x00), -32124);
    EXPECT_EQ(ULawToLinear(0x80), 32124);
    EXPECT_EQ(ALawToLinear(0xD5), 8);
    EXPECT_EQ(ALawToLinear(0x55), -8);
    EXPECT_EQ(ALawToLinear(0xAA), 32256);
    EXPECT_EQ(LinearToULaw(0), 0xFF);
    EXPECT_EQ(LinearToULaw(32767), 0x80);
    EXPECT_EQ(LinearToULaw(-32768), 0x00);
    EXPECT_EQ(LinearToALaw(0), 0xD5);
    EXPECT_EQ(LinearToALaw(32767), 0xAA);
    EXPECT_EQ(LinearToALaw(-32768), 0x2A);
}

TEST(G711Test, EveryCodeRoundTripsAndExpansionIsMonotonic) {
    for (int c = 0; c < 256; ++c) {
        uint8_t code = static_cast<uint8_t>(c);
        // 0x7F is u-law's negative zero, which encodes back as 0xFF.
        EXPECT_EQ(LinearToULaw(ULawToLinear(code)), c == 0x7F ? 0xFF : c) << c;
        EXPECT_EQ(LinearToALaw(ALawToLinear(code)), c) << c;
    }
    int previous = ULawToLinear(0x00);
    // Codes 0x00 to 0x7F are the negative half and climb from -32124 to 0. The loop stops there
    // because 0x80 jumps to 32124 and the values then fall.
    for (int c = 1; c < 0x80; ++c) {
        EXPECT_GE(ULawToLinear(static_cast<uint8_t>(c)), previous);
        previous = ULawToLinear(static_cast<uint8_t>(c));
    }
    // Every 16-bit value lands on the nearest-below step or close to it.
    for (int x = -32768; x <= 32767; x += 7) {
        // The widest u-law step is 1024, from 31100 to 32124, so 1100 allows about one step of
        // error at full scale.
        EXPECT_LE(std::abs(ULawToLinear(LinearToULaw(x)) - x), 1100) << x;
        EXPECT_LE(std::abs(ALawToLinear(LinearToALaw(x)) - x), 1100) << x;
    }
}

TEST(G711Test, FullScalePositiveSampleStaysPositive) {
    // (sample >> 16) + 8 passes 32767 for the top samples; it must not wrap.
    for (int style : {AudioStyleULaw, AudioStyleALaw}) {
        AudioFormat f{8000.0f, 1, style, 1};
        AudioObject* o = AudioObjectNewMemory(&f, nullptr, 0);
        int32_t top = INT32_MAX;
        int written = 0;
        ASSERT_EQ(AudioObjectWrite(o, &top, 1, &written), AudioOk);
        // The second object reads the buffer that the first one hands out, so the first is closed
        // last.
        AudioObject* r = AudioObjectFromBuffer(&f, AudioObjectGetBuffer(o), 1);
        int32_t back = 0;
        ASSERT_EQ(AudioObjectReadOne(r, &back), AudioOk);
        // 0x7D000000 is 32000 in the upper 16 bits, just below the top steps of 32124 for u-law
        // and 32256 for A-law. A wrapped sample would come back negative.
        EXPECT_GT(back, 0x7D000000) << style;
        AudioObjectClose(r);
        AudioObjectClose(o);
    }
}

TEST(G72xTest, InitialStateAndFirstDecode) {
    G72xState s;
    // The fill pattern exposes any checked field that G72xInitState leaves unset.
    std::memset(&s, 0x55, sizeof s);
    G72xInitState(&s);
    // yl holds the same scale as yu with six more fraction bits: 544 * 64 = 34816.
    EXPECT_EQ(s.yl, 34816);
    EXPECT_EQ(s.yu, 544);
    EXPECT_EQ(s.dms, 0);
    EXPECT_EQ(s.dml, 0);
    EXPECT_EQ(s.ap, 0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(s.a[i], 0);
        EXPECT_EQ(s.pk[i], 0);
        EXPECT_EQ(s.sr[i], 32);
    }
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(s.b[i], 0);
        EXPECT_EQ(s.dq[i], 32);
    }
    EXPECT_EQ(s.td, 0);
    EXPECT_EQ(G721Decode(0, G72xLinear, &s), 0);
}

TEST(G72xTest, UnknownCodingsAnswerMinusOne) {
    G72xState s{}, fresh{};  // zeroed so that padding compares equal
    G72xInitState(&s);
    G72xInitState(&fresh);
    EXPECT_EQ(G721Encode(1000, 4, &s), -1);
    EXPECT_EQ(std::memcmp(&s, &fresh, sizeof s), 0);  // untouched
    // Here the state changes although the answer is -1, so a refused decode can't be repeated from
    // the same state. The encoder above refuses before it adapts.
    EXPECT_EQ(G721Decode(7, 4, &s), -1);
    EXPECT_NE(std::memcmp(&s, &fresh, sizeof s), 0);  // decoders still adapt
}

// One codec rate: bits bounds the codes, so 3 allows 0 to 7, and minSnr is the lowest accepted
// quality in dB.
struct Rate {
    const char* name;
    int (*encode)(int, int, G72xState*);
    int (*decode)(int, int, G72xState*);
    int bits;
    double minSnr;
};

// Keep the rows in rising bit rate, as the sine test expects each one to beat the row before it.
const Rate kRates[] = {
    {"G.723 24k", G723Encode24, G723Decode24, 3, 28.0},
    {"G.721", G721Encode, G721Decode, 4, 36.0},
    {"G.723 40k", G723Encode40, G723Decode40, 5, 43.0},
};

// Codes a 523 Hz tone at 8000 samples a second and returns the signal-to-noise ratio in dB. At 36
// dB the noise energy is about 1/4000 of the signal's. The first 400 samples, 50 ms, still run
// through both states but are left out of the sums. Pass null for codes when only the ratio
// matters.
double SineSnr(const Rate& rate, std::vector<int>* codes) {
    G72xState enc, dec;
    G72xInitState(&enc);
    G72xInitState(&dec);
    double signal = 0, noise = 0;
    for (int i = 0; i < 8000; ++i) {
        int x = static_cast<int>(std::lround(12000 * std::sin(2 * 3.14159265358979 * 523.0 * i / 8000.0)));
        int code = rate.encode(x, G72xLinear, &enc);
        EXPECT_GE(code, 0);
        EXPECT_LT(code, 1 << rate.bits);
        if (codes) codes->push_back(code);
        int y = rate.decode(code, G72xLinear, &dec);
        if (i >= 400) {  // after the adaptation settles
            signal += double(x) * x;
            noise += double(x - y) * (x - y);
        }
    }
    return 10 * std::log10(signal / noise);
}

TEST(G72xTest, SineSurvivesEachRateWithSaneSnr) {
    double previous = 0;
    for (const Rate& rate : kRates) {
        double snr = SineSnr(rate, nullptr);
        EXPECT_GT(snr, rate.minSnr) << rate.name;
        RecordProperty(rate.name, std::to_string(snr));
        std::printf("%s: SNR %.1f dB\n", rate.name, snr);
        EXPECT_GT(snr, previous) << rate.name << " should beat the lower rate";
        previous = snr;
    }
}

TEST(G72xTest, DecodingIsDeterminedByTheStateAlone) {
    for (const Rate& rate : kRates) {
        std::vector<int> codes;
        SineSnr(rate, &codes);
        G72xState a, b;
        G72xInitState(&a);
        G72xInitState(&b);
        // The two decoders take turns on the same codes, so anything remembered outside G72xState
        // would make their outputs part.
        for (int code : codes) ASSERT_EQ(rate.decode(code, G72xLinear, &a), rate.decode(code, G72xLinear, &b));
    }
}

TEST(G72xTest, G711OutputsAgreeWithLinearOutput) {
    G72xState enc, lin, ulaw, alaw;
    // Each output coding needs its own decoder state, because a decode advances the state it is
    // given.
    for (G72xState* s : {&enc, &lin, &ulaw, &alaw}) G72xInitState(s);
    for (int i = 0; i < 2000; ++i) {
        int x = static_cast<int>(8000 * std::sin(i * 0.3));
        int code = G721Encode(LinearToULaw(x), G72xULaw, &enc);
        int y = G721Decode(code, G72xLinear, &lin);
        int u = G721Decode(code, G72xULaw, &ulaw);
        int a = G721Decode(code, G72xALaw, &alaw);
        // This must come before the cast below, where -1 would turn into 255, the u-law code for
        // zero.
        ASSERT_GE(u, 0);
        ASSERT_LE(u, 255);
        // The tandem adjustment moves at most one step from the plain code.
        EXPECT_LE(std::abs(ULawToLinear(static_cast<uint8_t>(u)) - y), 1100) << i;
        EXPECT_LE(std::abs(ALawToLinear(static_cast<uint8_t>(a)) - y), 1100) << i;
    }
}

}  // namespace
