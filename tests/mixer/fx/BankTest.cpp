// The preset bank: slots from their files, selection, on/off, disabling,
// slow processors and the bank record inside a mix.
#include <algorithm>
#include <filesystem>
#include <memory>

#include "BankFixture.h"
#include "RfxBytes.h"
#include "mfc/MemFile.h"
#include "mixer/LockedDWordArray.h"

namespace {

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// Stores the bank record into memory and returns its bytes.
std::vector<uint8_t> Store(CRealTimeDSPPresets& bank) {
    CMemFile file;
    {
        // The archive buffers what it writes, so it is closed before the file's length is taken;
        // an earlier reading could miss the tail of the record.
        CArchive ar(&file, CArchive::store);
        bank.Serialize(ar);
        ar.Close();
    }
    const UINT size = static_cast<UINT>(file.GetLength());
    std::vector<uint8_t> bytes(size);
    // Writing left the position at the end, so without this step the read would return nothing.
    file.SeekToBegin();
    file.Read(bytes.data(), size);
    return bytes;
}

// Takes the bytes by value so that the file has a writable buffer of its own, which outlives both
// file and archive. A record that is cut short leaves through the archive's exception, which the
// caller must catch.
void Load(CRealTimeDSPPresets& bank, std::vector<uint8_t> bytes) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    bank.Serialize(ar);
}

}  // namespace

TEST_F(BankTest, ReloadSlotsLoadsTheTwelveFactoryFiles) {
    CRealTimeDSPPresets* bank = NewBank(false);
    EXPECT_EQ(bank->ReloadSlots(), 1);
    EXPECT_EQ(bank->GetPresetCount(), 12);
    EXPECT_EQ(CString("Flange"), bank->GetSlotName(0));
    EXPECT_EQ(CString("VoltFuzz"), bank->GetSlotName(11));
    EXPECT_EQ(CString((m_dir + "DubDelay.rfx").c_str()), bank->GetSlotPath(7));
    EXPECT_EQ(bank->GetMaster(7)->m_slots[0].GetType(), kEffectDelay);
    // Every preset's pooled state is in its mixer table.
    EXPECT_EQ(g_FxChain.presets[7][0].echo, bank->GetMaster(7)->m_slots[0].GetStateObject());
    // Two null pointers would also pass the comparison above, so the state must exist as well.
    EXPECT_NE(g_FxChain.presets[7][0].echo, nullptr);
}

TEST_F(BankTest, MissingBadAndEmptySlotFiles) {
    WriteFileBytes(m_dir + "Bad.rfx", {1, 0, 200});
    std::filesystem::copy_file(m_dir + "Tunnel.rfx", m_dir + "EmptyRoom.rfx");
    // The setting names count from 1 and the bank from 0: "Slot #1" is index 0, "Slot #3" index 2
    // and "Slot #5" index 4. The first two cannot be loaded and make ReloadSlots return 0; the
    // third loads and keeps its name, but counts as empty.
    FakeEnvironment::settings["Effects|Slot #1"] = "Missing.rfx";
    FakeEnvironment::settings["Effects|Slot #3"] = "Bad.rfx";
    FakeEnvironment::settings["Effects|Slot #5"] = "EmptyRoom.rfx";
    CRealTimeDSPPresets* bank = NewBank(false);
    EXPECT_EQ(bank->ReloadSlots(), 0);
    EXPECT_EQ(CString("Disabled"), bank->GetSlotName(0));
    EXPECT_EQ(CString("Disabled"), bank->GetSlotName(2));
    EXPECT_EQ(CString("EmptyRoom"), bank->GetSlotName(4));
    EXPECT_EQ(bank->IsSlotEmpty(4), 1);
    EXPECT_EQ(bank->GetCurrentIndex(), 1);  // the first slot that loaded

    // A disabled slot ignores on/off and XY input.
    bank->SelectPreset(0);
    bank->EffectsOn();
    EXPECT_EQ(bank->IsEffectOn(), 0);

    // After a mix load the empty slot is disabled: send gain 0.7, no effects.
    CRealTimeDSPPresets* other = NewBank(false);
    // This bank reads the same settings, so its slot 4 is EmptyRoom too until the record replaces
    // it. The name Disabled below therefore comes from the load.
    other->ReloadSlots();
    Load(*other, Store(*bank));
    EXPECT_EQ(CString("Disabled"), other->GetSlotName(4));
    EXPECT_FLOAT_EQ(other->GetMaster(4)->m_value[0], 0.7f);
    EXPECT_EQ(other->GetMaster(4)->m_slots[0].GetType(), kEffectNone);
}

// An index past either end goes to the nearest preset, 20 to 11 and -3 to 0, and the mixer's
// current preset follows the bank's.
TEST_F(BankTest, SelectionClampsToTheBank) {
    CRealTimeDSPPresets* bank = NewBank();
    bank->SelectPreset(20);
    EXPECT_EQ(bank->GetCurrentIndex(), 11);
    EXPECT_EQ(g_FxChain.currentPreset, 11);
    bank->SelectPreset(-3);
    EXPECT_EQ(bank->GetCurrentIndex(), 0);
    EXPECT_NE(g_FakeSynth.GetLoadStartTime(), 0u);  // the load statistics were reset

    // A bank that has loaded nothing has no range to clamp to: the index stays 0 and there is no
    // current master, so callers have to expect null.
    CRealTimeDSPPresets* empty = NewBank(false);
    empty->SelectPreset(3);
    EXPECT_EQ(empty->GetCurrentMaster(), nullptr);
    EXPECT_EQ(empty->GetCurrentIndex(), 0);
}

TEST_F(BankTest, OnAndOffReachTheMixer) {
    CRealTimeDSPPresets* bank = NewBank();
    bank->SelectPreset(2);  // DuoPitch: the split routing
    EXPECT_EQ(MixerGetProcessingGeometry(), 5);
    bank->EffectsOn();
    // Switching on only leaves a request; the mixer takes it up with the next block, which is why
    // effectsOn is read after Process.
    EXPECT_EQ(g_FxChain.fadeInPending, 1);
    Process(Constant(0));
    EXPECT_EQ(g_FxChain.effectsOn, 1);
    bank->EffectsOff();
    EXPECT_EQ(g_FxChain.fadeOutPending, 1);
    // The bank answers from what was asked of it, so it reports off while the mixer's fade-out is
    // still pending.
    EXPECT_EQ(bank->IsEffectOn(), 0);
}

TEST_F(BankTest, DisableCurrentKeepsTheSendGainOnlyInThePreset) {
    CRealTimeDSPPresets* bank = NewBank();
    bank->SelectPreset(3);
    bank->DisableCurrent();
    EXPECT_EQ(CString("Disabled"), bank->GetSlotName(3));
    EXPECT_EQ(bank->IsCurrentSlotDisabled(), 1);
    EXPECT_FLOAT_EQ(bank->GetCurrentMaster()->m_value[0], 0.7f);
    // The 0.7 is written to the preset alone. The mixer keeps the gain of 1 it had, so disabling a
    // slot does not change the running send level.
    EXPECT_FLOAT_EQ(MixerGetFXGain(), 1.0f);
    EXPECT_EQ(g_Services.selectedButtons.back(), 3);
}

TEST_F(BankTest, BankRecordRoundTrip) {
    CRealTimeDSPPresets* bank = NewBank();
    bank->SelectPreset(5);
    // Two automation entries, so that the recording's length can be checked after the round trip.
    FxTriplesTo({{0, kFxStateTriple, 3}, {40, 0x00100020, 0}}, bank->GetMainRecording());
    const std::vector<uint8_t> bytes = Store(*bank);

    // Left unloaded, so that whatever the comparisons find in the copy came from the record and
    // not from the slot files.
    CRealTimeDSPPresets* copy = NewBank(false);
    Load(*copy, bytes);
    EXPECT_EQ(copy->GetPresetCount(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(copy->GetSlotName(i), bank->GetSlotName(i));
        EXPECT_EQ(copy->GetMaster(i)->m_geometry, bank->GetMaster(i)->m_geometry);
        for (int s = 0; s < kFxSlotCount; ++s)
            EXPECT_EQ(copy->GetMaster(i)->m_slots[s].GetType(), bank->GetMaster(i)->m_slots[s].GetType());
    }
    EXPECT_EQ(FxTriplesFrom(copy->GetMainRecording()).size(), 2u);
    // The mixer tables hold the copy's pooled state.
    EXPECT_EQ(g_FxChain.presets[7][0].echo, copy->GetMaster(7)->m_slots[0].GetStateObject());
    EXPECT_NE(g_FxChain.presets[7][0].echo, nullptr);
    // Stored again, the record is the same but for the current index: a
    // loaded bank selects its first preset.
    EXPECT_EQ(copy->GetCurrentIndex(), 0);
    const std::vector<uint8_t> again = Store(*copy);
    // Equal sizes are required first, because the comparison below walks both buffers by the
    // length of one.
    ASSERT_EQ(again.size(), bytes.size());
    // The record opens with a 2-byte WORD and the 4-byte current index, 5 in the first record and
    // 0 in the second. Skipping these 6 bytes leaves the part that has to match.
    EXPECT_TRUE(std::equal(again.begin() + 6, again.end(), bytes.begin() + 6));
}

// A mix saved after the pad moved holds the moved values. An export
// returns the presets to their stored values, so the mix just saved and the
// same mix opened again must return to the same ones: those in its record.
TEST_F(BankTest, AMixJustSavedReturnsToTheValuesItsRecordHolds) {
    CRealTimeDSPPresets* bank = NewBank();
    for (int i = 0; i < kFactoryPresetCount; ++i) {
        bank->SelectPreset(i);
        bank->EffectsOn();
        bank->OnXY(17, 23);
        bank->EffectsOff();
    }
    // The order matters: the pads have moved and nothing has been returned yet, so the record
    // takes the moved values. Storing must also make them the values this bank returns to, or it
    // would go back to those of the slot files and differ from the reopened one.
    const std::vector<uint8_t> bytes = Store(*bank);
    CRealTimeDSPPresets* reopened = NewBank(false);
    Load(*reopened, bytes);
    bank->ReturnToLoadedValues();
    reopened->ReturnToLoadedValues();
    for (int i = 0; i < kFactoryPresetCount; ++i) {
        SCOPED_TRACE(FactoryPresetFileName(i));
        const CRealTimeDSPMaster* saved = bank->GetMaster(i);
        const CRealTimeDSPMaster* opened = reopened->GetMaster(i);
        for (int p = 0; p < kFxParamCount; ++p) {
            // Compared exactly, since the record has to carry the floats without rounding.
            EXPECT_EQ(saved->m_value[p], opened->m_value[p]) << p;
            for (int s = 0; s < kFxSlotCount; ++s)
                EXPECT_EQ(saved->m_slots[s].m_value[p], opened->m_slots[s].m_value[p]) << s << " " << p;
        }
    }
}

TEST_F(BankTest, OversizedRecordKeepsTwelvePresetsAndANegativeIndexSelectsTheFirst) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // Builds by hand the layout that Serialize reads: a WORD, the current index, the counted
        // presets, then the counted automation and names.
        ar << static_cast<WORD>(2) << -4;
        ar.WriteCount(13);
        // The masters stay alive until the archive is closed. It remembers written objects by
        // address, so a new master at a freed one's address would be stored as a reference to the
        // old one.
        std::vector<std::unique_ptr<CRealTimeDSPMaster>> masters;
        for (int i = 0; i < 13; ++i) {
            masters.push_back(std::make_unique<CRealTimeDSPMaster>());
            // Index 12 wraps to 0, so the extra preset is a second copy of the first and uses the
            // same kind of state. If it were loaded into table 0, the last check would show it.
            BuildFactoryPreset(i % kFactoryPresetCount, *masters.back());
            ar.WriteObject(masters.back().get());
        }
        ar.WriteCount(0);  // no automation
        ar.WriteCount(0);  // no names
        ar.Close();
    }
    std::vector<uint8_t> bytes(file.GetLength());
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));

    CRealTimeDSPPresets* bank = NewBank(false);
    Load(*bank, bytes);
    EXPECT_EQ(bank->GetPresetCount(), 12);
    EXPECT_EQ(bank->GetCurrentIndex(), 0);
    EXPECT_EQ(g_FxChain.currentPreset, 0);
    // Table 0 holds preset 0's state, not the thirteenth preset's.
    EXPECT_EQ(g_FxChain.presets[0][0].flange, bank->GetMaster(0)->m_slots[0].GetStateObject());
}

TEST_F(BankTest, UnreadableRecordKeepsTheBankInMemory) {
    CRealTimeDSPPresets* bank = NewBank();
    bank->SelectPreset(4);
    FxTriplesTo({{10, kFxStateTriple, 3}}, bank->GetMainRecording());
    std::vector<uint8_t> bytes = Store(*bank);

    CRealTimeDSPPresets* target = NewBank();
    // Kept to compare by address: a failed load must leave the very same master in place, not an
    // equal one rebuilt from somewhere.
    CRealTimeDSPMaster* before = target->GetMaster(4);
    // Half the record still holds a valid start, so the load fails after reading has begun, when a
    // bank that replaced its presets on the way would already be damaged.
    bytes.resize(bytes.size() / 2);
    bool threw = false;
    try {
        Load(*target, bytes);
    } catch (CArchiveException* e) {
        // The cause is read before Delete, which frees the exception; MFC exceptions caught by
        // pointer are released this way.
        threw = e->m_cause == CArchiveException::endOfFile;
        e->Delete();
    }
    EXPECT_TRUE(threw);
    EXPECT_EQ(target->GetMaster(4), before);
    EXPECT_EQ(target->GetPresetCount(), 12);
    EXPECT_EQ(CString("Sabre"), target->GetSlotName(4));
}

TEST_F(BankTest, SlowProcessorRemovesTheHeavyPresetsOnlyWhenMeasured) {
    const std::string brickWall = m_dir + "\\BrickWall.rfx";
    // A speed of 0 stands for not measured and removes nothing. Of the measured speeds 266 counts
    // as slow, while 300 and 450 do not, so 300 is already fast enough.
    struct Row {
        DWORD mhz;
        bool removed;
    } rows[] = {{0, false}, {266, true}, {300, false}, {450, false}};
    for (const Row& r : rows) {
        // Each row starts from a full folder, because the 266 row deletes files that the later
        // rows expect to find.
        WriteFactoryPresets(m_dir.c_str());
        // One byte is enough, as just the file's existence is checked.
        WriteFileBytes(brickWall, {1});
        FakeEnvironment::mhz = r.mhz;
        CRealTimeDSPPresets* bank = NewBank(false);
        // The folder comes from the settings each time the files are removed.
        bank->Reset();
        EXPECT_EQ(!Exists(brickWall), r.removed) << r.mhz;
        EXPECT_EQ(bank->IsSlowCpu(), r.removed ? 1 : 0);
        EXPECT_TRUE(Exists(m_dir + "Flange.rfx"));
    }
}
