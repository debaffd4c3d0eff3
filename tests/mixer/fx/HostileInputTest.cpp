// Hostile and odd input to the effect chain and the bank: parameters that
// are no numbers or far out of range, a bank record that names one preset
// twice, banks of fewer than twelve presets with empty slots, a preset file
// that happens to be called "Disabled", long data forks, and states that
// belong to a pool rather than to the chain.
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>

#include "BankFixture.h"
#include "RfxBytes.h"
#include "engine/EchoEffect.h"
#include "mfc/MemFile.h"
#include "mixer/LockedDWordArray.h"

namespace {

std::vector<uint8_t> StoreBank(CRealTimeDSPPresets& bank) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        bank.Serialize(ar);
        ar.Close();
    }
    const UINT size = static_cast<UINT>(file.GetLength());
    std::vector<uint8_t> bytes(size);
    file.SeekToBegin();
    file.Read(bytes.data(), size);
    return bytes;
}

// The archive's cause, or 0 when the load went through.
int LoadBankCause(CRealTimeDSPPresets& bank, std::vector<uint8_t> bytes) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    try {
        bank.Serialize(ar);
    } catch (CArchiveException* e) {
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return 0;
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

}  // namespace

// The send gain and dry/wet mix are fractions: huge values are held to 1,
// negative ones to 0, and values that are no number change nothing. The
// chain then plays them without overflowing its 8.8 arithmetic.
TEST_F(ChainTest, SendGainAndMixAreHeldToFractions) {
    struct Case {
        float given, stored;
    } cases[] = {{1e10f, 1.0f}, {-3.0f, 0.0f}, {0.25f, 0.25f}, {kNaN, 0.25f}, {kInf, 0.25f}, {-kInf, 0.25f}};
    for (const Case& c : cases) {
        MixerSetFXGain(c.given);
        MixerSetFXMix(c.given);
        EXPECT_EQ(MixerGetFXGain(), c.stored) << c.given;
        EXPECT_EQ(MixerGetFXMix(), c.stored) << c.given;
    }
    MixerSetFXGain(1e10f);
    MixerSetFXMix(1e10f);
    GainSlot(0, 1.0f);
    SwitchOnSteady();
    EXPECT_EQ(Process(Constant(20000)), Constant(20000));  // mix 1: the effect path alone, at send gain 1
}

// A preset file whose parameter is no finite number is refused as a whole
// (the slot is then disabled by the bank) instead of reaching the chain.
TEST_F(ChainTest, RfxWithParametersThatAreNoNumbersIsRefused) {
    const std::string dir = testsupport::ScratchDir("mixer_fx_hostile_rfx") + "/";
    for (float bad : {kNaN, kInf, -kInf}) {
        for (int field = 0; field < 3; ++field) {
            Bytes b = MasterOwnRecord();
            b.Word(2).Word(0);
            std::vector<ParamBytes> params(6, ParamBytes{1.0f, 0, 0.0f, 1.0f, 0, 0});
            if (field == 0) params[2].value = bad;
            if (field == 1) params[2].minimum = bad;
            if (field == 2) params[2].maximum = bad;
            b.Append(SlotRecord(StandardTypeNames(), std::vector<std::string>(6, "Unused"), 4, params));
            for (int i = 1; i < 5; ++i) b.Append(EmptySlotRecord());
            WriteFileBytes(dir + "bad.rfx", b.data);
            CRealTimeDSPMaster master;
            EXPECT_EQ(LoadRfxFile((dir + "bad.rfx").c_str(), &master), 0) << bad << " in field " << field;
        }
    }
    // The same file with finite values loads.
    Bytes good = MasterOwnRecord();
    good.Word(2).Word(0);
    for (int i = 0; i < 5; ++i) good.Append(EmptySlotRecord());
    WriteFileBytes(dir + "good.rfx", good.data);
    CRealTimeDSPMaster master;
    EXPECT_EQ(LoadRfxFile((dir + "good.rfx").c_str(), &master), 1);
}

// The data fork counts blocks as widely as it is given them: past 32,767
// blocks it still writes inside its buffer and hands the whole batch over.
TEST_F(ChainTest, DataForkOfMoreThan32767Blocks) {
    struct Batch {
        int calls = 0;
        LONG blocks = 0;
        short last = 0;
    } batch;
    const LONG kBlocks = 40000;
    ASSERT_EQ(MixerEngageDataFork(kBlocks, &batch,
                                  [](LONG blocks, void* user, void* buffer) {
                                      Batch& b = *static_cast<Batch*>(user);
                                      ++b.calls;
                                      b.blocks = blocks;
                                      b.last = static_cast<short*>(buffer)[(blocks - 1) * kFxBlockSamples];
                                  }),
              0);
    MixerDSPDisable();  // the fork alone
    for (LONG i = 0; i < kBlocks; ++i) {
        Block b = Constant(static_cast<short>(i % 30000));
        MixerProcessBuffer(b.data());
    }
    EXPECT_EQ(batch.calls, 1);
    EXPECT_EQ(batch.blocks, kBlocks);
    EXPECT_EQ(batch.last, static_cast<short>((kBlocks - 1) % 30000));
    MixerDSPEnable();
}

// States handed over from a pool belong to the pool: the chain forgets them
// and never frees them, while the states it made itself it frees.
TEST_F(ChainTest, PoolStatesAreForgottenAndOwnStatesFreed) {
    const int32_t bytes = EchoStateSizeFor(0.75f, 2, 44100);
    std::unique_ptr<uint64_t[]> pool(new uint64_t[bytes / 8 + 1]);
    EchoState* pooled = EchoStatePlace(pool.get(), static_cast<size_t>(bytes), 0.75f, 2, 44100.0f);
    ASSERT_NE(pooled, nullptr);
    MixerSetPreset(2);
    MixerSetRealTimeDSPAlgorithm(0, kEffectDelay);  // the chain makes its own
    ASSERT_NE(g_FxChain.presets[2][0].echo, nullptr);
    EXPECT_TRUE(g_FxChain.presets[2][0].echo.owned);
    MixerSetBufferLocked(2, 0, kEffectDelay, pooled);  // replaces (and frees) it
    EXPECT_EQ(g_FxChain.presets[2][0].echo, pooled);
    EXPECT_FALSE(g_FxChain.presets[2][0].echo.owned);
    Process(Constant(1000));
    MixerDestroyAll();  // would free the pool's memory if it took it for its own
    EXPECT_EQ(g_FxChain.presets[2][0].echo, nullptr);
    MixerSetBufferLocked(2, 0, kEffectDelay, pooled);
    MixerInitPresetLocked(2);
    EXPECT_EQ(g_FxChain.presets[2][0].echo, nullptr);
}

// A bank record that lists one preset twice (a back reference) would put
// one object into two slots: it is refused with the archive's error and the
// bank in memory stays as it was.
TEST_F(BankTest, RecordNamingOnePresetTwiceIsRefused) {
    CRealTimeDSPPresets* bank = NewBank();
    auto* shared = new CRealTimeDSPMaster;
    shared->SetGeometry(4);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << WORD(2) << int(0);
        ar.WriteCount(2);
        ar.WriteObject(shared);
        ar.WriteObject(shared);  // stored again as a reference to the first
        CLockedDWordArray recording;
        recording.Serialize(ar);
        ar.WriteCount(0);
        ar.Close();
    }
    delete shared;
    const UINT size = static_cast<UINT>(file.GetLength());
    std::vector<uint8_t> bytes(size);
    file.SeekToBegin();
    file.Read(bytes.data(), size);
    EXPECT_EQ(LoadBankCause(*bank, bytes), CArchiveException::badIndex);
    EXPECT_EQ(bank->GetPresetCount(), 12);
    EXPECT_EQ(CString("Flange"), bank->GetSlotName(0));
    bank->UnloadAll();  // deleting the bank's presets deletes each once
}

// A mix whose bank holds fewer than 12 presets: the missing slots are filled
// from their files first, and then exactly the empty slots are disabled.
TEST_F(BankTest, ShortBankDisablesTheEmptySlotNotTheLastPreset) {
    std::filesystem::copy_file(m_dir + "Tunnel.rfx", m_dir + "EmptySpace.rfx");
    FakeEnvironment::settings["Effects|Slot #10"] = "EmptySpace.rfx";
    // A record of the first 4 presets only.
    CRealTimeDSPPresets* shortBank = NewBank();
    ASSERT_TRUE(shortBank->IsSlotEmpty(9));
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << WORD(2) << int(0);
        ar.WriteCount(4);
        for (int i = 0; i < 4; ++i) ar.WriteObject(shortBank->GetMaster(i));
        CLockedDWordArray recording;
        recording.Serialize(ar);
        ar.WriteCount(0);
        ar.Close();
    }
    const UINT size = static_cast<UINT>(file.GetLength());
    std::vector<uint8_t> bytes(size);
    file.SeekToBegin();
    file.Read(bytes.data(), size);

    CRealTimeDSPPresets* loaded = NewBank(false);
    loaded->ReloadSlots();  // the registry marks slot 10 empty
    ASSERT_EQ(LoadBankCause(*loaded, bytes), 0);
    EXPECT_EQ(loaded->GetPresetCount(), 12);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(loaded->IsSlotDisabled(i), i == 9 ? 1 : 0) << i;
    EXPECT_EQ(CString("Disabled"), loaded->GetSlotName(9));
}

// "Disabled" is only a name: a working preset file called Disabled.rfx loads
// and plays like any other, and the reload reports success.
TEST_F(BankTest, APresetNamedDisabledIsNotDisabled) {
    std::filesystem::copy_file(m_dir + "Flange.rfx", m_dir + "Disabled.rfx");
    FakeEnvironment::settings["Effects|Slot #2"] = "Disabled.rfx";
    CRealTimeDSPPresets* bank = NewBank(false);
    EXPECT_EQ(bank->ReloadSlots(), 1);
    EXPECT_EQ(CString("Disabled"), bank->GetSlotName(1));
    EXPECT_EQ(bank->IsSlotDisabled(1), 0);
    bank->SelectPreset(1);
    bank->EffectsOn();
    EXPECT_EQ(bank->IsEffectOn(), 1);
}

// A bank with its recordings on the heap starts with empty recordings, so a
// mix stores only what was recorded.
TEST_F(BankTest, HeapRecordingsStartEmpty) {
    CRealTimeDSPPresets* bank = NewBank();
    bank->AllocateRecording(0);
    EXPECT_EQ(bank->GetMainRecording().GetSize(), 0);
    EXPECT_EQ(bank->GetTake().GetSize(), 0);
    EXPECT_EQ(bank->HasRecording(), 0);
    const std::vector<uint8_t> stored = StoreBank(*bank);
    EXPECT_LT(stored.size(), 65536u);  // no 65,536 zero words
    bank->StartRecording(0, 0x7FFFFFFF);
    bank->SelectPreset(0);
    bank->EffectsOn();
    bank->MergeTake(0, 0x7FFFFFFF);
    EXPECT_EQ(bank->HasRecording(), 1);
}

// Slot parameters come straight from the caller (and from automation): every
// effect with values that are no number or far out of range in each of its
// six parameters still runs blocks without undefined arithmetic, and keeps
// the block's samples in range (the sanitizer build checks the arithmetic).
TEST_F(ChainTest, EveryEffectRunsWithHostileSlotParameters) {
    const short kinds[] = {kEffectFlange,  kEffectDelay,    kEffectReverb,    kEffectLowPass,
                           kEffectHighPass, kEffectBandPass, kEffectDistortion};
    const float hostile[] = {kNaN, kInf, -kInf, 1e10f, -1e10f, 0.0f, -1.0f};
    SwitchOnSteady();
    for (short kind : kinds) {
        for (float bad : hostile) {
            for (int param = 0; param < kFxParamCount; ++param) {
                float p[kFxParamCount] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.01f};
                p[param] = bad;
                MixerSetRealTimeDSPAlgorithm(0, kind);
                MixerSetRealTimeDSP(0, p[0], p[1], p[2], p[3], p[4], p[5]);
                for (int i = 0; i < 4; ++i) Process(StereoBlock(12000, -12000));
            }
        }
    }
    MixerSetRealTimeDSPAlgorithm(0, kEffectDistortion);
    MixerSetRealTimeDSP(0, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(Process(Constant(2000)), Constant(2000));  // the chain still plays afterwards
}
