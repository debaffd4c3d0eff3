// The bank's environment on Windows: the product's registry values, the
// measured processor clock and the system millisecond clock.
#include "mixer/RealTimeDSPPresets.h"

#include <windows.h>

#include "mixer/RealTimeDSPFactory.h"
#include "util/CpuDetect.h"
#include "util/Registry.h"

namespace {

CString ReadSetting(LPCTSTR subkey, LPCTSTR valueName, LPCTSTR defaultValue) {
    return ReadProductRegistryString(subkey, valueName, defaultValue);
}

DWORD MeasuredMHz() { return GetCpuMHz(); }

DWORD TickCount() { return GetTickCount(); }

}  // namespace

void UseRegistryForDSPPresets() { SetDSPPresetEnvironment(DSPPresetEnvironment{ReadSetting, MeasuredMHz, TickCount}); }

int InstallFactoryPresets(LPCTSTR folder) {
    CString withSeparator(folder);
    if (withSeparator.IsEmpty() || (withSeparator.Right(1) != "\\" && withSeparator.Right(1) != "/"))
        withSeparator += "\\";
    if (WriteFactoryPresets(withSeparator) != kFactoryPresetCount) return 0;
    return WriteProductRegistryString("SWEV Prompt", "Directory", withSeparator);
}
