/*
 * Tests the animated status text and its progress bar. The fakes replace the song interface and
 * collect each title line drawn, while a hidden STATIC window serves as parent for a real progress
 * control. Text and bar share one state: beginning or creating sets it up, each step advances
 * both, and EndStatusAnimation removes the bar. Since that state and the fakes are global, the
 * fixture resets them around every test.
 */
#include "app/MainWindow.h"
#include "mfc/Wnd.h"
#include "tests/util/Fakes.h"
#include "util/StatusLine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class StatusLine : public ::testing::Test {
protected:
    void SetUp() override {
        fakes::Reset();
        fakes::UseSongUI(true);
        HWND hwnd = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 100, 50, 400, 300, nullptr, nullptr, nullptr, nullptr);
        window.Attach(hwnd);
    }
    void TearDown() override {
        // The bar goes first, while its parent window still exists. g_pMainWnd is cleared as well,
        // since a test may have pointed it at this fixture's window.
        EndStatusAnimation();
        window.DestroyWindow();
        g_pMainWnd = nullptr;
        fakes::Reset();
    }
    CWnd window;
};

TEST_F(StatusLine, DotsGrowToThirtyFiveThenStartAgain) {
    BeginStatusAnimation("Rendering");
    for (int i = 0; i < 40; ++i) StepStatusAnimation();
    const auto& lines = fakes::TitleLines();
    ASSERT_EQ(lines.size(), 41u);
    EXPECT_EQ(lines[0], "Rendering");
    std::vector<std::string> expected;
    for (int dots = 0; dots < 36; ++dots) expected.push_back("Rendering" + std::string(dots, '.'));
    // Beginning draws one line and the 40 steps one each, 41 in all. Steps 1 to 36 show 0 to 35
    // dots, steps 37 and 38 show none, and steps 39 and 40 show one and two.
    expected.insert(expected.end(), {"Rendering", "Rendering", "Rendering.", "Rendering.."});
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), expected);
}

TEST_F(StatusLine, NoRendererMeansNothingDrawnAndNoCrash) {
    fakes::UseSongUI(false);
    BeginStatusAnimation("Loading");
    StepStatusAnimation();
    EXPECT_TRUE(fakes::TitleLines().empty());
}

TEST_F(StatusLine, LongTextsAreCutTo259Characters) {
    BeginStatusAnimation(std::string(300, 'a').c_str());
    for (int i = 0; i < 5; ++i) StepStatusAnimation();
    for (const std::string& line : fakes::TitleLines()) EXPECT_LE(line.size(), 259u);
}

TEST_F(StatusLine, ProgressRangeHasAFloorOfThree) {
    CreateStatusProgress(&window, 0, 0, 0, 0);
    CProgressCtrl* progress = GetStatusProgress();
    ASSERT_NE(progress, nullptr);
    struct Case {
        int steps, upper;
    };
    // The upper end is the step count plus one, but at least 3: 2 steps give 3, 3 steps give 4 and
    // 18 steps give 19.
    for (Case c : {Case{0, 3}, Case{1, 3}, Case{2, 3}, Case{3, 4}, Case{18, 19}}) {
        SetStatusProgressRange(c.steps);
        int lower = -1, upper = -1;
        progress->GetRange(&lower, &upper);
        EXPECT_EQ(lower, 0);
        EXPECT_EQ(upper, c.upper) << c.steps;
        EXPECT_EQ(progress->GetPos(), 0);
    }
    StepStatusAnimation();
    StepStatusAnimation();
    EXPECT_EQ(progress->GetPos(), 2);
}

TEST_F(StatusLine, ProgressIsPlacedAroundTheMovedCentre) {
    RECT frame;
    window.GetWindowRect(&frame);
    int cx = (frame.left + frame.right) / 2, cy = (frame.top + frame.bottom) / 2;
    struct Case {
        int dy, dx, width, height, w, h;
    };
    // The vertical offset comes before the horizontal one, and a size of 0 by 0 means 140 by 20.
    // The window's centre is (300, 200), so the second case puts the left edge at 300 + 48 - 44 =
    // 304 and the top at 200 + 85 - 4 = 281.
    for (Case c : {Case{0, 0, 0, 0, 140, 20}, Case{85, 48, 88, 8, 88, 8}, Case{-20, -31, 51, 9, 51, 9}}) {
        CreateStatusProgress(&window, c.dy, c.dx, c.width, c.height);
        CProgressCtrl* progress = GetStatusProgress();
        ASSERT_NE(progress, nullptr);
        // The rectangle is computed from screen coordinates but used as the
        // child's client coordinates.
        POINT origin = {0, 0};
        ::ClientToScreen(window, &origin);
        RECT placed;
        ::GetWindowRect(progress->GetSafeHwnd(), &placed);
        EXPECT_EQ(placed.right - placed.left, c.w);
        EXPECT_EQ(placed.bottom - placed.top, c.h);
        EXPECT_EQ(placed.left - origin.x, cx + c.dx - c.w / 2);
        EXPECT_EQ(placed.top - origin.y, cy + c.dy - c.h / 2);
        EXPECT_FALSE(::IsWindowVisible(progress->GetSafeHwnd()));
        // Ending destroys the bar, so each case starts without one.
        EndStatusAnimation();
        EXPECT_EQ(GetStatusProgress(), nullptr);
    }
}

TEST_F(StatusLine, LoadingTrackStatusInEitherRoom) {
    // In room 0 the bar becomes a child of the window passed in.
    fakes::UseSongUI(true, 0);
    ShowLoadingTrackStatus(&window);
    ASSERT_NE(GetStatusProgress(), nullptr);
    EXPECT_EQ(::GetParent(GetStatusProgress()->GetSafeHwnd()), window.GetSafeHwnd());
    EXPECT_EQ(fakes::TitleLines().back(), "Loading Track...");
    EndStatusAnimation();

    // Other rooms place it on the main window; without one there is none.
    fakes::UseSongUI(true, 2);
    ShowLoadingTrackStatus(&window);
    EXPECT_EQ(GetStatusProgress(), nullptr);
    g_pMainWnd = &window;
    ShowLoadingTrackStatus(&window);
    ASSERT_NE(GetStatusProgress(), nullptr);
    int lower, upper;
    GetStatusProgress()->GetRange(&lower, &upper);
    // 19 is the upper end that a count of 18 steps gives.
    EXPECT_EQ(upper, 19);
}

}  // namespace
