// The operating system's report of the processor features on the host build.
// Every x86 kernel the host build runs on saves the SSE state, so the
// processor's own feature bits decide. The Windows build uses
// CpuProbeWindows.cpp instead.
#include "engine/CpuProbe.h"

#ifndef _WIN32
int OsReportsSse()
{
    return 1;
}

int OsReportsMmx()
{
    return 1;
}
#endif
