// The built content read back through the studio's own readers: the demo
// tracks and their information blocks, the demo mix with its tracks and
// performance played offline through the mixer, the scratch settings and
// sounds, the SWEV presets and pack, the offline effect files; and the same
// bytes from a build in another folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

#include "ArchiveFiles.h"
#include "ContentBuilder.h"
#include "DemoSounds.h"
#include "OfflineStudio.h"
#include "fxoffline/DSPEffect.h"
#include "fxoffline/DSPPreset.h"
#include "mfc/Archive.h"
#include "mixer/LockedDWordArray.h"
#include "mixer/MixerApi.h"
#include "mixer/RealTimeDSPAutomation.h"
#include "mixer/RealTimeDSPMaster.h"
#include "mixer/RealTimeDSPPresets.h"
#include "mixer/ScratchController.h"
#include "model/SessionList.h"
#include "model/Song.h"
#include "model/SongServices.h"
#include "model/TrackInfo.h"
#include "model/Trk.h"
#include "tests/support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using content::DemoLoop;
using content::DemoLoops;

// Binary mode keeps line endings and other bytes as they are on disk. A file that cannot be opened
// gives an empty string, not an error, so a caller notices it by the size or by a comparison.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// GoogleTest runs SetUpTestSuite once for each suite, so the tests of a suite share one build
// under s_root, and DemoMixTest, which inherits it, builds again for its own tests. The build's
// error text is kept in s_error, where empty means success; a failed build then stops each test in
// SetUp with that text before its body runs.
class ContentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_root = testsupport::ScratchDir("content-first");
        s_error = content::BuildContent(s_root);
    }
    void SetUp() override { ASSERT_EQ(s_error, ""); }

    static std::string Path(const std::string& relative) { return s_root + "/" + relative; }

    static std::string s_root;
    static std::string s_error;
};
std::string ContentTest::s_root;
std::string ContentTest::s_error;

// A track file as the studio reads it.
CTrk* ReadTrack(const std::string& path)
{
    // Holds the track until it has been read, so the early return frees it. On success release()
    // passes ownership to the caller, which has to delete it; null means the file was not read.
    std::unique_ptr<CTrk> track(new CTrk);
    if (!content::LoadArchiveFile(path, [&](CArchive& ar) { track->Serialize(ar); }).empty())
        return nullptr;
    track->SetPathName(path.c_str());
    return track.release();
}

TEST_F(ContentTest, EveryTrackReadsBackWithItsInformation)
{
    for (const DemoLoop& loop : DemoLoops()) {
        // The same loop is stored twice, beside the demo tracks and beside the mix, and both
        // copies have to carry the full information block.
        for (const std::string folder : {"Tracks/Demo/", "Mixes/"}) {
            const std::string path = Path(folder + loop.fileStem + ".trk");
            std::unique_ptr<CTrk> track(ReadTrack(path));
            ASSERT_TRUE(track) << path;
            EXPECT_TRUE(track->IsLoaded()) << path;
            EXPECT_GE(track->GetSampleCount(), 1) << path;
            EXPECT_FLOAT_EQ(track->GetTempo(), 120.0f) << path;
            // Four beats to the bar: a loop of 2 bars has to report 8 beats.
            EXPECT_EQ(track->GetLoopBeats(), 4 * loop.bars) << path;

            CTrackInfo info(path.c_str());
            ASSERT_EQ(info.Load(), 1) << path;
            EXPECT_EQ(info.infoPresent, 1) << path;
            EXPECT_EQ(std::string(info.title.GetString()), loop.title);
            EXPECT_EQ(std::string(info.author.GetString()), "The Velmaro Studio Team");
            EXPECT_EQ(info.usageKind, 2) << "production use";
            EXPECT_EQ(info.pictureResource, CTrackInfo::kPictureBuiltIn) << "the default picture";
            EXPECT_EQ(std::string(info.titleLink.GetString()).rfind("https://example.com/", 0), 0u);
        }
        EXPECT_TRUE(fs::exists(Path(std::string("Tracks/Wav/Demo/") + loop.fileStem + ".wav")));
    }
}

// The demo mix as the studio opens it: the tracks beside it, found by the
// mix's relative paths, and its performance played to the end through the
// offline mixer in 10 ms steps of the clock.
class DemoMixTest : public ContentTest {
protected:
    // Reads the demo mix into song; false when it was not read.
    bool OpenDemoMix(CSong& song)
    {
        // These services are global and have to be in place before the song is read, since reading
        // it is what looks for the tracks. They stay set after the test.
        g_SongServices.mixFolder = Path("Mixes/").c_str();
        // Accepts the path exactly as asked for and searches nowhere else, so a track counts as
        // found only if the mix's own path leads to an existing file.
        g_SongServices.findMissingTrack = [](const CString& path, CString& found) {
            found = path;
            return fs::exists(path.GetString()) ? 1 : 0;
        };
        // Ignores the numeric arguments and hands over a newly allocated track, or null when the
        // file was not read.
        g_SongServices.loadTrackEx = [](const CString& path, int, double, double, int, int, float, float) {
            return ReadTrack(path.GetString());
        };
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns bool. The caller learns of a failure from m_documentRead.
        EXPECT_EQ(content::LoadArchiveFile(Path(content::kDemoMix), [&](CArchive& ar) { song.Serialize(ar); }), "");
        return song.m_documentRead;
    }

    // Gives the whole performance as interleaved stereo samples, or an empty vector when the mix
    // was not read. The song keeps using the studio's synth, so the studio has to outlive the
    // playing.
    std::vector<SHORT> PlayDemoMix(content::OfflineStudio& studio, CSong& song)
    {
        std::vector<SHORT> sound;
        if (!OpenDemoMix(song))
            return sound;
        song.SetSynth(&studio.Synth());
        song.m_modeBits = kModePlayBack;
        EXPECT_EQ(song.StartPlayback(kInputNone, 0, 0xFFFFFFFF, 0), 0);
        song.RestartClock();
        std::vector<SHORT> block(MIXER_BLOCK_SAMPLES);
        // Each pass counts as one millisecond: the clock ticks, the song acts on the new time, and
        // then the sound is made up to that point. The limit of 120000 passes ends the loop even
        // if the song never stops, and the check after it then fails.
        for (DWORD ms = 1; ms < 120000 && song.IsPlaying(); ++ms) {
            content::OfflineStudio::Tick();
            song.Update();
            // The target is 44.1 stereo frames per millisecond. Multiplying before dividing keeps
            // the fraction: at ms = 10 it is 4410 / 10 * 2 = 882 samples, where 441 / 10 taken
            // first would give 880. Whole blocks are added, so the sound may run ahead of the
            // clock by less than one block.
            while (sound.size() < static_cast<size_t>(ms) * 441 / 10 * 2) {
                MixerSynthesizeBlock(block.data());
                sound.insert(sound.end(), block.begin(), block.end());
            }
        }
        EXPECT_FALSE(song.IsPlaying()) << "the performance ends at its end marker";
        studio.Synth().StopAll();
        return sound;
    }
};

// Root mean square over [from, to). The range must not be empty, because the sum is divided by its
// length. The samples 300 and -400 give 250000 / 2 = 125000, whose root is about 353.6.
double Rms(const std::vector<SHORT>& sound, size_t from, size_t to)
{
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += double(sound[i]) * sound[i];
    return std::sqrt(sum / double(to - from));
}

TEST_F(DemoMixTest, OpensWithEveryTrackAndPlaysToTheEndWithoutSilence)
{
    content::OfflineStudio studio(s_root);
    ASSERT_TRUE(studio.Ready());
    std::unique_ptr<CSong> song(new CSong);
    const std::vector<SHORT> sound = PlayDemoMix(studio, *song);
    for (int deck : {0, 1, 2, 3, 8, 9})
        EXPECT_FALSE(song->IsDeckTrackEmpty(deck)) << deck;
    EXPECT_TRUE(song->GetSession(0).HasContent());
    EXPECT_FLOAT_EQ(song->GetTempo(), 120.0f);
    EXPECT_GT(g_pDSPPresets->GetMainRecording().GetSize(), 0) << "the SWEV changes were recorded";

    // Samples in one second, two for each frame. The loop below measures whole seconds only: 60.5
    // seconds of sound give 60 windows, and the last half second is not measured.
    const size_t second = 2 * content::kRate;
    // This has to stop the test, since with an empty vector the loop below would run no check at
    // all.
    ASSERT_GE(sound.size(), 55 * second) << "about a minute";
    EXPECT_LE(sound.size(), 65 * second);
    // Every whole second is heard, none is silent.
    for (size_t s = 0; s + 1 <= sound.size() / second; ++s)
        EXPECT_GT(Rms(sound, s * second, (s + 1) * second), 500.0) << "second " << s;
    // Destroys the song while the studio whose synth it was given still exists.
    song.reset();
}

// What the performance does: decks started and stopped, the crossfader
// moved to both sides, and more than one SWEV preset switched on.
TEST_F(DemoMixTest, PerformanceStartsAndStopsDecksMovesTheCrossfaderAndChangesTheSwevPreset)
{
    content::OfflineStudio studio(s_root);
    ASSERT_TRUE(studio.Ready());
    std::unique_ptr<CSong> song(new CSong);
    ASSERT_TRUE(OpenDemoMix(*song));
    // Sets, because what matters is whether a deck or position occurs, not how often.
    std::set<int> started, stopped, crossfader;
    CSessionList& session = song->GetSession(0);
    for (POSITION at = session.GetHeadPosition(); at;) {
        // The event is fetched before GetNext moves the position on; a null position ends the
        // loop.
        const CKorvelEvent* event = session.EventAt(at);
        session.GetNext(at);
        if (event->GetType() == SessionEventType::DeckState)
            (event->IsPlaying() ? started : stopped).insert(event->GetDeck());
        if (event->GetType() == SessionEventType::Crossfader)
            crossfader.insert(event->GetState());
    }
    for (int deck : {0, 1, 2, 3, 8, 9}) {
        EXPECT_TRUE(started.count(deck)) << "deck " << deck << " starts";
        EXPECT_TRUE(stopped.count(deck)) << "deck " << deck << " stops";
    }
    // 100 counts as the middle: a position of 40 is towards the left, 160 towards the right, and
    // 100 itself satisfies neither check.
    EXPECT_TRUE(std::any_of(crossfader.begin(), crossfader.end(), [](int p) { return p < 100; })) << "towards the left";
    EXPECT_TRUE(std::any_of(crossfader.begin(), crossfader.end(), [](int p) { return p > 100; })) << "towards the right";

    std::set<int> presetsOn;
    // Nothing is played in this test; the recording is examined as it stands once the mix is open.
    // Bit 0 of a state triple means switched on, and the preset number starts at bit 16, so a
    // preset field of 0x30000 becomes 3. The same preset switched on twice counts once.
    for (const FxTriple& triple : FxTriplesFrom(g_pDSPPresets->GetMainRecording()))
        if (IsStateTriple(triple) && (triple.flags & 1))
            presetsOn.insert(static_cast<int>((triple.flags & kFxStatePresetMask) >> 16));
    EXPECT_GE(presetsOn.size(), 2u) << "a SWEV preset change";
    song.reset();
}

TEST_F(ContentTest, ScratchSettingsAndSoundsLoad)
{
    CScratchController controller;
    controller.SetSettings(ScratchSettings{});
    // Gives the controller another buffer length before the load, so the value compared with the
    // factory settings below has to come from the file.
    ScratchSettings changed;
    changed.bufferTicks = 960;
    controller.SetSettings(changed);
    ASSERT_EQ(content::LoadArchiveFile(Path("Scratch/Default.scratch"), [&](CArchive& ar) { controller.Serialize(ar); }),
              "");
    ScratchSettings factory;
    factory.SetFactoryDefaults();
    EXPECT_EQ(controller.GetSettings().bufferTicks, factory.bufferTicks);
    EXPECT_EQ(controller.GetSettings().description, factory.description);
    EXPECT_TRUE(controller.GetSettings().IsUsable());

    content::OfflineStudio studio(s_root);
    // Success is 0 here but 1 from LoadScratchSound. The buffers are allocated first and for the
    // same tempo, 120, that the sounds are loaded with.
    ASSERT_EQ(controller.AllocateBuffers(120.0f), 0);
    EXPECT_EQ(controller.LoadScratchSound(0, Path("Scratch/LeftDefaultScratch.wav").c_str(), 120.0f), 1);
    EXPECT_EQ(controller.LoadScratchSound(1, Path("Scratch/RightDefaultScratch.wav").c_str(), 120.0f), 1);
}

TEST_F(ContentTest, SwevPresetsAndPackLoad)
{
    const std::string folder = Path("SWEV Effects/");
    // The pack is read as plain text with one preset file name per line. If it cannot be opened,
    // the list stays empty and the count below stops the test.
    std::ifstream pack(folder + "Factory.pfx");
    std::vector<std::string> names;
    for (std::string line; std::getline(pack, line);)
        names.push_back(line.substr(0, line.find('\r')));
    ASSERT_EQ(names.size(), 12u);
    names.push_back("Reverb.rfx");
    for (const std::string& name : names) {
        // A new master for each file, so that no preset can pass on what an earlier one left
        // behind.
        CRealTimeDSPMaster master;
        EXPECT_TRUE(LoadRfxFile((folder + name).c_str(), &master)) << name;
    }
    CRealTimeDSPMaster reverb;
    ASSERT_TRUE(LoadRfxFile((folder + "Reverb.rfx").c_str(), &reverb));
    EXPECT_EQ(reverb.m_slots[0].GetType(), 5) << "a reverb in the first slot";
}

TEST_F(ContentTest, OfflineEffectFilesLoad)
{
    CDSPEffect echo;
    ASSERT_EQ(content::LoadArchiveFile(Path("Effects/Demo Echo.fx"), [&](CArchive& ar) { echo.Serialize(ar); }), "");
    EXPECT_EQ(echo.m_type, 4);
    CDSPPreset chain;
    ASSERT_EQ(content::LoadArchiveFile(Path("Effects/Demo Space.mfx"), [&](CArchive& ar) { chain.Serialize(ar); }), "");
    EXPECT_EQ(std::string(chain.m_name.GetString()), "Demo Space");
    CDSPEffect second;
    // Asserted, because the type checked next means something only once GetEffect has filled the
    // effect in.
    ASSERT_TRUE(chain.GetEffect(1, second));
    EXPECT_EQ(second.m_type, 4);
}

TEST_F(ContentTest, ProgramFolderTexts)
{
    for (const char* name : {"drivers/personal_use_trk_license.txt", "drivers/limited_use_trk_message.txt",
                             "drivers/production_use_trk_license.txt", "HTML/KorvelLocal.htm"}) {
        const std::string text = ReadBytes(Path(std::string(content::kProgramFolder) + "/" + name));
        // Also catches a missing file, which ReadBytes returns as an empty string.
        EXPECT_GT(text.size(), 100u) << name;
        // A zero byte would cut the text short for code that reads it as a C string.
        EXPECT_EQ(text.find('\0'), std::string::npos) << name;
    }
}

// A destination where a folder the content needs cannot be made (a file of
// that name is in the way): a clear error naming it, not a crash.
TEST(ContentBuildFailure, AFolderThatCannotBeMadeIsReported)
{
    for (const std::string blocked : {"Tracks", "Velmaro", "Mixes"}) {
        const std::string root = testsupport::ScratchDir("content-blocked-" + blocked);
        // The temporary stream closes at the end of this statement, so the file is already on disk
        // when the build tries to make a folder of that name.
        std::ofstream(root + "/" + blocked) << "in the way";
        const std::string error = content::BuildContent(root);
        EXPECT_NE(error.find(root + "/" + blocked), std::string::npos) << blocked << ": " << error;
    }
}

// The track model splits a stereo sound file under fixed names in the
// temporary folder. Another program's files there (another build running at
// the same time) neither stop a build nor change what it makes, and the
// build leaves nothing behind there.
TEST(ContentBuildTemporaryFiles, AnotherProgramsFilesThereChangeNothing)
{
    const std::string shared = testsupport::ScratchDir("content-shared-temporary");
    const std::string root = testsupport::ScratchDir("content-beside-another");
    // Folders rather than files: a folder cannot be opened for writing as a file, so a build that
    // used these fixed names directly in the shared place would fail.
    for (const char* name : {"temp.wav.left", "temp.wav.right"})
        fs::create_directory(shared + "/" + name);
    const char* previous = std::getenv("TMPDIR");
    // Copied because setenv may invalidate the pointer getenv returned. Whether the variable was
    // set at all is still told by previous being null, so an unset variable is removed again
    // afterwards instead of being left empty.
    const std::string saved = previous ? previous : "";
    setenv("TMPDIR", shared.c_str(), 1);
    const std::string error = content::BuildContent(root);
    if (previous)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
    EXPECT_EQ(error, "");
    EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 2)
        << "only the other program's two folders";
}

// A build in another folder gives the same bytes, file for file.
TEST_F(ContentTest, SameBytesFromAnotherFolder)
{
    // The path differs in length as well as in name, so a file that had its build folder written
    // into it would not match.
    const std::string other = testsupport::ScratchDir("content-second") + "/elsewhere";
    ASSERT_EQ(content::BuildContent(other), "");
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(s_root)) {
        if (!entry.is_regular_file())
            continue;
        const fs::path relative = fs::relative(entry.path(), s_root);
        // Compared inside EXPECT_TRUE so that a mismatch prints the file's name and not the
        // contents of both files.
        EXPECT_TRUE(ReadBytes(entry.path()) == ReadBytes(fs::path(other) / relative)) << relative;
        ++files;
    }
    // The loop above walks the first folder only, so a file that exists just in the second one
    // shows up in this count alone.
    size_t otherFiles = 0;
    for (const auto& entry : fs::recursive_directory_iterator(other))
        otherFiles += entry.is_regular_file();
    EXPECT_EQ(files, otherFiles);
}

}  // namespace
