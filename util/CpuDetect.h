#pragma once
// Processor identification (CPUID, or flag-register tests on processors
// without it) and the clock measurement of the synthesizer and effect bank.
#include "util/CpuClock.h"

// Fills g_CpuInfo; returns the family.
BYTE DetectCpu();
// Clears *speed; -1 for a processor that is not Intel's, else 0 (the record
// holds the measured clock when the processor has a time-stamp counter).
int GetCpuSpeed(CpuSpeed* speed);
// Measures the clock into *speed; untouched without a performance counter.
void MeasureCpuClock(CpuSpeed* speed);
// DetectCpu and GetCpuSpeed: the normalised clock in MHz, or 0.
unsigned GetCpuMHz();

// The flag-register tests, for processors without CPUID.
BYTE CpuidPresent();   // 1 when EFLAGS bit 21 can be toggled
BYTE DivKeepsFlags();  // 1 when DIV leaves the zero flag set
BYTE IsCpu8086();      // 0, else 0xFF
BYTE IsCpu80286();     // 2, else 0xFF
BYTE IsCpu80386();     // 3, else 0xFF

// 1 when the processor and the operating system both support SSE, as the
// system reports it (no trial execution needed).
int OsSupportsSse();
