/*
 * Builds packed containers by hand and checks that unpacking restores the contents or refuses the
 * file. Small helpers write the header fields and a separate CRC, and the encoder supplies the
 * packed data, so the expected values do not come from the code under test. The cases go through
 * files in a scratch folder: a table of good and damaged containers, paths that cannot be opened,
 * already open file objects, and a larger binary round trip.
 */
#include "ImplodeEncoder.h"
#include "farsend/PkwContainer.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// The temporary stream is closed at the end of the statement, so the bytes are on disk before the
// next call opens the file.
void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write((const char*)bytes.data(), (std::streamsize)bytes.size());
}

// Lowest byte first: version 5 is written as 05 00 00 00.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back((uint8_t)(v >> (8 * i)));
}

// The usual CRC-32 of the zip format, written out bit by bit.
uint32_t ZipCrc32(const std::vector<uint8_t>& data) {
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t b : data) {
        crc ^= b;
        // The subtraction turns the lowest bit into a mask: 1 gives all ones and applies the
        // polynomial, 0 gives zero and leaves only the shift.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// The magic's length goes into a single byte, with no terminator after the text. With the
// 12-character magic the header takes 1 + 12 + 4 + 4 = 21 bytes, which is why a cut at 20 bytes
// leaves it one byte short.
std::vector<uint8_t> Container(const char* magic, uint32_t version, uint32_t check, const std::vector<uint8_t>& packed) {
    const size_t length = strlen(magic);
    std::vector<uint8_t> out(1 + length);
    out[0] = (uint8_t)length;
    memcpy(out.data() + 1, magic, length);
    Put32(out, version);
    Put32(out, check);
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
}

// The text repeats every 17 lines, or 296 bytes, so the encoder finds matches even in its smallest
// dictionary.
const std::vector<uint8_t> kContents = [] {
    std::string text;
    for (int i = 0; i < 300; ++i) text += "Farsend build " + std::to_string(i % 17) + "\r\n";
    return std::vector<uint8_t>(text.begin(), text.end());
}();

TEST(PkwContainer, CheckValueIsTheComplementOfTheZipCrc) {
    // PkwCheckUpdate takes the running value and returns it without the final inversion that
    // ZipCrc32 applies, hence the complement on the expected side.
    EXPECT_EQ(PkwCheckUpdate(0xFFFFFFFFu, kContents.data(), kContents.size()), ~ZipCrc32(kContents));
    EXPECT_EQ(PkwCheckUpdate(0xFFFFFFFFu, "123456789", 9), ~0xCBF43926u);
}

TEST(PkwContainer, AcceptsGoodContainersAndRefusesTheRest) {
    const std::vector<uint8_t> packed = ImplodeForTest(kContents, 1, 6);
    const uint32_t check = ~ZipCrc32(kContents);
    std::vector<uint8_t> flipped = Container(kPkwMagic, 5, check, packed);
    // Half the size plus 10 lies past the 21 header bytes for any container that has data, so the
    // change hits packed data and not a header field.
    flipped[flipped.size() / 2 + 10] ^= 0x10;
    // A first byte of 0xFF announces a 16-bit count, here 12 with its low byte first.
    std::vector<uint8_t> longCount = {0xFF, 12, 0};
    longCount.insert(longCount.end(), kPkwMagic, kPkwMagic + 12);
    Put32(longCount, 5);
    Put32(longCount, check);
    longCount.insert(longCount.end(), packed.begin(), packed.end());
    const std::vector<uint8_t> good = Container(kPkwMagic, 5, check, packed);
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        bool accepted;
        std::vector<uint8_t> contents;  // when accepted
    };
    const Case cases[] = {
        {"good", good, true, kContents},
        {"check disabled", Container(kPkwMagic, 5, kPkwNoCheck, packed), true, kContents},
        {"16-bit magic count", longCount, true, kContents},
        {"empty data, check disabled", Container(kPkwMagic, 5, kPkwNoCheck, ImplodeForTest({}, 0, 4)), true, {}},
        {"version 4", Container(kPkwMagic, 4, check, packed), false, {}},
        {"version 6", Container(kPkwMagic, 6, check, packed), false, {}},
        {"magic in lower case", Container("ostrel media", 5, check, packed), false, {}},
        {"other magic", Container("Ostrel Medix", 5, check, packed), false, {}},
        {"wrong check", Container(kPkwMagic, 5, check ^ 1, packed), false, {}},
        {"flipped data byte", flipped, false, {}},
        {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 20), false, {}},
        {"no data", Container(kPkwMagic, 5, check, {}), false, {}},
        {"empty file", {}, false, {}},
        {"huge magic count", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, false, {}},
    };
    const std::string dir = testsupport::ScratchDir("pkw_container");
    for (const Case& c : cases) {
        const std::string source = dir + "/in.pkw", destination = dir + "/out.exe";
        WriteAll(source, c.file);
        // Old contents make it visible whether the destination was truncated: a file left alone
        // would still read "old".
        WriteAll(destination, {'o', 'l', 'd'});
        EXPECT_EQ(UnpackPkwFile(source.c_str(), destination.c_str()) != FALSE, c.accepted) << c.what;
        if (c.accepted) {
            EXPECT_EQ(ReadAll(destination), c.contents) << c.what;
        } else if (strncmp(c.what, "version", 7) == 0 || strstr(c.what, "magic")) {
            EXPECT_TRUE(ReadAll(destination).empty()) << c.what << ": the destination is truncated, never decoded";
        }
    }
}

TEST(PkwContainer, UnopenableFilesAreRefused) {
    const std::string dir = testsupport::ScratchDir("pkw_open");
    EXPECT_FALSE(UnpackPkwFile((dir + "/missing.pkw").c_str(), (dir + "/out").c_str()));
    // The source is a good container, so the refusal can only come from the destination's folder.
    WriteAll(dir + "/in.pkw", Container(kPkwMagic, 5, kPkwNoCheck, ImplodeForTest(kContents, 0, 5)));
    EXPECT_FALSE(UnpackPkwFile((dir + "/in.pkw").c_str(), (dir + "/no/such/folder/out").c_str()));
}

TEST(PkwContainer, StreamOnOpenFileObjects) {
    const std::string dir = testsupport::ScratchDir("pkw_stream");
    WriteAll(dir + "/in.pkw", Container(kPkwMagic, 5, ~ZipCrc32(kContents), ImplodeForTest(kContents, 0, 6)));
    CFile source((dir + "/in.pkw").c_str(), CFile::modeRead);
    CFile destination((dir + "/out").c_str(), CFile::modeCreate | CFile::modeWrite);
    EXPECT_TRUE(UnpackPkwStream(source, destination));
    // Both files are closed by the call itself, so the output is complete when it is read back
    // below.
    EXPECT_FALSE(source.IsOpen());
    EXPECT_FALSE(destination.IsOpen());
    EXPECT_EQ(ReadAll(dir + "/out"), kContents);
}

}  // namespace

namespace {

// A program's bytes: every byte value, long runs of zeros and stretches that
// repeat, larger than the decoder's buffers several times over.
std::string ProgramLikeBytes() {
    // The seed is fixed, so each run packs the same 66,530 bytes.
    std::string bytes;
    uint32_t state = 12345;
    for (int block = 0; block < 20; ++block) {
        bytes.append(512 + block * 7, '\0');
        for (int i = 0; i < 2048; ++i) {
            state = state * 1103515245u + 12345u;
            // The low bits of such a generator repeat after short periods, so the byte is taken
            // from bits 16 to 23.
            bytes += (char)(state >> 16);
        }
        bytes += bytes.substr(bytes.size() / 3, 700);
    }
    return bytes;
}

TEST(PkwContainer, BinaryContentsRoundTrip) {
    const std::string dir = testsupport::ScratchDir("pkw_binary");
    const std::string plain = ProgramLikeBytes();
    const std::string container = PkwContainerForTest(plain);
    WriteAll(dir + "/in.pkw", std::vector<uint8_t>(container.begin(), container.end()));
    ASSERT_TRUE(UnpackPkwFile((dir + "/in.pkw").c_str(), (dir + "/out").c_str()));
    EXPECT_TRUE(ReadAll(dir + "/out") == std::vector<uint8_t>(plain.begin(), plain.end()));
}

}  // namespace
