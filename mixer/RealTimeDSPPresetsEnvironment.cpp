// The bank's settings, processor clock and millisecond clock. Without an
// installed environment every setting takes its default and the clock
// speed is unknown.
#include "mixer/RealTimeDSPPresets.h"

#include <chrono>

namespace {

CString DefaultSetting(LPCTSTR, LPCTSTR, LPCTSTR defaultValue) { return CString(defaultValue); }

DWORD UnknownClock() { return 0; }

DWORD SteadyMilliseconds() {
    using namespace std::chrono;
    return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

DSPPresetEnvironment g_Environment = {DefaultSetting, UnknownClock, SteadyMilliseconds};

}  // namespace

void SetDSPPresetEnvironment(const DSPPresetEnvironment& environment) {
    g_Environment.readSetting = environment.readSetting ? environment.readSetting : DefaultSetting;
    g_Environment.cpuMHz = environment.cpuMHz ? environment.cpuMHz : UnknownClock;
    g_Environment.nowMs = environment.nowMs ? environment.nowMs : SteadyMilliseconds;
}

const DSPPresetEnvironment& GetDSPPresetEnvironment() { return g_Environment; }
