#pragma once
// A preset bank over the factory presets written into a scratch folder,
// with the services faked and the clock in the test's hand.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ChainFixture.h"
#include "ServiceFakes.h"
#include "mixer/RealTimeDSPFactory.h"
#include "mixer/RealTimeDSPPool.h"
#include "mixer/RealTimeDSPPresets.h"
#include "mixer/VGlobal.h"
#include "tests/support/TestPaths.h"

struct FakeEnvironment {
    static DWORD now;
    static DWORD mhz;
    static std::map<std::string, std::string> settings;  // "subkey|value" -> text

    static CString Read(LPCTSTR subkey, LPCTSTR value, LPCTSTR def) {
        auto it = settings.find(std::string(subkey) + "|" + value);
        return it == settings.end() ? CString(def) : CString(it->second.c_str());
    }
    static DWORD Clock() { return now; }
    static DWORD Mhz() { return mhz; }
    static void Install() { SetDSPPresetEnvironment(DSPPresetEnvironment{Read, Mhz, Clock}); }
};

class BankTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetChain();
        AttachFakeServices();
        m_dir = testsupport::ScratchDir(std::string("mixer_fx_bank_") +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                "/";
        ASSERT_EQ(WriteFactoryPresets(m_dir.c_str()), kFactoryPresetCount);
        FakeEnvironment::now = 1000;
        FakeEnvironment::mhz = 0;
        FakeEnvironment::settings = {{"SWEV Prompt|Directory", m_dir}};
        FakeEnvironment::Install();
        g_SWEVPoolSize = 0x500000;
        FxPoolRenew(&g_SWEVPool);
    }

    void TearDown() override {
        for (CRealTimeDSPPresets* bank : m_banks) {
            bank->UnloadAll();
            delete bank;
        }
        m_banks.clear();
        for (short p = 0; p < kFxPresetCount; ++p) MixerInitPresetLocked(p);
        ResetChain();
        DetachFakeServices();
        SetDSPPresetEnvironment(DSPPresetEnvironment{});
    }

    // Factory preset i read from its file into master and made the chain's
    // preset 0, current, with its parameters pushed.
    void LoadFactoryIntoChain(int i, CRealTimeDSPMaster& master) {
        ASSERT_EQ(LoadRfxFile((m_dir + FactoryPresetFileName(i)).c_str(), &master), 1);
        master.LoadIntoMixer(0);
        MixerSetPreset(0);
        master.ApplyToMixer();
    }

    // A bank loaded from the slot files.
    CRealTimeDSPPresets* NewBank(bool load = true) {
        auto* bank = new CRealTimeDSPPresets;
        m_banks.push_back(bank);
        if (load) bank->ReloadSlots();
        return bank;
    }

    std::string m_dir;
    std::vector<CRealTimeDSPPresets*> m_banks;
};
