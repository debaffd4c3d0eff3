#include "engine/CpuProbe.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace {

const uint32_t kEdxMmx = 0x800000;   // bit 23
const uint32_t kEdxSse = 0x2000000;  // bit 25

}  // namespace

CpuidProbe ProbeCpuid()
{
    CpuidProbe probe = {0, 0};
#if defined(__i386__) || defined(__x86_64__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // __get_cpuid checks first that CPUID exists and knows leaf 1.
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
        probe.ran = 1;
        probe.edx = edx;
    }
#endif
    return probe;
}

// Instead of trial instructions under fault protection, the decision asks the
// operating system, which knows whether it saves the SSE registers.
int DetectSSE()
{
    const CpuidProbe probe = ProbeCpuid();
    return probe.ran && (probe.edx & kEdxSse) && OsReportsSse() ? 1 : 0;
}

int DetectMMX()
{
    const CpuidProbe probe = ProbeCpuid();
    return probe.ran && (probe.edx & kEdxMmx) && OsReportsMmx() ? 1 : 0;
}
