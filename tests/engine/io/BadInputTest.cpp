// Damaged and hostile files: every handler must answer with a status and
// never read past its buffers (the host build runs this under ASan/UBSan).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IoTestUtil.h"
#include "engine/SoundFormat.h"
#include "tests/support/TestPaths.h"

namespace {

// Feeds shortened and randomly altered copies of eight fixture files to the sound readers and
// checks that opening and reading them ends in a status. Each row pairs a fixture with the kind to
// open it as, and both tests push their images through OpenAndDrain, which rewrites one scratch
// file and opens it twice. The truncation test checks the status of the second open, while the
// corruption test ignores it and only needs the run to survive.
struct Source {
    const char* fixture;
    SoundFileKind kind;
};

const Source kSources[] = {
    {"wav16.wav", SoundKindWav},   {"wav24.wav", SoundKindWav},     {"wavulaw.wav", SoundKindWav},
    {"aiff16.aiff", SoundKindAiff}, {"aifc16.aifc", SoundKindAifc}, {"ulaw-be.au", SoundKindAu},
    {"lin16-le.au", SoundKindAu},   {"ircam16.sf", SoundKindIrcam},
};

// Opens an image by detection and by its kind, and reads it to the end.
AudioError OpenAndDrain(const std::string& path, const std::vector<unsigned char>& image, SoundFileKind kind,
                        size_t* samples) {
    iotest::WriteAll(path, image);
    AudioObject* detected = AudioObjectOpenRead(path.c_str());
    // The outcome of this pass is dropped, since damage may hide the magic. IRCAM is refused by
    // detection, so only the second open, by kind, reaches its reader.
    if (AudioObjectGetError(detected) == AudioOk) iotest::ReadSamples(detected, 257);
    AudioObjectClose(detected);
    AudioObject* o = AudioObjectOpenStream(std::fopen(path.c_str(), "rb"), path.c_str(), kind);
    AudioError status = AudioObjectGetError(o);
    *samples = status == AudioOk ? iotest::ReadSamples(o, 257).size() : 0;
    if (status == AudioOk) {
        EXPECT_LE(*samples, static_cast<size_t>(AudioObjectGetLength(o)));
    }
    AudioObjectClose(o);
    return status;
}

// A lower bound on the header of each kind. The default 44 is a plain WAV: 12 bytes of RIFF and
// WAVE, 24 of fmt, 8 before the data.
size_t HeaderBytes(SoundFileKind kind) {
    switch (kind) {
        case SoundKindIrcam: return 1024;
        case SoundKindAu: return 24;
        default: return 44;
    }
}

TEST(BadInputTest, TruncatedFilesGiveAStatusOrFewerSamples) {
    std::string path = testsupport::ScratchDir("engine-io-truncated") + "/cut.bin";
    for (const Source& s : kSources) {
        std::vector<unsigned char> whole = iotest::ReadAll(testsupport::TestDataPath(std::string("engine-io/") + s.fixture));
        ASSERT_GT(whole.size(), 1200u) << s.fixture;
        // Byte by byte up to 140, then 177, 214 and so on to 1176, which the size check above
        // keeps inside the fixture.
        for (size_t cut = 0; cut < 1200; cut += cut < 140 ? 1 : 37) {
            std::vector<unsigned char> image(whole.begin(), whole.begin() + cut);
            size_t samples = 0;
            AudioError status = OpenAndDrain(path, image, s.kind, &samples);
            // A cut inside the header is always refused.
            if (cut < HeaderBytes(s.kind)) {
                EXPECT_NE(status, AudioOk) << s.fixture << " cut at " << cut;
            }
        }
    }
}

TEST(BadInputTest, CorruptedHeadersNeverCrash) {
    std::string path = testsupport::ScratchDir("engine-io-corrupt") + "/bad.bin";
    uint32_t seed = 12345;
    // The fixed seed repeats the same damage on each run. The shift drops the low bits, which
    // cycle quickly in such a generator.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (const Source& s : kSources) {
        std::vector<unsigned char> whole = iotest::ReadAll(testsupport::TestDataPath(std::string("engine-io/") + s.fixture));
        // Every image gets the same length, well past the highest offset altered below.
        whole.resize(1500);
        size_t header = s.kind == SoundKindIrcam ? 24 : 96;
        for (int round = 0; round < 100; ++round) {
            std::vector<unsigned char> image = whole;
            for (int k = 0; k < 3; ++k) {
                size_t at = next() % header;
                image[at] = static_cast<unsigned char>(next() % 4 == 0 ? 0xFF : next());
            }
            size_t samples = 0;
            OpenAndDrain(path, image, s.kind, &samples);
        }
    }
}

}  // namespace
