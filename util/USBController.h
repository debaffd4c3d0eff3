#pragma once
// Bridge to the USB DJ controller's driver library: loads and binds it,
// turns its button messages into key presses for the main window, and
// offers the crossfader, joystick and lights.
#include "mfc/Object.h"
#include "sdk/usbcontroller/UsbControllerApi.h"

// What the last message handed to OnDriverMessage was.
enum ControllerEventKind {
    kControllerKeyDown = 0,
    kControllerKeyUp = 1,
    kControllerPlugged = 2,
    kControllerUnplugged = 3,
    kControllerScratchRings = 4,
    kControllerNoEvent = 5,
};

class CUSBController : public CObject {
public:
    static const char kDriverPath[];
    static constexpr int kMinDriverVersion = 20;
    static constexpr int kNoButton = 31;

    // Loads the driver library (a box says so when it is missing).
    explicit CUSBController(const char* driverPath = kDriverPath);
    ~CUSBController() override;

    int Open(HWND window);
    void Close();
    void SuspendMessaging(int on);
    // Every message of the main window passes here first; non-zero when it
    // was a controller message that the main window should act on.
    // Without the driver library every message answers 1 and nothing is recorded.
    int OnDriverMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    int ButtonToKey(int button);

    int IsCrossfaderActive();
    int GetCrossfader(int* position);
    int GetJoystick(int* x, int* y);
    int SetAllLights(WORD mask);
    void LightsOff();
    int GetDriverVersion();
    int IsDriverVersionOk();

    HMODULE driverModule = nullptr;
    HWND notifyWindow = nullptr;
    int connected = 0;
    TrevoHandle deviceHandle = nullptr;

    InitTrevoFn InitTrevo = nullptr;
    ExitTrevoFn ExitTrevo = nullptr;
    OpenAllTrevoFn OpenAllTrevo = nullptr;
    CloseAllTrevoFn CloseAllTrevo = nullptr;
    SetLightStateFn SetLightState = nullptr;
    SetAllLightStateFn SetAllLightState = nullptr;
    GetCrossfaderPosFn GetCrossfaderPos = nullptr;
    GetJoystickPosFn GetJoystickPos = nullptr;
    IntoCalibrationModeFn IntoCalibrationMode = nullptr;
    ExitCalibrationModeFn ExitCalibrationMode = nullptr;
    SetJoystickCalibrationDataFn SetJoystickCalibrationData = nullptr;
    SetFaderCalibrationDataFn SetFaderCalibrationData = nullptr;
    GetFwVersionFn GetFwVersion = nullptr;
    GetDriVersionFn GetDriVersion = nullptr;
    EnableMessagingFn EnableMessaging = nullptr;

    UINT msgKeyDown = 0;
    UINT msgKeyUp = 0;
    UINT msgPlugged = 0;
    UINT msgUnplugged = 0;
    UINT msgScratchRings = 0;

    int suspended = 0;  // nesting depth of SuspendMessaging(1); 0 lets buttons through
    int lastEventKind = kControllerNoEvent;
    int lastButton = kNoButton;
    int ringDelta1 = 0;
    int ringDelta2 = 0;
    LPARAM ringParam = 0;

private:
    void BindDriver();
    int SendButtonKey(UINT keyMessage, int kind, WPARAM button);
};

extern CUSBController g_USBController;
