// The effect bank under the shell: packs, full reloads, the pool sized to
// the files, and a pack loaded while another thread renders mixer blocks.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "app/EffectPresets.h"
#include "app/StudioGlobals.h"
#include "mfc/BoxSeam.h"
#include "mixer/EffectChain.h"
#include "mixer/MixerApi.h"
#include "mixer/MixerTypes.h"
#include "mixer/RealTimeDSPFactory.h"
#include "mixer/RealTimeDSPPool.h"
#include "mixer/VGlobal.h"
#include "mixer/RealTimeDSPPresets.h"
#include "tests/app/FailingFile.h"
#include "tests/support/TestPaths.h"

namespace {

// Global because ReadSetting is a plain function and can capture nothing; SetUp fills it before
// the environment is installed.
CString g_folder;

CString ReadSetting(LPCTSTR subkey, LPCTSTR valueName, LPCTSTR defaultValue)
{
    // This one setting leads to the scratch folder; any other query gets the caller's own default,
    // so stored settings of the machine do not reach the tests.
    if (CString(subkey) == "SWEV Prompt" && CString(valueName) == "Directory") return g_folder;
    return defaultValue;
}
DWORD NoClock() { return 0; }
DWORD Now() { return GetTickCount(); }

// The tests compare slot paths as plain text, so the scratch folder has to use the backslash form
// throughout.
std::string WinPath(const std::string& path)
{
    std::string text = path;
    for (char& c : text)
        if (c == '/') c = '\\';
    return text;
}

class EffectPresets : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The trailing backslash is part of m_dir: Factory, WritePack and the tests append bare
        // file names to it.
        m_dir = WinPath(testsupport::ScratchDir("effect_presets")) + "\\";
        g_folder = m_dir.c_str();
        std::snprintf(g_szSwevFolder, sizeof g_szSwevFolder, "%s", m_dir.c_str());
        ASSERT_EQ(WriteFactoryPresets(g_folder), kDSPPresetSlots);
        SetDSPPresetEnvironment({ReadSetting, NoClock, Now});
        // Boxes are recorded and answered with OK at once, so no test waits for a user and each
        // can check how many messages appeared.
        SetMessageBoxHook([this](HWND, const char* text, const char*, UINT) {
            m_boxes.push_back(text);
            return IDOK;
        });
        MixerClose();
        MixerOpen(64, 44100);
        MixerInitRealTimeDSP();
        MixerDSPEnable();
        // Set before CreateDSPPresets, which looks at it: 64 is above the 45 MB limit, so the
        // tests start with the standard pool.
        g_nPhysicalMemoryMB = 64;
        CreateDSPPresets(1);
        ASSERT_TRUE(g_pDSPPresets);
    }
    void TearDown() override
    {
        DestroyDSPPresets();
        MixerSetDSPOff();
        MixerDestroyAll();
        MixerClose();
        ClearBoxHooks();
    }
    std::string Factory(int slot) const { return m_dir + FactoryPresetFileName(slot); }
    std::string SlotPath(int slot) const { return g_pDSPPresets->GetSlotPath(slot).GetString(); }
    void WritePack(const char* name, const std::string& text) { WriteText(m_dir + name, text); }

    std::string m_dir;
    std::vector<std::string> m_boxes;
};

TEST_F(EffectPresets, AFiveLinePackReloadsFiveSlotsAndKeepsTheRest)
{
    std::string pack;
    // Slot 0 gets file 11 and slot 4 gets file 7. None of the five gets the file it had after
    // SetUp, so a pack that changed nothing would fail.
    for (int slot = 0; slot < 5; ++slot) pack += std::string(FactoryPresetFileName(11 - slot)) + "\n";
    WritePack("five.pfx", pack);
    LoadEffectsPack((m_dir + "five.pfx").c_str());
    for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(SlotPath(slot), Factory(11 - slot)) << slot;
    for (int slot = 5; slot < kDSPPresetSlots; ++slot) {
        EXPECT_EQ(SlotPath(slot), Factory(slot)) << slot;
        EXPECT_FALSE(g_pDSPPresets->IsSlotDisabled(slot)) << slot;  // reloaded into the new pool
    }
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(EffectPresets, MissingFilesAreListedAfterATabAndTheirSlotsCleared)
{
    // The second line names a file that is never written: slot 0 must load preset 3 while slot 1
    // fails.
    WritePack("gaps.pfx", std::string(FactoryPresetFileName(3)) + "\nnot there.rfx\n");
    LoadEffectsPack((m_dir + "gaps.pfx").c_str());
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_NE(m_boxes[0].find("\t" + m_dir + "not there.rfx\n"), std::string::npos) << m_boxes[0];
    EXPECT_FALSE(g_pDSPPresets->IsSlotDisabled(0));
    EXPECT_TRUE(g_pDSPPresets->IsSlotDisabled(1));

    m_boxes.clear();
    // Here the pack itself is missing; the box quotes its bare name, without the folder.
    LoadEffectsPack((m_dir + "no such pack.pfx").c_str());
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_NE(m_boxes[0].find("'no such pack.pfx'"), std::string::npos) << m_boxes[0];
}

TEST_F(EffectPresets, AnOverlongPackLineIsOneFailedSlotAndTheNextLinesKeepTheirSlots)
{
    // The tail of a line longer than a path must not become the next slot's file.
    WritePack("long.pfx", std::string(300, 'x') + ".rfx\n" + FactoryPresetFileName(4) + "\n");
    // The reader is checked on its own first: 300 letters and ".rfx" make 304 characters, more
    // than MAX_PATH's 260, and must still count as one line, giving two in all.
    CStringArray lines;
    ASSERT_TRUE(ReadPackLines((m_dir + "long.pfx").c_str(), lines));
    ASSERT_EQ(lines.GetSize(), 2);
    EXPECT_EQ(std::string(lines[1].GetString()), FactoryPresetFileName(4));

    // Loaded twice: the same slots each time, one failure listed each time.
    for (int round = 0; round < 2; ++round) {
        m_boxes.clear();
        LoadEffectsPack((m_dir + "long.pfx").c_str());
        EXPECT_TRUE(g_pDSPPresets->IsSlotDisabled(0)) << round;
        // The failed line still uses up slot 0, so the second line's file belongs in slot 1 and
        // does not move up.
        EXPECT_EQ(SlotPath(1), Factory(4)) << round;
        EXPECT_FALSE(g_pDSPPresets->IsSlotDisabled(1)) << round;
        EXPECT_EQ(m_boxes.size(), 1u) << round;
    }
}

TEST_F(EffectPresets, ThePoolIsSizedToTheFilesAndTheStandardPoolNeedsMoreThan45MB)
{
    const int needs = SumPresetBufferNeeds();
    EXPECT_GT(needs, 0);
    ReloadRealTimeEffects(0);
    EXPECT_EQ(static_cast<int>(g_SWEVPool.GetNumBytes()) >= needs, true);
    const struct {
        int megabytes;
        int poolBytes;
    } cases[] = {{45, 0}, {46, kStandardEffectPoolBytes}};
    // Both sides of the limit: 45 MB gives no standard pool, 46 MB gives the full one.
    for (const auto& c : cases) {
        g_nPhysicalMemoryMB = c.megabytes;
        CreateDSPPresets(1);
        EXPECT_EQ(g_nEffectPoolSize, c.poolBytes) << c.megabytes;
    }
    // Memory is ample again, so the 0 passed to CreateDSPPresets is what keeps the standard pool
    // away.
    g_nPhysicalMemoryMB = 64;
    CreateDSPPresets(0);
    EXPECT_EQ(g_nEffectPoolSize, 0);
}

TEST_F(EffectPresets, PacksLoadWhileAnotherThreadRendersMixerBlocks)
{
    // The freed pool's pages are released: a block still reading them faults.
    MixerSetDSPOn();
    std::string pack;
    // Steps of 5 modulo 12 give files 0, 5, 10, 3, 8, 1 and 6: seven different ones, with no
    // repeat.
    for (int slot = 0; slot < 7; ++slot) pack += std::string(FactoryPresetFileName((slot * 5) % 12)) + "\n";
    WritePack("mixed.pfx", pack);
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::thread render([&] {
        SHORT block[MIXER_BLOCK_SAMPLES] = {};
        while (!stop.load()) {
            // Refilled before each call so that the effects get the same sawtooth as input: sample
            // 24 is 7944, sample 25 is 8275 % 8000 = 275.
            for (int i = 0; i < MIXER_BLOCK_SAMPLES; ++i) block[i] = static_cast<SHORT>((i * 331) % 8000);
            MixerProcessBuffer(block);
            blocks.fetch_add(1);
        }
    });
    // Even rounds reload the whole bank and odd rounds load the pack, ten of each, all while the
    // other thread renders.
    for (int round = 0; round < 20; ++round) {
        g_pDSPPresets->SelectPreset(round % kDSPPresetSlots);
        if (round % 2)
            LoadEffectsPack((m_dir + "mixed.pfx").c_str());
        else
            ReloadRealTimeEffects(round % kDSPPresetSlots);
    }
    // The thread uses stop and blocks by reference and must be joined before they go; destroying a
    // joinable std::thread ends the process. So no ASSERT, which could return early, stands
    // between its start and the join.
    stop = true;
    render.join();
    EXPECT_GT(blocks.load(), 0);
    EXPECT_TRUE(m_boxes.empty());
}

}  // namespace
