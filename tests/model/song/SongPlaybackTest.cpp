// The whole song offline: inputs through the stack, the transport, takes
// and punch-in, rendering to MIDI and to sound through the offline mixer.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include "SongTestSupport.h"
#include "mixer/MixerState.h"
#include "mixer/ScratchController.h"
#include "mixer/Synth.h"
#include "model/DirectionTrack.h"
#include "model/KorvelEvent.h"
#include "model/MemMidiFile.h"
#include "model/PerformanceSwitches.h"
#include "model/Sample.h"
#include "model/SessionList.h"
#include "model/Trk.h"
#include "render/SongUI.h"

namespace songtest {
namespace {

struct MidiMessage {
    DWORD tick;
    BYTE status, data1, data2;
};

std::vector<MidiMessage> ReadStream(CMemMidiFile& stream)
{
    std::vector<MidiMessage> out;
    stream.Rewind();
    DWORD tick = 0;
    BYTE message[3] = {};
    while (stream.ReadEventBytes(tick, message) == 0)
        out.push_back({tick, message[0], message[1], message[2]});
    return out;
}

// Each event as "tick:type:deck:state".
std::vector<std::string> EventTexts(CSessionList& list)
{
    std::vector<std::string> out;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const CKorvelEvent* e = list.EventAt(pos);
        list.GetNext(pos);
        out.push_back(std::to_string(e->GetTime()) + ":" + std::to_string(e->GetType()) + ":" +
                      std::to_string(e->GetDeck()) + ":" + std::to_string(e->GetState()));
    }
    return out;
}

class SongPlaybackTest : public SongTest {
protected:
    void SetUp() override
    {
        SongTest::SetUp();
        m_song->SetSynth(&m_synth);
        g_ScratchController.SetFactoryDefaults();
    }
    void TearDown() override
    {
        m_synth.StopAll();
        SongTest::TearDown();
    }
    // Starts without a sound card, waiting for the first trigger.
    void StartWaiting()
    {
        ASSERT_EQ(m_song->StartPlayback(kInputNone, 0, 0xFFFFFFFF, 0), 0);
        ASSERT_TRUE(m_song->IsPlaying());
        ASSERT_TRUE(m_song->IsWaitingForTrigger());
    }
    void Press(int code) { ASSERT_EQ(m_song->QueueInput(code, kInputPress), 0); }
    void Release(int code) { ASSERT_EQ(m_song->QueueInput(code, kInputRelease), 0); }
    double RenderRms(int blocks)
    {
        std::vector<SHORT> block(MIXER_BLOCK_SAMPLES);
        double sum = 0;
        for (int b = 0; b < blocks; ++b) {
            MixerSynthesizeBlock(block.data());
            for (SHORT s : block)
                sum += double(s) * s;
        }
        return std::sqrt(sum / (blocks * MIXER_BLOCK_SAMPLES));
    }
    // Punch-in on deck 2 over ticks 1920-3840 of a performance of decks 2
    // and 5; the take sets deck 2's volume to 90 at tick 2500.
    void PunchDeckTwoOver(bool endsInsideRange);
    // A performance of decks 2 and 5, both loaded at tick 0 with their volume
    // 40 at tick 2000; when it goes on, deck 2 stops again at tick 6000.
    void RecordDecksTwoAndFive(bool goesOn);
    // A punch take on deck 2 alone over ticks 1920-3840 that sets deck 2's
    // volume at one tick.
    void PunchDeckTwo(DWORD tick, int volume);
    // A punch take over ticks 1920-3840 on the given decks; the hand acts
    // before each tick is processed.
    void PunchDecks(const std::vector<int>& decks, const std::function<void(DWORD)>& hand);
    void SetDeckVolume(int deck, int volume)
    {
        m_song->SetCurrentDeck(deck);
        m_song->SetVolume(deck, volume);
    }
    // The performance's volume events of a deck inside the punch range.
    std::vector<std::pair<DWORD, WORD>> VolumesInPunchRange(int deck);
    // The volume of a deck after the performance has played to a tick.
    int ReplayedVolume(int deck, DWORD until);
    // A take: deck 0's key held from the first trigger for a while.
    void RecordTake(DWORD ms)
    {
        m_song->m_modeBits = kModeRecord;
        StartWaiting();
        Press(0);
        Advance(ms);
        Release(0);
        Advance(200);
        m_song->Stop();
    }
    CSynth m_synth;
};

TEST_F(SongPlaybackTest, InputStackHoldsTwentyAndPopsLastFirst)
{
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(m_song->QueueInput(i, kInputPress), 0);
    EXPECT_EQ(m_song->QueueInput(99, kInputPress), -1);
    int code = 0, kind = 0;
    for (int i = 19; i >= 0; --i) {
        m_song->DequeueInput(code, kind);
        EXPECT_EQ(code, i);
    }
    m_song->DequeueInput(code, kind);
    EXPECT_EQ(code, kInputNone);
    EXPECT_EQ(kind, kInputPress);
}

TEST_F(SongPlaybackTest, FirstTriggerStartsTheClockAndPressReleaseInOnePassLeavesTheKeyUp)
{
    CTrk* track = LoadOn(0);
    StartWaiting();
    // An empty deck becomes current but does not start the clock.
    Press(5);
    Advance(1);
    EXPECT_EQ(m_song->GetCurrentDeck(), 5);
    EXPECT_TRUE(m_song->IsWaitingForTrigger());

    Press(0);
    Release(0);
    Advance(1);
    EXPECT_FALSE(m_song->IsWaitingForTrigger());
    EXPECT_FALSE(track->IsKeyHeld());
    EXPECT_EQ(m_song->GetPlatterATrack(), track);
}

TEST_F(SongPlaybackTest, TriggeredDeckSoundsThroughTheOfflineMixer)
{
    LoadOn(0);
    StartWaiting();
    EXPECT_EQ(RenderRms(20), 0.0);
    Press(0);
    Advance(20);
    EXPECT_GT(MixerActiveVoices(), 0);
    EXPECT_GT(RenderRms(20), 500.0);
}

// Quick browse, cut and the FX Studio's hand-back replace a deck's track
// while it sounds: the old track's voices end with it, and the next block
// reads nothing of the freed track.
TEST_F(SongPlaybackTest, ReplacingASoundingTrackEndsItsVoicesFirst)
{
    LoadOn(0);
    LoadOn(1);
    StartWaiting();
    Press(0);
    Press(1);
    Advance(20);
    ASSERT_GT(MixerActiveVoices(), 1);
    ASSERT_EQ(m_song->ReplaceDeckTrack(MakeTrack(120.0f, "other.trk"), 0, 1), 0);
    EXPECT_EQ(MixerActiveVoices(), 1) << "deck 1 keeps sounding";
    EXPECT_GT(RenderRms(20), 100.0);
    ASSERT_EQ(m_song->LoadTrackOnDeck(MakeTrack(120.0f, "third.trk"), 1, 1), 0);
    EXPECT_EQ(MixerActiveVoices(), 0);
    EXPECT_EQ(RenderRms(5), 0.0);
}

// The synthesizer's key map names the replaced track's samples until the
// next start: a key pressed in between must play the new track, never read
// the freed one.
TEST_F(SongPlaybackTest, KeyPressedAfterReplacingPlaysTheNewTrack)
{
    LoadOn(0);
    StartWaiting();
    Press(0);
    Advance(20);
    Release(0);
    Advance(20);
    for (int round = 0; round < 2; ++round) {
        CTrk* next = MakeTrack(120.0f, round ? "third.trk" : "other.trk");
        ASSERT_EQ(m_song->ReplaceDeckTrack(next, 0, 1), 0);
        EXPECT_EQ(m_synth.GetSample(0, 60), next->GetSample(0)) << round;
        Press(0);
        Advance(20);
        EXPECT_GT(MixerActiveVoices(), 0) << round;
        EXPECT_GT(RenderRms(20), 100.0) << round;
        Release(0);
        Advance(20);
    }
}

// A track already on a deck (or the extra track) cannot go on a second deck:
// freeing it from one deck would leave the other holding freed memory.
TEST_F(SongPlaybackTest, ATrackGoesOnOneDeckOnly)
{
    CTrk* track = LoadOn(3);
    EXPECT_EQ(m_song->LoadTrackOnDeck(track, 5, 1), -1);
    EXPECT_EQ(m_song->ReplaceDeckTrack(track, 5, 1), -1);
    EXPECT_EQ(m_song->GetDeckTrack(3), track);
    EXPECT_TRUE(m_song->IsDeckTrackEmpty(5));
    ASSERT_EQ(m_song->LoadTrackOnDeck(MakeTrack(120.0f, "other.trk"), 3, 1), 0);
    EXPECT_TRUE(m_song->IsDeckTrackEmpty(5));
}

// The render pass runs on its own thread while the user-interface thread
// replaces the sounding deck's track again and again.
TEST_F(SongPlaybackTest, ReplacingWhileAnotherThreadRendersReadsNoFreedTrack)
{
    LoadOn(0);
    StartWaiting();
    std::atomic<bool> done{false};
    std::thread renderer([&] {
        std::vector<SHORT> block(MIXER_BLOCK_SAMPLES);
        while (!done.load())
            MixerSynthesizeBlock(block.data());
    });
    for (int round = 0; round < 200; ++round) {
        Press(0);
        Advance(3);
        ASSERT_EQ(m_song->ReplaceDeckTrack(MakeTrack(120.0f, "other.trk"), 0, 1), 0);
        Release(0);
        Advance(1);
    }
    done = true;
    renderer.join();
}

TEST_F(SongPlaybackTest, PunchInIgnoresDecksOutsideTheTake)
{
    CTrk* track = LoadOn(3);
    StartWaiting();
    m_song->ArmPunch(1920, 3840);
    m_song->m_punchDecks[3] = 0;
    m_song->m_waitForTrigger = 0;
    DWORD tick = 2000;
    m_song->HandleEvent(3, kInputPress, &tick);
    EXPECT_FALSE(track->IsKeyHeld());
    m_song->m_punchDecks[3] = 1;
    m_song->HandleEvent(3, kInputPress, &tick);
    EXPECT_TRUE(track->IsKeyHeld());
    m_song->DisarmPunch();
}

TEST_F(SongPlaybackTest, HoldAllRestoresTheDecksExceptWhereATurntableScratches)
{
    CTrk* low = LoadOn(0);
    CTrk* high = LoadOn(9);
    StartWaiting();
    m_song->m_waitForTrigger = 0;
    struct Case { bool scratch0, scratch1; int lowLevel, highLevel; };
    // Turntable 1 (decks 0-7) scratching: only decks 8-15 come back.
    const Case cases[] = {{false, false, 75, 75}, {false, true, 10, 75}, {true, false, 75, 10}, {true, true, 10, 10}};
    // The turntables scratch the sound they captured: no track under them needed.
    ScratchSettings settings = g_ScratchController.GetSettings();
    settings.useTrackSample = 0;
    g_ScratchController.SetSettings(settings);
    ASSERT_EQ(g_ScratchController.AllocateBuffers(120.0f), 0);
    for (const Case& c : cases) {
        low->SetVolume(75);
        high->SetVolume(75);
        DWORD tick = 10;
        m_song->HandleEvent(kInputHoldAll, kInputPress, &tick);
        EXPECT_TRUE(low->IsSuspended() || !low->IsPlaying());
        low->SetVolume(10);
        high->SetVolume(10);
        for (SHORT t = 0; t < 2; ++t) {
            if (t == 0 ? c.scratch0 : c.scratch1)
                g_ScratchController.StartScratch(nullptr, t, tick, 1);
            else
                g_ScratchController.Release(t, tick);
        }
        m_song->HandleEvent(kInputHoldAll, kInputRelease, &tick);
        EXPECT_EQ(low->GetLevel(), c.lowLevel) << c.scratch0 << " " << c.scratch1;
        EXPECT_EQ(high->GetLevel(), c.highLevel) << c.scratch0 << " " << c.scratch1;
    }
    g_ScratchController.SetFactoryDefaults();
}

// Hold-all gives the tempo back exactly; a snapshot key recalls whole BPM.
TEST_F(SongPlaybackTest, HoldAllReleaseKeepsAFractionalTempo)
{
    LoadOn(0);
    StartWaiting();
    m_song->m_waitForTrigger = 0;
    m_song->SetTempo(120.5f);
    DWORD tick = 10;
    m_song->HandleEvent(kInputHoldAll, kInputPress, &tick);
    m_song->HandleEvent(kInputHoldAll, kInputRelease, &tick);
    EXPECT_FLOAT_EQ(m_song->GetTempo(), 120.5f);
    m_song->StoreSnapshot(m_song->m_snapshots[0]);
    m_song->RecallSnapshot(m_song->m_snapshots[0], 0, 0, 15);
    EXPECT_FLOAT_EQ(m_song->GetTempo(), 120.0f);
}

TEST_F(SongPlaybackTest, TransposeKeyAppliesAndSavesTransposes)
{
    CTrk* track = LoadOn(2);
    StartWaiting();
    m_song->m_waitForTrigger = 0;
    m_song->m_transposeEnabled = 0;
    m_song->m_savedTranspose[2] = 5;
    DWORD tick = 0;
    m_song->HandleEvent(kInputTranspose, kInputPress, &tick);
    EXPECT_EQ(track->GetTranspose(), 5);
    track->SetTranspose(7);
    m_song->HandleEvent(kInputTranspose, kInputRelease, &tick);
    EXPECT_EQ(track->GetTranspose(), 0);
    EXPECT_EQ(m_song->m_savedTranspose[2], 7);
}

TEST_F(SongPlaybackTest, RecallKeyPressAndReleaseRecallOnce)
{
    LoadOn(0);
    m_song->SetTempo(100.0f);
    m_song->StoreSnapshot(m_song->m_snapshots[0]);
    StartWaiting();
    DWORD tick = 0;
    m_song->HandleEvent(kInputRecallFirst, kInputPress, &tick);
    EXPECT_FALSE(m_song->IsWaitingForTrigger());
    EXPECT_EQ(m_song->GetTempo(), 100.0f);
    m_song->SetTempo(130.0f);
    m_song->HandleEvent(kInputRecallFirst, kInputRelease, &tick);
    EXPECT_EQ(m_song->GetTempo(), 130.0f);
}

TEST_F(SongPlaybackTest, EndInputWaitsForTheNextBarOrTheTail)
{
    LoadOn(0);
    StartWaiting();
    m_song->m_prefs.m_waitForDownbeat = 1;
    DWORD tick = 1000;
    m_song->HandleEvent(kInputEnd, kInputPress, &tick);
    EXPECT_EQ(m_song->m_endBarTick, 2880u);
    EXPECT_TRUE(m_song->m_endBarPending);
    m_song->ProcessTick(2879);
    EXPECT_TRUE(m_song->IsPlaying());
    m_song->ProcessTick(2880);
    EXPECT_FALSE(m_song->IsPlaying());
}

TEST_F(SongPlaybackTest, SeekOnAnEmptyPerformanceGivesTheDefaults)
{
    CTrk* track = LoadOn(4, 110.0f);
    track->SetVolume(20);
    track->SetPan(3);
    m_song->SetCrossfader(30);
    m_song->SeekSession(960);
    EXPECT_EQ(m_song->GetTempo(), 110.0f);
    EXPECT_EQ(m_song->GetCrossfader(), 100);
    EXPECT_EQ(track->GetLevel(), 75);
    EXPECT_EQ(track->GetPan(), 64);
    EXPECT_EQ(track->GetTranspose(), 0);
}

TEST_F(SongPlaybackTest, TakeNeverTriggeredIsDiscarded)
{
    LoadOn(0);
    m_song->GetSession(0).AddTail(new CKorvelEvent(960, SessionEventType::Crossfader, 0, WORD(50)));
    m_song->m_modeBits = kModeRecord;
    StartWaiting();
    Advance(50);
    m_song->Stop();
    EXPECT_TRUE(m_song->GetSession(0).IsEmpty());
}

TEST_F(SongPlaybackTest, RecordedTakeStartsWithEveryDeckAndReplaysToTheSameMidi)
{
    LoadOn(0);
    LoadOn(6);
    RecordTake(1500);
    CSessionList& list = m_song->GetSession(0);
    ASSERT_TRUE(list.HasContent());
    // The take starts with the complete state at tick 0: every deck's controls.
    int volumesAtZero = 0;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const CKorvelEvent* e = list.EventAt(pos);
        list.GetNext(pos);
        volumesAtZero += e->GetTime() == 0 && e->GetType() == SessionEventType::Volume;
    }
    EXPECT_EQ(volumesAtZero, 16);

    std::unique_ptr<CMemMidiFile> first(new CMemMidiFile), second(new CMemMidiFile);
    ASSERT_EQ(m_song->RenderPerformanceToMidi(first.get()), 0);
    ASSERT_EQ(m_song->RenderPerformanceToMidi(second.get()), 0);
    const std::vector<MidiMessage> a = ReadStream(*first), b = ReadStream(*second);
    ASSERT_GE(a.size(), 4u);
    EXPECT_EQ(a.size(), b.size());
    int noteOns = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].status & 0x0F, 0) << i;  // every message on channel 0
        EXPECT_NE(a[i].data2, 0x80) << i;       // note-off velocity 128 written as 127
        noteOns += (a[i].status & 0xF0) == 0x90 && a[i].data1 == 60;
        if (i < b.size()) {
            EXPECT_EQ(a[i].tick, b[i].tick) << i;
            EXPECT_EQ(a[i].status, b[i].status) << i;
            EXPECT_EQ(a[i].data1, b[i].data1) << i;
        }
    }
    EXPECT_GE(noteOns, 1);
    EXPECT_EQ(a[0].status, 0xE0);
    EXPECT_EQ(a[1].status, 0xB0);
}

TEST_F(SongPlaybackTest, RenderingToMidiEndsWithoutAnEndMarker)
{
    LoadOn(0);
    std::unique_ptr<CMemMidiFile> stream(new CMemMidiFile);
    // Empty performance.
    ASSERT_EQ(m_song->RenderPerformanceToMidi(stream.get()), 0);
    EXPECT_FALSE(m_song->IsPlaying());
    // A performance without its end marker.
    CSessionList& list = m_song->GetSession(0);
    list.AddTail(new CKorvelEvent(0, SessionEventType::Tempo, 120.0));
    list.AddTail(new CKorvelEvent(0, SessionEventType::DeckState, 0, WORD(0x103)));
    list.AddTail(new CKorvelEvent(960, SessionEventType::DeckState, 0, WORD(0x100)));
    ASSERT_EQ(m_song->RenderPerformanceToMidi(stream.get()), 0);
    EXPECT_FALSE(m_song->IsPlaying());
    EXPECT_GT(ReadStream(*stream).size(), 2u);
}

// A render plays the end as a live performance does: through the fade-out
// tail, or to the next downbeat of a seven-beat bar, or to the end marker;
// then the song is stopped as a live stop leaves it.
TEST_F(SongPlaybackTest, RenderingToMidiRunsUntilTheSongStops)
{
    const struct {
        const char* name;
        WORD fade, downbeat, beatsPerBar;
        DWORD stopTick;
    } cases[] = {
        {"fade-out tail", 1, 0, 4, 8010 + 3840},
        {"next downbeat", 0, 1, 7, 8010 + 7 * 480 - 8010 % 480},
        {"at the end marker", 0, 0, 4, 8010},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_song.reset(new CSong);
        m_song->SetSynth(&m_synth);
        LoadOn(0);
        CSessionList& list = m_song->GetSession(0);
        list.AddTail(new CKorvelEvent(0, SessionEventType::Tempo, 120.0));
        list.AddTail(new CKorvelEvent(0, SessionEventType::DeckState, 0, WORD(0x101)));
        list.AddTail(new CKorvelEvent(8000, SessionEventType::Volume, 0, WORD(80)));
        list.AppendEndMarker();
        m_song->m_prefs.m_fadeOutAtEnd = c.fade;
        m_song->m_prefs.m_waitForDownbeat = c.downbeat;
        m_song->m_prefs.m_endDelayTicks = 3840;
        m_song->m_beatsPerBar = c.beatsPerBar;
        std::unique_ptr<CMemMidiFile> stream(new CMemMidiFile);
        ASSERT_EQ(m_song->RenderPerformanceToMidi(stream.get()), 0);
        DWORD lastNoteOn = 0;
        for (const MidiMessage& m : ReadStream(*stream))
            if ((m.status & 0xF0) == 0x90)
                lastNoteOn = m.tick;
        EXPECT_EQ(m_song->GetTick(), c.stopTick + 1) << "the render ran through its stop tick";
        EXPECT_LE(lastNoteOn, c.stopTick);
        EXPECT_GT(lastNoteOn, 7000u) << "the deck plays on to its end";
        EXPECT_FALSE(m_song->IsPlaying());
        EXPECT_EQ(m_song->m_modeBits, 0) << "stopped as a live stop leaves the song";
    }
}

// "Fade-out at end" fades what the mixer puts out, on top of the song's
// master gain, and the next start plays at full level again.
TEST_F(SongPlaybackTest, FadeOutAtEndFadesTheOutput)
{
    LoadOn(0);
    CSessionList& list = m_song->GetSession(0);
    list.AddTail(new CKorvelEvent(0, SessionEventType::Tempo, 120.0));
    list.AddTail(new CKorvelEvent(0, SessionEventType::DeckState, 0, WORD(0x101)));
    list.AddTail(new CKorvelEvent(990, SessionEventType::Volume, 0, WORD(80)));
    list.AppendEndMarker();  // at 1000
    m_song->m_prefs.m_fadeOutAtEnd = 1;
    m_song->m_prefs.m_endDelayTicks = 3840;
    m_song->SetMasterGain(0.5);
    const struct {
        DWORD tick;
        double gain;
    } expected[] = {{900, 0.5}, {1500, 0.25}, {1750, 0.125}, {2500, 0.0}};
    for (int round = 0; round < 2; ++round) {
        m_song->m_modeBits = kModePlayBack;
        ASSERT_EQ(m_song->StartPlayback(kInputNone, 0, 0xFFFFFFFF, 0), 0);
        EXPECT_DOUBLE_EQ(g_MixerState.masterGain, 0.5) << round;
        m_song->m_waitForTrigger = 0;
        DWORD t = 0;
        for (const auto& e : expected) {
            for (; t <= e.tick; ++t) {
                m_song->m_currentTick = t;
                m_song->ProcessTick(t);
            }
            EXPECT_NEAR(g_MixerState.masterGain, e.gain, 0.002) << round << " @" << e.tick;
        }
        m_song->StopNow();
    }
}

// The performance looks at the current song's decks: a seek to 500 stops
// a loaded deck the performance starts only at 1000.
TEST_F(SongPlaybackTest, SeekStopsADeckThePerformanceStartsLater)
{
    LoadOn(2);
    CSessionList& list = m_song->GetSession(0);
    list.AddTail(new CKorvelEvent(0, SessionEventType::Tempo, 120.0));
    list.AddTail(new CKorvelEvent(1000, SessionEventType::DeckState, 2, WORD(0x101)));
    list.AppendEndMarker();
    WORD word = 0;
    list.GetDeckStateAt(2, word, 500);
    EXPECT_EQ(word, DeckLoaded);
    m_song->TriggerDeck(2);
    ASSERT_TRUE(m_song->GetDeckStateWord(2) & DeckPlaying);
    m_song->SeekSession(500);
    EXPECT_FALSE(m_song->GetDeckStateWord(2) & DeckPlaying);
    m_song->SeekSession(1000);
    EXPECT_TRUE(m_song->GetDeckStateWord(2) & DeckPlaying);
}

// With a renderer attached: the display shows the first beat and bar of
// every start (also one that starts on the beat the last one stopped on),
// and a start from a tick stands at that tick.
TEST_F(SongPlaybackTest, EveryStartDrawsItsFirstBeatFromItsStartTick)
{
    CSongUI ui;
    m_song->SetSongUI(&ui);
    for (DWORD startTick : {0u, 0u, 1920u}) {
        g_RendererCalls.clear();
        ASSERT_EQ(m_song->StartPlayback(kInputNone, startTick, 0xFFFFFFFF, 0), 0);
        EXPECT_EQ(m_song->GetTick(), startTick);
        m_song->UpdateDisplay();
        EXPECT_EQ(CountRendererCalls("Beat 1"), 1) << startTick;
        EXPECT_EQ(CountRendererCalls("Bar " + std::to_string(startTick / 1920 + 1)), 1) << startTick;
        m_song->UpdateDisplay();
        EXPECT_EQ(CountRendererCalls("Beat"), 1) << "the same beat is drawn once";
        m_song->StopNow();
    }
    m_song->SetSongUI(nullptr);
}

TEST_F(SongPlaybackTest, ReplayedCrossfaderMoveLandsWhereItWasRecorded)
{
    LoadOn(0);
    m_song->m_modeBits = kModeRecord;
    StartWaiting();
    Press(0);
    Advance(300);
    m_song->SetCrossfader(150);  // from the hand: stored as 153
    Advance(300);
    m_song->Stop();
    ASSERT_EQ(m_song->GetCrossfader(), 153);

    m_song->SetCrossfader(100);
    std::unique_ptr<CMemMidiFile> stream(new CMemMidiFile);
    ASSERT_EQ(m_song->RenderPerformanceToMidi(stream.get()), 0);
    EXPECT_EQ(m_song->GetCrossfader(), 153);
    EXPECT_NEAR(m_song->GetLeftGain(), 0.47, 1e-9);
}

TEST_F(SongPlaybackTest, StartPreparesEveryDecksTriggerPart)
{
    CTrk* track = LoadOn(6);
    CDirectionTrack* direction = track->GetTriggerPart();
    direction->SetWaiting(1);
    direction->SetLatchFlag(1);
    direction->SetReserved(0x1234);
    direction->SetReservedWord(0, 0x7777);
    StartWaiting();
    EXPECT_FALSE(direction->IsWaiting());
    EXPECT_FALSE(direction->GetLatchFlag());
    EXPECT_EQ(direction->GetPlayState(), TrackIdle);
    for (int d = 0; d < 16; ++d) {
        EXPECT_EQ(m_song->GetDeckTrack(d)->GetTriggerPart()->GetReservedWord(0), d) << d;
    }
    EXPECT_EQ(track->GetAccompaniment()->GetReserved(), 0x1234);
    EXPECT_EQ(m_song->m_deckPlayers[6].GetReserved(), 0x1234);
}

TEST_F(SongPlaybackTest, StartSilencesOnlyTheExtraTrackWhenAsked)
{
    CTrk* deck = LoadOn(0);
    m_song->m_extraTrack = MakeTrack(120.0f, "extra.trk");
    const BYTE deckVolume = deck->GetSample(0)->m_volume;
    ASSERT_NE(deckVolume, 0);
    for (int mute : {0, 1}) {
        g_PerformanceSwitches.muteExtraTrackAtStart = mute;
        m_song->m_extraTrack->GetSample(0)->SetVolume(99);
        ASSERT_EQ(m_song->Start(kInputStartNow), 0);
        EXPECT_EQ(m_song->m_extraTrack->GetSample(0)->m_volume, mute ? 0 : 99) << mute;
        EXPECT_EQ(deck->GetSample(0)->m_volume, deckVolume) << mute;
    }
    g_PerformanceSwitches.muteExtraTrackAtStart = 0;
}

// Both when the performance goes on past the punch range and when it ends
// inside it (its end marker goes, the events just before it stay).
TEST_F(SongPlaybackTest, PunchInReplacesOneDeckAndKeepsTheOthers)
{
    for (bool endsInsideRange : {false, true}) {
        SCOPED_TRACE(endsInsideRange ? "performance ends inside the range" : "performance goes on");
        m_synth.StopAll();
        m_song.reset(new CSong);
        m_song->SetSynth(&m_synth);
        PunchDeckTwoOver(endsInsideRange);
    }
}

void SongPlaybackTest::PunchDeckTwoOver(bool endsInsideRange)
{
    RecordDecksTwoAndFive(!endsInsideRange);
    PunchDeckTwo(2500, 90);
    EXPECT_EQ(VolumesInPunchRange(5), (std::vector<std::pair<DWORD, WORD>>{{2000, 40}}));
    EXPECT_EQ(VolumesInPunchRange(2), (std::vector<std::pair<DWORD, WORD>>{{2500, 90}}));
}

void SongPlaybackTest::RecordDecksTwoAndFive(bool goesOn)
{
    LoadOn(2);
    LoadOn(5);
    CSessionList& list = m_song->GetSession(0);
    list.AddTail(new CKorvelEvent(0, SessionEventType::Tempo, 120.0));
    for (int deck : {2, 5}) {
        list.AddTail(new CKorvelEvent(0, SessionEventType::DeckState, WORD(deck), WORD(0x100)));
        list.AddTail(new CKorvelEvent(2000, SessionEventType::Volume, WORD(deck), WORD(40)));
    }
    if (goesOn)
        list.AddTail(new CKorvelEvent(6000, SessionEventType::DeckState, 2, WORD(0x100)));
    list.AppendEndMarker();
}

void SongPlaybackTest::PunchDeckTwo(DWORD tick, int volume)
{
    PunchDecks({2}, [&](DWORD t) {
        if (t == tick)
            SetDeckVolume(2, volume);
    });
}

void SongPlaybackTest::PunchDecks(const std::vector<int>& decks, const std::function<void(DWORD)>& hand)
{
    m_song->ArmPunch(1920, 3840);
    for (int d = 0; d < 16; ++d)
        m_song->m_punchDecks[d] = std::count(decks.begin(), decks.end(), d) > 0;
    m_song->m_punchScratch = m_song->m_punchCrossfader = m_song->m_punchAutomation = 0;
    m_song->m_modeBits = kModeRecord | kModePlayBack;
    StartWaiting();
    m_song->m_waitForTrigger = 0;
    for (DWORD t = 0; t <= 4000; ++t) {
        hand(t);
        m_song->m_currentTick = t;
        m_song->ProcessTick(t);
    }
    m_song->StopNow();
}

std::vector<std::pair<DWORD, WORD>> SongPlaybackTest::VolumesInPunchRange(int deck)
{
    CSessionList& list = m_song->GetSession(0);
    std::vector<std::pair<DWORD, WORD>> out;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const CKorvelEvent* e = list.EventAt(pos);
        list.GetNext(pos);
        if (e->GetType() == SessionEventType::Volume && e->GetDeck() == deck && e->GetTime() >= 1920 &&
            e->GetTime() <= 3840)
            out.emplace_back(e->GetTime(), e->GetState());
    }
    return out;
}

int SongPlaybackTest::ReplayedVolume(int deck, DWORD until)
{
    m_song->m_modeBits = kModePlayBack;
    EXPECT_EQ(m_song->StartPlayback(kInputNone, 0, 0xFFFFFFFF, 0), 0);
    m_song->m_waitForTrigger = 0;
    for (DWORD t = 0; t <= until; ++t) {
        m_song->m_currentTick = t;
        m_song->ProcessTick(t);
    }
    const int volume = m_song->GetDeckVolume(deck);
    m_song->StopNow();
    return volume;
}

// A punch-in over a performance that changes the master gain replays that
// change without recording it again; the user's own change during the take
// is recorded once, in tick order, and the performance still ends at its end.
TEST_F(SongPlaybackTest, PunchInRecordsOnlyTheUsersOwnGainChanges)
{
    RecordDecksTwoAndFive(true);
    CSessionList& list = m_song->GetSession(0);
    list.InsertSorted(new CKorvelEvent(500, SessionEventType::MasterGain, 0, 0.5), 0, 0);
    list.RemoveEndMarkers();
    list.AddTail(new CKorvelEvent(8000, SessionEventType::Volume, 5, WORD(70)));
    list.AppendEndMarker();
    PunchDecks({2}, [&](DWORD t) {
        if (t == 3000)
            m_song->ChangeMasterGain(0.8);
    });
    EXPECT_EQ(ListOrderFault(list), "");
    std::vector<std::pair<DWORD, double>> gains;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const CKorvelEvent* e = list.EventAt(pos);
        list.GetNext(pos);
        if (e->GetType() == SessionEventType::MasterGain)
            gains.emplace_back(e->GetTime(), e->GetValue());
    }
    // The hand moves the gain while the song stands at tick 2999.
    EXPECT_EQ(gains, (std::vector<std::pair<DWORD, double>>{{500, 0.5}, {2999, 0.8}}));
    EXPECT_EQ(list.GetEndTick(), 8010u) << "the end marker stays behind the last event";
}

// Two decks punched in at once: each takes only its own moves from the take.
TEST_F(SongPlaybackTest, PunchInOfTwoDecksKeepsEachDecksOwnEvents)
{
    RecordDecksTwoAndFive(true);
    PunchDecks({2, 5}, [&](DWORD t) {
        if (t == 2500)
            SetDeckVolume(2, 90);
        if (t == 2600)
            SetDeckVolume(5, 30);
    });
    EXPECT_EQ(VolumesInPunchRange(2), (std::vector<std::pair<DWORD, WORD>>{{2500, 90}}));
    EXPECT_EQ(VolumesInPunchRange(5), (std::vector<std::pair<DWORD, WORD>>{{2600, 30}}));
    EXPECT_EQ(ListOrderFault(m_song->GetSession(0)), "");
}

// Play from a tick: the performance is sought there, the clock runs from it
// at once, and the crossfader gains the start found are kept for the stop.
TEST_F(SongPlaybackTest, PlayFromATickRunsTheClockFromThere)
{
    LoadOn(2);
    CSessionList& list = m_song->GetSession(0);
    list.AddTail(new CKorvelEvent(0, SessionEventType::Tempo, 120.0));
    list.AddTail(new CKorvelEvent(1000, SessionEventType::DeckState, 2, WORD(0x101)));
    list.AddTail(new CKorvelEvent(3000, SessionEventType::Volume, 2, WORD(40)));
    list.AppendEndMarker();
    m_song->m_modeBits = kModePlayBack;
    ASSERT_EQ(m_song->Play(kInputStartNow, 1920, 0xFFFFFFFF), 0);
    EXPECT_TRUE(m_song->IsPlaying());
    EXPECT_FALSE(m_song->IsWaitingForTrigger());
    EXPECT_NEAR(double(m_song->GetTick()), 1920.0, 1.0);
    EXPECT_TRUE(m_song->GetDeckStateWord(2) & DeckPlaying) << "the deck the performance started at 1000 plays";
    Advance(1200);  // 1152 ticks at 120 BPM: past the volume change at 3000
    EXPECT_GE(m_song->GetTick(), 3000u);
    EXPECT_EQ(m_song->GetDeckVolume(2), 40);
    m_song->Stop();
    EXPECT_FALSE(m_song->IsPlaying());
}

// A take, plain or punched in, whose start cannot open the sound card
// leaves the performance, the scratch recording and the modified flag as
// they were.
TEST_F(SongPlaybackTest, StartThatCannotOpenTheCardKeepsThePerformance)
{
    g_SongServices.openSoundCard = [] { return 0; };
    for (bool punch : {false, true}) {
        SCOPED_TRACE(punch ? "punch-in" : "plain take");
        m_song.reset(new CSong);
        m_song->SetSynth(&m_synth);
        RecordDecksTwoAndFive(true);
        CSessionList& list = m_song->GetSession(0);
        const std::vector<std::string> before = EventTexts(list);
        if (punch)
            m_song->ArmPunch(1920, 3840);
        m_song->m_modified = 0;
        m_song->m_modeBits = kModeRecord | kModePlayBack;
        EXPECT_EQ(m_song->Play(kInputStartNow, 0, 0xFFFFFFFF), -1);
        EXPECT_EQ(EventTexts(list), before);
        EXPECT_EQ(m_song->m_modified, 0);
        EXPECT_EQ(g_ScratchController.GetRecordingList(), nullptr);
        EXPECT_FALSE(m_song->IsPlaying());
        EXPECT_EQ(m_song->StartPlayback(kInputStartNow, 0, 0xFFFFFFFF, 0), -1);
        EXPECT_EQ(EventTexts(list), before);
        m_song->DisarmPunch();
    }
}

// A second punch-in on the same deck over the same range replaces the first
// one's events, whether the new take moves the deck's volume at the same tick
// or earlier; the deck outside the punch keeps its own.
TEST_F(SongPlaybackTest, SecondPunchInOverTheSameRangeReplacesTheFirst)
{
    const struct {
        DWORD tick;
        int volume;
    } secondTakes[] = {{2500, 60}, {2200, 60}};
    for (const auto& second : secondTakes) {
        SCOPED_TRACE("second take at tick " + std::to_string(second.tick));
        m_synth.StopAll();
        m_song.reset(new CSong);
        m_song->SetSynth(&m_synth);
        RecordDecksTwoAndFive(true);
        PunchDeckTwo(2500, 90);
        PunchDeckTwo(second.tick, second.volume);
        EXPECT_EQ(VolumesInPunchRange(2), (std::vector<std::pair<DWORD, WORD>>{{second.tick, WORD(second.volume)}}));
        EXPECT_EQ(VolumesInPunchRange(5), (std::vector<std::pair<DWORD, WORD>>{{2000, 40}}));
        for (int deck : {2, 5}) {
            m_song->SetCurrentDeck(deck);
            m_song->SetVolume(deck, 75);
        }
        EXPECT_EQ(ReplayedVolume(2, 3000), second.volume);
        EXPECT_EQ(ReplayedVolume(5, 3000), 40);
    }
}

// The same song used again: a second start plays like the first, and a
// second take replaces the first.
TEST_F(SongPlaybackTest, StartAfterStopPlaysAgain)
{
    CTrk* track = LoadOn(0);
    for (int round = 0; round < 2; ++round) {
        StartWaiting();
        Press(0);
        Advance(20);
        EXPECT_TRUE(track->IsKeyHeld()) << round;
        EXPECT_GT(RenderRms(20), 500.0) << round;
        Release(0);
        Advance(5);
        m_song->Stop();
        EXPECT_FALSE(m_song->IsPlaying()) << round;
        RenderRms(200);  // the release tails die away
    }
}

TEST_F(SongPlaybackTest, SecondTakeReplacesTheFirst)
{
    LoadOn(0);
    RecordTake(1500);
    std::unique_ptr<CMemMidiFile> first(new CMemMidiFile), second(new CMemMidiFile);
    ASSERT_EQ(m_song->RenderPerformanceToMidi(first.get()), 0);
    const int events = m_song->GetSession(0).GetCount();
    RecordTake(1500);
    ASSERT_EQ(m_song->RenderPerformanceToMidi(second.get()), 0);
    EXPECT_EQ(m_song->GetSession(0).GetCount(), events);
    const std::vector<MidiMessage> a = ReadStream(*first), b = ReadStream(*second);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].tick, b[i].tick) << i;
        EXPECT_EQ(a[i].status, b[i].status) << i;
    }
}

}  // namespace
}  // namespace songtest
