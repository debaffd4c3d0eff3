// The XY pad: where it draws its ball and ellipses, and how a drag, the
// joystick and a replay drive it, with the real effect bank.
#include <gtest/gtest.h>

#include <memory>

#include "mixer/RealTimeDSPPresets.h"
#include "render/SongUI.h"
#include "rooms/XYPad.h"
#include "tests/rooms/RoomHarness.h"

namespace roomtest {
namespace {

// The pad's layout and fraction arithmetic are checked as plain functions, then a real pad is
// driven by presses, moves, the joystick and a replay source. The position is a fraction of the
// full screen, not of the pad's rectangle: the press point decides whether a drag starts, and
// later moves set the position. A mouse drag holds the window's capture until it ends.
// g_bXYPadEnabled is a global that outlives each pad, so the fixture puts it back to 1.
TEST(XYPadGeometryTest, BallAndEllipsesFollowThePosition)
{
    // The skin's pad is 109 x 54 and the ball 12 x 12: inner = (4, 4, 105, 50)
    // inset by (4, 4) = (8, 8, 101, 46), 93 x 38, centre (54, 27).
    const struct {
        bool active;
        float x, y;
        // The horizontal ellipse keeps the full width and opens dy above and below the centre; the
        // vertical one keeps the full height and opens dx to each side. In the last row that gives
        // 27 - 9 = 18 to 27 + 9 = 36, and 54 - 23 = 31 to 54 + 23 = 77. In the corners dx =
        // trunc(46.5) = 46, so the vertical ellipse ends at 100, one short of the inner edge.
        XYPadPicture picture;
    } rows[] = {
        // Idle: crosshair, ball in the middle whatever the position.
        {false, 0.9f, 0.1f, {{8, 26, 101, 28}, {53, 8, 55, 46}, 8 + 46 - 6, 8 + 19 - 6}},
        // Active at the centre: both ellipses closed.
        {true, 0.5f, 0.5f, {{8, 27, 101, 27}, {54, 8, 54, 46}, 8 + 46 - 6, 8 + 19 - 6}},
        // Top-left corner: fully open, ball on the corner of the inner area.
        {true, 0.0f, 0.0f, {{8, 8, 101, 46}, {8, 8, 100, 46}, 8 - 6, 8 - 6}},
        // Bottom-right corner.
        {true, 1.0f, 1.0f, {{8, 8, 101, 46}, {8, 8, 100, 46}, 8 + 93 - 6, 8 + 38 - 6}},
        // Off centre: dx = |trunc(93 * 0.25)| = 23, dy = |trunc(38 * -0.25)| = 9.
        {true, 0.25f, 0.75f, {{8, 18, 101, 36}, {31, 8, 77, 46}, 8 + 23 - 6, 8 + 28 - 6}},
    };
    for (const auto& row : rows) {
        const XYPadPicture p = LayOutXYPad(109, 54, 12, 12, row.active, row.x, row.y);
        EXPECT_EQ(p.horizontal, row.picture.horizontal) << row.active << " " << row.x << "," << row.y;
        EXPECT_EQ(p.vertical, row.picture.vertical) << row.active << " " << row.x << "," << row.y;
        EXPECT_EQ(p.ballX, row.picture.ballX) << row.active << " " << row.x << "," << row.y;
        EXPECT_EQ(p.ballY, row.picture.ballY) << row.active << " " << row.x << "," << row.y;
    }
}

TEST(XYPadGeometryTest, ScreenCoordinatesBecomeFractionsWithinZeroToOne)
{
    EXPECT_FLOAT_EQ(XYPadFraction(0, 800), 0.0f);
    EXPECT_FLOAT_EQ(XYPadFraction(400, 800), 0.5f);
    // 1200 / 800 is 1.5, which is held at 1.
    EXPECT_FLOAT_EQ(XYPadFraction(1200, 800), 1.0f);
    EXPECT_FLOAT_EQ(XYPadFraction(-30, 800), 0.0f) << "a captured drag left of the window";
    // A zero extent yields 0 instead of a division by zero.
    EXPECT_FLOAT_EQ(XYPadFraction(10, 0), 0.0f);
}

class XYPadTest : public RoomHarness {
protected:
    void SetUp() override
    {
        RoomHarness::SetUp();
        // The bank is set up before the pad and released after it, so it is there for the pad's
        // whole life.
        m_effects = std::make_unique<ScopedEffectBank>();
        m_bank = &m_effects->Bank();
        // The rectangle is 109 x 54, the skin size used in the geometry test. The tests press at
        // (150, 320), which lies inside it, and at (10, 10), which lies outside.
        m_pad.reset(CreateXYPad(m_window, XYRect{103, 303, 212, 357}));
        ASSERT_NE(m_pad, nullptr);
    }
    void TearDown() override
    {
        m_pad.reset();
        m_effects.reset();
        g_bXYPadEnabled = 1;
        RoomHarness::TearDown();
    }
    std::unique_ptr<ScopedEffectBank> m_effects;
    // Borrowed from m_effects, so use it only between SetUp and TearDown.
    CRealTimeDSPPresets* m_bank = nullptr;
    std::unique_ptr<CXYPad> m_pad;
};

TEST_F(XYPadTest, APressInsideStartsADragThatFollowsTheWholeScreenAndAReleaseAnywhereEndsIt)
{
    m_pad->OnLButtonDown(10, 10);
    EXPECT_EQ(m_pad->IsActive(), 0) << "outside the pad";
    m_pad->OnLButtonDown(150, 320);
    EXPECT_EQ(m_pad->IsActive(), 1);
    EXPECT_EQ(GetCapture(), m_window) << "the drag holds the mouse";
    const int width = GetSystemMetrics(SM_CXFULLSCREEN), height = GetSystemMetrics(SM_CYFULLSCREEN);
    m_pad->OnMouseMove(width / 4, height / 2);
    // The tolerance covers the integer division: a width of 1366 gives 341 / 1366, about 0.2496.
    EXPECT_NEAR(m_pad->GetX(), 0.25f, 0.01f);
    EXPECT_NEAR(m_pad->GetY(), 0.5f, 0.01f);
    m_pad->OnMouseMove(width * 2, -50);
    EXPECT_FLOAT_EQ(m_pad->GetX(), 1.0f);
    EXPECT_FLOAT_EQ(m_pad->GetY(), 0.0f);
    m_pad->OnLButtonUp();
    EXPECT_EQ(m_pad->IsActive(), 0) << "released far outside the pad";
    EXPECT_NE(GetCapture(), m_window);
}

TEST_F(XYPadTest, ADragEndedByTheSongGivesTheMouseBack)
{
    m_pad->OnLButtonDown(150, 320);
    ASSERT_EQ(GetCapture(), m_window);
    m_pad->SetActive(0);  // the song stopped under the drag
    EXPECT_NE(GetCapture(), m_window);
    m_pad->BeginDrag(150, 320);
    EXPECT_EQ(m_pad->IsActive(), 1) << "a new drag starts";
    m_pad->EndDrag();
}

TEST_F(XYPadTest, APressWhileTheSlotIsDisabledChangesNothing)
{
    // Slots whose effect files cannot be read are "Disabled".
    m_bank->LoadSlots();
    m_bank->SelectPreset(0);
    // If slot 0 were usable, the press below would rightly start a drag, so the precondition is
    // checked first.
    ASSERT_TRUE(m_bank->IsCurrentSlotDisabled());
    m_pad->OnLButtonDown(150, 320);
    EXPECT_EQ(m_pad->IsActive(), 0);
    EXPECT_NE(GetCapture(), m_window);
}

TEST_F(XYPadTest, AReplayBlocksTheMouseAndTheJoystick)
{
    // Only the address matters here; the pad hands the same pointer back from IsReplaying.
    int source = 0;
    m_pad->SetPlaybackSource(&source);
    EXPECT_EQ(m_pad->IsReplaying(), &source);
    m_pad->OnLButtonDown(150, 320);
    EXPECT_EQ(m_pad->IsActive(), 0);
    m_pad->OnMouseMove(10, 10);
    EXPECT_FLOAT_EQ(m_pad->GetX(), 0.5f) << "a replayed pad is moved by its replay only";
    m_pad->SetActive(1);
    m_pad->OnLButtonUp();
    EXPECT_EQ(m_pad->IsActive(), 1) << "the mouse does not end a replay's press";
    // The pad outlives this local, so the pointer is taken back before source goes out of scope.
    m_pad->SetPlaybackSource(nullptr);
}

TEST_F(XYPadTest, TheJoystickDrivesThePadOnlyInJoystickDrive)
{
    // The drag makes the pad active first, so a move that is ignored below is ignored because of
    // the drive mode and not because the pad is idle.
    m_pad->BeginDrag(150, 320);
    m_pad->OnJoystickMove(10, 10);
    EXPECT_FLOAT_EQ(m_pad->GetX(), 0.5f) << "mouse drive: the joystick is ignored";
    m_pad->SetJoystickDrive(1);
    m_pad->OnMouseMove(10, 10);
    EXPECT_FLOAT_EQ(m_pad->GetX(), 0.5f) << "joystick drive: the mouse is ignored";
    m_pad->OnJoystickMove(GetSystemMetrics(SM_CXFULLSCREEN), 0);
    EXPECT_FLOAT_EQ(m_pad->GetX(), 1.0f);
    m_pad->EndDrag();
    EXPECT_EQ(m_pad->IsActive(), 0);
}

TEST_F(XYPadTest, ADisabledPadStaysIdle)
{
    // With the flag at 0, a drag, a direct activation and a replay source are each refused.
    g_bXYPadEnabled = 0;
    m_pad->BeginDrag(150, 320);
    EXPECT_EQ(m_pad->IsActive(), 0);
    m_pad->SetActive(1);
    EXPECT_EQ(m_pad->IsActive(), 0);
    int source = 0;
    m_pad->SetPlaybackSource(&source);
    EXPECT_EQ(m_pad->IsReplaying(), nullptr);
}

}  // namespace
}  // namespace roomtest
