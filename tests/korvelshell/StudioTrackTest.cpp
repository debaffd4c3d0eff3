// Track files written by the studio's own track writer show their
// information in the page's reader, whatever the length of the block and
// whatever byte the samples end with.
#include "common/TrackInfoBlock.h"
#include "korvelshell/ShellExt.h"
#include "korvelshell/ShellServer.h"
#include "korvelshell/TrackInfoReader.h"
#include "mfc/Archive.h"
#include "mfc/MemFile.h"
#include "mixer/VGlobal.h"
#include "model/Sample.h"
#include "model/SampleTables.h"
#include "model/Trk.h"
#include "tests/korvelshell/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The bytes of a one-sample track with this information, as the studio
// saves it.
std::vector<unsigned char> SavedTrack(const std::string& information) {
    CTrk track;
    EXPECT_EQ(track.CreateEmpty(1 << 20), 0);
    CVGlobal* previous = g_pCurrentPool;
    g_pCurrentPool = track.GetPool();
    CSample* sample = new CSample;
    const SHORT pcm[] = {0x1234, -2, 0x7F41};  // the record ends in a non-zero byte
    EXPECT_TRUE(sample->SetPcm16(pcm, 3, 44100));
    track.GetSamples().Add(sample);
    g_pCurrentPool = previous;
    track.SetInformation(CString(information));

    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        track.Serialize(ar);
        ar.Close();
    }
    std::vector<unsigned char> bytes(file.GetLength());
    file.SeekToBegin();
    file.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

class StudioTrack : public ::testing::Test {
protected:
    void SetUp() override {
        g_hModule = GetModuleHandleA(nullptr);
        ASSERT_TRUE(m_pool.ReserveMemoryPool(16 << 20));
        m_pool.SetQuiet(1);
        m_previous = g_pCurrentPool;
        g_pCurrentPool = &m_pool;
        BuildSampleTables();
    }
    void TearDown() override {
        g_pCurrentPool = m_previous;
        m_pool.FreeMemoryPool();
    }
    CVGlobal m_pool;
    CVGlobal* m_previous = nullptr;
};

TEST_F(StudioTrack, InformationReadsBackAtEveryLength) {
    const std::string folder = shelltest::Folder("korvelshell-studio");
    // Plain lengths whose block is short, 256 and 512 characters long (a zero
    // in a plain length prefix), and the longest the readers take.
    for (size_t plainLength : {30u, 128u, 256u, 2560u}) {
        std::string text = ComposeTrackInfoText({{'T', "Studio Track"}, {'A', "Ann"}, {'Q', ""}});
        std::vector<TrackInfoField> fields = {{'T', "Studio Track"}, {'A', "Ann"},
                                              {'Q', std::string(plainLength - text.size(), 'q')}};
        std::string plain = ComposeTrackInfoText(fields);
        ASSERT_EQ(plain.size(), plainLength);
        std::vector<unsigned char> bytes = SavedTrack(ScrambleTrackInfo(plain));
        ASSERT_NE(bytes.size(), 0u);

        CKorvelShellExt ext;
        std::string path = folder + "\\studio" + std::to_string(plainLength) + ".trk";
        shelltest::WriteBytes(path, bytes);
        strcpy(ext.path, path.c_str());
        uint16_t version = 0;
        ASSERT_EQ(ReadTrackInfoTrailer(ext.path, ext.infoText, &version), 0) << plainLength;
        EXPECT_EQ(version, 8);
        EXPECT_EQ(ext.infoText.substr(0, plain.size()), plain) << plainLength;
        EXPECT_TRUE(ParseTrackInfoTrailer(&ext)) << plainLength;
        EXPECT_STREQ(ext.title, "Studio Track") << plainLength;
        EXPECT_STREQ(ext.author, "Ann") << plainLength;
    }
}

}  // namespace
