#include "tests/util/ControllerWindow.h"
#include "tests/util/StandIn.h"
#include "util/XYController.h"

#include <gtest/gtest.h>

namespace {

// The XY input reads the global bridge; the test connects it to the stand-in.
class XYInput : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(driver.loaded());
        driver.Reset();
        ASSERT_EQ(g_USBController.Open(window.hwnd()), 1);
        xy.lastReadTime = ::GetTickCount() - 100;
    }
    void TearDown() override {
        g_USBController.SuspendMessaging(1);
        g_USBController.connected = 0;
        g_USBController.suspended = 0;
    }
    // Polls once the interval has passed.
    void PollLater() {
        xy.lastReadTime = ::GetTickCount() - CXYController::kPollInterval;
        xy.Poll();
    }

    StandIn driver;
    ControllerWindow window{&g_USBController};
    CXYController xy;
};

TEST_F(XYInput, ControllerJoystickIsReadAtMostEveryFifteenMilliseconds) {
    driver.SetJoystick(10, -20, 0);
    int x = 1, y = 1;
    EXPECT_EQ(xy.ReadPosition(&x, &y), 1);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, -20);
    PollLater();
    EXPECT_EQ(xy.x, 10);
    EXPECT_EQ(xy.y, -20);
    driver.SetJoystick(50, 60, 0);
    xy.Poll();  // right after a read: nothing happens
    EXPECT_EQ(xy.x, 10);
    PollLater();
    EXPECT_EQ(xy.x, 50);
    EXPECT_EQ(xy.y, 60);
}

TEST_F(XYInput, RestRectangleTellsRestFromMovement) {
    driver.SetJoystick(0, 0, 0);
    xy.CalibrateRestArea();
    EXPECT_EQ(xy.restRect.left, -30);
    EXPECT_EQ(xy.restRect.top, -30);
    EXPECT_EQ(xy.restRect.right, 30);
    EXPECT_EQ(xy.restRect.bottom, 30);

    driver.SetJoystick(40, 0, 0);
    PollLater();
    EXPECT_EQ(xy.GetElapsed(), 0u) << "outside: just moved";
    struct Case {
        int x, y;
        bool rests;
    };
    for (Case c : {Case{29, -30, true}, Case{-30, 29, true}, Case{30, 0, false}, Case{0, -31, false}}) {
        xy.lastMoveTime = xy.lastReadTime = ::GetTickCount() - 1000;  // rested for a second
        driver.SetJoystick(c.x, c.y, 0);
        PollLater();
        EXPECT_EQ(xy.GetElapsed() > 0, c.rests) << c.x << "," << c.y;
    }
}

TEST_F(XYInput, StickInTheCornerIsReadTwice) {
    driver.SetJoystick(127, 127, 0);
    EXPECT_NE(xy.SetRestRectangle(5, 7), 0);
    EXPECT_EQ(xy.restRect.left, 122);
    EXPECT_EQ(xy.restRect.bottom, 134);
}

// A stand-in game controller: its answer and position.
MMRESULT g_stickResult = JOYERR_UNPLUGGED;
JOYINFOEX g_stick = {};
MMRESULT WINAPI ReadStandInStick(UINT id, LPJOYINFOEX info) {
    if (id != JOYSTICKID1) return JOYERR_PARMS;
    if (g_stickResult != JOYERR_NOERROR) {
        info->dwXpos = 0xDEAD;  // a failed read may scribble on its record
        return g_stickResult;
    }
    info->dwXpos = g_stick.dwXpos;
    info->dwYpos = g_stick.dwYpos;
    info->dwButtons = g_stick.dwButtons;
    return JOYERR_NOERROR;
}

struct StickStandIn {
    StickStandIn() { SetJoystickReader(ReadStandInStick); }
    ~StickStandIn() { SetJoystickReader(nullptr); }
};

// With the controller's joystick and the game controller both failing,
// the outputs read 0 and a poll changes nothing.
TEST_F(XYInput, FailedReadsChangeNothing) {
    StickStandIn stick;
    g_stickResult = JOYERR_UNPLUGGED;
    xy.x = 7;
    xy.y = -3;
    DWORD before = xy.lastReadTime;
    driver.SetJoystick(1, 1, 5);  // the driver fails
    int x = 9, y = 9;
    EXPECT_EQ(xy.ReadPosition(&x, &y), 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    xy.Poll();
    EXPECT_EQ(xy.x, 7);
    EXPECT_EQ(xy.y, -3);
    EXPECT_EQ(xy.lastReadTime, before);
}

// When the controller's joystick fails the game controller answers, on the
// same -127..128 scale, and its button presses are noted by a poll.
TEST_F(XYInput, GameControllerAnswersWhenTheDriverFails) {
    StickStandIn stick;
    g_stickResult = JOYERR_NOERROR;
    g_stick.dwXpos = 0;
    g_stick.dwYpos = 65535;
    g_stick.dwButtons = 1u << 2;
    driver.SetJoystick(1, 1, 5);
    int x = 9, y = 9;
    EXPECT_EQ(xy.ReadPosition(&x, &y), 1);
    EXPECT_EQ(x, -127);
    EXPECT_EQ(y, 128);
    PollLater();
    EXPECT_EQ(xy.x, -127);
    EXPECT_EQ(xy.y, 128);
    EXPECT_EQ(xy.TakeButtonPress(3), 1);
    EXPECT_EQ(xy.TakeButtonPress(3), 0);
}

TEST(XYController, ScreenPositionOfTheAxisEnds) {
    CXYController xy;
    xy.screenWidth = 640;
    xy.screenHeight = 480;
    xy.x = -127;
    xy.y = 128;
    POINT p = xy.GetScreenPosition();
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 255 * 480 / 256);
    xy.x = 0;
    xy.y = 0;
    p = xy.GetScreenPosition();
    EXPECT_EQ(p.x, 127 * 640 / 256);
}

TEST(XYController, ButtonPressesAreTakenOnce) {
    CXYController xy;
    EXPECT_EQ(xy.TakeButtonPress(0), 0);
    EXPECT_EQ(xy.TakeButtonPress(33), 0);
    EXPECT_EQ(xy.TakeButtonPress(4), 0);
    xy.NoteButtons(1u << 3);
    EXPECT_EQ(xy.TakeButtonPress(4), 1);
    EXPECT_EQ(xy.TakeButtonPress(4), 0);
    xy.NoteButtons(1u << 3);  // still held
    EXPECT_EQ(xy.TakeButtonPress(4), 0);
    xy.NoteButtons(0);
    xy.NoteButtons((1u << 3) | (1u << 31));
    EXPECT_EQ(xy.TakeButtonPress(4), 1);
    EXPECT_EQ(xy.TakeButtonPress(32), 1);
}

}  // namespace
