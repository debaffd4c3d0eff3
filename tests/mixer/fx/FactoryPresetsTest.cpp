// Every factory preset survives its file and audibly changes a signal.
#include <cmath>

#include "BankFixture.h"

// Each preset is checked twice: the loaded file against the preset built in memory, by geometry
// and slot types, then by ear through chain preset 0. A file that fails to load ends the whole
// test, while the other checks let the loop go on.
TEST_F(BankTest, FactoryPresetsLoadAndChangeTheSound) {
    for (int i = 0; i < kFactoryPresetCount; ++i) {
        const std::string path = m_dir + FactoryPresetFileName(i);
        CRealTimeDSPMaster master;
        ASSERT_EQ(LoadRfxFile(path.c_str(), &master), 1) << path;
        CRealTimeDSPMaster built;
        BuildFactoryPreset(i, built);
        EXPECT_EQ(master.m_geometry, built.m_geometry) << path;
        bool hasEffect = false;
        for (int s = 0; s < kFxSlotCount; ++s) {
            EXPECT_EQ(master.m_slots[s].GetType(), built.m_slots[s].GetType()) << path;
            hasEffect = hasEffect || master.m_slots[s].GetType() != kEffectNone;
        }
        EXPECT_TRUE(hasEffect) << path;

        ResetChain();
        master.LoadIntoMixer(0);
        MixerSetPreset(0);
        master.ApplyToMixer();
        master.EffectsOn();
        double difference = 0;
        for (int b = 0; b < 60; ++b) {
            Block in;
            // The phase counts samples across blocks, so the tones run on without a jump at block
            // edges. Their peak of 11000 fits a short.
            for (int k = 0; k < kFxBlockSamples; ++k)
                in[k] = static_cast<short>(8000 * std::sin((b * kFxBlockSamples + k) * 0.05) +
                                           3000 * std::sin((b * kFxBlockSamples + k) * 0.9));
            const Block out = Process(in);
            // Blocks 0 to 19 are left out; the 40 from 20 to 59 give the divisor below, so the
            // limit is a mean change of 100 per sample.
            if (b >= 20)
                for (int k = 0; k < kFxBlockSamples; ++k) difference += std::abs(out[k] - in[k]);
        }
        EXPECT_GT(difference / (40.0 * static_cast<double>(kFxBlockSamples)), 100.0) << path;
        MixerInitPresetLocked(0);
    }
}
