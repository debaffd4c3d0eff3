// The offline render of the exporters and the WAV writer: what the render
// loop steps and when it stops, the studio's real-time state after every
// way out, the WAV file's bytes, and the failures' messages.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/Exporter.h"
#include "app/WavExporter.h"
#include "mixer/EffectChain.h"
#include "mixer/MixerApi.h"
#include "mixer/MixerState.h"
#include "model/SessionList.h"
#include "model/Song.h"
#include "tests/app/ExportFixture.h"

namespace {

// An exporter whose writer only renders, recording each buffer; its Begin
// and Write answer as told.
class ProbeExporter : public CExporter {
public:
    struct Buffer {
        DWORD tick;
        int elapsedMs;
        bool songPlaying;
        LONG voices;
        double rms;
    };
    int beginResult = 1;
    int writeResult = 1;
    DWORD firstTick = 0xFFFFFFFF;
    std::vector<Buffer> buffers;
    std::vector<SHORT> samples;

protected:
    int Begin() override { return beginResult; }
    int Write() override
    {
        SetShowProgress(false);
        std::ofstream(GetTargetPath().GetString(), std::ios::binary) << "probe";
        EXPECT_TRUE(AllocBuffer(32768));
        firstTick = GetTick();
        while (IsRendering() && buffers.size() < 20000) {
            RenderBlock();
            const SHORT* b = GetBuffer();
            double sum = 0;
            for (UINT i = 0; i < GetBufferBytes() / 2; ++i) sum += double(b[i]) * b[i];
            samples.insert(samples.end(), b, b + GetBufferBytes() / 2);
            buffers.push_back({GetTick(), GetElapsedMs(), GetSongPlaying(), MixerActiveVoices(),
                               std::sqrt(sum / (GetBufferBytes() / 2))});
        }
        return writeResult;
    }

private:
    static bool GetSongPlaying() { return g_pSong && g_pSong->IsPlaying(); }
};

class Exporter : public ExportFixture {
protected:
    std::vector<std::string> BoxesSince(size_t first) const
    {
        return {m_boxes.begin() + static_cast<std::ptrdiff_t>(first), m_boxes.end()};
    }
};

DWORD Le32(const std::vector<unsigned char>& b, size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<DWORD>(b[at + 3]) << 24;
}

std::string Text(const std::vector<unsigned char>& b, size_t at) { return std::string(b.begin() + at, b.begin() + at + 4); }

// An empty performance still renders one whole buffer: the header of the
// extended format and one 32,768-byte data chunk.
TEST_F(Exporter, AnEmptySessionWritesOneFullBufferBehindTheHeader)
{
    const std::string path = Path("Empty.wav");
    CWavExporter exporter;
    ASSERT_EQ(exporter.Export(m_song, path.c_str()), 1);
    const std::vector<unsigned char> bytes = ReadFileBytes(path);
    ASSERT_EQ(bytes.size(), 46u + 32768u);
    const unsigned char format[] = {'f', 'm', 't', ' ', 18, 0, 0, 0, 1, 0, 2, 0, 0x44, 0xAC, 0, 0,
                                    0x10, 0xB1, 2, 0, 4, 0, 16, 0, 0, 0};
    EXPECT_EQ(Text(bytes, 0), "RIFF");
    EXPECT_EQ(Text(bytes, 8), "WAVE");
    EXPECT_EQ(std::memcmp(bytes.data() + 12, format, sizeof format), 0) << "the 18-byte format chunk, ending in 0";
    EXPECT_EQ(Text(bytes, 38), "data");
    EXPECT_EQ(Le32(bytes, 42), 32768u);
    EXPECT_EQ(Le32(bytes, 4), 32768u + 38u);
    EXPECT_FALSE(FileExists(path + ".new"));
}

// The sizes of a longer export: the data is whole buffers, RIFF = data + 38,
// and the file is exactly that long.
TEST_F(Exporter, ChunkSizesCountWholeBuffers)
{
    RecordDeckPerformance(DeckPlaying, 4000);
    const std::string path = Path("Deck.wav");
    CWavExporter exporter;
    ASSERT_EQ(exporter.Export(m_song, path.c_str()), 1);
    const std::vector<unsigned char> bytes = ReadFileBytes(path);
    ASSERT_GT(bytes.size(), 46u);
    const DWORD data = Le32(bytes, 42);
    EXPECT_EQ(data % 32768u, 0u);
    EXPECT_GE(data / 32768u, 2u) << "4,000 ticks at 120 BPM last longer than one buffer";
    EXPECT_EQ(Le32(bytes, 4), data + 38u);
    EXPECT_EQ(bytes.size(), data + 46u);
}

// Rendering goes on until the performance has ended and no voice sounds,
// also when the deck's loop is latched at the end; the song's clock moves
// by its rate times the block's 1.4512 ms.
TEST_F(Exporter, RenderingStopsAtTheEndOnceTheVoicesHaveDied)
{
    const struct {
        const char* name;
        WORD state;
    } cases[] = {{"playing", DeckPlaying}, {"latched loop", DeckPlaying | DeckLatched}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        RecordDeckPerformance(c.state, 4000);
        ProbeExporter probe;
        ASSERT_EQ(probe.Export(m_song, Path("Probe.wav").c_str()), 1);
        ASSERT_GE(probe.buffers.size(), 2u);
        EXPECT_EQ(probe.firstTick, 0u);
        const double ticksPerBuffer = m_song->GetTicksPerMs() * 128 * (64000.0 / 44100.0);
        EXPECT_NEAR(probe.buffers[0].tick, ticksPerBuffer, 1.0);
        EXPECT_EQ(probe.buffers[0].elapsedMs, static_cast<int>(127 * 64000.0 / 44100.0));
        EXPECT_GT(probe.buffers[0].rms, 100.0) << "the deck sounds";
        const ProbeExporter::Buffer& last = probe.buffers.back();
        EXPECT_FALSE(last.songPlaying);
        EXPECT_EQ(last.voices, 0);
        EXPECT_GE(last.tick, 4000u);
        for (size_t i = 0; i + 1 < probe.buffers.size(); ++i)
            EXPECT_TRUE(probe.buffers[i].songPlaying || probe.buffers[i].voices > 0) << "buffer " << i;
    }
}

// Two exports in a row each start from tick 0 and render the same sound.
TEST_F(Exporter, TwoExportsInARowRenderTheSameFromTickZero)
{
    RecordDeckPerformance(DeckPlaying, 3000);
    ProbeExporter first, second;
    ASSERT_EQ(first.Export(m_song, Path("First.wav").c_str()), 1);
    ASSERT_EQ(second.Export(m_song, Path("Second.wav").c_str()), 1);
    EXPECT_EQ(second.firstTick, 0u);
    ASSERT_EQ(first.buffers.size(), second.buffers.size());
    EXPECT_EQ(first.buffers[0].tick, second.buffers[0].tick);
    ASSERT_EQ(first.samples.size(), second.samples.size());
    size_t differ = 0;
    while (differ < first.samples.size() && first.samples[differ] == second.samples[differ]) ++differ;
    EXPECT_EQ(differ, first.samples.size()) << "the first difference, in samples";
}

// Every way out of an export gives the studio back its mixer (rate and
// synthesis loop as the performance settings say), a stopped song that the
// idle loop steps again, the live effect bank and the cursor.
TEST_F(Exporter, EveryWayOutRestoresTheRealTimeState)
{
    enum Way { Success, BeginFails, TargetFails, WriteFails };
    const struct {
        const char* name;
        Way way;
        int result;
    } ways[] = {{"success", Success, 1},
                {"Begin fails", BeginFails, 0},
                {"target test fails", TargetFails, 0},
                {"Write fails", WriteFails, 0}};
    const struct {
        bool rate44k, mmx;
        LONG rate;
    } mixers[] = {{false, false, 22050}, {true, true, 44100}};
    for (const auto& mixer : mixers) {
        for (const auto& w : ways) {
            SCOPED_TRACE(std::string(w.name) + " at " + std::to_string(mixer.rate));
            SetStudioMixer(mixer.rate44k, mixer.mmx);
            const std::string target = Path(w.way == TargetFails ? "Folder.wav" : "Out.wav");
            if (w.way == TargetFails) ::CreateDirectoryA(target.c_str(), nullptr);
            HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW);
            ::SetCursor(arrow);
            ProbeExporter probe;
            probe.beginResult = w.way == BeginFails ? 0 : 1;
            probe.writeResult = w.way == WriteFails ? 0 : 1;
            EXPECT_EQ(probe.Export(m_song, target.c_str()), w.result);
            EXPECT_EQ(g_MixerState.sampleRate, mixer.rate);
            EXPECT_EQ(g_MixerState.useMMX != 0, mixer.mmx);
            EXPECT_EQ(MixerError(), 0);
            EXPECT_FALSE(m_song->IsPlaying());
            EXPECT_FALSE(m_song->IsExporting());
            EXPECT_FALSE(m_synth.IsExporting());
            EXPECT_EQ(::GetCursor(), arrow);
            EXPECT_FALSE(FileExists(target + ".new"));
        }
    }
}

// A target that cannot be written is reported before anything is rendered,
// with its cause; a file that was there keeps its bytes.
TEST_F(Exporter, AnUnwritableTargetIsReportedWithItsCause)
{
    const std::string folder = Path("Taken.wav");
    ::CreateDirectoryA(folder.c_str(), nullptr);
    const size_t before = m_boxes.size();
    CWavExporter exporter;
    EXPECT_EQ(exporter.Export(m_song, folder.c_str()), 0);
    ASSERT_EQ(BoxesSince(before).size(), 1u);
    EXPECT_EQ(BoxesSince(before)[0], "Cannot Export to '" + folder + "'.\n\nThe file could not be accessed.");

    // A file another program holds open without sharing.
    const std::string locked = Path("Locked.wav");
    std::ofstream(locked, std::ios::binary) << "previous";
    HANDLE holder = ::CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    CWavExporter second;
    EXPECT_EQ(second.Export(m_song, locked.c_str()), 0);
    ::CloseHandle(holder);
    ASSERT_EQ(BoxesSince(before).size(), 2u);
    EXPECT_EQ(BoxesSince(before)[1], "Cannot Export to '" + locked + "'.\n\nAnother program has the file locked.");
    const std::vector<unsigned char> kept = ReadFileBytes(locked);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "previous");
    EXPECT_FALSE(FileExists(locked + ".new"));
}

// A failing step of the writer shows its message, then the closing RIFF
// step's when that fails too; the previous file stays as it was.
TEST_F(Exporter, AWriterFailureShowsItsMessagesAndKeepsThePreviousFile)
{
    RecordDeckPerformance(DeckPlaying, 2000);
    const struct {
        UINT fails[2];
        std::vector<std::string> messages;
    } cases[] = {
        {{153, 155},
         {"Wav File Error: Trouble advancing wave data.", "Wav File Error: Cannot Ascend out of the wave RIFF chunk!"}},
        {{151, 0}, {"Wav File Error: Trouble writing wave data."}},
        {{146, 0}, {"Wav File Error: Cannot write wave format data!"}},
        {{144, 0},
         {"Wav File Error: Cannot create output file!", "Wav File Error: Cannot Ascend out of the wave RIFF chunk!"}},
    };
    const std::string path = Path("Kept.wav");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.messages[0]);
        std::ofstream(path, std::ios::binary) << "previous";
        SetWavStepFault([&](UINT message) { return message == c.fails[0] || message == c.fails[1]; });
        const size_t before = m_boxes.size();
        CWavExporter exporter;
        EXPECT_EQ(exporter.Export(m_song, path.c_str()), 0);
        SetWavStepFault({});
        EXPECT_EQ(BoxesSince(before), c.messages);
        const std::vector<unsigned char> kept = ReadFileBytes(path);
        EXPECT_EQ(std::string(kept.begin(), kept.end()), "previous");
        EXPECT_FALSE(FileExists(path + ".new"));
        EXPECT_EQ(g_MixerState.sampleRate, 44100);
    }
}

}  // namespace

namespace {

// A file of the user's that happens to bear the name the export writes
// beside the target keeps its bytes, whether the export fails or succeeds.
TEST_F(Exporter, AFileNamedLikeTheWorkingCopyIsLeftAlone)
{
    RecordDeckPerformance(DeckPlaying, 2000);
    const std::string target = Path("Mix.wav");
    const std::string neighbour = target + ".new";
    for (const UINT fails : {153u, 0u}) {
        SCOPED_TRACE(fails);
        std::ofstream(neighbour, std::ios::binary) << "mine";
        SetWavStepFault([&](UINT message) { return message == fails; });
        CWavExporter exporter;
        EXPECT_EQ(exporter.Export(m_song, target.c_str()), fails ? 0 : 1);
        SetWavStepFault({});
        const std::vector<unsigned char> kept = ReadFileBytes(neighbour);
        EXPECT_EQ(std::string(kept.begin(), kept.end()), "mine");
    }
    EXPECT_EQ(Text(ReadFileBytes(target), 8), "WAVE");
}

// A target deep in folders, as long as the save dialog lets a name be,
// is written like any other.
TEST_F(Exporter, ALongTargetPathIsWritten)
{
    RecordDeckPerformance(DeckPlaying, 2000);
    std::string folder = m_dir;
    while (folder.size() < 200) {
        folder += "\\Folder of the mixes";
        ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
    }
    std::string target = folder + "\\";
    target += std::string(250 - target.size(), 'm') + ".wav";
    const size_t before = m_boxes.size();
    CWavExporter exporter;
    EXPECT_EQ(exporter.Export(m_song, target.c_str()), 1);
    EXPECT_EQ(BoxesSince(before), std::vector<std::string>{});
    const std::vector<unsigned char> bytes = ReadFileBytes(target);
    ASSERT_GE(bytes.size(), 46u + 32768u);
    EXPECT_EQ(Le32(bytes, 42), bytes.size() - 46);
}

}  // namespace


namespace {

// The effect chain's memory (an echo's delay line) does not carry from one
// export into the next: the same mix exported twice gives the same bytes.
TEST_F(Exporter, TheSameMixExportedTwiceGivesTheSameBytes)
{
    RecordDeckPerformance(DeckPlaying, 3000);
    MixerSetRealTimeDSPAlgorithm(0, kEffectDelay);
    std::vector<unsigned char> files[2];
    for (int i = 0; i < 2; ++i) {
        const std::string path = Path(i ? "Second.wav" : "First.wav");
        CWavExporter exporter;
        ASSERT_EQ(exporter.Export(m_song, path.c_str()), 1);
        files[i] = ReadFileBytes(path);
    }
    MixerSetRealTimeDSPAlgorithm(0, 0);
    ASSERT_EQ(files[0].size(), files[1].size());
    size_t differ = 0;
    while (differ < files[0].size() && files[0][differ] == files[1][differ]) ++differ;
    EXPECT_EQ(differ, files[0].size()) << "the first byte that differs";
}

}  // namespace

namespace {

// An export asked for while the studio is armed to record (the upload
// wizard asks at any time) renders the recorded performance and keeps it.
TEST_F(Exporter, AnExportWhileArmedToRecordKeepsThePerformance)
{
    RecordDeckPerformance(DeckPlaying, 3000);
    const size_t events = m_song->GetSession(0).GetCount();
    m_song->m_modeBits = kModePlayBack | kModeRecord;
    ProbeExporter probe;
    ASSERT_EQ(probe.Export(m_song, Path("Armed.wav").c_str()), 1);
    ASSERT_FALSE(probe.buffers.empty());
    EXPECT_GT(probe.buffers[0].rms, 100.0) << "the deck sounds";
    EXPECT_EQ(m_song->GetSession(0).GetCount(), events);
    EXPECT_TRUE(m_song->GetSession(0).HasContent());
}

}  // namespace
