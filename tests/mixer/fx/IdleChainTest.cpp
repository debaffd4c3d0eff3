// The chain while the effects are off: the studio renders it block after
// block while nothing plays, for as long as it idles. Silence in must give
// silence out, and no slot may build up a level on its own.
#include <string>
#include <vector>

#include "BankFixture.h"
#include "engine/EchoEffect.h"
#include "engine/FilterEffect.h"
#include "engine/ModDelayEffect.h"
#include "engine/MultiTapEffect.h"

namespace {

bool AllZero(const int32_t* samples, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        if (samples[i] != 0) return false;
    return true;
}

// Where a slot state of the preset holds anything but silence, or "" when
// every delay line, tap and filter memory is at rest.
std::string StateAwayFromRest(short preset) {
    for (short slot = 0; slot < kFxSlotCount; ++slot) {
        const MixerPresetSlots s = FxSnapshot(g_FxChain.presets[preset][slot]);
        const std::string at = "slot " + std::to_string(slot) + ": ";
        if (s.echo)
            for (int32_t c = 0; c < s.echo->channels; ++c)
                if (!AllZero(s.echo->lines[c].samples, s.echo->lines[c].length)) return at + "echo line";
        if (s.multiTap)
            for (int32_t t = 0; t < s.multiTap->tapCount; ++t)
                if (!AllZero(s.multiTap->taps[t].samples, s.multiTap->taps[t].capacity) || s.multiTap->damping[t] != 0)
                    return at + "reverb tap";
        if (s.flange && !AllZero(s.flange->buffer, s.flange->capacity)) return at + "flange buffer";
        if (s.filter)
            for (int32_t c = 0; c < s.filter[0].channels; ++c)
                if (s.filter[c].section.y1 != 0 || s.filter[c].section.y2 != 0) return at + "filter memory";
    }
    return "";
}

// The first block of `blocks` silent ones that comes out of the chain with
// anything in it, or -1.
int FirstSoundingIdleBlock(int blocks) {
    for (int b = 0; b < blocks; ++b)
        if (Process(Constant(0)) != Constant(0)) return b;
    return -1;
}

// About 45 seconds of idling.
const int kIdleBlocks = 31000;

class IdleChainTest : public BankTest {
protected:
    // Every factory preset, loaded as the bank loads it, and an echo slot at
    // the parameters the chain starts with (feedback 1, wet 1).
    struct Case {
        std::string name;
        int factory;  // -1: the bare echo
    };
    static std::vector<Case> Cases() {
        std::vector<Case> cases;
        for (int i = 0; i < kFactoryPresetCount; ++i) cases.push_back({FactoryPresetFileName(i), i});
        cases.push_back({"echo at the chain's initial parameters", -1});
        return cases;
    }

    void Load(const Case& c) {
        ResetChain();
        if (c.factory < 0) {
            MixerSetRealTimeDSPAlgorithm(0, kEffectDelay);
            return;
        }
        LoadFactoryIntoChain(c.factory, m_master);
    }

    // Whether the loaded preset holds an echo or a reverb.
    bool HasTail() const {
        for (const CRealTimeDSP& slot : m_master.m_slots)
            if (slot.GetType() == kEffectDelay || slot.GetType() == kEffectReverb) return true;
        return false;
    }

    // The effects on for a while of music, then off, the fade-out done.
    static void PlayThenSwitchOff() {
        MixerSetDSPOn();
        for (int b = 0; b < 400; ++b) Process(Music(b));
        MixerSetDSPOff();
        for (int b = 0; b < 8; ++b) Process(Constant(0));
    }

    void TearDown() override {
        MixerInitPresetLocked(0);
        BankTest::TearDown();
    }

    CRealTimeDSPMaster m_master;
};

TEST_F(IdleChainTest, SilenceStaysSilentHoweverLongTheEffectsIdle) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        Load(c);
        EXPECT_EQ(FirstSoundingIdleBlock(kIdleBlocks), -1);
        EXPECT_EQ(StateAwayFromRest(0), "");
    }
}

// The tails of what the effects were fed still sound once they are off, and
// then die away to silence for good.
TEST_F(IdleChainTest, TailsPlayOutAfterSwitchingOffThenRestAtZero) {
    for (const Case& c : Cases()) {
        if (c.factory < 0) continue;  // feedback 1 repeats for ever, as set
        SCOPED_TRACE(c.name);
        Load(c);
        PlayThenSwitchOff();
        int lastSounding = -1;
        for (int b = 0; b < kIdleBlocks; ++b)
            if (Process(Constant(0)) != Constant(0)) lastSounding = b;
        if (HasTail()) {
            EXPECT_GT(lastSounding, 20) << "the tail was cut off";
        }
        EXPECT_EQ(StateAwayFromRest(0), "");
        EXPECT_LT(lastSounding, kIdleBlocks / 2) << "still sounding after half the idle time";
        EXPECT_EQ(FirstSoundingIdleBlock(2000), -1);
    }
}

// An export asks for the restart with the effects off, while the tails of
// what the studio played may still ring: the restart ends them at once.
TEST_F(IdleChainTest, ARestartWithTheEffectsOffEndsTheTails) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        Load(c);
        PlayThenSwitchOff();
        MixerRestartEffects();
        EXPECT_EQ(FirstSoundingIdleBlock(200), -1);
        EXPECT_EQ(StateAwayFromRest(0), "");
    }
}

}  // namespace
