// The credits scroller over a real main window: where the picture appears,
// black showing the saved background through, its climb on the timer, and
// starting, stopping and starting again.
#include "render/CreditsWnd.h"

#include "SongUIScreen.h"

#include "Bmp.h"
#include "RenderTestSupport.h"
#include "util/Processes.h"

#include <cstdio>

namespace rendertest {
namespace {

class CreditsWndTest : public SongUIScreen {
protected:
    void SetUp() override
    {
        SongUIScreen::SetUp();
        // 200 x 100: the left half black (transparent), the right half white.
        skin::Canvas picture(200, 100, skin::Rgb{0, 0, 0});
        for (int y = 0; y < 100; ++y)
            for (int x = 100; x < 200; ++x) picture.Set(x, y, skin::Rgb{255, 255, 255});
        m_picturePath = std::string(GetAppFolder()) + "Drivers\\CreditsTest.bmp";
        WriteFile(m_picturePath, skin::EncodeBmp(picture, 24, nullptr));
        ClearWindow(RGB(200, 0, 0));
    }
    void TearDown() override
    {
        m_credits.DestroyWindow();
        std::remove(m_picturePath.c_str());
        SongUIScreen::TearDown();
    }

    // Pixel of the main window's client area.
    DWORD WindowPixel(int x, int y)
    {
        HDC dc = GetDC(m_window);
        COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(m_window, dc);
        return c & 0xFFFFFF;
    }

    void StartCentred()
    {
        EXPECT_FALSE(m_credits.SetPicture("CreditsTest.bmp"));  // measured, then let go
        m_credits.SetAlignment(credits::kAlignCentre);
        m_credits.SetGeometry(80, 60, 0, 640, 50, 334);
        m_credits.Start();
    }

    CCreditsWnd m_credits;
    std::string m_picturePath;
};

TEST_F(CreditsWndTest, PictureIsCentredAndItsBlackShowsTheBackground)
{
    StartCentred();
    EXPECT_EQ(m_credits.PictureWidth(), 200);
    EXPECT_EQ(m_credits.PictureHeight(), 100);
    const RECT& r = m_credits.ScrollRect();
    EXPECT_EQ(r.left, 300);
    EXPECT_EQ(r.right, 500);
    EXPECT_EQ(r.top, 110);
    EXPECT_EQ(r.bottom, 444);
    ASSERT_TRUE(m_credits.IsRunning());
    EXPECT_EQ(m_credits.Position(), 278);

    const DWORD background = WindowPixel(10, 10);  // the red as this screen holds it
    EXPECT_GT(background & 0xFF, 0xC0u);
    m_credits.Step();  // one frame: the picture's top 276 pixels below the rectangle's top
    const int top = 110 + 276;
    EXPECT_EQ(WindowPixel(300 + 150, top + 10), 0xFFFFFFu);  // white half
    EXPECT_EQ(WindowPixel(300 + 50, top + 10), background);  // black half: the background
    EXPECT_EQ(WindowPixel(300 + 150, top - 5), background);  // above the picture
}

TEST_F(CreditsWndTest, TimerClimbsAndASecondStartChangesNothing)
{
    StartCentred();
    HWND window = m_credits.GetSafeHwnd();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(IsWindowVisible(window));
    DWORD until = GetTickCount() + 450;
    while (GetTickCount() < until) {
        PumpMessages();
        Sleep(10);
    }
    int climbed = 278 - m_credits.Position();
    EXPECT_GE(climbed, 4);
    EXPECT_EQ(climbed % 2, 0);

    int position = m_credits.Position();
    m_credits.Start();
    EXPECT_EQ(m_credits.Position(), position);
    EXPECT_TRUE(m_credits.IsRunning());

    m_credits.Stop();
    EXPECT_FALSE(m_credits.IsRunning());
    position = m_credits.Position();
    Sleep(250);
    PumpMessages();
    EXPECT_EQ(m_credits.Position(), position);  // no timer left behind

    m_credits.Start();  // the same window, from the start position
    EXPECT_EQ(m_credits.GetSafeHwnd(), window);
    EXPECT_EQ(m_credits.Position(), 278);
}

TEST_F(CreditsWndTest, MissingPictureLeavesTheScrollerIdle)
{
    EXPECT_FALSE(m_credits.SetPicture("NoSuchCredits.bmp"));
    m_credits.SetGeometry(0, 0, 0, 640, 50, 334);
    m_credits.Start();
    EXPECT_FALSE(m_credits.IsRunning());
    EXPECT_EQ(m_credits.GetSafeHwnd(), nullptr);
}

}  // namespace
}  // namespace rendertest
