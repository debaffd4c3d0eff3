// An export starts the effects again: every preset's state back to silence
// (delay lines, filter and damping memories, flange LFOs) and the presets'
// parameters back where they were stored, whatever played before, so that
// two exports of one mix are the same sound.
#include <vector>

#include "BankFixture.h"

namespace {

class EffectsRestartTest : public BankTest {
protected:
    void TearDown() override {
        MixerInitPresetLocked(0);
        BankTest::TearDown();
    }

    void Load(int factory) {
        ResetChain();
        LoadFactoryIntoChain(factory, m_master);
    }

    // The effects on, `before` blocks of music (what the studio played),
    // the restart, then what 300 blocks of other music sound like.
    std::vector<Block> PlayAfterRestart(int factory, int before) {
        Load(factory);
        MixerSetDSPOn();
        for (int b = 0; b < before; ++b) Process(Music(b));
        MixerRestartEffects();
        for (int b = 0; b < 9; ++b) Process(Constant(0));  // a fade-in ends
        std::vector<Block> out;
        for (int b = 0; b < 300; ++b) out.push_back(Process(Music(1000 + b)));
        return out;
    }

    CRealTimeDSPMaster m_master;
};

TEST_F(EffectsRestartTest, ARestartedPresetSoundsAsAFreshOne) {
    for (int i = 0; i < kFactoryPresetCount; ++i) {
        SCOPED_TRACE(FactoryPresetFileName(i));
        const std::vector<Block> fresh = PlayAfterRestart(i, 0);
        const std::vector<Block> restarted = PlayAfterRestart(i, 700);
        int firstDifferent = -1;
        for (size_t b = 0; b < fresh.size() && firstDifferent < 0; ++b)
            if (fresh[b] != restarted[b]) firstDifferent = static_cast<int>(b);
        EXPECT_EQ(firstDifferent, -1);
    }
}

// The restart reaches the states of every preset, not only the current one:
// a preset that played earlier and is selected later starts from silence.
TEST_F(EffectsRestartTest, EveryPresetIsRestartedNotOnlyTheCurrentOne) {
    CRealTimeDSPPresets* bank = NewBank();
    auto playSelected = [&](int preset, int blocks) {
        bank->SelectPreset(preset);
        bank->EffectsOn();
        for (int b = 0; b < blocks; ++b) Process(Music(b));
    };
    auto sound = [&]() {
        bank->SelectPreset(7);  // the echo and its low pass
        bank->EffectsOn();
        std::vector<Block> out;
        for (int b = 0; b < 200; ++b) out.push_back(Process(Music(500 + b)));
        return out;
    };
    MixerRestartEffects();
    Process(Constant(0));
    const std::vector<Block> first = sound();
    playSelected(7, 300);
    playSelected(3, 50);  // another preset is current when the restart comes
    MixerRestartEffects();
    Process(Constant(0));
    EXPECT_TRUE(sound() == first);
}

// The XY pad moves the parameters it is assigned to; going back to the
// loaded values undoes every such move, in the slots and in the master.
TEST_F(EffectsRestartTest, PadMovesAreUndoneBackToTheLoadedValues) {
    CRealTimeDSPPresets* bank = NewBank();
    for (int i = 0; i < kFactoryPresetCount; ++i) {
        SCOPED_TRACE(FactoryPresetFileName(i));
        CRealTimeDSPMaster stored;
        ASSERT_EQ(LoadRfxFile((m_dir + FactoryPresetFileName(i)).c_str(), &stored), 1);
        bank->SelectPreset(i);
        bank->EffectsOn();
        bank->OnXY(17, 23);
        bank->EffectsOff();
        bool moved = false;
        CRealTimeDSPMaster* master = bank->GetMaster(i);
        for (int s = 0; s < kFxSlotCount; ++s)
            for (int p = 0; p < kFxParamCount; ++p) moved = moved || master->m_slots[s].m_value[p] != stored.m_slots[s].m_value[p];
        EXPECT_TRUE(moved) << "the pad moves something in every factory preset";
        bank->ReturnToLoadedValues();
        for (int p = 0; p < kFxParamCount; ++p) EXPECT_EQ(master->m_value[p], stored.m_value[p]) << p;
        for (int s = 0; s < kFxSlotCount; ++s)
            for (int p = 0; p < kFxParamCount; ++p)
                EXPECT_EQ(master->m_slots[s].m_value[p], stored.m_slots[s].m_value[p]) << s << " " << p;
    }
}

// A preset disabled after loading (as the bank does to its "Empty" slots)
// is reset to no effects, with a send gain of its own: the values its file
// had belong to effects it no longer holds, and nothing returns to them.
TEST_F(EffectsRestartTest, ADisabledPresetKeepsWhatItWasResetTo) {
    CRealTimeDSPPresets* bank = NewBank();
    for (int i = 0; i < kFactoryPresetCount; ++i) {
        SCOPED_TRACE(FactoryPresetFileName(i));
        bank->SelectPreset(i);
        bank->DisableCurrent();
        CRealTimeDSPMaster* master = bank->GetMaster(i);
        float before[1 + kFxSlotCount][kFxParamCount];
        for (int p = 0; p < kFxParamCount; ++p) {
            before[0][p] = master->m_value[p];
            for (int s = 0; s < kFxSlotCount; ++s) before[1 + s][p] = master->m_slots[s].m_value[p];
        }
        bank->ReturnToLoadedValues();
        for (int p = 0; p < kFxParamCount; ++p) {
            EXPECT_EQ(master->m_value[p], before[0][p]) << p;
            for (int s = 0; s < kFxSlotCount; ++s) EXPECT_EQ(master->m_slots[s].m_value[p], before[1 + s][p]) << s << " " << p;
        }
    }
}

}  // namespace
