// The Scratching page's mode list and volume, and the Scratch Settings
// dialog's store into the scratch controller.
#include "app/OptionsPages.h"
#include "app/OptionsResources.h"
#include "app/ScratchSettingsDialog.h"
#include "app/StudioGlobals.h"
#include "mixer/ScratchController.h"
#include "model/Preferences.h"
#include "tests/app/OptionsFixture.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class ScratchOptions : public OptionsFixture {
protected:
    // The base set-up runs first because the scratch folder is built under m_dir.
    void SetUp() override {
        OptionsFixture::SetUp();
        const std::string folder = m_dir + "Scratch\\";
        CreateDirectoryA(folder.c_str(), nullptr);
        std::snprintf(g_szScratchFolder, sizeof g_szScratchFolder, "%s", folder.c_str());
        // The files are empty, as only their names matter here. They are created out of order and
        // in mixed case: sorting by byte value would put "alpha" last, so the expected alpha,
        // Default, Zed needs a sort that ignores case.
        for (const char* name : {"Zed.scratch", "Default.scratch", "alpha.scratch"}) {
            FILE* file = std::fopen((folder + name).c_str(), "wb");
            if (file) std::fclose(file);
        }
        g_pPreferences->m_scratchSettingsFile = (folder + "Default.scratch").c_str();
        g_ScratchController.SetFactoryDefaults();
    }
    void TearDown() override {
        // The controller is a global that outlives the test, so changed settings are reset here
        // before another test sees them.
        g_ScratchController.SetFactoryDefaults();
        OptionsFixture::TearDown();
    }
    // The page made in a hidden window.
    void Show(CScratchingOptionsTab& page) {
        CWnd parent;
        parent.Attach(Parent());
        ASSERT_TRUE(page.Create(IDD_SCRATCHING_OPTIONS, &parent));
        // The local CWnd only borrows the window from Parent(). It lets go before it is destroyed,
        // because a CWnd destroys a window it is still attached to.
        parent.Detach();
    }
    // Reads the combo box entry by entry in list order, so comparing the result checks the sorting
    // as well as the names.
    std::vector<std::string> Modes(HWND page) {
        std::vector<std::string> modes;
        const int count = (int)SendDlgItemMessageA(page, 1500, CB_GETCOUNT, 0, 0);
        for (int i = 0; i < count; ++i) {
            char text[MAX_PATH] = "";
            SendDlgItemMessageA(page, 1500, CB_GETLBTEXT, i, (LPARAM)text);
            modes.push_back(text);
        }
        return modes;
    }
    std::string Selected(HWND page) {
        char text[MAX_PATH] = "";
        GetDlgItemTextA(page, 1500, text, sizeof text);
        return text;
    }
};

TEST_F(ScratchOptions, ModesAreListedSortedWithoutExtensionAndTheCurrentOneSelected) {
    CScratchingOptionsTab page;
    Show(page);
    EXPECT_EQ(Modes(page.GetSafeHwnd()), (std::vector<std::string>{"alpha", "Default", "Zed"}));
    EXPECT_EQ(Selected(page.GetSafeHwnd()), "Default");
    page.DestroyWindow();
}

// 200 is above the controller's limit: the preferences keep 200 as typed while the controller ends
// at 127.
TEST_F(ScratchOptions, VolumeAsTypedInThePreferencesClampedInTheController) {
    CScratchingOptionsTab page;
    Show(page);
    SetDlgItemTextA(page.GetSafeHwnd(), 1568, "200");
    ASSERT_TRUE(page.OnApply());
    EXPECT_EQ(g_pPreferences->m_scratchVolume, 200);
    EXPECT_EQ(g_ScratchController.GetScratchVolume(), 127);
    // The mode was not touched, so applying must give back the same full path, folder and
    // extension included, although the list shows the bare name.
    EXPECT_STREQ(g_pPreferences->m_scratchSettingsFile, CString(g_szScratchFolder) + "Default.scratch");
    page.DestroyWindow();
}

TEST_F(ScratchOptions, FactoryDefaultsOnThePageSelectDefaultAndVolume127) {
    // Starting from Zed makes the later change to Default visible; with the fixture's own setting
    // the selection would already be right.
    g_pPreferences->m_scratchSettingsFile = CString(g_szScratchFolder) + "Zed.scratch";
    CScratchingOptionsTab page;
    Show(page);
    EXPECT_EQ(Selected(page.GetSafeHwnd()), "Zed");
    page.SetDefaults();
    EXPECT_EQ(Selected(page.GetSafeHwnd()), "Default");
    EXPECT_EQ(page.Volume(), 127);
    page.DestroyWindow();
}

TEST_F(ScratchOptions, SettingsTheControllerCannotUseLeaveItWorking) {
    const ScratchSettings before = g_ScratchController.GetSettings();
    // Each row spoils one value: the first three the buffer length (zero, negative, far too
    // large), the fourth the age, the last the start mode.
    const struct {
        LONG bufferTicks, bufferAge, startMode;
    } absurd[] = {{0, 100, 1}, {-5, 100, 1}, {100000000, 100, 1}, {480, -1, 1}, {480, 2160, 99}};
    for (const auto& c : absurd) {
        // A new dialog is loaded for each row, so the fields not set here hold the controller's
        // current values and nothing carries over from the row before.
        CScratchSettingsDialog dialog;
        dialog.LoadFromController();
        dialog.Fields().bufferTicks = c.bufferTicks;
        dialog.Fields().bufferAgeTicks = c.bufferAge;
        dialog.Fields().startMode = c.startMode;
        EXPECT_FALSE(dialog.StoreToController()) << c.bufferTicks << " " << c.bufferAge << " " << c.startMode;
        // The whole settings structure is compared, so a refused store may not leave even one
        // field changed.
        EXPECT_TRUE(g_ScratchController.GetSettings() == before);
    }
    // Usable values must still get through after the five refusals.
    CScratchSettingsDialog dialog;
    dialog.LoadFromController();
    dialog.Fields().bufferTicks = 960;
    dialog.Fields().filterRate = 0.9;
    EXPECT_TRUE(dialog.StoreToController());
    EXPECT_EQ(g_ScratchController.GetSettings().bufferTicks, 960);
    EXPECT_DOUBLE_EQ(g_ScratchController.GetSettings().filterRate, 0.9);
}

// The filter rate as typed: a number, or refused with the standard message;
// a text that reads as no finite number is no number.
TEST_F(ScratchOptions, FilterRateTextIsAFiniteNumberOrRefused) {
    // "nan" and "inf" are texts strtod reads without complaint, and "1e999" overflows to infinity,
    // so a check that merely asks whether the text parses would let them pass.
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {{"0.9", true}, {" 0.25 ", true}, {"nan", false}, {"inf", false},
                 {"1e999", false}, {"abc", false}, {"", false}};
    for (const auto& c : cases) {
        CScratchSettingsDialog dialog;
        dialog.LoadFromController();
        ASSERT_TRUE(dialog.Create(IDD_SCRATCH_SETTINGS));
        SetDlgItemTextA(dialog.GetSafeHwnd(), 1010, c.text);
        // Cleared after the dialog is created, so that only boxes raised by UpdateData() are
        // counted.
        m_boxes.clear();
        EXPECT_EQ(dialog.UpdateData(TRUE) != FALSE, c.accepted) << c.text;
        if (c.accepted) {
            EXPECT_TRUE(m_boxes.empty()) << c.text;
            // strtod skips the leading space and stops at the trailing one, so " 0.25 " is
            // compared as 0.25.
            EXPECT_DOUBLE_EQ(dialog.Fields().filterRate, std::strtod(c.text, nullptr));
        } else {
            ASSERT_EQ(m_boxes.size(), 1u) << c.text;
            EXPECT_EQ(m_boxes[0], "Please enter a number.");
        }
        dialog.DestroyWindow();
    }
}

}  // namespace
