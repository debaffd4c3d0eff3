// The mix as one Track file: every loaded deck's samples on keys of their
// own from 0 in deck order, on channel 0 and centred; a mix with more
// samples than keys is refused before anything changes.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/ExportMix.h"
#include "app/FileDialogs.h"
#include "app/TrackFiles.h"
#include "mixer/VGlobal.h"
#include "model/Sample.h"
#include "model/Song.h"
#include "model/Trk.h"
#include "tests/app/ExportFixture.h"
#include "tests/app/FakeRooms.h"
#include "tests/app/TestTracks.h"

namespace {

// A test track with `count` samples in all.
CTrk* TrackWithSamples(int count)
{
    CTrk* track = MakeTestTrack(120.0f);
    CVGlobal* previous = g_pCurrentPool;
    g_pCurrentPool = track->GetPool();
    std::vector<SHORT> pcm(64, 1000);
    for (int i = 1; i < count; ++i) {
        CSample* sample = new CSample;
        sample->SetPcm16(pcm.data(), static_cast<DWORD>(pcm.size()), 44100);
        sample->SetKeyRange(60, 60);
        track->GetSamples().Add(sample);
    }
    g_pCurrentPool = previous;
    return track;
}

using MixAsTrack = ExportFixture;

TEST_F(MixAsTrack, TooManySamplesAreRefusedBeforeAnythingChanges)
{
    RecordDeckPerformance(DeckPlaying, 2000);  // deck 0: one sample
    ASSERT_EQ(m_song->LoadTrackOnDeck(TrackWithSamples(127), 3, 1), 0);
    m_song->m_modified = 0;
    const std::string path = Path("Full.trk");
    EXPECT_EQ(ExportMixAsTrack(path.c_str()), 0);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "Too many samples occur in this mix to export to a .trk file.");
    EXPECT_EQ(m_song->GetDeckTrack(3)->GetSample(126)->m_keyLow, 60) << "no key renumbered";
    EXPECT_FALSE(FileExists(path));
}

TEST_F(MixAsTrack, TheSamplesTakeKeysFromZeroInDeckOrderOnChannelZeroCentred)
{
    RecordDeckPerformance(DeckPlaying, 2000);  // deck 0: one sample
    ASSERT_EQ(m_song->LoadTrackOnDeck(TrackWithSamples(126), 5, 1), 0);
    m_song->GetDeckTrack(5)->SetMidiChannel(4);
    m_song->m_modified = 0;
    m_song->m_mixPath = Path("Night.mix").c_str();
    std::ofstream(Path("Night.mix"), std::ios::binary) << "the mix as saved";
    const std::string path = Path("Whole.trk");
    EXPECT_EQ(ExportMixAsTrack(path.c_str()), 1);
    std::unique_ptr<CTrk> track(LoadTrackFile(path.c_str()));
    ASSERT_TRUE(track);
    ASSERT_EQ(track->GetSampleCount(), 127);
    for (int i = 0; i < 127; ++i) {
        const CSample* sample = track->GetSample(i);
        ASSERT_TRUE(sample);
        EXPECT_EQ(sample->m_keyLow, i) << i;
        EXPECT_EQ(sample->m_keyHigh, i) << i;
        EXPECT_EQ(sample->m_midiChannel, 0) << i;
        EXPECT_EQ(sample->m_basePan, 99) << i;
    }
    EXPECT_GT(track->GetTriggerPart()->GetLoopLength(), 0u) << "the loop from the performance";
}

// A mix that has no file to be loaded again from, changed or not, must be
// saved first; a cancelled save refuses the export and the mix stays as it
// is, a save lets the export go on at once.
TEST_F(MixAsTrack, AMixWithoutItsFileIsSavedFirst)
{
    const struct {
        const char* name;
        int modified;
        const char* savedAs;  // the save dialog's answer; null cancels
    } cases[] = {{"changed, save cancelled", 1, nullptr},
                 {"never saved, save cancelled", 0, nullptr},
                 {"changed, saved", 1, "Saved.mix"}};
    RecordDeckPerformance(DeckPlaying, 2000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fakerooms::Reset();
        m_boxes.clear();
        ASSERT_EQ(m_song->LoadTrackOnDeck(TrackWithSamples(3), 2, 1), 0);
        m_song->GetDeckTrack(2)->SetMidiChannel(4);
        m_song->m_modified = c.modified;
        m_song->m_mixPath.Empty();
        const std::string saved = c.savedAs ? Path(c.savedAs) : "";
        SetFileDialogHook([&](const FileDialogRequest&, FileDialogChoice& choice) {
            if (saved.empty()) return 0;
            choice.path = saved.c_str();
            choice.fileTitle = c.savedAs;
            return 1;
        });
        const std::string path = Path("Whole.trk");
        ::DeleteFileA(path.c_str());
        const int result = ExportMixAsTrack(path.c_str());
        SetFileDialogHook({});
        ASSERT_FALSE(m_boxes.empty());
        EXPECT_EQ(m_boxes[0], "You must save your mix before exporting to a .trk file.");
        if (!c.savedAs) {
            EXPECT_EQ(result, 0);
            EXPECT_FALSE(FileExists(path));
            EXPECT_EQ(fakerooms::NewMixCalls(), 0) << "the mix is kept";
            EXPECT_EQ(m_song->GetDeckTrack(2)->GetSample(2)->m_keyLow, 60) << "no key renumbered";
            EXPECT_EQ(m_song->GetDeckTrack(2)->GetSample(2)->m_midiChannel, 4) << "no channel forced";
        } else {
            EXPECT_EQ(result, 1);
            EXPECT_TRUE(FileExists(path));
            EXPECT_EQ(fakerooms::NewMixCalls(), 1) << "the saved mix is loaded again";
            EXPECT_STREQ(g_pSong->m_mixPath.GetString(), saved.c_str());
        }
    }
}

}  // namespace
