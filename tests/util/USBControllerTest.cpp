/*
 * Runs the controller bridge against a test driver and a live window, and checks both ends of the
 * conversation. Button, ring and plug messages are posted by the driver, wait in the window's
 * queue until Pump, and then reach the bridge, whose answers land in driverResults and whose key
 * messages land in keys. In the other direction, calls from the bridge leave one letter apiece in
 * callOrder, so a test can compare their sequence as a string. A test has to open the bridge
 * before it can expect keys, since a new bridge starts suspended.
 */
#include "tests/util/BoxRecorder.h"
#include "tests/util/ControllerWindow.h"
#include "tests/util/Fakes.h"
#include "tests/util/StandIn.h"
#include "util/USBController.h"

#include <cstring>

namespace {

// A bridge of its own over the stand-in driver beside the test program.
class Controller : public BoxRecorder {
protected:
    // The fixture's members are built before SetUp runs, so Reset also wipes anything that
    // constructing the bridge did at the driver. A failed ASSERT here keeps the test body from
    // running.
    void SetUp() override {
        BoxRecorder::SetUp();
        ASSERT_TRUE(driver.loaded()) << "Drivers\\KorvelUSBController.dll is missing";
        driver.Reset();
    }
    // Opens the bridge and forgets what the opening did at the driver.
    void OpenQuietly() {
        // A failed ASSERT leaves just this helper, and the calling test goes on. Tests that
        // compare callOrder afterwards look at its tail or call Reset first.
        ASSERT_EQ(bridge.Open(window.hwnd()), 1);
        window.Pump();
    }

    // Order matters: the window takes the bridge's address, so the bridge is declared before it
    // and destroyed after it.
    StandIn driver;
    CUSBController bridge;
    ControllerWindow window{&bridge};
};

TEST_F(Controller, BindsTheDriverAndStartsSuspended) {
    EXPECT_NE(bridge.driverModule, nullptr);
    EXPECT_NE(bridge.EnableMessaging, nullptr);
    EXPECT_NE(bridge.GetFwVersion, nullptr);
    EXPECT_EQ(bridge.suspended, 1);
    EXPECT_EQ(bridge.lastEventKind, kControllerNoEvent);
    EXPECT_EQ(bridge.lastButton, 31);
    // Registering the same name again yields the same number, which is how separately built
    // modules agree on a message.
    EXPECT_EQ(bridge.msgKeyDown, ::RegisterWindowMessageA("KorvelKeyDown"));
    EXPECT_EQ(bridge.GetDriverVersion(), 20);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Controller, OpenRunsTheLightTestAndTurnsMessagingOn) {
    EXPECT_EQ(bridge.Open(window.hwnd()), 1);
    TrevoStandInState s = driver.State();
    EXPECT_STREQ(s.callOrder, "IOLLLLE");
    EXPECT_EQ(s.window, window.hwnd());
    // 0xAAAA is 43690, and as a signed 16-bit value 43690 - 65536 = -21846. 0x5555 has its top bit
    // clear and stays positive.
    EXPECT_EQ(s.lights[0], -21846) << "0xAAAA goes out sign-extended";
    EXPECT_EQ(s.lights[1], 0x5555);
    EXPECT_EQ(s.lights[2], 0);
    EXPECT_EQ(s.lights[3], 0);
    EXPECT_EQ(s.messagingEnabled, 1);
    EXPECT_EQ(bridge.notifyWindow, window.hwnd());
    EXPECT_EQ(bridge.deviceHandle, TREVO_STANDIN_HANDLE);
    EXPECT_EQ(bridge.suspended, 0);
}

TEST_F(Controller, OldDriversAreNeverOpened) {
    // Version 19 is one below the accepted 20. The empty callOrder shows that Open gave up before
    // making a recorded call.
    driver.Configure(19, 0);
    EXPECT_EQ(bridge.IsDriverVersionOk(), 0);
    EXPECT_EQ(bridge.Open(window.hwnd()), 0);
    EXPECT_STREQ(driver.State().callOrder, "");
}

TEST_F(Controller, RefusedWindowStillRunsTheLightTestButStaysUnconnected) {
    // The version passes, but the 7 makes the driver refuse. Compared with the full "IOLLLLE", the
    // fourth light write and the switching on of messaging are missing.
    driver.Configure(20, 7);
    EXPECT_EQ(bridge.Open(window.hwnd()), 0);
    EXPECT_STREQ(driver.State().callOrder, "IOLLL");
    EXPECT_EQ(bridge.notifyWindow, nullptr);
    int position;
    EXPECT_EQ(bridge.GetCrossfader(&position), 0);
}

TEST_F(Controller, ButtonsBecomeTheRoomsKeys) {
    OpenQuietly();
    // The index is the button number, 0 to 30. Buttons 31 and 32 have no entry and must arrive as
    // key 0, still with a down and an up message.
    const int expected[] = {'I', 'O', 'L', VK_OEM_PERIOD, VK_OEM_COMMA, 'M', 'J', 'U', 'E', 'R', 'F',
                            'V', 'C', 'X', 'S', 'W', VK_F20, VK_F21, VK_F22, VK_F23, VK_F24, VK_F13,
                            VK_RETURN, VK_ESCAPE, VK_F1, VK_F2, VK_F3, VK_F4, 'A', 'B', VK_SUBTRACT};
    for (int button = 0; button <= 32; ++button) {
        ASSERT_EQ(driver.PostButton(button, 1), 1);
        ASSERT_EQ(driver.PostButton(button, 0), 1);
    }
    window.Pump();
    // 33 buttons with two messages apiece make 66. Button 5, for example, is found at keys[10] and
    // keys[11].
    ASSERT_EQ(window.keys.size(), 66u);
    for (int button = 0; button <= 32; ++button) {
        int key = button < 31 ? expected[button] : 0;
        EXPECT_EQ(window.keys[2 * button].message, (UINT)WM_KEYDOWN);
        EXPECT_EQ(window.keys[2 * button].key, (WPARAM)key) << button;
        EXPECT_EQ(window.keys[2 * button + 1].message, (UINT)WM_KEYUP);
        EXPECT_EQ(window.keys[2 * button + 1].key, (WPARAM)key) << button;
    }
    EXPECT_EQ(bridge.lastEventKind, kControllerKeyUp);
    EXPECT_EQ(bridge.lastButton, 32);
    for (int result : window.driverResults) EXPECT_EQ(result, 1);
}

// playbackCallsBefore holds how many playback calls had been made when a key arrived. Button 3
// raises it to 1 before its own key, and its release and button 20 leave it there.
TEST_F(Controller, TrackButtonDownStartsTheMixBeforeItsKey) {
    OpenQuietly();
    driver.PostButton(3, 1);
    driver.PostButton(3, 0);
    driver.PostButton(20, 1);
    window.Pump();
    EXPECT_EQ(fakes::PlaybackKeys(), std::vector<int>{VK_OEM_PERIOD});
    ASSERT_EQ(window.keys.size(), 3u);
    EXPECT_EQ(window.keys[0].playbackCallsBefore, 1u) << "StartPlayback came first";
    EXPECT_EQ(window.keys[1].playbackCallsBefore, 1u) << "key up starts nothing";
    EXPECT_EQ(window.keys[2].playbackCallsBefore, 1u) << "only track buttons start the mix";
}

TEST_F(Controller, SuspendedBridgeRecordsButSendsNothing) {
    OpenQuietly();
    bridge.SuspendMessaging(1);
    EXPECT_EQ(driver.State().messagingEnabled, 0);
    EXPECT_EQ(driver.PostButton(5, 1), 0) << "the driver stops sending";
    // A message already on its way arrives while suspended.
    EXPECT_EQ(::SendMessageA(window.hwnd(), bridge.msgKeyDown, 5, 0), 0);
    EXPECT_EQ(window.driverResults.back(), 0);
    // The event is still noted while suspended; what stops is the key message and the start of
    // playback.
    EXPECT_EQ(bridge.lastEventKind, kControllerKeyDown);
    EXPECT_EQ(bridge.lastButton, 5);
    // Button 0 gives 'I' on a live bridge, so the 0 comes from the suspension and not from the
    // table.
    EXPECT_EQ(bridge.ButtonToKey(0), 0);
    EXPECT_TRUE(window.keys.empty());
    EXPECT_TRUE(fakes::PlaybackKeys().empty());

    bridge.SuspendMessaging(0);
    EXPECT_EQ(driver.State().messagingEnabled, 1);
    driver.PostButton(5, 1);
    window.Pump();
    ASSERT_EQ(window.keys.size(), 1u);
    EXPECT_EQ(window.keys[0].key, (WPARAM)'M');
}

TEST_F(Controller, BoxesSuspendAnOpenController) {
    OpenQuietly();
    bridge.SuspendMessaging(1);
    bridge.SuspendMessaging(0);
    TrevoStandInState s = driver.State();
    // E is recorded for switching messaging off as well as on. Opening has already left seven
    // letters, so stepping back two stays inside the string.
    EXPECT_EQ(std::strcmp(s.callOrder + std::strlen(s.callOrder) - 2, "EE"), 0);
}

// A box inside a dialog: closing the box leaves the dialog's suspension in
// force; only the dialog's end lets the buttons through again.
TEST_F(Controller, SuspensionsNest) {
    OpenQuietly();
    bridge.SuspendMessaging(1);  // the dialog
    bridge.SuspendMessaging(1);  // a box inside it
    EXPECT_EQ(bridge.suspended, 2);
    bridge.SuspendMessaging(0);  // the box closes
    EXPECT_EQ(bridge.suspended, 1);
    EXPECT_EQ(driver.State().messagingEnabled, 0);
    EXPECT_EQ(::SendMessageA(window.hwnd(), bridge.msgKeyDown, 5, 0), 0);
    EXPECT_TRUE(window.keys.empty());

    bridge.SuspendMessaging(0);  // the dialog closes
    EXPECT_EQ(bridge.suspended, 0);
    EXPECT_EQ(driver.State().messagingEnabled, 1);
    driver.PostButton(5, 1);
    window.Pump();
    ASSERT_EQ(window.keys.size(), 1u);
    // An unmatched end does not go below zero.
    bridge.SuspendMessaging(0);
    // A count of -1 would let the next suspension bring it merely to 0, which means live.
    EXPECT_EQ(bridge.suspended, 0);
}

TEST_F(Controller, RingsArriveAsTwoSignedDeltas) {
    OpenQuietly();
    driver.PostRings(-1, 1, 77);
    window.Pump();
    EXPECT_EQ(bridge.lastEventKind, kControllerScratchRings);
    EXPECT_EQ(bridge.ringDelta1, -1);
    EXPECT_EQ(bridge.ringDelta2, 1);
    EXPECT_EQ(bridge.ringParam, 77);
    // The first delta travels in the high word and the second in the low word, both signed:
    // 0xFFFF0001 gives -1 and 1.
    EXPECT_EQ(bridge.OnDriverMessage(bridge.msgScratchRings, (WPARAM)0xFFFF0001u, 0), 1);
    EXPECT_EQ(bridge.ringDelta1, -1);
    EXPECT_EQ(bridge.ringDelta2, 1);
    EXPECT_EQ(bridge.OnDriverMessage(bridge.msgScratchRings, MAKEWPARAM(0x8000, 0x7FFF), 5), 1);
    EXPECT_EQ(bridge.ringDelta1, 32767);
    EXPECT_EQ(bridge.ringDelta2, -32768);
    // A message that is not the driver's returns 0 and also clears the last event kind.
    EXPECT_EQ(bridge.OnDriverMessage(WM_PAINT, 0, 0), 0);
    EXPECT_EQ(bridge.lastEventKind, kControllerNoEvent);
}

TEST_F(Controller, PluggingTogglesTheConnection) {
    OpenQuietly();
    driver.PostUnplugged();
    window.Pump();
    EXPECT_EQ(bridge.connected, 0);
    EXPECT_EQ(bridge.lastEventKind, kControllerUnplugged);
    int position;
    EXPECT_EQ(bridge.GetCrossfader(&position), 0);
    EXPECT_EQ(bridge.SetAllLights(0xFF), 0);

    // Plugging in brings its own handle, which the bridge takes over without a second Open.
    driver.PostPlugged((TrevoHandle)(LONG_PTR)0x77);
    window.Pump();
    EXPECT_EQ(bridge.connected, 1);
    EXPECT_EQ(bridge.deviceHandle, (TrevoHandle)(LONG_PTR)0x77);
    EXPECT_EQ(bridge.lastEventKind, kControllerPlugged);
}

TEST_F(Controller, CrossfaderJoystickAndLights) {
    OpenQuietly();
    driver.SetCrossfader(-100, 0);
    int position = 0;
    EXPECT_EQ(bridge.GetCrossfader(&position), 1);
    EXPECT_EQ(position, -100);
    EXPECT_EQ(bridge.IsCrossfaderActive(), 1);
    // The second argument is the driver's result. Anything but 0 here is a failed read, so the
    // crossfader counts as inactive.
    driver.SetCrossfader(0, 3);
    EXPECT_EQ(bridge.GetCrossfader(&position), 0);
    EXPECT_EQ(bridge.IsCrossfaderActive(), 0);

    driver.SetJoystick(12, -34, 0);
    int x = 0, y = 0;
    EXPECT_EQ(bridge.GetJoystick(&x, &y), 1);
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, -34);

    EXPECT_EQ(bridge.SetAllLights(0x8421), 1);
    // 0x8421 has its top bit set and would compare as -31711 without the cast to WORD.
    EXPECT_EQ((WORD)driver.State().lastLights, 0x8421);
    bridge.LightsOff();
    EXPECT_EQ(driver.State().lastLights, 0);
}

TEST_F(Controller, ShiftMakesTheCrossfaderActiveWithoutAController) {
    // The bridge is not opened here, so Shift alone decides. The high bit, 0x80, marks a key as
    // down, and the saved value goes back because later tests share this thread's keyboard state.
    BYTE keys[256];
    ::GetKeyboardState(keys);
    BYTE saved = keys[VK_SHIFT];
    keys[VK_SHIFT] = 0x80;
    ::SetKeyboardState(keys);
    EXPECT_EQ(bridge.IsCrossfaderActive(), 1);
    keys[VK_SHIFT] = saved;
    ::SetKeyboardState(keys);
    EXPECT_EQ(bridge.IsCrossfaderActive(), 0);
}

TEST_F(Controller, CloseTurnsOffAndEndsTheDriver) {
    OpenQuietly();
    // Clearing the record after opening leaves only Close's own calls: messaging goes off first,
    // then the lights, then the two closing calls.
    driver.Reset();
    bridge.Close();
    EXPECT_STREQ(driver.State().callOrder, "ELCX");
    EXPECT_EQ(driver.State().messagingEnabled, 0);
}

TEST_F(BoxRecorder, MissingDriverSaysSoAndRunsWithout) {
    CUSBController bridge("Drivers\\NoSuchController.dll");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "SHUCKS!");
    EXPECT_EQ(boxes[0].caption, "Debug");
    EXPECT_EQ(boxes[0].type, (UINT)MB_OK);
    EXPECT_EQ(boxes[0].owner, nullptr);
    EXPECT_NE(bridge.msgKeyDown, 0u);
    EXPECT_EQ(bridge.Open(::GetDesktopWindow()), 0);
    // Without a driver both messages return 1 and are not decoded: button 3 would otherwise start
    // playback, and the event kind would change.
    EXPECT_EQ(bridge.OnDriverMessage(bridge.msgKeyDown, 3, 0), 1);
    EXPECT_EQ(bridge.OnDriverMessage(WM_PAINT, 0, 0), 1);
    EXPECT_EQ(bridge.lastEventKind, kControllerNoEvent);
    int position;
    EXPECT_EQ(bridge.GetCrossfader(&position), 0);
    EXPECT_EQ(bridge.GetDriverVersion(), 0);
    EXPECT_TRUE(fakes::PlaybackKeys().empty());
}

}  // namespace
