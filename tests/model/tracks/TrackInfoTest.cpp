// The track-information trailer: crafted files for each reader outcome, the
// fields and pictures, and the block written by the studio's own save.
#include <atomic>
#include <fstream>
#include <memory>

#include "TrackTestSupport.h"
#include "common/TrackInfoBlock.h"
#include "model/TrackInfo.h"
#include "model/Trk.h"
#include "tests/support/TestPaths.h"

namespace {

// Checks that the information block at the end of a track file is found, unscrambled and split
// into fields. WriteTrack lays out a minimal file by hand and WriteBlock puts a scrambled,
// length-prefixed text at its end, so a test sets the exact bytes that CTrackInfo meets. The last
// test swaps the hand-made file for one stored by CTrk::Serialize. The files share one scratch
// folder and some names are reused, so a file must be written just before the object that reads
// it.
class TrackInfoTest : public tracktest::PoolTest {
protected:
    void SetUp() override
    {
        PoolTest::SetUp();
        m_dir = testsupport::ScratchDir("track-info");
    }
    // A file of a version word, some body bytes, then the stored block.
    std::string WriteTrack(const char* name, WORD version, const std::string& tail)
    {
        const std::string path = m_dir + "/" + name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(&version), 2);
        out.write("\x07\x07\x07", 3);
        out.write(tail.data(), static_cast<std::streamsize>(tail.size()));
        return path;
    }
    std::string WriteBlock(const char* name, const std::string& plain, WORD version = 8)
    {
        const std::string stored = TrackInfoStoredValue(ScrambleTrackInfo(plain));
        // The track's last counted string (one length byte when short).
        std::string tail(1, static_cast<char>(stored.size() < 255 ? stored.size() : 0xFF));
        // From 255 up, the marker byte FF is followed by the length in two bytes, low byte first:
        // 300 gives FF 2C 01. 255 itself needs the long form, since a single FF is the marker.
        if (stored.size() >= 255) {
            tail += static_cast<char>(stored.size() & 0xFF);
            tail += static_cast<char>(stored.size() >> 8);
        }
        return WriteTrack(name, version, tail + stored);
    }
    std::string m_dir;
};

TEST_F(TrackInfoTest, ReaderOutcomes)
{
    // The files are written while this table is built, so each row has a file name of its own. An
    // empty block still reads with 0; Parse tells it from a full one by answering 0.
    struct Case {
        const char* what;
        std::string path;
        short result;
    } cases[] = {
        {"no path", "", -2},
        {"missing file", m_dir + "/none.trk", -2},
        {"version 7", WriteBlock("v7.trk", "T=x~V=604", 7), -3},
        {"empty block", WriteTrack("empty.trk", 8, std::string(1, '\0')), 0},
        {"a block", WriteBlock("block.trk", "T=x~V=604"), 0},
    };
    for (const Case& c : cases) {
        CTrackInfo info(c.path.c_str());
        EXPECT_EQ(info.ReadTrailer(), c.result) << c.what;
        EXPECT_EQ(info.Parse(), c.result == 0 && std::string(c.what) == "a block" ? 1 : 0) << c.what;
    }
    CTrackInfo cancelled(WriteBlock("cancel.trk", "T=x~V=604").c_str());
    // A callback that answers true ends the read with -7 and leaves the text empty. Load turns the
    // same cancel into a plain 0.
    EXPECT_EQ(cancelled.ReadTrailer([] { return true; }), -7);
    EXPECT_TRUE(cancelled.trailerText.IsEmpty());
    EXPECT_EQ(cancelled.Load([] { return true; }), 0);
}

TEST_F(TrackInfoTest, FieldsAndPictures)
{
    struct Case {
        const char* plain;
        int present;
        int resource;
    } cases[] = {
        {"t = My Title~V=604", 1, CTrackInfo::kPictureInfo},
        {"T My Title~V=604", 1, CTrackInfo::kPictureInfo},
        {"V=604", 0, CTrackInfo::kPictureTrack},
        {"U=www.example.com~V=604", 0, CTrackInfo::kPictureTrack},
        {"U=HTTP://example.com~V=604", 1, CTrackInfo::kPictureInfo},
        {"G=!!#5~V=604", 1, CTrackInfo::kPictureBuiltIn},
        {"G=!!#5", 0, CTrackInfo::kPictureBuiltIn},
        {"A=Someone", 0, CTrackInfo::kPictureInfo},
        {"G=missing.bmp~V=604", 1, CTrackInfo::kPictureMissing},
        {"G=..\\..\\secret.bmp~V=604", 0, CTrackInfo::kPictureTrack},  // not a bare name: ignored
        {"T=No marker~V=605", 0, CTrackInfo::kPictureInfo},
        {"Title without equals", 0, CTrackInfo::kPictureTrack},
    };
    for (const Case& c : cases) {
        CTrackInfo info(WriteBlock("fields.trk", c.plain).c_str());
        ASSERT_EQ(info.Load(), 1) << c.plain;
        EXPECT_EQ(info.infoPresent, c.present) << c.plain;
        EXPECT_EQ(info.pictureResource, c.resource) << c.plain;
    }

    // The doubled backslashes put a backslash and a letter into the file, so the reader itself has
    // to turn them into a real line break and tab.
    CTrackInfo info(WriteBlock("all.trk", "A=Ann\\nBee~T=Song\\tOne~P=pub~R=rec~Q=note~C=K1~Z=https://x.y/~L=limited~V=604").c_str());
    ASSERT_EQ(info.Load(), 1);
    EXPECT_EQ(info.author, CString("Ann\nBee"));
    EXPECT_EQ(info.title, CString("Song\tOne"));
    EXPECT_EQ(info.publishingContact, CString("pub"));
    EXPECT_EQ(info.recordingContact, CString("rec"));
    EXPECT_EQ(info.usageNote, CString("note"));
    EXPECT_EQ(info.code, CString("K1"));
    EXPECT_EQ(info.titleLink, CString("https://x.y/"));
    EXPECT_EQ(info.usageKind, 1);
    EXPECT_EQ(info.infoPresent, 1);

    // Both objects come from the same path and text, so the title changed below is the single
    // difference when Equals drops to 0.
    CTrackInfo same(WriteBlock("all.trk", "A=Ann\\nBee~T=Song\\tOne~P=pub~R=rec~Q=note~C=K1~Z=https://x.y/~L=limited~V=604").c_str());
    same.Load();
    EXPECT_EQ(info.Equals(same), 1);
    same.title = "Other";
    EXPECT_EQ(info.Equals(same), 0);
}

TEST_F(TrackInfoTest, OtherFilesAndOddTexts)
{
    const std::string wave = m_dir + "/a.wav";
    // The temporary stream closes at the end of this statement, so the byte is on disk before
    // CTrackInfo looks. One byte is no valid wave file, yet Load answers 1: the wave picture needs
    // no readable header.
    std::ofstream(wave) << "x";
    CTrackInfo waveInfo(wave.c_str());
    EXPECT_EQ(waveInfo.Load(), 1);
    EXPECT_EQ(waveInfo.pictureResource, CTrackInfo::kPictureWave);
    CTrackInfo folderInfo(m_dir.c_str());
    EXPECT_EQ(folderInfo.Load(), 1);
    EXPECT_EQ(folderInfo.pictureResource, CTrackInfo::kPictureFolder);
    CTrackInfo other((m_dir + "/x.txt").c_str());
    EXPECT_EQ(other.Load(), 0);

    // One character too many after the scrambled text must not spoil the decoding: the extra 4 is
    // dropped.
    CString odd = ScrambleTrackInfo("AB").c_str();
    odd += "4";
    CTrackInfo::DecodeTrailer(odd);
    EXPECT_EQ(odd, CString("AB"));
}

// Every length the studio's save can produce is found again, also 255 and
// multiples of 256 (whose length prefixes hold a zero byte).
TEST_F(TrackInfoTest, StudioSaveRoundTrip)
{
    // The prefixes to reach are FF FF 00 for 255, FF 00 01 for 256 and FF 00 02 for 512. Runs of
    // 41 neighbouring title lengths reach them without tying the test to the exact size that
    // scrambling adds.
    std::vector<size_t> lengths = {1, 500, 1200, 2400};
    for (size_t n = 100; n <= 140; ++n)  // stored lengths around 255 and 256
        lengths.push_back(n);
    for (size_t n = 230; n <= 270; ++n)  // around 512
        lengths.push_back(n);
    for (size_t titleLength : lengths) {
        std::unique_ptr<CTrk> track(new CTrk);
        ASSERT_EQ(track->CreateEmpty(1 << 20), 0);
        const std::string title(titleLength, 'x');
        const std::string block = ScrambleTrackInfo(ComposeTrackInfoText({{'T', title}, {'A', "Me"}}));
        ASSERT_FALSE(block.empty()) << titleLength;
        track->SetInformation(block.c_str());
        const std::string path = m_dir + "/saved.trk";
        {
            // modeCreate empties the file left by the previous length. Without that, the
            // 100-letter title after the 2400-letter one could leave old bytes behind the new
            // block.
            CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
            CArchive ar(&file, CArchive::store);
            track->Serialize(ar);
            // Close writes out what the archive still buffers, so it has to come before the file
            // closes at the end of this scope and CTrackInfo opens the path.
            ar.Close();
        }
        CTrackInfo info(path.c_str());
        ASSERT_EQ(info.Load(), 1) << titleLength;
        EXPECT_EQ(info.infoPresent, 1) << titleLength;
        EXPECT_EQ(std::string(info.title.GetString()), title) << titleLength;

        // The track reads its own block back (with the writer's "~" pad
        // when the length needed one).
        CTrk loaded;
        CFile file(path.c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        loaded.Serialize(ar);
        const std::string back = loaded.GetInformation().GetString();
        EXPECT_EQ(back.substr(0, block.size()), block) << titleLength;
        EXPECT_LE(back.size(), block.size() + 2) << titleLength;
    }
}

}  // namespace
