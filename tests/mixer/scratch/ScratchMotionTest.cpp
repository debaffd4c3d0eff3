// Scratch motion against the offline mixer: start, move, reversal, grab,
// release and cut, where a scratch starts in its buffer, the pitch that
// follows the hand, the events a recording keeps, and the sample a track
// gives.
#include "ScratchTestSupport.h"
#include "mixer/MixerState.h"
#include "mixer/OutputState.h"
#include "mixer/Synth.h"
#include "model/DirectionTrack.h"
#include "model/KorvelEvent.h"
#include "model/MemMidiFile.h"
#include "model/SessionList.h"
#include "model/Trk.h"

namespace scratchtest {
namespace {

struct Note {
    DWORD tick;
    BYTE key;
};

class ScratchMotionTest : public ScratchTest {
protected:
    void TearDown() override
    {
        g_pSynth = nullptr;  // the tests' synthesizers are gone by now
        for (CTrk* t : m_tracks)
            delete t;
        ScratchTest::TearDown();
    }
    // A loaded track on deck 0: one constant sample per key, a trigger
    // pattern of note-ons, and a loop of `loopTicks`.
    CTrk* MakeTrack(const std::vector<std::pair<BYTE, SHORT>>& samples, const std::vector<Note>& notes,
                    DWORD loopTicks, LONG length = 30000)
    {
        CTrk* track = new CTrk;
        m_tracks.push_back(track);
        EXPECT_EQ(track->CreateEmpty(1 << 20), 0);
        CVGlobal* previous = g_pCurrentPool;
        g_pCurrentPool = track->GetPool();
        CMemMidiFile* pattern = track->GetTriggerPart()->GetPattern();
        pattern->Reset(0, 1, TICKS_PER_BEAT);
        for (const Note& n : notes) {
            const BYTE on[3] = {0x90, n.key, 100};
            pattern->WriteEvent(n.tick, on);
        }
        pattern->FinishTrack();
        track->GetTriggerPart()->SetLoopLength(loopTicks);
        for (const auto& [key, value] : samples) {
            CSample* sample = new CSample;
            const std::vector<SHORT> pcm(static_cast<size_t>(length), value);
            EXPECT_TRUE(sample->SetPcm16(pcm.data(), static_cast<DWORD>(pcm.size()), 44100));
            sample->SetKeyRange(key, key);
            track->GetSamples().Add(sample);
        }
        g_pCurrentPool = previous;
        track->SetDeck(0);
        track->SetLoaded();
        return track;
    }
    // Starts deck 0 on a track of one loud constant sound, forwards at tick 0.
    void StartOnLoudTrack(SHORT direction = 1)
    {
        Allocate();
        CTrk* track = MakeTrack({{60, 12000}}, {{0, 60}}, 1920);
        ASSERT_TRUE(C().GetSettings().useTrackSample);
        C().StartScratch(track, 0, 0, direction);
        ASSERT_TRUE(C().IsScratching(0));
    }
    // Left and right of the rendered blocks after `skip` blocks.
    double RmsAfter(int skip, int blocks)
    {
        Render(skip);
        return Rms(Render(blocks));
    }
    std::vector<CTrk*> m_tracks;
};

TEST_F(ScratchMotionTest, AStartPlaysTheTrackSoundForwardsAtTheMinimumPitch)
{
    StartOnLoudTrack();
    const CScratchController::DeckState& state = C().GetDeckState(0);
    EXPECT_EQ(state.voiceDirection, 1);
    EXPECT_EQ(state.platter, 0.0);
    EXPECT_EQ(MixerGetScratchPitch(0), 128);
    EXPECT_EQ(C().GetDescriptor(0, 0).start, 0);
    EXPECT_EQ(C().GetDescriptor(0, 0).pitchStep, 128u);
    EXPECT_EQ(C().GetBuffer(0, 0)[0], 12000);
    EXPECT_EQ(MixerActiveVoices(), 2);
    Render(40);  // the voices' attack
    const std::vector<SHORT> out = Render(8);
    EXPECT_GT(Rms(out), 1000.0);
    EXPECT_EQ(out[200], out[201]);  // the left and right voices, panned apart, sound alike
}

TEST_F(ScratchMotionTest, AMoveSetsTheTargetAndTheGlideFollowsOnEveryOutput)
{
    StartOnLoudTrack();
    // Half the buffer in half a second: 11,008 samples in 0.5 s is 32,717,
    // smoothed by 0.3 from 0 to 22,901, limited to multiples of 128.
    C().Move(0, 480, 0.5);
    const CScratchController::DeckState& state = C().GetDeckState(0);
    EXPECT_EQ(state.pitchTarget, 22784);
    EXPECT_EQ(state.pitchIncrement, 65);  // (22,784 - 128) / 344 blocks
    EXPECT_EQ(state.platter, 0.5);
    Render(10);
    EXPECT_EQ(MixerGetScratchPitch(0), 128 + 10 * 64);
    // The waveOut and ASIO outputs render without the buses: the glide still steps.
    SHORT block[MIXER_BLOCK_SAMPLES];
    OutputRenderVoiceBlock(block);
    EXPECT_EQ(MixerGetScratchPitch(0), 128 + 11 * 64);
}

TEST_F(ScratchMotionTest, PitchFromTheDistanceTheHandCovered)
{
    EditSettings().filterRate = 0.0;
    m_edited.pitchQuantum = 1;
    ApplySettings();
    StartOnLoudTrack();
    C().Move(0, 480, 0.9);
    EXPECT_EQ(C().GetDeckState(0).pitchTarget, 58891);
    // From 0.9 to 0.1 the platter went on through the end: 0.2, not 0.8.
    C().Move(0, 960, 0.1);
    EXPECT_EQ(C().GetDeckState(0).pitchTarget, 13086);
    EXPECT_EQ(C().GetLastPitch(), 13086);
}

TEST_F(ScratchMotionTest, GesturesWithoutTimeBetweenKeepThePitch)
{
    StartOnLoudTrack();
    C().Move(0, 480, 0.5);
    const CScratchController::DeckState before = C().GetDeckState(0);
    for (DWORD time : {480u, 400u}) {
        C().Move(0, time, 0.7);
        EXPECT_EQ(C().GetDeckState(0).pitchTarget, before.pitchTarget) << time;
        EXPECT_EQ(C().GetDeckState(0).pitchIncrement, before.pitchIncrement) << time;
        EXPECT_EQ(C().GetDeckState(0).platter, before.platter) << time;
    }
    // One tick later (under one mixer block) the glide takes one block.
    C().Move(0, 401, 0.7);
    const LONG target = C().GetDeckState(0).pitchTarget;
    EXPECT_GT(target, 0);
    EXPECT_EQ(C().GetDeckState(0).pitchIncrement, target - MixerGetScratchPitch(0));
}

TEST_F(ScratchMotionTest, SettingsThatWouldDivideByZero)
{
    // A file or the dialog may set no pitch limit and no maximum pitch.
    EditSettings().pitchQuantum = 0;
    m_edited.maximumPitch = 0;
    ApplySettings();
    StartOnLoudTrack();
    C().Move(0, 480, 0.5);
    EXPECT_EQ(C().GetDeckState(0).pitchTarget, 22901);  // smoothed, not limited
    EXPECT_EQ(C().GetScratchSpeed(0), 1);
    C().Move(0, 960, -0.5);
    EXPECT_EQ(C().GetScratchSpeed(0), -1);
}

TEST_F(ScratchMotionTest, AReversalRestartsTheOppositeVoicesAtTheMatchingPlace)
{
    StartOnLoudTrack();
    C().Move(0, 480, -0.25);
    const CScratchController::DeckState& state = C().GetDeckState(0);
    EXPECT_EQ(state.voiceDirection, -1);
    EXPECT_TRUE(state.movingBackwards);
    EXPECT_EQ(state.platter, 0.75);
    EXPECT_EQ(C().GetDescriptor(0, 2).start, C().GetBufferSamples() * 3 / 4);
    EXPECT_EQ(C().GetDescriptor(0, 2).data, C().GetBuffer(0, 2));
    EXPECT_EQ(state.pitchIncrement, 128);
    // Half the maximum pitch backwards reads -50.
    MixerSetScratchPitch(C().GetSettings().maximumPitch / 2, 0);
    EXPECT_EQ(C().GetScratchSpeed(0), -50);
    C().Move(0, 960, 0.25);
    EXPECT_EQ(state.voiceDirection, 1);
    EXPECT_GT(C().GetScratchSpeed(0), 0);
}

TEST_F(ScratchMotionTest, CutModeSilencesStrokesAgainstTheStartingDirection)
{
    for (bool cut : {false, true}) {
        StartOnLoudTrack();
        if (cut)
            C().CutOn(0, 100);
        C().Move(0, 480, -0.25);
        // Past the released forward voices' fade, only the reversed ones sound.
        const double rms = RmsAfter(200, 20);
        if (cut)
            EXPECT_LT(rms, 1.0);
        else
            EXPECT_GT(rms, 1000.0);
        C().Release(0, 600);
        EXPECT_FALSE(C().IsCutOn());
    }
}

TEST_F(ScratchMotionTest, GrabReleasesTheVoicesAndFreezesThePitch)
{
    StartOnLoudTrack();
    C().Move(0, 480, 0.5);
    Render(5);
    C().Grab(0, 500);
    const LONG frozen = MixerGetScratchPitch(0);
    EXPECT_EQ(C().GetDeckState(0).voiceDirection, 0);
    EXPECT_TRUE(C().GetDeckState(0).grabbed);
    EXPECT_LT(RmsAfter(200, 10), 1.0);
    EXPECT_EQ(MixerGetScratchPitch(0), frozen);
    // The next move starts voices again.
    C().Move(0, 600, 0.6);
    EXPECT_EQ(C().GetDeckState(0).voiceDirection, 1);
    EXPECT_GT(RmsAfter(40, 8), 1000.0);
}

TEST_F(ScratchMotionTest, ReleaseStopsTheScratchAndRunsBackUpToSpeed)
{
    for (LONG rate : {0, 4096}) {
        EditSettings().startUpRate = rate;
        ApplySettings();
        StartOnLoudTrack();
        C().Move(0, 480, 0.5);
        C().Release(0, 600);
        EXPECT_FALSE(C().IsScratching(0));
        EXPECT_EQ(C().GetScratchSpeed(0), 0);
        const LONG before = MixerGetScratchPitch(0);
        Render(3);
        EXPECT_EQ(MixerGetScratchPitch(0), rate ? 128 + 3 * 4096 : before) << rate;
        EXPECT_LT(RmsAfter(300, 10), 1.0) << rate;
        // Moves and releases of a deck that is not scratching are ignored.
        C().Move(0, 700, 0.3);
        EXPECT_EQ(MixerActiveVoices(), 0);
    }
}

TEST_F(ScratchMotionTest, BackwardStarts)
{
    for (LONG forwardAlways : {1, 0}) {
        EditSettings().forwardStartAlways = forwardAlways;
        ApplySettings();
        StartOnLoudTrack(-3);
        const CScratchController::DeckState& state = C().GetDeckState(0);
        if (forwardAlways) {
            EXPECT_TRUE(state.forcedForward);
            EXPECT_EQ(state.voiceDirection, 1);
            EXPECT_EQ(C().GetDeckState(0).startDirection, 1);
        } else {
            // N - N - 11,025 is held at 0: the reversed sound from its start.
            EXPECT_EQ(state.voiceDirection, -1);
            EXPECT_EQ(state.platter, 1.0);
            EXPECT_EQ(C().GetLastStartPosition(), 0);
            EXPECT_EQ(C().GetDescriptor(0, 2).start, 0);
        }
        C().Release(0, 100);
    }
}

TEST_F(ScratchMotionTest, WhereACaptureStarts)
{
    struct Case {
        LONG mode;
        DWORD time;
        LONG bufferTicks;
        LONG start;
    } cases[] = {
        {2, 2400, 480, 10145},  // a = 240: half a beat to the next boundary, less the offset
        {2, 2640, 480, 0},      // on a beat: -880 is before the buffer
        {2, 100, 480, 0},       // before the ring's age
        {2, 2400, 240, 120},    // under a beat: the buffer's middle
        {1, 0, 480, 11008},
        {4, 0, 480, 11008},
        {3, 0, 480, 20 * 64 + 20},
        {0, 0, 480, 0},
    };
    for (const Case& c : cases) {
        EditSettings().useTrackSample = 0;
        m_edited.startMode = c.mode;
        m_edited.bufferTicks = c.bufferTicks;
        ApplySettings();
        Allocate();
        // A whole lap of the ring, the 21st block loud at its frame 20.
        FeedRing(0, 100, 20);
        std::vector<short> loud(MIXER_BLOCK_SAMPLES, 100);
        loud[40] = 20000;
        MixerCopyToLeftScratchBuffer(loud.data());
        FeedRing(0, 100, 1550 - 21);
        C().StartScratch(nullptr, 0, c.time, 1);
        EXPECT_EQ(C().GetLastStartPosition(), c.start) << c.mode << " " << c.time;
        C().Release(0, c.time + 10);
    }
}

TEST_F(ScratchMotionTest, TheTrackSampleNearestToTheLoopPosition)
{
    CSynth synth;
    g_pSynth = &synth;
    Allocate();
    struct Case {
        DWORD loopTicks;
        DWORD time;
        SHORT sound;
    } cases[] = {
        {1920, 900, 2000},        // nearest note-on: 960 (key 62)
        {1920, 1920 + 100, 1000}, // 100 into the second lap: 0 (key 60)
        {1920, 480, 1000},        // equally near 0 and 960: the first
        {100, 900, 1000},         // a loop under one beat: the first sample
        {40 * 480, 900, 1000},    // a loop too long to search: the first sample
    };
    for (const Case& c : cases) {
        CTrk* track = MakeTrack({{60, 1000}, {62, 2000}}, {{0, 60}, {960, 62}}, c.loopTicks);
        synth.MapSamples(track->GetSamples());
        C().StartScratch(track, 0, c.time, 1);
        EXPECT_EQ(C().GetBuffer(0, 0)[10], c.sound) << c.loopTicks << " " << c.time;
        C().Release(0, c.time);
    }
    // An unloaded track plays the deck's default sound.
    ASSERT_EQ(C().FillSoundBuffers(0, MakeSample(std::vector<SHORT>(5000, -3000))), 1);
    CTrk* empty = MakeTrack({{60, 1000}}, {{0, 60}}, 1920);
    empty->ClearLoaded();
    C().StartScratch(empty, 0, 0, 1);
    EXPECT_EQ(C().GetDescriptor(0, 0).data, C().GetBuffer(0, 0, true));
    EXPECT_EQ(C().StartScratch(nullptr, 1, 0, 1), 0.0);  // no track at all: nothing starts
    EXPECT_FALSE(C().IsScratching(1));
}

TEST_F(ScratchMotionTest, MonoPlaysOneCentredVoice)
{
    EditSettings().monoOutput = 1;
    ApplySettings();
    StartOnLoudTrack();
    EXPECT_EQ(MixerActiveVoices(), 1);
    EXPECT_EQ(C().GetDescriptor(0, 0).pan, g_PanTable[64]);
    const std::vector<SHORT> out = Render(4);
    EXPECT_EQ(out[100], out[101]);
}

TEST_F(ScratchMotionTest, ARecordingKeepsEveryGesture)
{
    Allocate();
    CTrk* track = MakeTrack({{60, 12000}}, {{0, 60}}, 1920);
    CSessionList list;
    C().BeginEventRecording(&list, 0);
    C().StartScratch(track, 1, 10, -2);
    C().Move(1, 20, -0.4);
    C().Grab(1, 30);
    C().CutOn(1, 35);
    C().Release(1, 40);
    C().EndEventRecording();
    C().StartScratch(track, 1, 50, 1);  // not recorded any more
    struct Expected {
        WORD type;
        DWORD time;
        WORD state;
        double value;
    } expected[] = {
        {SessionEventType::ScratchStart, 10, WORD(-2), 0.0}, {SessionEventType::ScratchMove, 20, 0, -0.4},
        {SessionEventType::ScratchGrab, 30, 0, 0.0},        {SessionEventType::ScratchCut, 35, 1, 0.0},
        {SessionEventType::ScratchRelease, 40, 0, 0.0},
    };
    ASSERT_EQ(list.GetCount(), 9 + 5);
    POSITION pos = list.FindIndex(9);
    for (const Expected& e : expected) {
        const CKorvelEvent* event = static_cast<CKorvelEvent*>(list.GetNext(pos));
        EXPECT_EQ(event->GetType(), e.type);
        EXPECT_EQ(event->GetTime(), e.time);
        EXPECT_EQ(event->GetDeck(), 1);
        EXPECT_EQ(event->GetState(), e.state);
        EXPECT_EQ(event->GetValue(), e.value);
    }
    list.Clear();
}

}  // namespace
}  // namespace scratchtest
