/*
 * Loads the controller's driver library, binds its entry points by name and translates its
 * registered window messages into key messages for the window given to Open. The constructor
 * starts with messaging suspended; Open checks the driver version, initialises the device and
 * lifts that suspension. From then on OnDriverMessage records each event, and button events go
 * through SendButtonKey and ButtonToKey to become keys. The connected flag follows plug and unplug
 * messages and guards the calls for lights, crossfader and joystick.
 */
#include "util/USBController.h"

#include "mfc/BoxSeam.h"
#include "rooms/RemixRoom.h"

const char CUSBController::kDriverPath[] = "Drivers\\KorvelUSBController.dll";

namespace {

// Keys of the 31 buttons: the 16 track keys of the Remixing Studio first.
const int kButtonKeys[] = {
    'I', 'O', 'L', VK_OEM_PERIOD, VK_OEM_COMMA, 'M', 'J', 'U', 'E', 'R', 'F', 'V', 'C', 'X', 'S', 'W',
    VK_F20, VK_F21, VK_F22, VK_F23, VK_F24, VK_F13, VK_RETURN, VK_ESCAPE,
    VK_F1, VK_F2, VK_F3, VK_F4, 'A', 'B', VK_SUBTRACT,
};
// The table has 31 entries, so valid indexes are 0..30 and kNoButton (31) falls just outside.
const int kButtonCount = sizeof(kButtonKeys) / sizeof(kButtonKeys[0]);
const int kTrackButtons = 16;

template <typename Fn>
void Bind(HMODULE module, Fn& entry, const char* name) {
    // An export the library lacks leaves the pointer null, which is why callers test an entry
    // point before using it.
    entry = (Fn)(void (*)())::GetProcAddress(module, name);
}

}  // namespace

CUSBController::CUSBController(const char* driverPath) {
    driverModule = ::LoadLibraryA(driverPath);
    if (driverModule)
        BindDriver();
    else
        ShowMessageBox(nullptr, "SHUCKS!", "Debug", MB_OK);
    // Windows gives the same id to everyone who registers the same string, so these ids match
    // messages that another module registered under these names.
    msgKeyDown = ::RegisterWindowMessageA(KORVEL_MSG_KEYDOWN);
    msgKeyUp = ::RegisterWindowMessageA(KORVEL_MSG_KEYUP);
    msgPlugged = ::RegisterWindowMessageA(KORVEL_MSG_PLUGGED);
    msgUnplugged = ::RegisterWindowMessageA(KORVEL_MSG_UNPLUGGED);
    msgScratchRings = ::RegisterWindowMessageA(KORVEL_MSG_SCRATCHRINGS);
    lastEventKind = kControllerNoEvent;
    lastButton = kNoButton;
    // Nothing is connected yet, so this only raises the depth to 1; the matching (0) is in Open.
    SuspendMessaging(1);
}

CUSBController::~CUSBController() {
    // Close calls into the library, so it has to run before FreeLibrary.
    Close();
    if (driverModule) {
        ::FreeLibrary(driverModule);
        driverModule = nullptr;
        connected = 0;
    }
}

void CUSBController::BindDriver() {
    Bind(driverModule, InitTrevo, "InitTrevo");
    Bind(driverModule, ExitTrevo, "ExitTrevo");
    Bind(driverModule, OpenAllTrevo, "OpenAllTrevo");
    Bind(driverModule, CloseAllTrevo, "CloseAllTrevo");
    Bind(driverModule, SetLightState, "SetLightState");
    Bind(driverModule, SetAllLightState, "SetAllLightState");
    Bind(driverModule, GetCrossfaderPos, "GetCrossfaderPos");
    Bind(driverModule, GetJoystickPos, "GetJoystickPos");
    Bind(driverModule, IntoCalibrationMode, "IntoCalibrationMode");
    Bind(driverModule, ExitCalibrationMode, "ExitCalibrationMode");
    Bind(driverModule, SetJoystickCalibrationData, "SetJoystickCalibrationData");
    Bind(driverModule, SetFaderCalibrationData, "SetFaderCalibrationData");
    Bind(driverModule, GetFwVersion, "GetFwVersion");
    Bind(driverModule, GetDriVersion, "GetDriVersion");
    Bind(driverModule, EnableMessaging, "EnableMessaging");
}

int CUSBController::Open(HWND window) {
    connected = 0;
    // Leaving here keeps the constructor's suspension in force. SetAllLightState is called below
    // without a further test, so it must be bound by this point.
    if (!driverModule || !InitTrevo || !OpenAllTrevo || !SetLightState || !SetAllLightState ||
        !IsDriverVersionOk())
        return 0;
    // The driver reports success as 0.
    if (InitTrevo(window) == 0) {
        notifyWindow = window;
        connected = 1;
    }
    OpenAllTrevo(&deviceHandle);
    // Light test; the driver takes the mask as a signed 16-bit value.
    SetAllLightState(deviceHandle, (short)0xAAAA);
    ::Sleep(50);
    SetAllLightState(deviceHandle, (short)0x5555);
    ::Sleep(50);
    SetAllLightState(deviceHandle, 0);
    ::Sleep(10);
    LightsOff();
    // Ends the constructor's suspension; when connected, this also tells the driver to start
    // sending messages.
    SuspendMessaging(0);
    return connected;
}

void CUSBController::Close() {
    if (!driverModule) return;
    // Done before the connected test, so buttons are held back even when no device is present.
    SuspendMessaging(1);
    if (!connected) return;
    LightsOff();
    // An incomplete library has the missing calls skipped.
    if (CloseAllTrevo) CloseAllTrevo();
    if (ExitTrevo) ExitTrevo();
}

// Boxes open inside dialogs, so suspensions nest: each (1) is matched by a
// (0), and the buttons come back only when the outermost one ends.
void CUSBController::SuspendMessaging(int on) {
    // For the depths 0, 1, 2, 1, 0 the driver is called twice: EnableMessaging(0) on the first
    // step and EnableMessaging(1) on the last. A surplus (0) leaves the depth at 0 instead of
    // making it negative.
    const bool wasSuspended = suspended > 0;
    if (on)
        ++suspended;
    else if (suspended > 0)
        --suspended;
    if (on && wasSuspended) return;  // the driver is quiet already
    if (!on && suspended > 0) return;  // an outer box or dialog is still open
    if (connected && EnableMessaging) EnableMessaging(on ? 0 : 1);
}

int CUSBController::SendButtonKey(UINT keyMessage, int kind, WPARAM button) {
    // Recorded before ButtonToKey runs, because that method reads lastEventKind to tell a press
    // from a release. A suspended button is recorded too, but sends no key.
    lastEventKind = kind;
    lastButton = (int)button;
    if (suspended) return 0;
    ::SendMessageA(notifyWindow, keyMessage, (WPARAM)ButtonToKey((int)button), 0);
    return 1;
}

int CUSBController::OnDriverMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!driverModule) return 1;
    if (msg == msgKeyDown) return SendButtonKey(WM_KEYDOWN, kControllerKeyDown, wParam);
    if (msg == msgKeyUp) return SendButtonKey(WM_KEYUP, kControllerKeyUp, wParam);
    if (msg == msgPlugged) {
        // A device plugged in again may come with a new handle, so the one in the message replaces
        // the old.
        deviceHandle = (TrevoHandle)lParam;
        connected = 1;
        lastEventKind = kControllerPlugged;
        return 1;
    }
    if (msg == msgUnplugged) {
        connected = 0;
        lastEventKind = kControllerUnplugged;
        return 1;
    }
    if (msg == msgScratchRings) {
        lastEventKind = kControllerScratchRings;
        // Each half of wParam is a signed 16-bit delta: 0x0001FFFF gives 1 for the first ring and
        // -1 for the second.
        ringDelta1 = (SHORT)HIWORD((DWORD)wParam);
        ringDelta2 = (SHORT)LOWORD((DWORD)wParam);
        ringParam = lParam;
        return 1;
    }
    // Any other message resets the kind, so it describes only the latest message; lastButton and
    // the ring values stay as they were.
    lastEventKind = kControllerNoEvent;
    return 0;
}

int CUSBController::ButtonToKey(int button) {
    if (suspended) return 0;
    // An index outside the table yields key 0, and SendButtonKey still sends its message with that
    // key.
    if (button < 0 || button >= kButtonCount) return 0;
    int key = kButtonKeys[button];
    // A track button pressed while the mix is stopped starts it first.
    if (button < kTrackButtons && lastEventKind == kControllerKeyDown) StartPlayback(key);
    return key;
}

int CUSBController::IsCrossfaderActive() {
    // A negative GetKeyState result means the key is down, so holding Shift counts as an active
    // crossfader even without a controller.
    if (::GetKeyState(VK_SHIFT) < 0) return 1;
    int position;
    return connected && GetCrossfader(&position) ? 1 : 0;
}

int CUSBController::GetCrossfader(int* position) {
    // Returns 0 without writing position when there is no device; the driver's own success code 0
    // becomes 1 below.
    if (!connected || !GetCrossfaderPos) return 0;
    return GetCrossfaderPos(deviceHandle, position) == 0 ? 1 : 0;
}

int CUSBController::GetJoystick(int* x, int* y) {
    if (!connected || !GetJoystickPos) return 0;
    return GetJoystickPos(deviceHandle, x, y) == 0 ? 1 : 0;
}

int CUSBController::SetAllLights(WORD mask) {
    if (!connected || !SetAllLightState) return 0;
    return SetAllLightState(deviceHandle, (short)mask) == 0 ? 1 : 0;
}

void CUSBController::LightsOff() {
    if (connected && SetAllLightState) SetAllLightState(deviceHandle, 0);
}

// Without the library or its version call the version is 0, which is below kMinDriverVersion, so
// Open refuses.
int CUSBController::GetDriverVersion() { return driverModule && GetDriVersion ? GetDriVersion() : 0; }

int CUSBController::IsDriverVersionOk() { return GetDriverVersion() >= kMinDriverVersion ? 1 : 0; }
