/*
 * Swaps a window's font between bold and normal with SetWindowFontBold, reads each result back
 * through WM_GETFONT, and checks that the fonts made on the way are deleted while the caller's own
 * font survives.
 */
#include "common/WindowFont.h"

#include <gtest/gtest.h>

namespace {

// Gives -1 both when the window reports no font and when GetObjectA fails; real weights run from 0
// to 1000, so the two cannot be confused.
LONG WeightOf(HWND window) {
    HFONT font = (HFONT)::SendMessageA(window, WM_GETFONT, 0, 0);
    LOGFONTA description = {};
    if (!font || !::GetObjectA(font, sizeof(description), &description)) return -1;
    return description.lfWeight;
}

TEST(WindowFont, SwitchesBetweenBoldAndNormal) {
    HWND label = ::CreateWindowExA(0, "STATIC", "text", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(label, nullptr);
    SetWindowFontBold(label, TRUE);
    EXPECT_EQ(WeightOf(label), -1) << "a window without a font is left alone";

    LOGFONTA description = {};
    description.lfHeight = 14;
    lstrcpyA(description.lfFaceName, "Arial");
    HFONT font = ::CreateFontIndirectA(&description);
    ::SendMessageA(label, WM_SETFONT, (WPARAM)font, 0);
    SetWindowFontBold(label, TRUE);
    EXPECT_EQ(WeightOf(label), FW_BOLD);
    SetWindowFontBold(label, FALSE);
    EXPECT_EQ(WeightOf(label), FW_NORMAL);

    // Each call frees the font the call before made, never the window's own.
    HFONT made = (HFONT)::SendMessageA(label, WM_GETFONT, 0, 0);
    EXPECT_EQ(::GetObjectType(made), (DWORD)OBJ_FONT);
    // Starts with FALSE at i = 0 and ends with TRUE at i = 49.
    for (int i = 0; i < 50; ++i) SetWindowFontBold(label, i % 2);
    EXPECT_EQ(::GetObjectType(made), 0u) << "the replaced font was deleted";
    EXPECT_EQ(::GetObjectType(font), (DWORD)OBJ_FONT) << "the caller's font is the caller's";
    ::DestroyWindow(label);
    ::DeleteObject(font);
}

}  // namespace
