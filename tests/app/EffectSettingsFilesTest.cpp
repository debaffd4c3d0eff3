// Scratch settings and offline effect files.
#include <gtest/gtest.h>

#include "app/EffectSettingsFiles.h"
#include "app/FileDialogs.h"
#include "app/StudioGlobals.h"
#include "fxoffline/DSPEffect.h"
#include "fxoffline/DSPPreset.h"
#include "mixer/ScratchController.h"
#include "model/Song.h"
#include "tests/app/FailingFile.h"
#include "tests/app/ShellFixture.h"
#include "tests/support/TestPaths.h"
#include "util/ResStrings.h"

namespace {

class EffectSettingsFiles : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        m_dir = testsupport::ScratchDir("effect_settings_files");
        // Unlike a folder setting, m_dir has no trailing backslash here; each test adds its own
        // before a file name.
        for (char& c : m_dir)
            if (c == '/') c = '\\';
    }
    std::string m_dir;
};

TEST_F(EffectSettingsFiles, AMissingOrDamagedScratchFileStillLeavesBuffers)
{
    WriteText(m_dir + "\\bad.scratch", "\x01");
    const struct {
        const char* name;
        UINT text;
    } cases[] = {{"missing.scratch", 1025}, {"bad.scratch", 1024}};
    for (const auto& c : cases) {
        m_boxes.clear();
        // A marker value: if the failed load left the old settings in place, the volume would
        // still be 3.
        g_ScratchController.SetScratchVolume(3);
        EXPECT_EQ(LoadScratchSettings((m_dir + "\\" + c.name).c_str()), 0) << c.name;
        EXPECT_TRUE(g_ScratchController.AreBuffersReady()) << c.name;
        EXPECT_NE(g_ScratchController.GetScratchVolume(), 3) << c.name;  // factory settings
        ASSERT_FALSE(m_boxes.empty()) << c.name;
        // Only the first box is compared: text 1025 for a missing file, 1024 for a damaged one.
        EXPECT_EQ(m_boxes[0], LoadResString(c.text).GetString()) << c.name;
    }
    // A stored file reads back.
    g_ScratchController.SetScratchVolume(41);
    ASSERT_EQ(SaveScratchSettings((m_dir + "\\mine.scratch").c_str()), 1);
    // Resetting in between means the 41 read below can only come from the file.
    g_ScratchController.SetFactoryDefaults();
    EXPECT_EQ(LoadScratchSettings((m_dir + "\\mine.scratch").c_str()), 1);
    EXPECT_EQ(g_ScratchController.GetScratchVolume(), 41);
}

TEST_F(EffectSettingsFiles, TheScratchDialogsAlwaysProposeMyScratchInTheScratchFolder)
{
    std::snprintf(g_szScratchFolder, sizeof g_szScratchFolder, "%s\\", m_dir.c_str());
    std::vector<std::string> proposed;
    // The hook picks a different name from the one proposed. Saving writes picked.scratch and
    // opening then reads it, so the order of the two calls matters, and the second proposal shows
    // that the picked name is not carried over.
    SetFileDialogHook([&](const FileDialogRequest& request, FileDialogChoice& choice) {
        proposed.push_back(request.initialName.GetString());
        choice.path = (m_dir + "\\picked.scratch").c_str();
        return 1;
    });
    EXPECT_EQ(SaveScratchSettingsAs(), 1);
    EXPECT_EQ(OpenScratchSettings(), 1);
    // The hook holds references to this test's locals, so it is removed before they go out of
    // scope.
    SetFileDialogHook({});
    const std::string mine = m_dir + "\\MyScratch.scratch";
    EXPECT_EQ(proposed, (std::vector<std::string>{mine, mine}));
}

TEST_F(EffectSettingsFiles, EffectsAreNamedAfterTheirFileAndDamagedFilesAreReported)
{
    CDSPEffect effect;
    const std::string fx = m_dir + "\\Reverb.fx";
    ASSERT_EQ(SaveFxFile(fx.c_str(), &effect), 1);
    // Saving itself names the effect: the folder and the extension are dropped from the path,
    // leaving "Reverb".
    EXPECT_EQ(std::string(effect.m_name.GetString()), "Reverb");
    CDSPEffect read;
    EXPECT_EQ(LoadFxFile(fx.c_str(), &read), 1);
    EXPECT_EQ(std::string(read.m_name.GetString()), "Reverb");

    CDSPPreset chain;
    const std::string mfx = m_dir + "\\Chain.mfx";
    ASSERT_EQ(SaveMfxFile(mfx.c_str(), &chain), 1);
    EXPECT_EQ(std::string(chain.m_name.GetString()), "Chain");
    EXPECT_TRUE(m_boxes.empty());

    WriteText(m_dir + "\\bad.fx", "\x07");
    EXPECT_EQ(LoadFxFile((m_dir + "\\bad.fx").c_str(), &read), 0);
    EXPECT_EQ(m_boxes, std::vector<std::string>{LoadResString(600).GetString()});
    m_boxes.clear();
    // A missing file fails silently, while the damaged one above shows text 600; the boxes were
    // cleared so that this one's silence can be seen.
    EXPECT_EQ(LoadMfxFile("Q:\\nowhere\\x.mfx", &chain), 0);
    EXPECT_TRUE(m_boxes.empty());
    {
        // The block limits the simulated full directory to this one save. The old content is
        // written first, and the failed save must leave it untouched.
        FailingStores failing(CFileException::directoryFull);
        WriteText(fx, "previous");
        EXPECT_EQ(SaveFxFile(fx.c_str(), &effect), 0);
        EXPECT_EQ(FileText(fx), "previous");
    }
    // Exactly one box, since the list was last cleared before the missing chain was tried.
    EXPECT_EQ(m_boxes, std::vector<std::string>{LoadResString(29).GetString()});
}

}  // namespace
