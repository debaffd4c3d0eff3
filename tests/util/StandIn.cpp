#include "tests/util/StandIn.h"

namespace {

template <typename Fn>
Fn Find(HMODULE module, const char* name) {
    return module ? (Fn)(void (*)())::GetProcAddress(module, name) : nullptr;
}

}  // namespace

// Members are initialized in declaration order, so module must stay first.
StandIn::StandIn()
    : module(::GetModuleHandleA("KorvelUSBController.dll")),
      Reset(Find<TestResetFn>(module, "TestReset")),
      Configure(Find<TestConfigureFn>(module, "TestConfigure")),
      SetCrossfader(Find<TestSetCrossfaderFn>(module, "TestSetCrossfader")),
      SetJoystick(Find<TestSetJoystickFn>(module, "TestSetJoystick")),
      PostButton(Find<TestPostButtonFn>(module, "TestPostButton")),
      PostRings(Find<TestPostRingsFn>(module, "TestPostRings")),
      PostPlugged(Find<TestPostPluggedFn>(module, "TestPostPlugged")),
      PostUnplugged(Find<TestPostUnpluggedFn>(module, "TestPostUnplugged")),
      GetState(Find<TestGetStateFn>(module, "TestGetState")) {}

TrevoStandInState StandIn::State() const {
    TrevoStandInState state = {};
    GetState(&state);
    return state;
}
