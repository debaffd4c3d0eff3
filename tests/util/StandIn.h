#pragma once
// The test functions of the controller stand-in, found in the loaded library.
#include "sdk/usbcontroller/StandInControl.h"

struct StandIn {
    StandIn();
    bool loaded() const { return module != nullptr; }
    TrevoStandInState State() const;

    HMODULE module;
    TestResetFn Reset;
    TestConfigureFn Configure;
    TestSetCrossfaderFn SetCrossfader;
    TestSetJoystickFn SetJoystick;
    TestPostButtonFn PostButton;
    TestPostRingsFn PostRings;
    TestPostPluggedFn PostPlugged;
    TestPostUnpluggedFn PostUnplugged;
    TestGetStateFn GetState;
};
