// The .trk record: exact bytes, every readable version, bad files.
#include <cstring>

#include "TrackTestSupport.h"
#include "common/TrackInfoBlock.h"
#include "model/Sample.h"
#include "model/Track.h"
#include "model/Trk.h"

namespace {

using tracktest::LoadCause;
using tracktest::Stored;

void Put(std::vector<BYTE>& out, const void* p, size_t n)
{
    out.insert(out.end(), static_cast<const BYTE*>(p), static_cast<const BYTE*>(p) + n);
}
template <class T>
void Put(std::vector<BYTE>& out, T value)
{
    Put(out, &value, sizeof value);
}

class TrackFileTest : public tracktest::PoolTest {
protected:
    void TearDown() override
    {
        for (CTrk* t : m_tracks)
            delete t;
        PoolTest::TearDown();
    }
    CTrk* NewTrack()
    {
        CTrk* t = new CTrk;
        m_tracks.push_back(t);
        return t;
    }
    // A track with a one-note trigger pattern and one 16-bit sample on key 60.
    CTrk* OneNoteTrack(const std::vector<SHORT>& pcm)
    {
        CTrk* t = NewTrack();
        EXPECT_EQ(t->CreateEmpty(1 << 20), 0);
        CVGlobal* previous = g_pCurrentPool;
        g_pCurrentPool = t->GetPool();
        CMemMidiFile* pattern = t->GetTriggerPart()->GetPattern();
        pattern->Reset(0, 1, TICKS_PER_BEAT);
        const BYTE on[3] = {0x90, 60, 127}, off[3] = {0x80, 60, 127};
        pattern->WriteEvent(0, on);
        pattern->WriteEvent(1919, off);
        pattern->FinishTrack();
        t->GetTriggerPart()->SetLoopLengthFromPattern();
        CSample* sample = new CSample;
        EXPECT_TRUE(sample->SetPcm16(pcm.data(), static_cast<DWORD>(pcm.size()), 44100));
        sample->SetKeyRange(60, 60);
        t->GetSamples().Add(sample);
        g_pCurrentPool = previous;
        t->SetPan(64);
        return t;
    }
    // Loads bytes into a new track; the cause, or -1 when it loaded.
    int Load(const std::vector<BYTE>& bytes, CTrk*& track)
    {
        track = NewTrack();
        return LoadCause(bytes, [&](CArchive& ar) { track->Serialize(ar); });
    }
    std::vector<CTrk*> m_tracks;
};

// A new empty track written as it is: every byte of the track's own fields
// by hand; the two part records as the parts write them.
TEST_F(TrackFileTest, EmptyTrackGoldenBytes)
{
    CTrk* track = NewTrack();
    ASSERT_EQ(track->CreateEmpty(100000), 0);
    const std::vector<BYTE> accompaniment = Stored([&](CArchive& ar) { track->GetAccompaniment()->Serialize(ar); });
    const std::vector<BYTE> trigger = Stored([&](CArchive& ar) { track->GetTriggerPart()->Serialize(ar); });
    const DWORD poolBytes = track->GetPoolSize(1.0);
    const std::vector<BYTE> bytes = Stored([&](CArchive& ar) { track->Serialize(ar); });

    std::vector<BYTE> expected;
    Put<WORD>(expected, 8);          // version
    Put<DWORD>(expected, poolBytes);
    Put<WORD>(expected, 0);          // key
    Put<double>(expected, 120.0);    // tempo
    Put<WORD>(expected, 16);         // sample bits
    Put<WORD>(expected, 44100);      // sample rate
    Put<BYTE>(expected, 75);         // volume
    Put<BYTE>(expected, 64);         // pan
    Put<WORD>(expected, 0);          // reserved
    Put<SHORT>(expected, 0);         // transpose
    Put<WORD>(expected, 50);         // swing
    Put<DWORD>(expected, 0);         // time offset
    for (int flag : {0, 0, 0, 0})    // load flags 3, 4, 2, 1 (CreateEmpty clears 3 and 4)
        Put<int>(expected, flag);
    for (double option : {0.0, 1.0, 1.0, 1.0})
        Put<double>(expected, option);
    Put(expected, accompaniment.data(), accompaniment.size());
    Put(expected, trigger.data(), trigger.size());
    for (int i = 0; i < 253; ++i)
        Put<double>(expected, 0.0);
    for (double v : {0.0, 0.0, 0.0})  // auto-pan, random pitch low and high
        Put<double>(expected, v);
    for (int i = 0; i < 24; ++i)
        Put<WORD>(expected, 0);
    Put<WORD>(expected, 2);
    Put<WORD>(expected, 0);  // no samples
    Put<BYTE>(expected, 0);  // empty information
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(bytes.size(), 2302u);
}

// Pieces of a stored track, to build every older and newer layout from.
struct TrackPieces {
    std::vector<BYTE> header;    // fields 1-12
    std::vector<BYTE> flags;     // 13-16
    std::vector<BYTE> options;   // 17-20
    std::vector<BYTE> parts;     // 21-22
    std::vector<BYTE> effects;   // 23-27
    std::vector<BYTE> samples;   // 29
    std::vector<BYTE> info;      // 28 / 30
};

TrackPieces Split(const std::vector<BYTE>& bytes, size_t partsBytes, size_t infoBytes)
{
    TrackPieces p;
    auto take = [&](size_t& at, size_t n) {
        std::vector<BYTE> piece(bytes.begin() + at, bytes.begin() + at + n);
        at += n;
        return piece;
    };
    size_t at = 0;
    p.header = take(at, 32);
    p.flags = take(at, 16);
    p.options = take(at, 32);
    p.parts = take(at, partsBytes);
    p.effects = take(at, 253 * 8 + 24 + 50);
    p.samples = take(at, bytes.size() - at - infoBytes);
    p.info = take(at, infoBytes);
    return p;
}

std::vector<BYTE> Assemble(const TrackPieces& p, WORD version)
{
    std::vector<BYTE> out;
    Put<WORD>(out, version);
    Put(out, p.header.data() + 2, 18);       // pool bytes .. sample bits
    if (version >= 5)
        Put(out, p.header.data() + 20, 2);   // sample rate
    Put(out, p.header.data() + 22, 10);
    if (version >= 6)
        Put(out, p.flags.data(), p.flags.size());
    if (version >= 7)
        Put(out, p.options.data(), p.options.size());
    Put(out, p.parts.data(), p.parts.size());
    if (version >= 7)
        Put(out, p.effects.data(), p.effects.size());
    if (version == 9)
        Put(out, p.info.data(), p.info.size());
    Put(out, p.samples.data(), p.samples.size());
    if (version == 8 || version == 10)
        Put(out, p.info.data(), p.info.size());
    return out;
}

TEST_F(TrackFileTest, EveryVersionFromFourToTenLoads)
{
    std::vector<SHORT> pcm(1000);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<SHORT>(i * 13);
    CTrk* source = OneNoteTrack(pcm);
    source->SetTempo(97.0f);
    source->SetSampleFormat(source->GetSampleBits(), 22050);
    source->SetKey(3);
    source->SetLoadFlag(2, 7);  // flag 3
    source->SetAutoPanStep(12);
    const std::string block = ScrambleTrackInfo("T=Title~V=604");
    source->SetInformation(block.c_str());
    const size_t partsBytes =
        Stored([&](CArchive& ar) { source->GetAccompaniment()->Serialize(ar); }).size() +
        Stored([&](CArchive& ar) { source->GetTriggerPart()->Serialize(ar); }).size();
    const std::string stored = TrackInfoStoredValue(block);
    const size_t infoBytes = 1 + stored.size();
    const std::vector<BYTE> bytes = Stored([&](CArchive& ar) { source->Serialize(ar); });
    const TrackPieces pieces = Split(bytes, partsBytes, infoBytes);
    ASSERT_EQ(Assemble(pieces, 8), bytes);

    for (WORD version = 4; version <= 10; ++version) {
        CTrk* track;
        ASSERT_EQ(Load(Assemble(pieces, version), track), -1) << version;
        EXPECT_EQ(track->GetFileVersion(), version);
        EXPECT_FLOAT_EQ(track->GetTempo(), 97.0f);
        EXPECT_EQ(track->GetSampleRate(), version >= 5 ? 22050 : 44100) << version;
        EXPECT_EQ(track->GetLoadFlag(2), version >= 6 ? 7 : 0) << version;  // key 3: flag 3 = 0 before 6
        EXPECT_EQ(track->GetLoadFlag(3), version >= 6 ? 0 : 1) << version;
        EXPECT_EQ(track->GetLoadFlag(0), 0);
        EXPECT_EQ(track->GetAutoPanStep(), version >= 7 ? 12 : 0) << version;
        const bool hasInfo = version >= 8;
        EXPECT_EQ(std::string(track->GetInformation().GetString()), hasInfo ? block : "") << version;
        ASSERT_EQ(track->GetSampleCount(), 1) << version;
        CSample* sample = track->GetSample(0);
        ASSERT_EQ(sample->GetSampleCount(), 1000u);
        EXPECT_EQ(std::memcmp(sample->GetData(), pcm.data(), 2000), 0);
        EXPECT_TRUE(track->IsLoaded());
        // The loader's pool: stored bytes + the older layout's reserve + 24,576.
        ASSERT_NE(track->GetPool(), nullptr);
        const DWORD reserve = version == 4 ? 6 : version == 5 ? 20 : version == 6 ? 2134 : version == 7 ? 2646 : 4;
        EXPECT_GE(track->GetPool()->GetNumBytes(), track->GetStoredPoolBytes() + reserve + 24576) << version;
    }
    // A version-9 file is written back as version 8 with its information at the end.
    CTrk* nine;
    ASSERT_EQ(Load(Assemble(pieces, 9), nine), -1);
    EXPECT_EQ(Stored([&](CArchive& ar) { nine->Serialize(ar); })[0], 8);

    for (WORD version : {0, 3, 11, 0xFFFF}) {
        std::vector<BYTE> wrong = bytes;
        std::memcpy(wrong.data(), &version, 2);
        CTrk* track;
        EXPECT_EQ(Load(wrong, track), CArchiveException::badSchema) << version;
    }
}

TEST_F(TrackFileTest, BadFilesFailCleanly)
{
    std::vector<SHORT> pcm(300, 5);
    CTrk* source = OneNoteTrack(pcm);
    source->SetInformation(ScrambleTrackInfo("A=Me~V=604").c_str());
    const std::vector<BYTE> bytes = Stored([&](CArchive& ar) { source->Serialize(ar); });
    for (size_t cut = 0; cut < bytes.size(); cut += (cut < 200 || cut > bytes.size() - 700) ? 1 : 37) {
        std::vector<BYTE> part(bytes.begin(), bytes.begin() + cut);
        CTrk* track;
        EXPECT_NE(Load(part, track), -1) << cut;
    }

    // An absurd pool size is a memory failure, not an attempt.
    std::vector<BYTE> hugePool = bytes;
    const DWORD huge = 0xFFFFFFF0u;
    std::memcpy(hugePool.data() + 2, &huge, 4);
    CTrk* track;
    EXPECT_EQ(Load(hugePool, track), 100);
    EXPECT_EQ(track->GetPool(), nullptr);

    // A huge sample count fails within the bytes there are.
    std::vector<BYTE> manySamples = bytes;
    const size_t countAt = bytes.size() - (1 + TrackInfoStoredValue(ScrambleTrackInfo("A=Me~V=604")).size()) -
                           (Stored([&](CArchive& ar) { source->GetSamples().Serialize(ar); }).size());
    ASSERT_EQ(manySamples[countAt], 1);
    manySamples[countAt] = 0xFE;
    manySamples[countAt + 1] = 0xFF;
    EXPECT_NE(Load(manySamples, track), -1);
}

// The stored time offset (bytes 28-31 of every version's header) is
// bounded where it is read: beyond the bound it is damage.
TEST_F(TrackFileTest, TimeOffsetBeyondItsBoundIsRefused)
{
    std::vector<SHORT> pcm(100, 7);
    const std::vector<BYTE> bytes = Stored([&](CArchive& ar) { OneNoteTrack(pcm)->Serialize(ar); });
    struct Case {
        LONG offset;
        bool loads;
    };
    for (const Case c : {Case{kMaxTimeOffset, true}, Case{-kMaxTimeOffset, true}, Case{kMaxTimeOffset + 1, false},
                         Case{-kMaxTimeOffset - 1, false}, Case{0x7FFFFFFF, false}, Case{LONG(0x80000000u), false}}) {
        SCOPED_TRACE(c.offset);
        std::vector<BYTE> edited = bytes;
        std::memcpy(edited.data() + 28, &c.offset, 4);
        CTrk* track;
        if (c.loads) {
            ASSERT_EQ(Load(edited, track), -1);
            EXPECT_EQ(track->GetTimeOffset(), c.offset);
            EXPECT_EQ(track->GetAccompaniment()->GetTimeOffset(), c.offset);
            EXPECT_EQ(track->GetTriggerPart()->GetTimeOffset(), c.offset);
        } else {
            EXPECT_EQ(Load(edited, track), CArchiveException::generic);
        }
    }
    // An offset set by hand is held within the same bound.
    CTrk* track;
    ASSERT_EQ(Load(bytes, track), -1);
    for (const LONG set : {LONG(0x7FFFFFFF), LONG(0x80000000u)}) {
        SCOPED_TRACE(set);
        track->SetTimeOffset(set);
        const LONG held = set > 0 ? kMaxTimeOffset : -kMaxTimeOffset;
        EXPECT_EQ(track->GetTimeOffset(), held);
        // Both parts hold the bounded offset too: they are what plays.
        EXPECT_EQ(track->GetAccompaniment()->GetTimeOffset(), held);
        EXPECT_EQ(track->GetTriggerPart()->GetTimeOffset(), held);
    }
}

// The sample array takes samples only, each once: a sample named twice
// would be deleted twice (or kept twice and freed twice), and an object of
// another class is refused before it is built.
TEST_F(TrackFileTest, SampleArrayTakesEachSampleOnce)
{
    std::vector<SHORT> pcm(100, 7);
    CTrk* source = OneNoteTrack(pcm);
    CObArray& samples = source->GetSamples();
    samples.Add(samples[0]);
    const std::vector<BYTE> repeated = Stored([&](CArchive& ar) { source->Serialize(ar); });
    samples.RemoveAt(1);
    CTrk* track;
    EXPECT_EQ(Load(repeated, track), CArchiveException::badIndex);
    EXPECT_EQ(track->GetSampleCount(), 0);

    // An empty track's file ends in an empty sample array and an empty
    // information string: put an array holding a pattern player in its place.
    CTrk* empty = NewTrack();
    ASSERT_EQ(empty->CreateEmpty(1 << 20), 0);
    std::vector<BYTE> foreignBytes = Stored([&](CArchive& ar) { empty->Serialize(ar); });
    foreignBytes.resize(foreignBytes.size() - 3);
    CTrack foreign;
    CObArray holdingAPlayer;
    holdingAPlayer.Add(&foreign);
    const std::vector<BYTE> array = Stored([&](CArchive& ar) { holdingAPlayer.Serialize(ar); });
    Put(foreignBytes, array.data(), array.size());
    Put<BYTE>(foreignBytes, 0);
    EXPECT_EQ(Load(foreignBytes, track), CArchiveException::badClass);
    EXPECT_EQ(track->GetSampleCount(), 0);
}

TEST_F(TrackFileTest, StoringSetsChannelZeroAndScramblesOnRequest)
{
    std::vector<SHORT> pcm(400, 1234);
    CTrk* source = OneNoteTrack(pcm);
    source->SetMidiChannel(5);
    source->SetScrambleOnStore(1);
    const std::vector<BYTE> bytes = Stored([&](CArchive& ar) { source->Serialize(ar); });
    EXPECT_EQ(source->GetSample(0)->GetMidiChannel(), 0);
    EXPECT_EQ(source->GetTriggerPart()->GetChannel(), 0);
    EXPECT_EQ(source->GetSample(0)->m_scramble, 0);
    // The PCM is not in the file as it is.
    const BYTE* plain = reinterpret_cast<const BYTE*>(pcm.data());
    EXPECT_EQ(std::search(bytes.begin(), bytes.end(), plain, plain + 64), bytes.end());
    CTrk* loaded;
    ASSERT_EQ(Load(bytes, loaded), -1);
    EXPECT_EQ(std::memcmp(loaded->GetSample(0)->GetData(), pcm.data(), 800), 0);
}

// The stored pool size covers everything the loader takes for the samples,
// also for a track of many small ones.
TEST_F(TrackFileTest, ManySmallSamplesFitTheStoredPoolSize)
{
    std::vector<SHORT> pcm(10, 3);
    CTrk* source = OneNoteTrack(pcm);
    CVGlobal* previous = g_pCurrentPool;
    g_pCurrentPool = source->GetPool();
    for (int i = 0; i < 127; ++i) {
        CSample* s = new CSample;
        ASSERT_TRUE(s->SetPcm16(pcm.data(), 10, 44100));
        source->GetSamples().Add(s);
    }
    g_pCurrentPool = previous;
    const std::vector<BYTE> bytes = Stored([&](CArchive& ar) { source->Serialize(ar); });
    CTrk* loaded;
    ASSERT_EQ(Load(bytes, loaded), -1);
    EXPECT_EQ(loaded->GetSampleCount(), 128);
}

// A track that already holds content gives it up (with its pool) before
// it loads or is made again.
TEST_F(TrackFileTest, ReusedTrackReplacesItsContent)
{
    std::vector<SHORT> pcm(500, 77);
    const std::vector<BYTE> bytes = Stored([&](CArchive& ar) { OneNoteTrack(pcm)->Serialize(ar); });
    CTrk* track = NewTrack();
    ASSERT_EQ(track->CreateEmpty(1 << 20), 0);
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(LoadCause(bytes, [&](CArchive& ar) { track->Serialize(ar); }), -1);
        ASSERT_EQ(track->GetSampleCount(), 1);
        EXPECT_EQ(track->GetSample(0)->GetSampleCount(), 500u);
    }
    ASSERT_EQ(track->CreateEmpty(1 << 20), 0);
    EXPECT_EQ(track->GetSampleCount(), 0);
    EXPECT_TRUE(track->IsLoaded());
}

// A stereo pair read from a file plays on its two sides at once: each side
// is panned from its own base pan when it is read, not centred until the
// pan is set again.
TEST_F(TrackFileTest, StereoPairIsPannedWhenRead)
{
    std::vector<SHORT> pcm(300, 500);
    CTrk* stored = OneNoteTrack(pcm);
    {
        CVGlobal* previous = g_pCurrentPool;
        g_pCurrentPool = stored->GetPool();
        CSample* right = new CSample;
        EXPECT_TRUE(right->SetPcm16(pcm.data(), 300, 44100));
        right->SetKeyRange(127, 127);
        stored->GetSamples().Add(right);
        g_pCurrentPool = previous;
    }
    std::strcpy(stored->GetSample(0)->m_source, "C:\\tmp\\temp.wav.left");
    stored->GetSample(0)->m_basePan = 0;
    stored->GetSample(1)->m_basePan = 198;
    stored->SetPan(63);
    const std::vector<BYTE> bytes = Stored([&](CArchive& ar) { stored->Serialize(ar); });
    CTrk* loaded = nullptr;
    ASSERT_EQ(Load(bytes, loaded), -1);
    ASSERT_EQ(loaded->GetSampleCount(), 2);
    CSample* left = loaded->GetSample(0);
    CSample* right = loaded->GetSample(1);
    EXPECT_EQ(left->m_pPartner, right);
    EXPECT_EQ(left->m_pan, 0);
    EXPECT_EQ(right->m_pan, 127);
    EXPECT_EQ(left->m_panLevel, g_PanTable[0]);
    EXPECT_EQ(right->m_panLevel, g_PanTable[127]);
}

}  // namespace
