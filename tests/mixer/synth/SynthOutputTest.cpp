// The synthesizer's output under Wine (ALSA's null device): opening,
// pumping, failures, and a track previewed through it.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "mixer/EffectChain.h"
#include "mixer/MixerApi.h"
#include "mixer/MixerState.h"
#include "mixer/Synth.h"
#include "model/PerformanceSwitches.h"
#include "model/Sample.h"
#include "model/SampleTables.h"
#include "model/Trk.h"
#include "model/TrkMessages.h"

namespace {

// The window is made on the first call and then shared by the whole run. It has no WS_VISIBLE
// style, so it stays hidden and only gives the output a valid handle.
HWND Window()
{
    static HWND window = CreateWindowExA(0, "STATIC", "synth tests", WS_POPUP, 0, 0, 16, 16, nullptr, nullptr,
                                         GetModuleHandleA(nullptr), nullptr);
    return window;
}

// Messages land in two parallel vectors, so m_ids[i] and m_texts[i] belong to the same message. No
// mixer is opened in SetUp: a test that needs one calls UseOutput first.
class SynthOutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildSampleTables();
        SetTrackMessageHook([this](UINT id, const std::string& text) {
            m_ids.push_back(id);
            m_texts.push_back(text);
        });
        m_synth.SetOutputWindow(Window());
    }
    void TearDown() override
    {
        // The card closes while the mixer it draws on is still open. The hook captures this
        // fixture, so it goes before the fixture does, but after the closes, whose messages can
        // still be stored.
        m_synth.CloseSoundCard();
        MixerClose();
        SetTrackMessageHook(nullptr);
        // The switches are global: without this reset the output type of one test would carry over
        // into the next.
        g_PerformanceSwitches = PerformanceSwitches();
    }
    void UseOutput(MixerType type)
    {
        // The type is set before the reopen so that the new output comes up with it. A failed
        // assertion below leaves only this helper; the calling test runs on.
        g_PerformanceSwitches.outputType = type;
        m_synth.ReopenMixer();
        ASSERT_EQ(MixerError(), MIXER_OK);
        MixerDSPDisable();
    }
    CSynth m_synth;
    std::vector<UINT> m_ids;
    std::vector<std::string> m_texts;
};

TEST_F(SynthOutputTest, OpensPumpsAndCloses)
{
    UseOutput(MIXER_TYPE_DIRECTSOUND);
    ASSERT_EQ(m_synth.OpenSoundCard(), 1);
    EXPECT_TRUE(m_synth.IsCardOpen());
    EXPECT_FALSE(m_synth.IsWaveMode());
    LONG written = 0;
    // The device takes sound in real time, so the pumps are spread over at least 250 ms. Only the
    // sum must be positive: a single pump may find no room and write nothing.
    for (int i = 0; i < 50; ++i) {
        written += m_synth.PumpDirectSound();
        Sleep(5);
    }
    EXPECT_GT(written, 0);
    EXPECT_TRUE(m_ids.empty());
    m_synth.CloseSoundCard();
    EXPECT_FALSE(m_synth.IsCardOpen());
    EXPECT_EQ(m_synth.Fill(8, 8), 0);
}

TEST_F(SynthOutputTest, FailedOpenIsReportedAndLeavesTheCardClosed)
{
    MixerClose();  // the output cannot open without the mixer
    EXPECT_EQ(m_synth.OpenSoundCard(), 0);
    EXPECT_FALSE(m_synth.IsCardOpen());
    ASSERT_EQ(m_ids.size(), 1u);
    EXPECT_EQ(m_ids[0], 391u);
    EXPECT_EQ(m_texts[0], "Trouble filling Mixer. 258");
    m_synth.Pump();  // a closed card pumps nothing and reports nothing
    EXPECT_EQ(m_ids.size(), 1u);
}

// One code has a message of its own (726); 300 falls to the general message 391, which appends the
// number.
TEST_F(SynthOutputTest, ErrorTexts)
{
    m_synth.ReportMixerError(MIXER_DS_SETUP_FAILED);
    m_synth.ReportMixerError(300);
    ASSERT_EQ(m_ids.size(), 2u);
    EXPECT_EQ(m_ids[0], 726u);
    // rfind from position 0 answers 0 only for a prefix. The middle of this text is left
    // unchecked; only its start and its last four characters are compared.
    EXPECT_EQ(m_texts[0].rfind("Trouble initializing DirectSound.\n", 0), 0u);
    EXPECT_EQ(m_texts[0].substr(m_texts[0].size() - 4), "\");\n");
    EXPECT_EQ(m_ids[1], 391u);
    EXPECT_EQ(m_texts[1], "Trouble filling Mixer. 300");
}

// Every fill call of the mixer sets its error word (to 0 when it fills), so
// a marker left in that word shows whether a pump reached the mixer. The
// DirectSound pumps call it; in wave-out mode the output fills itself from
// its own callback and the pumps leave the mixer alone.
TEST_F(SynthOutputTest, PumpsCallTheMixerExceptInWaveOutMode)
{
    constexpr LONG kMarker = 77;  // no error the mixer sets itself
    struct Case {
        MixerType type;
        bool pumpsCallTheMixer;
    };
    for (const Case& c : {Case{MIXER_TYPE_DIRECTSOUND, true}, Case{MIXER_TYPE_WAVEOUT, false}}) {
        UseOutput(c.type);
        ASSERT_EQ(m_synth.OpenSoundCard(), 1) << c.type;
        EXPECT_EQ(m_synth.IsWaveMode(), c.type == MIXER_TYPE_WAVEOUT);
        EXPECT_FALSE(m_synth.IsTimedPump());
        const std::pair<const char*, std::function<void()>> pumps[] = {
            {"Pump", [this] { m_synth.Pump(); }},
            {"PumpFull", [this] { m_synth.PumpFull(); }},
            {"Fill", [this] { m_synth.Fill(8, 8); }},
        };
        for (const auto& pump : pumps) {
            // Set again before each pump, since a pump that fills overwrites it with MIXER_OK.
            MixerSetError(kMarker);
            pump.second();
            if (c.pumpsCallTheMixer)
                EXPECT_EQ(MixerError(), MIXER_OK) << pump.first;
            else
                EXPECT_EQ(MixerError(), kMarker) << pump.first;
        }
        EXPECT_TRUE(m_synth.IsCardOpen());
        m_synth.CloseSoundCard();
        // A closed card is not pumped either.
        MixerSetError(kMarker);
        m_synth.Pump();
        m_synth.PumpFull();
        EXPECT_EQ(MixerError(), kMarker);
    }
    EXPECT_TRUE(m_ids.empty());
}

TEST_F(SynthOutputTest, TrackPreviewPlaysAndStops)
{
    CVGlobal pool;
    ASSERT_TRUE(pool.ReserveMemoryPool(4 << 20));
    CVGlobal* previous = g_pCurrentPool;
    g_pCurrentPool = &pool;
    {
        // The inner scope destroys the track while the pool around it still exists.
        std::unique_ptr<CTrk> track(new CTrk);
        ASSERT_EQ(track->CreateEmpty(1 << 20), 0);
        // The pattern and the sample are built with the track's own pool current, then the test's
        // pool is put back.
        g_pCurrentPool = track->GetPool();
        CMemMidiFile* pattern = track->GetTriggerPart()->GetPattern();
        pattern->Reset(0, 1, TICKS_PER_BEAT);
        const BYTE on[3] = {0x90, 60, 127}, off[3] = {0x80, 60, 127};
        pattern->WriteEvent(0, on);
        pattern->WriteEvent(479, off);
        pattern->FinishTrack();
        // The length is taken from the pattern, so the events must be written and the track
        // finished first.
        track->GetTriggerPart()->SetLoopLengthFromPattern();
        CSample* sample = new CSample;
        std::vector<SHORT> pcm(44100, 3000);
        ASSERT_TRUE(sample->SetPcm16(pcm.data(), 44100, 44100));
        // The range holds just key 60, the key of the note written above, so that note finds this
        // one-second sample.
        sample->SetKeyRange(60, 60);
        track->GetSamples().Add(sample);
        g_pCurrentPool = &pool;

        UseOutput(MIXER_TYPE_DIRECTSOUND);
        track->SetSynth(&m_synth);
        track->BeginPreview(120.0f);
        track->Trigger();
        ASSERT_EQ(m_synth.OpenSoundCard(), 1);
        // The peak is kept because the voice need not sound at every tick.
        LONG most = 0;
        for (int i = 0; i < 100; ++i) {
            ASSERT_EQ(track->PreviewTick(), 1);
            most = std::max(most, m_synth.ActiveVoices());
            Sleep(2);
        }
        EXPECT_GE(most, 1);
        track->StopPreview();
        // A tick answers 1 while the preview runs and 0 once it is stopped. The card is found
        // closed without the test closing it.
        EXPECT_EQ(track->PreviewTick(), 0);
        EXPECT_FALSE(m_synth.IsCardOpen());
    }
    g_pCurrentPool = previous;
    pool.FreeMemoryPool();
}

}  // namespace
