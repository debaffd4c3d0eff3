/*
 * Opens the real folder picker and a real label control, with a dialog driver pressing the buttons
 * in place of a user. The picker tests compare the returned path; the label test checks that the
 * text on the control and the returned text are the same.
 */
#include "app/MainWindow.h"
#include "mfc/BoxSeam.h"
#include "tests/support/TestPaths.h"
#include "util/FolderPicker.h"
#include "util/Registry.h"

#include <gtest/gtest.h>

#include <shlwapi.h>

#include <string>

namespace {

class FolderPicker : public ::testing::Test {
protected:
    // The cancel test's driver refers to a local variable of that test, so it must not stay
    // installed once the test has ended.
    void TearDown() override { ClearBoxHooks(); }
};

TEST_F(FolderPicker, CancelGivesAnEmptyPath) {
    // An empty path alone would also fit a picker that never opened, so the driver notes that it
    // ran.
    bool opened = false;
    SetDialogDriver([&](UINT id, HWND picker) {
        EXPECT_EQ(id, kFolderPickerDialogId);
        opened = true;
        ::PostMessageA(picker, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_STREQ(BrowseForFolder(nullptr, "C:\\windows", 459), "");
    EXPECT_TRUE(opened);
}

TEST_F(FolderPicker, OkGivesTheStartFolderWithABackslash) {
    SetDialogDriver([](UINT, HWND picker) { ::PostMessageA(picker, WM_COMMAND, IDOK, 0); });
    CString chosen = BrowseForFolder(nullptr, "C:\\windows", 459);
    // Letter case is ignored because Windows may return the folder as it is spelled on disk. The
    // added backslash is part of the expected result.
    EXPECT_EQ(chosen.CompareNoCase("C:\\windows\\"), 0) << (const char*)chosen;
}

TEST(FitPathToControl, SetsTheShortenedTextOnTheControl) {
    // The product name is set before the write so that the value lands under a key used only by
    // this test, which is deleted at the end.
    SetProductKeyName("Velmaro Fit Test");
    WriteProductRegistryString("Path", "", "C:\\Korvel Content");
    // At 120 pixels the path has to be shortened; once the label is widened to 2000, the same call
    // must show it whole.
    HWND label = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 120, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(label, nullptr);
    const char* path = "C:\\Korvel Content\\Mixes\\Some rather long mix name.mix";
    CString shown = FitPathToControl(path, label);
    char text[300] = "";
    ::GetWindowTextA(label, text, sizeof(text));
    EXPECT_STREQ(text, shown);
    EXPECT_STRNE(text, path);
    EXPECT_EQ(std::string(text).substr(0, 3), "...");

    ::SetWindowPos(label, nullptr, 0, 0, 2000, 20, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_STREQ(FitPathToControl(path, label), path);
    ::DestroyWindow(label);
    ::SHDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Korvel Technologies, Inc.\\Velmaro Fit Test");
}

}  // namespace
