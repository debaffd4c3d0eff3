#pragma once
// Processor probes that decide whether the SSE and MMX forms may run.
#include <cstdint>

struct CpuidProbe {
    int ran;           // CPUID leaf 1 could be executed
    uint32_t edx;      // its feature bits
};

CpuidProbe ProbeCpuid();

// 1 when the processor has SSE and the operating system saves its state.
int DetectSSE();
// 1 when the processor has MMX.
int DetectMMX();

// The operating system's report of SSE and MMX support (one definition per
// platform).
int OsReportsSse();
int OsReportsMmx();
