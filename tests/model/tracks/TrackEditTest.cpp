// Track edits: loop length, key remapping, note splitting, samples written
// as WAV files, and the preview's notes.
#include <fstream>
#include <memory>

#include "TrackTestSupport.h"
#include "mixer/Synth.h"
#include "model/PerformanceSwitches.h"
#include "model/Sample.h"
#include "model/Trk.h"
#include "tests/support/TestPaths.h"

namespace {

struct Event {
    DWORD tick;
    BYTE status, key, velocity;
    bool operator==(const Event& o) const
    {
        return tick == o.tick && status == o.status && key == o.key && velocity == o.velocity;
    }
};

std::vector<Event> Events(CMemMidiFile* pattern)
{
    std::vector<Event> events;
    pattern->Rewind();
    DWORD tick;
    BYTE m[3];
    while (pattern->ReadEventBytes(tick, m) == 0)
        events.push_back({tick, m[0], m[1], m[2]});
    return events;
}

void Fill(CMemMidiFile* pattern, const std::vector<Event>& events)
{
    pattern->Reset(0, 1, TICKS_PER_BEAT);
    for (const Event& e : events) {
        const BYTE m[3] = {e.status, e.key, e.velocity};
        pattern->WriteEvent(e.tick, m);
    }
    pattern->FinishTrack();
}

class TrackEditTest : public tracktest::PoolTest {
protected:
    // A track whose trigger pattern holds events and whose samples cover
    // the key ranges given.
    std::unique_ptr<CTrk> Track(const std::vector<Event>& trigger, const std::vector<std::pair<BYTE, BYTE>>& ranges,
                                const std::vector<Event>& accompaniment = {})
    {
        std::unique_ptr<CTrk> t(new CTrk);
        EXPECT_EQ(t->CreateEmpty(4 << 20), 0);
        CVGlobal* previous = g_pCurrentPool;
        g_pCurrentPool = t->GetPool();
        Fill(t->GetTriggerPart()->GetPattern(), trigger);
        t->GetTriggerPart()->SetLoopLengthFromPattern();
        if (!accompaniment.empty()) {
            Fill(t->GetAccompaniment()->GetPattern(), accompaniment);
            t->GetAccompaniment()->SetLoopLengthFromPattern();
        }
        for (auto range : ranges) {
            CSample* s = new CSample;
            std::vector<SHORT> pcm(200, static_cast<SHORT>(range.first * 100));
            EXPECT_TRUE(s->SetPcm16(pcm.data(), 200, 44100));
            s->SetKeyRange(range.first, range.second);
            s->m_keyTracking = 1;
            t->GetSamples().Add(s);
        }
        g_pCurrentPool = previous;
        return t;
    }
};

TEST_F(TrackEditTest, LoopBeatsCutBothPatterns)
{
    // Two bars: a note from 1800 to 2400 still sounds at the cut.
    const std::vector<Event> notes = {{0, 0x90, 60, 100}, {480, 0x80, 60, 0}, {1800, 0x90, 62, 100},
                                      {2400, 0x80, 62, 0}, {3839, 0x80, 64, 0}};
    auto t = Track(notes, {{60, 64}}, notes);
    t->GetTriggerPart()->SetLoopLength(3840);
    ASSERT_EQ(t->GetLoopBeats(), 8);
    t->SetLoopBeats(4);
    for (CTrack* part : {static_cast<CTrack*>(t->GetTriggerPart()), t->GetAccompaniment()}) {
        EXPECT_EQ(part->GetLoopLength(), 1920u);
        const std::vector<Event> cut = Events(part->GetPattern());
        ASSERT_FALSE(cut.empty());
        EXPECT_EQ(cut.back().tick, 1919u);
        EXPECT_EQ(cut.back().status & 0xF0, 0x80);
        EXPECT_EQ(cut.back().key, 62);
        for (const Event& e : cut)
            EXPECT_LT(e.tick, 1920u);
    }
}

TEST_F(TrackEditTest, RemapGivesEverySampleItsOwnKey)
{
    auto t = Track({{0, 0x90, 38, 100}, {10, 0xB1, 7, 100}, {20, 0xB0, 7, 90}, {100, 0x82, 60, 0}},
                   {{36, 40}, {60, 60}});
    t->SetPan(90);
    EXPECT_EQ(t->RemapSampleKeys(10), 12);
    EXPECT_EQ(t->GetSample(0)->GetKeyLow(), 10);
    EXPECT_EQ(t->GetSample(0)->GetKeyHigh(), 10);
    EXPECT_EQ(t->GetSample(1)->GetKeyLow(), 11);
    EXPECT_EQ(t->GetSample(1)->m_keyTracking, 0);
    EXPECT_EQ(t->GetSample(1)->m_basePan, 90);
    // Notes move to their keys on channel 0; other events stay only on channel 0.
    const std::vector<Event> expected = {{0, 0x90, 10, 100}, {20, 0xB0, 7, 90}, {100, 0x80, 11, 0}};
    EXPECT_EQ(Events(t->GetTriggerPart()->GetPattern()), expected);

    // Keys stop at 127.
    auto full = Track({{0, 0x90, 1, 1}}, {{1, 1}, {2, 2}, {3, 3}});
    EXPECT_EQ(full->RemapSampleKeys(126), 128);
    EXPECT_EQ(full->GetSample(2)->GetKeyLow(), 3);
}

TEST_F(TrackEditTest, SplitMakesASampleForEveryNote)
{
    // Notes A, B, C, then their note-offs in the same order.
    auto t = Track({{0, 0x90, 36, 100}, {100, 0x90, 37, 100}, {200, 0x90, 38, 100},
                    {300, 0x80, 36, 0}, {400, 0x80, 37, 0}, {500, 0x80, 38, 0}},
                   {{36, 37}, {38, 38}});
    CVGlobal* oldPool = t->GetPool();
    ASSERT_EQ(t->SplitNotesIntoSamples(1920), 0);
    ASSERT_EQ(t->GetSampleCount(), 3);
    EXPECT_NE(t->GetPool(), oldPool);
    const std::vector<Event> expected = {{0, 0x90, 0, 100}, {100, 0x90, 1, 100}, {200, 0x90, 2, 100},
                                         {300, 0x80, 0, 0}, {400, 0x80, 1, 0}, {500, 0x80, 2, 0}};
    EXPECT_EQ(Events(t->GetTriggerPart()->GetPattern()), expected);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t->GetSample(i)->GetKeyLow(), i);
        EXPECT_EQ(t->GetSample(i)->GetKeyHigh(), i);
    }
    EXPECT_EQ(reinterpret_cast<SHORT*>(t->GetSample(2)->GetData())[0], 3800);  // the sample of key 38
    EXPECT_TRUE(t->IsLoaded());
    // The same end again does nothing.
    CVGlobal* splitPool = t->GetPool();
    EXPECT_EQ(t->SplitNotesIntoSamples(1920), 0);
    EXPECT_EQ(t->GetPool(), splitPool);
}

TEST_F(TrackEditTest, SplitRefusesTooManyNotesAndLeavesTheTrack)
{
    struct Case {
        int notes;
        int result;
        size_t messages;
    } cases[] = {{1, 0, 0}, {129, -1, 1}, {128, -1, 1}};
    for (const Case& c : cases) {
        std::vector<Event> events;
        for (int i = 0; i < c.notes; ++i) {
            events.push_back({static_cast<DWORD>(i * 4), 0x90, 60, 100});
            events.push_back({static_cast<DWORD>(i * 4 + 2), 0x80, 60, 0});
        }
        auto t = Track(events, {{60, 60}});
        CVGlobal* pool = t->GetPool();
        CSample* sample = t->GetSample(0);
        m_messages.clear();
        EXPECT_EQ(t->SplitNotesIntoSamples(100000), c.result) << c.notes;
        EXPECT_EQ(m_messages.size(), c.messages) << c.notes;
        if (c.messages)
            EXPECT_EQ(m_messages[0], 243u);
        EXPECT_EQ(t->GetPool(), pool);
        ASSERT_EQ(t->GetSampleCount(), 1);
        EXPECT_EQ(t->GetSample(0), sample);
        EXPECT_EQ(Events(t->GetTriggerPart()->GetPattern()).size(), events.size());
    }
    // A note without a sample: no pattern, no message.
    auto unmapped = Track({{0, 0x90, 60, 1}, {1, 0x80, 60, 0}, {2, 0x90, 70, 1}, {3, 0x80, 70, 0}}, {{60, 60}});
    m_messages.clear();
    EXPECT_EQ(unmapped->SplitNotesIntoSamples(100), -1);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(TrackEditTest, SampleAsWaveNamedAfterTheFile)
{
    const std::string dir = testsupport::ScratchDir("edit.wav.dir");
    auto t = Track({{0, 0x90, 60, 1}}, {{60, 60}});
    t->SetPathName((dir + "/groove.trk").c_str());
    ASSERT_EQ(t->SaveSampleAsWave(nullptr, 0), 0);
    EXPECT_TRUE(std::ifstream(dir + "/groove.wav").good());
    t->SetPathName((dir + "/plain").c_str());
    ASSERT_EQ(t->SaveSampleAsWave(nullptr, 0), 0);
    EXPECT_TRUE(std::ifstream(dir + "/plain.wav").good());
    EXPECT_EQ(t->SaveSampleAsWave(nullptr, 1), -1);
}

// A previewed track that is unloaded takes its samples out of the
// synthesizer's key map: a later note on that key finds nothing, and no freed
// sample is touched (ASan).
TEST_F(TrackEditTest, UnloadingAPreviewedTrackLeavesNoSampleInTheKeyMap)
{
    MixerClose();
    MixerOpen(32, 44100);
    CSynth synth;
    {
        auto t = Track({{0, 0x90, 60, 127}, {960, 0x80, 60, 0x80}}, {{60, 60}});
        t->SetSynth(&synth);
        t->BeginPreview(120.0f);
        ASSERT_EQ(synth.GetSample(0, 60), t->GetSample(0));
    }
    EXPECT_EQ(synth.GetSample(0, 60), nullptr);
    synth.NoteOn(0, 60, 1.0, 1.0, 0, 0);
    synth.NoteOff(0, 60, 0);
    EXPECT_EQ(MixerActiveVoices(), 0);
}

// A track whose notes ring on after the synthesizer that started them has
// gone (a song played through a synthesizer of its own, then dropped): freeing
// the track still ends those voices, so no render reads its freed samples.
TEST_F(TrackEditTest, FreeingATrackEndsItsVoicesWithoutASynthesizer)
{
    MixerClose();
    MixerOpen(32, 44100);
    {
        auto t = Track({{0, 0x90, 60, 127}, {960, 0x80, 60, 0x80}}, {{60, 60}});
        {
            CSynth synth;
            t->SetSynth(&synth);
            t->BeginPreview(120.0f);
            synth.NoteOn(0, 60, 1.0, 1.0, 0, 0);
            synth.NoteOff(0, 60, 0x80);  // rings to its end
            t->SetSynth(nullptr);
        }
        ASSERT_EQ(MixerActiveVoices(), 1);
    }
    EXPECT_EQ(MixerActiveVoices(), 0);
    std::vector<SHORT> block(MIXER_BLOCK_SAMPLES);
    MixerSynthesizeBlock(block.data());
    MixerClose();
}

TEST_F(TrackEditTest, PreviewNotesReachTheSynthesizer)
{
    MixerClose();
    MixerOpen(32, 44100);
    CSynth synth;  // outlives the track that previews through it
    auto t = Track({{0, 0x90, 60, 127}, {960, 0x80, 60, 0x80}}, {{60, 60}});
    t->SetSynth(&synth);
    t->BeginPreview(120.0f);
    EXPECT_FLOAT_EQ(t->GetTicksPerMillisecond(), 0.96f);
    ASSERT_EQ(synth.GetSample(0, 60), t->GetSample(0));
    t->SetTranspose(5);
    const BYTE on[3] = {0x90, 60, 127};
    t->SendToSynth(on, 3, 0);
    EXPECT_EQ(t->GetTranspose(), 0);  // no random range: transpose 0
    EXPECT_EQ(MixerActiveVoices(), 1);
    EXPECT_EQ(t->GetSample(0)->m_activeVoices, 1);
    const BYTE off[3] = {0x80, 60, 0x80};
    t->SendToSynth(off, 3, 10);
    EXPECT_EQ(t->GetSample(0)->m_activeVoices, 0);
    EXPECT_EQ(MixerActiveVoices(), 1);  // it rings on

    // The trigger part's first note through the preview's own path.
    synth.StopAll();
    std::vector<SHORT> block(MIXER_BLOCK_SAMPLES);
    for (int i = 0; i < 50; ++i)
        MixerSynthesizeBlock(block.data());
    t->GetTriggerPart()->Trigger();
    t->PlayTriggerPart(0);
    EXPECT_EQ(MixerActiveVoices(), 1);
    MixerClose();
}

// A split while a preview has the track's samples mapped: the old samples go
// and so do their keys and voices, so the next note reaches no freed sample.
TEST_F(TrackEditTest, SplitWhileMappedLeavesNoOldSampleInTheKeyMap)
{
    MixerClose();
    MixerOpen(32, 44100);
    CSynth synth;
    auto t = Track({{0, 0x90, 36, 100}, {100, 0x90, 37, 100}, {300, 0x80, 36, 0}, {400, 0x80, 37, 0}},
                   {{36, 37}});
    t->SetSynth(&synth);
    t->BeginPreview(120.0f);
    CSample* old = t->GetSample(0);
    ASSERT_EQ(synth.GetSample(0, 36), old);
    synth.NoteOn(0, 36, 1.0, 1.0, 0, 0);
    ASSERT_EQ(MixerActiveVoices(), 1);
    ASSERT_EQ(t->SplitNotesIntoSamples(1920), 0);
    ASSERT_EQ(t->GetSampleCount(), 2);
    EXPECT_EQ(MixerActiveVoices(), 0);  // the voice read the freed data
    for (int key = 0; key < CSynth::kKeys; ++key) {
        CSample* mapped = synth.GetSample(0, key);
        EXPECT_TRUE(mapped == nullptr || mapped == t->GetSample(0) || mapped == t->GetSample(1)) << key;
    }
    synth.NoteOn(0, 36, 1.0, 1.0, 0, 0);
    synth.NoteOff(0, 36, 0);
    MixerClose();
}

// A preview starts from a clean trigger part: latch and waiting flags off,
// the reserved word shared with the accompaniment, the fills from the
// performance settings; the shell then latches the part.
TEST_F(TrackEditTest, PreviewStartsFromACleanTriggerPart)
{
    MixerClose();
    MixerOpen(32, 44100);
    CSynth synth;
    auto t = Track({{0, 0x90, 60, 127}, {960, 0x80, 60, 0x80}}, {{60, 60}});
    t->SetSynth(&synth);
    CDirectionTrack* trigger = t->GetTriggerPart();
    trigger->SetLatchFlag(1);
    trigger->SetWaiting(1);
    trigger->SetReserved(0x1234);
    const PerformanceSwitches saved = g_PerformanceSwitches;
    g_PerformanceSwitches.fillMin = 6;
    g_PerformanceSwitches.fillMax = 14;
    t->BeginPreview(120.0f);
    g_PerformanceSwitches = saved;
    EXPECT_FALSE(trigger->GetLatchFlag());
    EXPECT_FALSE(trigger->IsWaiting());
    EXPECT_EQ(t->GetAccompaniment()->GetReserved(), 0x1234);
    EXPECT_EQ(t->GetPreviewFill(0), 6);
    EXPECT_EQ(t->GetPreviewFill(1), 14);
    const WORD state = t->GetStateWord();
    t->SetLatch();
    EXPECT_TRUE(trigger->GetLatchFlag());
    EXPECT_EQ(t->GetStateWord(), state);  // the flag, not a state bit
    MixerClose();
}

}  // namespace
