#include "common/TrackInfoBlock.h"
#include "mfc/Archive.h"
#include "mfc/MemFile.h"
#include "mfc/String.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#if defined(__linux__)
#include <filesystem>
#endif

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Append(Bytes bytes, std::string_view more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return bytes;
}

// A track file's head: the version word and some record bytes, ending in a
// non-zero byte. The bytes are hostile to a reader that scans back: they
// include zeros, 0xFF, hex digits and small numbers.
Bytes TrackHead(uint16_t version, size_t recordBytes = 300, unsigned seed = 1) {
    Bytes head = {uint8_t(version), uint8_t(version >> 8)};
    std::mt19937 random(seed);
    const unsigned char alphabet[] = {0, 0xFF, '0', '9', 'a', 'F', 1, 2, 3, 0x77, 0x80};
    for (size_t i = 0; i < recordBytes; ++i) head.push_back(alphabet[random() % sizeof alphabet]);
    head.push_back(0x5A);
    return head;
}

// The counted string as the archive writes it.
std::string CountedString(const std::string& value) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << CString(value);
        ar.Close();
    }
    std::string bytes(file.GetLength(), '\0');
    file.SeekToBegin();
    file.Read(bytes.data(), (UINT)bytes.size());
    return bytes;
}

std::string HexText(size_t length) {
    std::string text;
    for (size_t i = 0; i < length; ++i) text += "0123456789abcdefABCDEF"[(i * 7) % 22];
    return text;
}

std::string Find(const Bytes& bytes) { return FindTrackInfoBlock(bytes.data(), bytes.size()); }

std::string WriteFile(const std::string& folder, const std::string& name, const Bytes& bytes) {
    std::string path = folder + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
}

TEST(TrackInfoBlock, TableIsAPermutationAndScramblingRoundTrips) {
    std::vector<bool> seen(256);
    for (unsigned char v : kTrackInfoTable) seen[v] = true;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 256);

    std::string all;
    for (int b = 1; b < 256; ++b) all += char(b);
    std::string scrambled = ScrambleTrackInfo(all);
    ASSERT_EQ(scrambled.size(), all.size() * 2);
    EXPECT_EQ(scrambled.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(UnscrambleTrackInfo(scrambled), all);
    // Either case of the hex digits reads the same.
    std::string upper = scrambled;
    for (char& c : upper) c = char(toupper(c));
    EXPECT_EQ(UnscrambleTrackInfo(upper), all);
}

TEST(TrackInfoBlock, UnscramblingOddPairs) {
    auto pairFor = [](char plain) { return ScrambleTrackInfo(std::string(1, plain)); };
    const std::string a = pairFor('A');
    auto byValue = [](int v) { return std::string(1, char(kTrackInfoTable[v])); };
    struct Case {
        std::string scrambled;
        std::string plain;
    };
    const Case cases[] = {
        {a + "7", "A"},                 // a single last character is ignored
        {"", ""},
        {"5", ""},
        {std::string(1, a[0]) + "x", byValue(std::stoi(a.substr(0, 1), nullptr, 16))},  // second is no digit
        {"x5", byValue(0)},             // first is no digit
        {a + " 5", "A" + byValue(0)},
    };
    for (const Case& c : cases) {
        std::string expected = c.plain;
        if (size_t zero = expected.find('\0'); zero != std::string::npos) expected.resize(zero);
        EXPECT_EQ(UnscrambleTrackInfo(c.scrambled), expected) << c.scrambled;
    }
    // A pair that decodes to a zero byte ends the text.
    EXPECT_EQ(UnscrambleTrackInfo(a + ScrambleTrackInfo(std::string(1, '\0')) + a), "A");
}

TEST(TrackInfoBlock, FieldSyntax) {
    struct Case {
        const char* plain;
        std::vector<std::pair<char, std::string>> fields;
    };
    const Case cases[] = {
        {"t=My Title~V=604", {{'T', "My Title"}, {'V', "604"}}},
        {"T My Title~V=604", {{'T', "My Title"}, {'V', "604"}}},     // any "=" in the text will do
        {"T My Title~V 604", {}},                                     // no "=" at all: no fields
        {" \tA \t==\t Joe  ~~~ ~z=http://x", {{'A', "Joe  "}, {'Z', "http://x"}}},
        {"G=!!#5~Q=", {{'G', "!!#5"}, {'Q', ""}}},
        {"A=x=y~", {{'A', "x=y"}}},
        {"=~", {{'=', ""}}},
    };
    for (const Case& c : cases) {
        std::vector<TrackInfoField> got = ParseTrackInfoFields(c.plain);
        ASSERT_EQ(got.size(), c.fields.size()) << c.plain;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].key, c.fields[i].first) << c.plain;
            EXPECT_EQ(got[i].value, c.fields[i].second) << c.plain;
        }
    }
}

TEST(TrackInfoBlock, Escapes) {
    struct Case {
        const char* value;
        const char* expanded;
        int lineBreaks;
    };
    const Case cases[] = {
        {"a\\nb\\nc", "a\nb\nc", 2},
        {"a\\tb", "a\tb", 0},
        {"C:\\x\\", "C:\\x\\", 0},
        {"\\\\n", "\\\n", 1},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        int breaks = -1;
        EXPECT_EQ(ExpandTrackInfoEscapes(c.value, &breaks), c.expanded) << c.value;
        EXPECT_EQ(breaks, c.lineBreaks) << c.value;
    }
}

TEST(TrackInfoBlock, ComposedTextParsesBack) {
    std::string text = ComposeTrackInfoText(
        {{'T', "Night ~ Day"}, {'A', "Ann\r\nBo\tC"}, {'Z', "http://example.com/a=b"}, {'G', "!!#5"}});
    std::vector<TrackInfoField> fields = ParseTrackInfoFields(text);
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_EQ(fields[0].value, "Night - Day");
    EXPECT_EQ(ExpandTrackInfoEscapes(fields[1].value), "Ann\nBo\tC");
    EXPECT_EQ(fields[2].value, "http://example.com/a=b");
    EXPECT_EQ(fields[4].key, 'V');
    EXPECT_EQ(fields[4].value, kTrackInfoMarker);

    // Too long for the readers: refused rather than cut.
    EXPECT_EQ(ComposeTrackInfoText({{'A', std::string(2560, 'x')}}), "");
    EXPECT_NE(ComposeTrackInfoText({{'A', std::string(2550, 'x')}}), "");
}

// Every stored length, in both prefix forms, including 255 and multiples of
// 256 whose length bytes hold a zero, after hostile record bytes.
TEST(TrackInfoBlock, FindsABlockOfEveryLength) {
    const Bytes head = Append(TrackHead(8), std::string(1, '\0'));
    for (size_t length = 1; length <= kTrackInfoMaxScrambled; ++length) {
        std::string text = HexText(length);
        std::string block = CountedString(text);
        ASSERT_EQ(Find(Append(head, block)), text) << "length " << length;
    }
}

TEST(TrackInfoBlock, CraftedTails) {
    const Bytes head = TrackHead(9);
    auto withZero = [&](std::string_view rest) { return Append(Append(head, std::string(1, '\0')), rest); };
    std::string text6000 = HexText(6000);
    struct Case {
        const char* name;
        Bytes bytes;
        std::string found;
    };
    const Case cases[] = {
        {"last byte 0: empty block", withZero(CountedString(HexText(40)) + std::string(1, '\0')), ""},
        {"empty string", withZero(CountedString("")), ""},
        {"6000 read as 5120", withZero(CountedString(text6000)), text6000.substr(0, 5120)},
        // The prefix promises more than the file holds: read what is there.
        {"length past the file", withZero(std::string(1, char(200)) + HexText(50)), HexText(50)},
        {"long length past the file", withZero(std::string("\xFF\x10\x10", 3) + HexText(50)), HexText(50)},
        {"long prefix cut short", withZero(std::string("\xFF\x10", 2)), ""},
        // A version word and a block, nothing else.
        {"smallest file", {8, 0, 3, 'a', 'b', 'c'}, "abc"},
        {"no zero anywhere", Bytes(70000, 'a'), ""},
        {"one byte", {'a'}, ""},
        {"empty", {}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Find(c.bytes), c.found) << c.name;

    // A zero much further back than any block can reach is no block.
    Bytes distant = Append(withZero(""), std::string(70000, 'b'));
    EXPECT_EQ(Find(distant), "");
}

// Random tails made of the bytes that matter to the scan: whatever is found
// is a run of the file's bytes without a zero, within the reader's limit.
TEST(TrackInfoBlock, RandomTailsStayInBounds) {
    std::mt19937 random(42);
    const unsigned char alphabet[] = {0, 0, 0xFF, 1, 2, 3, 4, 255, 0x10, 'a', '0', 'F'};
    for (int round = 0; round < 3000; ++round) {
        Bytes bytes(random() % 700);
        for (unsigned char& b : bytes) b = alphabet[random() % sizeof alphabet];
        std::string found = Find(bytes);
        ASSERT_LE(found.size(), kTrackInfoMaxScrambled);
        if (found.empty()) continue;
        EXPECT_EQ(found.find('\0'), std::string::npos) << round;
        Bytes run(found.begin(), found.end());
        EXPECT_NE(std::search(bytes.begin(), bytes.end(), run.begin(), run.end()), bytes.end()) << round;
    }
}

// What the track writer stores is found after any record bytes, also where
// the record ends in a non-zero byte, and reads back as the same fields.
TEST(TrackInfoBlock, StoredValueIsAlwaysFound) {
    const Bytes head = TrackHead(8, 500, 7);
    for (size_t plainLength : {1u, 50u, 127u, 128u, 200u, 256u, 1000u, 2559u, 2560u}) {
        std::string plain(plainLength, 'x');
        std::string stored = TrackInfoStoredValue(ScrambleTrackInfo(plain));
        EXPECT_EQ(TrackInfoStoredValue(stored), stored) << "idempotent";
        // One zero byte, in front: none in the length prefix either.
        EXPECT_EQ(stored.find('\0', 1), std::string::npos) << plainLength;

        std::string found = Find(Append(head, CountedString(stored)));
        EXPECT_EQ(found.substr(0, plainLength * 2), TrackInfoBlockText(stored).substr(0, plainLength * 2));
        // A length of 256 * k gets one "~" more, which parses as nothing.
        std::string decoded = UnscrambleTrackInfo(found);
        EXPECT_EQ(decoded.substr(0, plainLength), plain) << plainLength;
        EXPECT_TRUE(decoded == plain || decoded == plain + "~") << plainLength;
    }
    EXPECT_EQ(TrackInfoStoredValue(""), "");
    EXPECT_EQ(TrackInfoBlockText("abc"), "abc");
}

TEST(TrackInfoBlock, PictureNamesAndLinks) {
    for (const char* name : {"face.bmp", "my pic.BMP", "a.b.c"})
        EXPECT_TRUE(IsBarePictureName(name)) << name;
    for (const char* name : {"", "..\\x.bmp", "C:x.bmp", "\\\\server\\x.bmp", "d/x.bmp", "..", "a\tb"})
        EXPECT_FALSE(IsBarePictureName(name)) << name;
    for (const char* link : {"http://korvel.example/", "HTTPS://a.b/c?d=e", "http://x"})
        EXPECT_TRUE(IsWebLink(link)) << link;
    for (const char* link : {"", "http://", "file:///C:/x.exe", "C:\\Windows\\notepad.exe", "\\\\server\\share",
                             "www.example.com", "http:///x", "http://a b", "javascript:alert(1)", " http://x"})
        EXPECT_FALSE(IsWebLink(link)) << link;
}

int OpenFileCount() {
#if defined(__linux__)
    int n = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
#else
    return 0;
#endif
}

TEST(TrackInfoBlock, ReadingFiles) {
    const std::string dir = testsupport::ScratchDir("trackinfo");
    std::string text = HexText(300);
    std::string withBlock = WriteFile(dir, "v8.trk", Append(Append(TrackHead(8), std::string(1, '\0')), CountedString(text)));
    std::string scrambled = "junk";
    uint16_t version = 0;
    EXPECT_EQ(ReadTrackInfoBlock(withBlock.c_str(), scrambled, &version), kTrackInfoRead);
    EXPECT_EQ(scrambled, text);
    EXPECT_EQ(version, 8);

    struct Case {
        const char* name;
        std::string path;
        int status;
        uint16_t version;
    };
    const Case cases[] = {
        {"version 7", WriteFile(dir, "v7.trk", Append(TrackHead(7), CountedString(text))), kTrackInfoOldVersion, 7},
        {"one byte", WriteFile(dir, "short.trk", {9}), kTrackInfoOldVersion, 0},
        {"no block", WriteFile(dir, "none.trk", Append(TrackHead(10), std::string(1, '\0'))), kTrackInfoRead, 10},
        {"missing", dir + "/missing.trk", kTrackInfoNoFile, 0},
        {"empty path", "", kTrackInfoNoFile, 0},
    };
    for (const Case& c : cases) {
        scrambled = "junk";
        version = 99;
        EXPECT_EQ(ReadTrackInfoBlock(c.path.c_str(), scrambled, &version), c.status) << c.name;
        EXPECT_EQ(scrambled, "") << c.name;
        EXPECT_EQ(version, c.version) << c.name;
    }

    // Cancelling at each check point: -7, no text, the file closed.
    int before = OpenFileCount();
    for (int cancelAt = 1;; ++cancelAt) {
        int asked = 0;
        scrambled = "junk";
        int status = ReadTrackInfoBlock(withBlock.c_str(), scrambled, nullptr, [&] { return ++asked == cancelAt; });
        if (asked < cancelAt) {
            EXPECT_EQ(status, kTrackInfoRead);
            EXPECT_GE(cancelAt, 4) << "too few check points";
            break;
        }
        EXPECT_EQ(status, kTrackInfoCancelled) << cancelAt;
        EXPECT_EQ(scrambled, "") << cancelAt;
        EXPECT_EQ(OpenFileCount(), before) << cancelAt;
    }
}

}  // namespace
