// The operating system's report of the processor features on Windows.
#include <windows.h>

#include "engine/CpuProbe.h"

int OsReportsSse()
{
    return IsProcessorFeaturePresent(PF_XMMI_INSTRUCTIONS_AVAILABLE) ? 1 : 0;
}

int OsReportsMmx()
{
    return IsProcessorFeaturePresent(PF_MMX_INSTRUCTIONS_AVAILABLE) ? 1 : 0;
}
