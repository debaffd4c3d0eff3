// The bank's slots read from the product's registry values (Windows).
#include <windows.h>

#include <filesystem>

#include "BankFixture.h"
#include "RfxBytes.h"
#include "util/Registry.h"

namespace {

class RegistrySlotsTest : public BankTest {
protected:
    // The key name is set before any key path is asked for. Values left by an earlier run are
    // deleted first, since a leftover slot value would replace the factory file the test expects;
    // the delete's result is ignored because the key may not exist.
    void SetUp() override {
        BankTest::SetUp();
        SetProductKeyName("Velmaro FX Test");
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, ProductKeyPath("Effects"));
        ASSERT_EQ(InstallFactoryPresets(m_dir.c_str()), 1);
        ASSERT_EQ(CString(m_dir.c_str()), ReadProductRegistryString("SWEV Prompt", "Directory", ""));
        UseRegistryForDSPPresets();
    }
    void TearDown() override {
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, ProductKeyPath("Effects"));
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, ProductKeyPath("SWEV Prompt"));
        BankTest::TearDown();
    }
};

}  // namespace

TEST_F(RegistrySlotsTest, SlotsComeFromTheEffectsKey) {
    // Read as a slot record, these bytes are version 1 and a count of 8 type names, and the data
    // ends before the first name.
    WriteFileBytes(m_dir + "Broken.rfx", {1, 0, 8, 0});
    std::filesystem::copy_file(m_dir + "Warble.rfx", m_dir + "My Warble.rfx");
    ASSERT_EQ(WriteProductRegistryString("Effects", "Slot #2", "My Warble.rfx"), 1);
    ASSERT_EQ(WriteProductRegistryString("Effects", "Slot #3", "Gone.rfx"), 1);
    ASSERT_EQ(WriteProductRegistryString("Effects", "Slot #4", "Broken.rfx"), 1);

    CRealTimeDSPPresets* bank = NewBank(false);
    // Two unusable files, one absent and one cut short, make the reload report 0, yet the other
    // slots still load. Registry slot numbers start at 1, so "Slot #3" is index 2 here.
    EXPECT_EQ(bank->ReloadSlots(), 0);
    EXPECT_EQ(CString("Flange"), bank->GetSlotName(0));   // no value: the factory file
    EXPECT_EQ(CString("My Warble"), bank->GetSlotName(1));
    EXPECT_EQ(CString((m_dir + "My Warble.rfx").c_str()), bank->GetSlotPath(1));
    EXPECT_EQ(bank->GetMaster(1)->m_slots[0].GetType(), kEffectFlange);
    EXPECT_EQ(CString("Disabled"), bank->GetSlotName(2));
    EXPECT_EQ(CString("Disabled"), bank->GetSlotName(3));
    EXPECT_EQ(bank->GetPresetCount(), 12);
}
