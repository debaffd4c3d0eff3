// Kind detection from the first 132 bytes and handler lookup by name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "IoTestUtil.h"
#include "engine/SoundFormat.h"
#include "tests/support/TestPaths.h"

namespace {

using iotest::Bytes;

// A minimal valid file of each kind, padded past the 132 bytes detection reads.
Bytes WavImage(const char* riff = "RIFF") {
    Bytes b;
    // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for fmt and 8 for the data header
    // make 36, plus 200 of samples.
    b.Text(riff).Le32(36 + 200).Text("WAVEfmt ").Le32(16).Le16(1).Le16(1).Le32(8000).Le32(16000).Le16(2).Le16(16);
    b.Text("data").Le32(200).Zeros(200);
    return b;
}

// Builds 100 mono 16-bit frames, so SSND states 208 bytes: 8 for offset and block size, 200 for
// samples. The FORM size stays 0, and the cases below still expect these images to open.
Bytes AiffImage(const char* type, bool aifc) {
    Bytes b;
    b.Text("FORM").Be32(0).Text(type).Text("COMM").Be32(aifc ? 38 : 18).Be16(1).Be32(100).Be16(16);
    // An 80-bit extended float: exponent 0x400B - 0x3FFF = 12 and mantissa 0xFA / 128 = 1.953125,
    // giving 1.953125 * 4096 = 8000.
    b.Byte(0x40).Byte(0x0B).Byte(0xFA).Zeros(7);  // 8000 Hz
    // The compression type takes 4 bytes and the name 1 + 14, padded to an even 16, which raises
    // COMM from 18 to 38.
    if (aifc) b.Text("NONE").Byte(14).Text("not compressed").Byte(0);
    b.Text("SSND").Be32(208).Be32(0).Be32(0).Zeros(200);
    return b;
}

Bytes AuImage(const char* magic, bool littleEndian = false) {
    Bytes b;
    for (int i = 0; i < 4; ++i) b.Byte(static_cast<unsigned char>(magic[i]));
    // Header size, data size, encoding, rate and channels follow the magic, and 4 + 5 * 4 gives
    // the stated 24. The magic isn't swapped here, so a little-endian caller passes it already
    // reversed, as "dns.".
    for (uint32_t word : {24u, 200u, 1u, 8000u, 1u}) littleEndian ? b.Le32(word) : b.Be32(word);
    b.Zeros(200);
    return b;
}

// What an open reported, kept after the object is closed. The name is a string of its own, so it
// doesn't depend on the object's lifetime.
struct Opened {
    AudioError status;
    SoundFileKind kind;
    std::string kindName;
};

Opened OpenImage(const std::string& dir, const Bytes& b) {
    std::string path = dir + "/image.bin";
    iotest::WriteAll(path, b.v);
    AudioObject* o = AudioObjectOpenRead(path.c_str());
    // The name may be null when no handler was found, and a std::string must not be built from
    // null, hence the fallback to an empty one.
    Opened result{AudioObjectGetError(o), AudioObjectGetFileKind(o),
                  AudioObjectGetKindName(o) ? AudioObjectGetKindName(o) : ""};
    AudioObjectClose(o);
    return result;
}

TEST(DetectionTest, EachMagicFindsItsHandler) {
    std::string dir = testsupport::ScratchDir("engine-io-detect");
    struct Case {
        const char* what;
        Bytes image;
        AudioError status;
        SoundFileKind kind;
        const char* name;
    } cases[] = {
        {"wav", WavImage(), AudioOk, SoundKindWav, "wav"},
        {"aiff", AiffImage("AIFF", false), AudioOk, SoundKindAiff, "aiff"},
        {"aifc", AiffImage("AIFC", true), AudioOk, SoundKindAifc, "aifc (uncompressed)"},
        {".snd", AuImage(".snd"), AudioOk, SoundKindAu, "au"},
        {"dns.", AuImage("dns.", true), AudioOk, SoundKindAu, "au"},
        {".sd\\0", AuImage(".sdX"), AudioUnsupportedFormat, SoundKindAu, "au"},  // only au start-read knows it
        {"\\0ds.", AuImage("Xds.", true), AudioOk, SoundKindAu, "au"},
        {"unknown", WavImage("RIFX"), AudioUnsupportedFormat, SoundKindDetect, ""},
    };
    for (Case& c : cases) {
        // The X in these two magics holds the place of a zero byte, patched in here. The labels
        // spell that byte as a backslash and a 0, so the comparisons need the doubled backslash.
        if (std::string(c.what) == ".sd\\0") c.image.v[3] = 0;
        if (std::string(c.what) == "\\0ds.") c.image.v[0] = 0;
        Opened o = OpenImage(dir, c.image);
        EXPECT_EQ(o.status, c.status) << c.what;
        // A refused file is judged by its status alone; the kind and name in its row aren't
        // compared.
        if (c.status == AudioOk) {
            EXPECT_EQ(o.kind, c.kind) << c.what;
            EXPECT_EQ(o.kindName, c.name) << c.what;
        }
    }
}

TEST(DetectionTest, ShortAndMissingFiles) {
    std::string dir = testsupport::ScratchDir("engine-io-detect-short");
    Bytes b = WavImage();
    // The 44-byte header is still whole, but 100 bytes are fewer than the 132 that detection
    // reads, so this is a file error and not an unknown format.
    b.v.resize(100);
    EXPECT_EQ(OpenImage(dir, b).status, AudioFileError);
    b.v.clear();
    EXPECT_EQ(OpenImage(dir, b).status, AudioFileError);

    AudioObject* o = AudioObjectOpenRead((dir + "/missing.wav").c_str());
    // A failed open still returns an object that carries the status, and the caller has to close
    // it.
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(AudioObjectGetError(o), AudioFileError);
    EXPECT_EQ(AudioObjectGetBuffer(o), nullptr);
    AudioObjectClose(o);
}

TEST(DetectionTest, IrcamOnlyWhenAskedForAndKindCodes) {
    std::string dir = testsupport::ScratchDir("engine-io-detect-sf");
    Bytes b;
    // The four zero bytes at offset 4 make room for the float rate copied in below. The header
    // fills 1024 bytes, and the 64 after it are the 32 samples of 16 bits expected further down.
    b.Le32(107364).Zeros(4).Le32(1).Le32(2).Zeros(1024 - 16).Zeros(64);
    float rate = 8000.0f;
    std::memcpy(&b.v[4], &rate, 4);
    std::string path = dir + "/tone.sf";
    iotest::WriteAll(path, b.v);
    // Detection refuses the very bytes that open below once the kind is named.
    EXPECT_EQ(OpenImage(dir, b).status, AudioUnsupportedFormat);

    struct Case {
        SoundFileKind kind;
        AudioError status;
    } cases[] = {{SoundKindIrcam, AudioOk}, {SoundKindSd2, AudioUnsupportedFormat}, {3, AudioInternalError}};
    for (const Case& c : cases) {
        // Every case gets a fresh stream, and the test never calls fclose on it: the stream is
        // left to the object.
        FILE* f = std::fopen(path.c_str(), "rb");
        AudioObject* o = AudioObjectOpenStream(f, "tone.sf", c.kind);
        EXPECT_EQ(AudioObjectGetError(o), c.status) << c.kind;
        if (c.status == AudioOk) {
            EXPECT_EQ(AudioObjectGetLength(o), 32);
            EXPECT_EQ(AudioObjectGetFileKind(o), SoundKindIrcam);
        }
        AudioObjectClose(o);
    }
}

TEST(DetectionTest, NameLookupIgnoresCase) {
    // A zeroed object with just a name is enough for the lookup. It lives on the stack and borrows
    // string literals, so it is never passed to AudioObjectClose.
    AudioObject o{};
    for (const char* name : {"AIF", "Wav", "au", "SF", "mem", "auto"}) {
        o.kindName = const_cast<char*>(name);
        EXPECT_EQ(FindSoundFormat(&o), AudioOk) << name;
    }
    // "wa" and "wavx" show that the whole name has to match, not just a prefix.
    for (const char* name : {"raw", "wa", "wavx", "sd2", ""}) {
        o.kindName = const_cast<char*>(name);
        EXPECT_EQ(FindSoundFormat(&o), AudioUnsupportedFormat) << name;
    }
    o.kindName = nullptr;
    // A null name is reported as an internal error, apart from a name that merely has no handler.
    EXPECT_EQ(FindSoundFormat(&o), AudioInternalError);
    EXPECT_EQ(SoundNameCompare("AiFf", "aiff"), 0);
    EXPECT_NE(SoundNameCompare("aif", "aiff"), 0);
}

TEST(DetectionTest, CreatingUnknownKindsIsRefused) {
    std::string dir = testsupport::ScratchDir("engine-io-create-kinds");
    AudioFormat f{8000.0f, 2, 2, 1};
    for (int kind : {16, 64, 128, 3}) {
        AudioObject* o = AudioObjectCreateFile(&f, (dir + "/x.snd").c_str(), static_cast<SoundFileKind>(kind));
        EXPECT_EQ(AudioObjectGetError(o), AudioUnsupportedFormat) << kind;
        AudioObjectClose(o);
    }
    // Without a format there is no object at all, unlike the other failures here, so there is no
    // status to ask for and nothing to close.
    EXPECT_EQ(AudioObjectCreateFile(nullptr, (dir + "/x.snd").c_str(), SoundKindWav), nullptr);
    // Format and kind are both accepted, which leaves the missing directory as the cause of the
    // error.
    AudioObject* o = AudioObjectCreateFile(&f, (dir + "/no/such/dir/x.wav").c_str(), SoundKindWav);
    EXPECT_EQ(AudioObjectGetError(o), AudioFileError);
    AudioObjectClose(o);
}

}  // namespace
