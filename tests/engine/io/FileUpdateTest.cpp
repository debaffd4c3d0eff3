// Files opened for update keep every chunk and byte but their size fields,
// and a new file is dropped only when a write or its header failed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IoTestUtil.h"
#include "engine/AudioPosition.h"
#include "engine/SoundFormat.h"
#include "tests/support/TestPaths.h"

namespace {

using iotest::Bytes;
using iotest::GetBe32;
using iotest::GetLe32;

// Every fixture holds kData 16-bit mono samples 1, 2, 3, ...
const int kData = 64;

Bytes& DataWords(Bytes& b, bool bigEndian) {
    for (int i = 1; i <= kData; ++i) bigEndian ? b.Be16(i) : b.Le16(i);
    return b;
}

// A WAV with a LIST chunk before its data.
std::vector<unsigned char> WavWithList() {
    Bytes body;
    body.Text("WAVE").Text("LIST").Le32(12).Text("INFOICMT").Le32(0x4B4F4B4F);
    body.Text("fmt ").Le32(16).Le16(1).Le16(1).Le32(8000).Le32(16000).Le16(2).Le16(16);
    DataWords(body.Text("data").Le32(2 * kData), false);
    Bytes file;
    file.Text("RIFF").Le32(static_cast<uint32_t>(body.v.size())).Append(body.v);
    return file.v;
}

// An AIFF with an annotation chunk before COMM and a sound offset of 4, as
// other tools write them.
std::vector<unsigned char> AiffWithAnnotation() {
    Bytes body;
    body.Text("AIFF").Text("ANNO").Be32(6).Text("tools!");
    body.Text("COMM").Be32(18).Be16(1).Be32(kData).Be16(16);
    const unsigned char rate8000[10] = {0x40, 0x0B, 0xFA, 0, 0, 0, 0, 0, 0, 0};
    body.v.insert(body.v.end(), rate8000, rate8000 + 10);
    DataWords(body.Text("SSND").Be32(8 + 4 + 2 * kData).Be32(4).Be32(0).Zeros(4), true);
    Bytes file;
    file.Text("FORM").Be32(static_cast<uint32_t>(body.v.size())).Append(body.v);
    return file.v;
}

// A big-endian 16-bit au with an 8-byte annotation.
std::vector<unsigned char> AuWithAnnotation(uint32_t statedBytes) {
    Bytes b;
    b.Text(".snd").Be32(32).Be32(statedBytes).Be32(3).Be32(8000).Be32(1).Text("notes!!").Byte(0);
    return DataWords(b, true).v;
}

struct UpdateCase {
    const char* name;
    std::vector<unsigned char> image;
    std::vector<size_t> sizeFields;  // byte offsets that may change
};

std::vector<UpdateCase> UpdateCases() {
    return {
        {"list.wav", WavWithList(), {4, 60}},
        {"anno.aiff", AiffWithAnnotation(), {4, 36, 56}},
        {"anno.au", AuWithAnnotation(2 * kData), {8}},
    };
}

TEST(FileUpdateTest, OpeningAndClosingChangesNoByte) {
    const std::string dir = testsupport::ScratchDir("engine-io-update-idle");
    for (const UpdateCase& c : UpdateCases()) {
        const std::string path = dir + "/" + c.name;
        iotest::WriteAll(path, c.image);
        AudioObject* o = AudioObjectOpenUpdate(path.c_str());
        ASSERT_EQ(AudioObjectGetError(o), AudioOk) << c.name;
        EXPECT_EQ(AudioObjectGetLength(o), kData) << c.name;
        EXPECT_EQ(AudioObjectClose(o), AudioOk) << c.name;
        EXPECT_EQ(iotest::ReadAll(path), c.image) << c.name;
    }
}

// Writing overwrites from the first sample and extends the data: the new
// samples reach the file (also where the C library needs a positioning call
// between reading the header and writing), the size fields follow, and
// every other byte stays as it was.
TEST(FileUpdateTest, WritesLandOnTheDataAndOnlySizeFieldsChange) {
    const std::string dir = testsupport::ScratchDir("engine-io-update-write");
    const int kWrite = kData + 6;
    std::vector<int32_t> words(kWrite);
    for (int i = 0; i < kWrite; ++i) words[i] = (1000 + i) * 65536;
    for (const UpdateCase& c : UpdateCases()) {
        const std::string path = dir + "/" + c.name;
        iotest::WriteAll(path, c.image);
        AudioObject* o = AudioObjectOpenUpdate(path.c_str());
        ASSERT_EQ(AudioObjectGetError(o), AudioOk) << c.name;
        int written = 0;
        ASSERT_EQ(AudioObjectWrite(o, words.data(), kWrite, &written), AudioOk) << c.name;
        EXPECT_EQ(written, kWrite);
        EXPECT_EQ(AudioObjectGetLength(o), kWrite) << c.name;
        EXPECT_EQ(AudioObjectClose(o), AudioOk) << c.name;

        std::vector<unsigned char> after = iotest::ReadAll(path);
        ASSERT_EQ(after.size(), c.image.size() + 12) << c.name;
        std::vector<unsigned char> before = c.image;
        for (size_t at : c.sizeFields) {
            for (size_t k = 0; k < 4; ++k) after[at + k] = before[at + k] = 0;
        }
        EXPECT_TRUE(std::equal(before.begin(), before.end() - 2 * kData, after.begin())) << c.name;

        o = AudioObjectOpenRead(path.c_str());
        ASSERT_EQ(AudioObjectGetError(o), AudioOk) << c.name;
        EXPECT_EQ(iotest::ReadSamples(o), words) << c.name;
        AudioObjectClose(o);
    }
    // The size fields themselves, per layout.
    const uint32_t bytes = 2 * kWrite;
    std::vector<unsigned char> wav = iotest::ReadAll(dir + "/list.wav");
    EXPECT_EQ(GetLe32(wav, 4), wav.size() - 8);
    EXPECT_EQ(GetLe32(wav, 60), bytes);
    std::vector<unsigned char> aiff = iotest::ReadAll(dir + "/anno.aiff");
    EXPECT_EQ(GetBe32(aiff, 4), aiff.size() - 8);
    EXPECT_EQ(GetBe32(aiff, 36), static_cast<uint32_t>(kWrite));
    EXPECT_EQ(GetBe32(aiff, 56), 8u + 4u + bytes);
    std::vector<unsigned char> au = iotest::ReadAll(dir + "/anno.au");
    EXPECT_EQ(GetBe32(au, 8), bytes);
    EXPECT_EQ(std::string(au.begin() + 24, au.begin() + 31), "notes!!");
}

// A WAV and an AIFF whose sound data is followed by another chunk, as
// many editors write their notes.
std::vector<unsigned char> WavListAfterData() {
    Bytes body;
    body.Text("WAVE").Text("fmt ").Le32(16).Le16(1).Le16(1).Le32(8000).Le32(16000).Le16(2).Le16(16);
    DataWords(body.Text("data").Le32(2 * kData), false);
    body.Text("LIST").Le32(12).Text("INFOICMT").Le32(0x4B4F4B4F);
    Bytes file;
    file.Text("RIFF").Le32(static_cast<uint32_t>(body.v.size())).Append(body.v);
    return file.v;
}

std::vector<unsigned char> AiffAnnotationAfterData() {
    Bytes body;
    body.Text("AIFF").Text("COMM").Be32(18).Be16(1).Be32(kData).Be16(16);
    const unsigned char rate8000[10] = {0x40, 0x0B, 0xFA, 0, 0, 0, 0, 0, 0, 0};
    body.v.insert(body.v.end(), rate8000, rate8000 + 10);
    DataWords(body.Text("SSND").Be32(8 + 2 * kData).Be32(0).Be32(0), true);
    body.Text("ANNO").Be32(6).Text("tools!");
    Bytes file;
    file.Text("FORM").Be32(static_cast<uint32_t>(body.v.size())).Append(body.v);
    return file.v;
}

// Samples are written up to the end of the data and no further: past it
// they would overwrite the chunk that follows. The write that meets the
// chunk writes what fits and fails, and the file stays whole.
TEST(FileUpdateTest, WritesStopBeforeAChunkAfterTheData) {
    const std::string dir = testsupport::ScratchDir("engine-io-update-later-chunk");
    struct Case {
        const char* name;
        std::vector<unsigned char> image;
        size_t firstSample;
        bool bigEndian;
    } cases[] = {{"later.wav", WavListAfterData(), 44, false}, {"later.aiff", AiffAnnotationAfterData(), 54, true}};
    const int32_t words[4] = {901 << 16, 902 << 16, 903 << 16, 904 << 16};
    for (const Case& c : cases) {
        const std::string path = dir + "/" + c.name;
        iotest::WriteAll(path, c.image);
        AudioObject* o = AudioObjectOpenUpdate(path.c_str());
        ASSERT_EQ(AudioObjectGetError(o), AudioOk) << c.name;
        int written = -1;
        ASSERT_EQ(AudioObjectSeekFrame(o, kData - 2), AudioOk) << c.name;
        EXPECT_EQ(AudioObjectWrite(o, words, 4, &written), AudioFileError) << c.name;
        EXPECT_EQ(written, 2) << c.name;
        EXPECT_EQ(AudioObjectWrite(o, words, 1, &written), AudioFileError) << c.name;
        EXPECT_EQ(written, 0) << c.name;
        EXPECT_EQ(AudioObjectGetLength(o), kData) << c.name;
        AudioObjectClose(o);

        std::vector<unsigned char> want = c.image;
        const size_t last = c.firstSample + 2 * (kData - 2);
        want[last + (c.bigEndian ? 0 : 1)] = 0x03;
        want[last + (c.bigEndian ? 1 : 0)] = 0x85;
        want[last + (c.bigEndian ? 2 : 3)] = 0x03;
        want[last + (c.bigEndian ? 3 : 2)] = 0x86;
        EXPECT_EQ(iotest::ReadAll(path), want) << c.name;
    }
}

TEST(FileUpdateTest, AuOfUnstatedSizeAndAdpcmDataAreLeftAlone) {
    const std::string dir = testsupport::ScratchDir("engine-io-update-au");
    const int32_t sample = 7 << 16;
    int written = 0;

    // A header that leaves the size to the file keeps saying so.
    std::string path = dir + "/open.au";
    iotest::WriteAll(path, AuWithAnnotation(0xFFFFFFFFu));
    AudioObject* o = AudioObjectOpenUpdate(path.c_str());
    ASSERT_EQ(AudioObjectSeekFrame(o, kData), AudioOk);
    ASSERT_EQ(AudioObjectWrite(o, &sample, 1, &written), AudioOk);
    EXPECT_EQ(AudioObjectClose(o), AudioOk);
    std::vector<unsigned char> after = iotest::ReadAll(path);
    ASSERT_EQ(after.size(), 32u + 2 * kData + 2);
    EXPECT_EQ(GetBe32(after, 8), 0xFFFFFFFFu);
    EXPECT_EQ(after[32 + 2 * kData], 0);
    EXPECT_EQ(after[33 + 2 * kData], 7);

    // Linear samples written into ADPCM data would turn it into noise.
    path = dir + "/g721.au";
    Bytes g721;
    g721.Text(".snd").Be32(24).Be32(200).Be32(23).Be32(8000).Be32(1);
    for (int i = 0; i < 200; ++i) g721.Byte(static_cast<unsigned>(i * 37) & 0xFF);
    iotest::WriteAll(path, g721.v);
    o = AudioObjectOpenUpdate(path.c_str());
    ASSERT_EQ(AudioObjectGetError(o), AudioOk);
    EXPECT_EQ(AudioObjectWrite(o, &sample, 1, &written), AudioUnsupportedFormat);
    EXPECT_EQ(written, 0);
    AudioObjectClose(o);
    EXPECT_EQ(iotest::ReadAll(path), g721.v);
}

// A new au file counts what was written, so a seek to its end and a write
// there append, and the final header states every byte.
TEST(FileUpdateTest, NewAuFileCountsItsSamplesAndAppends) {
    const std::string path = testsupport::ScratchDir("engine-io-new-au") + "/new.au";
    AudioFormat f{8000.0f, 2, AudioStyleSigned, 1};
    AudioObject* o = AudioObjectCreateFile(&f, path.c_str(), SoundKindAu);
    ASSERT_EQ(AudioObjectGetError(o), AudioOk);
    EXPECT_EQ(AudioObjectGetLength(o), 0);
    std::vector<int32_t> tone = iotest::Tone(100, 1);
    int written = 0;
    ASSERT_EQ(AudioObjectWrite(o, tone.data(), 100, &written), AudioOk);
    EXPECT_EQ(AudioObjectGetLength(o), 100);
    ASSERT_EQ(AudioObjectSeekFrame(o, 40), AudioOk);
    ASSERT_EQ(AudioObjectWrite(o, tone.data(), 10, &written), AudioOk);
    EXPECT_EQ(AudioObjectGetLength(o), 100);
    ASSERT_EQ(AudioObjectSeekFrame(o, 100), AudioOk);
    ASSERT_EQ(AudioObjectWrite(o, tone.data(), 50, &written), AudioOk);
    EXPECT_EQ(AudioObjectGetLength(o), 150);
    EXPECT_EQ(AudioObjectClose(o), AudioOk);

    std::vector<unsigned char> b = iotest::ReadAll(path);
    ASSERT_EQ(b.size(), 24u + 300u);
    EXPECT_EQ(GetBe32(b, 8), 300u);
}

// Only a failed write or header fails a save; a refused seek (or any other
// status the object met) does not, and the caller hears of a failure from
// the close.
TEST(FileUpdateTest, OnlyAFailedWriteDropsANewFile) {
    const std::string path = testsupport::ScratchDir("engine-io-save-status") + "/take.wav";
    iotest::WriteAll(path, {'o', 'l', 'd'});
    std::vector<int32_t> tone = iotest::Tone(100, 1);
    int written = 0;

    AudioFormat good{8000.0f, 2, AudioStyleSigned, 1};
    AudioObject* o = AudioObjectCreateFile(&good, path.c_str(), SoundKindWav);
    ASSERT_EQ(AudioObjectWrite(o, tone.data(), 100, &written), AudioOk);
    EXPECT_EQ(AudioObjectSeekFrame(o, 5000), AudioFailure);
    EXPECT_EQ(AudioObjectGetError(o), AudioFailure);
    EXPECT_EQ(AudioObjectFinishWrite(o), AudioOk);
    EXPECT_EQ(AudioObjectClose(o), AudioOk);
    std::vector<unsigned char> saved = iotest::ReadAll(path);
    ASSERT_EQ(saved.size(), 244u);
    EXPECT_EQ(GetLe32(saved, 40), 200u);

    AudioFormat bad{8000.0f, 2, AudioStyleULaw, 1};
    o = AudioObjectCreateFile(&bad, path.c_str(), SoundKindWav);
    EXPECT_NE(AudioObjectWrite(o, tone.data(), 100, &written), AudioOk);
    EXPECT_EQ(AudioObjectFinishWrite(o), AudioFileError);
    EXPECT_EQ(AudioObjectClose(o), AudioFileError);
    EXPECT_EQ(iotest::ReadAll(path), saved);
    EXPECT_TRUE(iotest::ReadAll(path + ".part").empty());
}

}  // namespace
