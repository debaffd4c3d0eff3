/*
 * Checks the dialog helpers against real windows instead of a dialog resource. The fixture builds
 * a popup with an edit control and a Next button for each test and attaches it to a CWnd for the
 * helpers. The tests call a helper and then read its effect back from the controls.
 */
#include "farsend/FileUtilities.h"
#include "mfc/Wnd.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

// A top-level window with an edit control (id 1001) and the Next button.
class Frame : public ::testing::Test {
protected:
    void SetUp() override {
        window = CreateWindowExA(0, "STATIC", "frame", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(window);
        edit = CreateWindowExA(0, "EDIT", "some text", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 200, 20, window,
                               (HMENU)(INT_PTR)1001, nullptr, nullptr);
        next = CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE, 0, 40, 100, 24, window,
                               (HMENU)(INT_PTR)kNextButtonId, nullptr, nullptr);
        // WM_GETFONT returns null for a control that was never given a font, and Weight would then
        // have no font to describe.
        SendMessageA(next, WM_SETFONT, (WPARAM)GetStockObject(DEFAULT_GUI_FONT), FALSE);
        ShowWindow(window, SW_SHOW);
        frame.Attach(window);
    }
    void TearDown() override {
        // Detached first, so that the CWnd no longer holds the handle when the window is
        // destroyed.
        frame.Detach();
        DestroyWindow(window);
    }

    std::string Text(HWND w) {
        char text[64] = {};
        GetWindowTextA(w, text, sizeof text);
        return text;
    }
    LONG Weight(HWND w) {
        LOGFONTA font{};
        GetObjectA((HFONT)SendMessageA(w, WM_GETFONT, 0, 0), sizeof font, &font);
        return font.lfWeight;
    }

    HWND window = nullptr, edit = nullptr, next = nullptr;
    CWnd frame;
};

TEST_F(Frame, SelectEditTextSelectsAllAndFocuses) {
    EXPECT_TRUE(SelectEditText(&frame, 1001));
    // Both start from values other than the expected 0 and 9 (the length of "some text"), so a
    // message that fills in nothing is noticed.
    DWORD start = 1, end = 0;
    SendMessageA(edit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 9u);
    EXPECT_EQ(GetFocus(), edit);

    // Sets a recognisable selection first, so that a call for a missing control can be seen to
    // leave it alone.
    SendMessageA(edit, EM_SETSEL, 2, 3);
    EXPECT_FALSE(SelectEditText(&frame, 4321));
    SendMessageA(edit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    EXPECT_EQ(start, 2u) << "nothing changes for a control the dialog lacks";
}

TEST_F(Frame, NextButtonCaptions) {
    SetNextButtonUpload(&frame);
    EXPECT_EQ(Text(next), "&Upload >>");
    EXPECT_EQ(Weight(next), FW_BOLD);
    SetNextButtonNormal(&frame);
    EXPECT_EQ(Text(next), "&Next >>");
    EXPECT_EQ(Weight(next), FW_NORMAL);
}

}  // namespace
