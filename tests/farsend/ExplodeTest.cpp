/*
 * Tests the Explode decoder by round trip: generated data is packed by the test encoder, decoded
 * through in-memory callbacks and compared with the original. A Memory record carries the input
 * position and the collected output between those callbacks, and Decode sets up a fresh one for
 * each run. Damaged streams are built by hand or by cutting good ones, and must give the matching
 * error code. One test checks the encoder itself against an outside decoder.
 */
#include "ImplodeEncoder.h"
#include "farsend/Explode.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

struct Memory {
    const std::vector<uint8_t>* in = nullptr;
    size_t pos = 0;
    unsigned chunk = 4096;  // largest read handed out
    std::vector<uint8_t> out;
    int writes = 0;
};

unsigned ReadMemory(char* buf, unsigned* size, void* context) {
    auto* m = static_cast<Memory*>(context);
    // Hands out the least of what was asked for, the chunk limit and what is left. At the end of
    // the input this is 0, which is how the decoder learns that there is no more.
    size_t n = std::min<size_t>({*size, m->chunk, m->in->size() - m->pos});
    if (n) memcpy(buf, m->in->data() + m->pos, n);
    m->pos += n;
    return (unsigned)n;
}

void WriteMemory(char* buf, unsigned* size, void* context) {
    auto* m = static_cast<Memory*>(context);
    m->out.insert(m->out.end(), buf, buf + *size);
    ++m->writes;
}

// The output is copied out even when decoding fails, so a test can check what was written before
// the error.
ExplodeResult Decode(const std::vector<uint8_t>& packed, std::vector<uint8_t>& out, unsigned chunk = 4096) {
    Memory m;
    m.in = &packed;
    m.chunk = chunk;
    ExplodeResult r = Explode(ReadMemory, WriteMemory, &m);
    out = m.out;
    return r;
}

// Text with repeats near and far, and bytes of every value.
std::vector<uint8_t> SampleData(size_t size, unsigned seed) {
    // mt19937 gives the same sequence for the same seed everywhere, so a failure can be repeated.
    std::mt19937 rng(seed);
    const char* words[] = {"upload ", "your ", "mix ", "to the radio ", "Korvel\r\n", "a", "bb"};
    std::vector<uint8_t> data;
    while (data.size() < size) {
        unsigned pick = rng() % 10;
        if (pick < 7) {
            const char* w = words[pick];
            data.insert(data.end(), w, w + strlen(w));
        } else if (pick == 7 && data.size() > 10) {
            size_t from = rng() % data.size();
            size_t len = std::min<size_t>(rng() % 600, data.size() - from);
            // Copied out first, because inserting a vector's own range into itself is undefined:
            // the insertion may reallocate it.
            std::vector<uint8_t> copy(data.begin() + (long)from, data.begin() + (long)(from + len));
            data.insert(data.end(), copy.begin(), copy.end());
        } else {
            data.push_back((uint8_t)rng());
        }
    }
    // The last piece may run past the requested size, so the surplus is cut off.
    data.resize(size);
    return data;
}

TEST(Explode, DecodesEveryLiteralModeAndDictionarySize) {
    const std::vector<uint8_t> data = SampleData(20000, 7);
    for (int mode : {0, 1}) {
        for (int dict : {4, 5, 6}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " dictionary " + std::to_string(dict));
            const std::vector<uint8_t> packed = ImplodeForTest(data, mode, dict);
            // Proves that copies are really used: in plain mode literals alone take 9 bits each,
            // about 22500 bytes for these 20000.
            ASSERT_LT(packed.size(), data.size() / 2);
            std::vector<uint8_t> out;
            EXPECT_EQ(Decode(packed, out), kExplodeOk);
            EXPECT_EQ(out, data);
            // Input handed over a byte at a time decodes the same.
            EXPECT_EQ(Decode(packed, out, 1), kExplodeOk);
            EXPECT_EQ(out, data);
        }
    }
}

TEST(Explode, LongestAndShortestCopiesAndFarthestDistances) {
    // 518-byte runs, two-byte copies 256 back, copies a whole window back.
    for (int dict : {4, 5, 6}) {
        // The window is 1024, 2048 or 4096 bytes for dictionary 4, 5 or 6. Storing a block of
        // exactly that size twice puts each repeated byte one full window back.
        const size_t window = (size_t)64 << dict;
        std::vector<uint8_t> data(2000, 'x');
        std::vector<uint8_t> block = SampleData(window, 3);
        data.insert(data.end(), block.begin(), block.end());
        data.insert(data.end(), block.begin(), block.end());
        // 254 bytes plus "QZ" make 256, so the first two bytes repeated after them lie exactly 256
        // back, with the marker breaking up any longer match before them.
        std::vector<uint8_t> pairs = SampleData(254, 11);
        pairs.insert(pairs.end(), {'Q', 'Z'});
        std::vector<uint8_t> tail = pairs;
        tail.insert(tail.end(), pairs.begin(), pairs.begin() + 2);
        data.insert(data.end(), tail.begin(), tail.end());
        std::vector<uint8_t> out;
        EXPECT_EQ(Decode(ImplodeForTest(data, 0, dict), out), kExplodeOk) << dict;
        EXPECT_EQ(out, data) << dict;
    }
}

TEST(Explode, EmptyStreamAndLiteralOnlyStream) {
    std::vector<uint8_t> out;
    EXPECT_EQ(Decode(ImplodeForTest({}, 1, 6), out), kExplodeOk);
    EXPECT_TRUE(out.empty());
    // Each byte value occurs once, so there is nothing to copy and the literal coding is tested
    // for all 256 values.
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[i] = (uint8_t)i;
    for (int mode : {0, 1}) {
        EXPECT_EQ(Decode(ImplodeForTest(all, mode, 4, 0), out), kExplodeOk);
        EXPECT_EQ(out, all);
    }
}

TEST(Explode, RefusesBadStreams) {
    const std::vector<uint8_t> data = SampleData(5000, 1);
    std::vector<uint8_t> good = ImplodeForTest(data, 1, 5);
    struct Case {
        const char* what;
        std::vector<uint8_t> packed;
        ExplodeResult expected;
    };
    const Case cases[] = {
        {"literal mode 2", {2, 6, 0xFF, 0xFF}, kExplodeBadLiteralMode},
        {"dictionary 3", {0, 3, 0xFF, 0xFF}, kExplodeBadDictionary},
        {"dictionary 7", {0, 7, 0xFF, 0xFF}, kExplodeBadDictionary},
        {"no bytes", {}, kExplodeTruncated},
        {"header only", {0, 6}, kExplodeTruncated},
        {"cut before the end code", std::vector<uint8_t>(good.begin(), good.end() - 3), kExplodeTruncated},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out;
        EXPECT_EQ(Decode(c.packed, out), c.expected) << c.what;
    }
}

TEST(Explode, CopyReachingBeforeTheStartIsRefused) {
    // Encode "ABCDEAB" (a copy of 2 from 5 back), then remove the four
    // literal codes B..E from the bit stream: the copy now reaches before
    // the first byte. In plain mode a literal is 9 bits: flag 0 and 8 bits.
    std::vector<uint8_t> packed = ImplodeForTest({'A', 'B', 'C', 'D', 'E', 'A', 'B'}, 0, 4);
    // The two header bytes are skipped and the rest is unpacked lowest bit first, the order in
    // which the codes are stored.
    std::vector<int> bits;
    for (size_t i = 2; i < packed.size(); ++i) {
        for (int b = 0; b < 8; ++b) bits.push_back((packed[i] >> b) & 1);
    }
    // Bits 0 to 8 are the literal A and stay. The next 4 times 9 = 36 bits are B to E; without
    // them the copy from 5 back has only one byte behind it.
    bits.erase(bits.begin() + 9, bits.begin() + 9 + 4 * 9);
    std::vector<uint8_t> cut = {0, 4};
    for (size_t i = 0; i < bits.size(); i += 8) {
        uint8_t byte = 0;
        // Packs the bits again in the same order; a last byte that is not filled keeps zeros in
        // its upper bits.
        for (size_t b = 0; b < 8 && i + b < bits.size(); ++b) byte |= (uint8_t)(bits[i + b] << b);
        cut.push_back(byte);
    }
    std::vector<uint8_t> out;
    EXPECT_EQ(Decode(cut, out), kExplodeBadDistance);
    // The literal before the bad copy is still delivered, and nothing of the copy itself.
    EXPECT_EQ(out, std::vector<uint8_t>{'A'});
}

// The test encoder's plain-literal streams against an independent decoder
// (dynamite, from the Debian package), so that encoder and decoder cannot
// share one misreading of the format.
TEST(Explode, TestEncoderAgreesWithAnIndependentDecoder) {
    if (system("command -v dynamite >/dev/null 2>&1") != 0) GTEST_SKIP() << "dynamite is not installed";
    const std::string dir = testsupport::ScratchDir("explode_dynamite");
    const std::vector<uint8_t> data = SampleData(30000, 5);
    for (int dict : {4, 5, 6}) {
        const std::vector<uint8_t> packed = ImplodeForTest(data, 0, dict);
        const std::string in = dir + "/packed" + std::to_string(dict), out = in + ".out";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before dynamite reads it.
        std::ofstream(in, std::ios::binary).write((const char*)packed.data(), (std::streamsize)packed.size());
        ASSERT_EQ(system(("dynamite " + in + " " + out + " >/dev/null 2>&1").c_str()), 0) << dict;
        std::ifstream f(out, std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration.
        std::vector<uint8_t> decoded((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        EXPECT_EQ(decoded, data) << dict;
    }
}

}  // namespace
