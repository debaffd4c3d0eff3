// The bubble's life under Wine beside the rooms' normal use: its timer firing
// twice, hiding twice, its window destroyed from outside or with the main
// window, and the timer after the manager is gone.
#include "SongUIInputFixture.h"

#include "RenderTestSupport.h"
#include "app/MainWindow.h"
#include "render/BubbleHelp.h"
#include "render/BubbleWnd.h"
#include "render/SongUI.h"

namespace rendertest {
namespace {

int CountBubbleWindows()
{
    int count = 0;
    for (HWND w = ::FindWindowExA(nullptr, nullptr, CBubbleHelp::kWindowClass, nullptr); w;
         w = ::FindWindowExA(nullptr, w, CBubbleHelp::kWindowClass, nullptr))
        ++count;
    return count;
}

int g_timer98 = 0;
WNDPROC g_previousProc = nullptr;

LRESULT CALLBACK CountingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_TIMER && wParam == CBubbleHelp::kTimerId)
        ++g_timer98;
    return ::CallWindowProcA(g_previousProc, hwnd, msg, wParam, lParam);
}

class BubbleHelpLifecycle : public SongUIInputTest {
protected:
    void SetUp() override
    {
        SongUIInputTest::SetUp();
        ::SetForegroundWindow(s_window);
        g_pBubbleHelp->SetTopicText("hlpx_quit", "Quit");
        g_pHoverSprite = nullptr;
    }
};

TEST_F(BubbleHelpLifecycle, ShownTwiceIsOneBubbleAndHiddenTwiceIsHarmless)
{
    g_pBubbleHelp->ArmTimer();
    ASSERT_TRUE(WaitForBubble());
    // The timer's message may still be on its way when the bubble shows.
    g_pBubbleHelp->ShowBubble();
    Pump(50);
    EXPECT_TRUE(g_pBubbleHelp->IsBubbleShown());
    EXPECT_EQ(CountBubbleWindows(), 1);

    g_pBubbleHelp->HideBubble();
    g_pBubbleHelp->HideBubble();
    EXPECT_FALSE(g_pBubbleHelp->IsBubbleShown());
    EXPECT_EQ(CountBubbleWindows(), 0);

    // And it comes back as usual.
    g_pBubbleHelp->ArmTimer();
    EXPECT_TRUE(WaitForBubble());
}

TEST_F(BubbleHelpLifecycle, ABubbleWindowDestroyedFromOutsideIsNoLongerShown)
{
    g_pBubbleHelp->ArmTimer();
    ASSERT_TRUE(WaitForBubble());
    ::DestroyWindow(g_pBubbleHelp->GetBubbleWindow()->GetSafeHwnd());
    EXPECT_FALSE(g_pBubbleHelp->IsBubbleShown());
    EXPECT_FALSE(g_pBubbleHelp->IsArmed());

    // The next hover arms the timer and gets a new bubble.
    g_pBubbleHelp->ArmTimer();
    EXPECT_TRUE(WaitForBubble());
    EXPECT_EQ(CountBubbleWindows(), 1);
}

TEST_F(BubbleHelpLifecycle, AMainWindowDestroyedUnderABubbleTakesTheBubbleAlong)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = g_hInstance;
    wc.lpszClassName = "VelmaroBubbleOwnerTest";
    ::RegisterClassA(&wc);
    const HWND owner = ::CreateWindowExA(0, wc.lpszClassName, "owner", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200,
                                         nullptr, nullptr, g_hInstance, nullptr);
    ASSERT_NE(owner, nullptr);
    ::SetForegroundWindow(owner);
    g_hMainWnd = owner;
    // ShowBubble itself, as the owner's timer 98 would (this window has no route for it).
    g_pBubbleHelp->ShowBubble();
    const bool shown = g_pBubbleHelp->IsBubbleShown();

    ::DestroyWindow(owner);
    const bool shownAfter = g_pBubbleHelp->IsBubbleShown();
    g_pBubbleHelp->HideBubble();
    g_hMainWnd = s_window;
    ::SetForegroundWindow(s_window);
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shownAfter);
    EXPECT_EQ(CountBubbleWindows(), 0);

    g_pBubbleHelp->ArmTimer();
    EXPECT_TRUE(WaitForBubble()) << "bubbles come back in the main window";
}

// The entries a shown bubble draws from are the manager's: reading the help
// file again must not leave a bubble painting a record that is gone.
TEST_F(BubbleHelpLifecycle, ReadingTheHelpFileAgainTakesDownABubbleShowingAnEntry)
{
    g_pBubbleHelp->ToggleHelp();
    g_pBubbleHelp->SetTopic("hlpx_quit", 184);
    g_pBubbleHelp->ArmTimer();
    ASSERT_TRUE(WaitForBubble());
    ASSERT_NE(g_pBubbleHelp->GetShownEntry(), nullptr);

    EXPECT_TRUE(g_pBubbleHelp->ReadHelpFile(SkinPath("ehelp.txt").c_str()));
    EXPECT_FALSE(g_pBubbleHelp->IsBubbleShown());
    EXPECT_EQ(g_pBubbleHelp->GetShownEntry(), nullptr);
    EXPECT_EQ(CountBubbleWindows(), 0);
    g_pBubbleHelp->ToggleHelp();
}

TEST_F(BubbleHelpLifecycle, NoTimerReachesTheMainWindowOnceTheManagerIsGone)
{
    g_previousProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(s_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingProc)));
    struct Case {
        const char* name;
        bool shown;  // a bubble is up when the manager goes
    } const cases[] = {{"armed", false}, {"showing", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_pBubbleHelp->ArmTimer();
        if (c.shown) {
            ASSERT_TRUE(WaitForBubble());
            g_pBubbleHelp->ArmTimer();  // armed again while shown
        }
        delete g_pBubbleHelp;
        g_pBubbleHelp = nullptr;
        EXPECT_EQ(CountBubbleWindows(), 0);
        g_timer98 = 0;
        Pump(300);
        EXPECT_EQ(g_timer98, 0);
        g_pBubbleHelp = new CBubbleHelp(SkinPath("ehelp.txt").c_str());
        g_pBubbleHelp->SetTopicText("hlpx_quit", "Quit");
    }
    ::SetWindowLongPtrA(s_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_previousProc));
}

}  // namespace
}  // namespace rendertest
