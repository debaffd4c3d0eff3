#pragma once
// The processor record filled by DetectCpu and the clock measurement that
// counts time-stamp-counter cycles against the performance counter.
#include "mfc/WinTypes.h"

struct CpuInfo {
    char vendor[13];  // 12 characters as CPUID gives them, "------------" before
    BYTE notIntel;
    BYTE family;
    BYTE model;
    BYTE stepping;
    BYTE type;
    DWORD features;  // EDX of CPUID leaf 1
    BYTE fpu, vme, de, pse, tsc, msr, pae, mce, cx8, apic, mtrr, pge, mca, cmov, mmx;
};

extern CpuInfo g_CpuInfo;

// The state before any detection.
void ResetCpuInfo(CpuInfo& info);
// Stores CPUID leaf 0 (EBX, EDX, ECX): the vendor text and the not-Intel flag.
void StoreCpuVendor(CpuInfo& info, DWORD ebx, DWORD edx, DWORD ecx);
// Stores CPUID leaf 1 (EAX, EDX): family, model, stepping, type and features.
void StoreCpuSignature(CpuInfo& info, DWORD eax, DWORD edx);

struct CpuSpeed {
    DWORD totalCycles;
    DWORD totalMicroseconds;
    DWORD rawMHz;         // truncated
    DWORD normalisedMHz;  // rounded up from .6 on
};

// Collects the passes of one clock measurement. Each pass gives the cycles
// counted over a number of performance-counter ticks; the measurement ends
// once three successive estimates agree within 3 MHz (at most 20 passes).
class CpuClockEstimator {
public:
    explicit CpuClockEstimator(ULONGLONG counterFrequency) : m_frequency(counterFrequency) {}

    // Adds one pass; true while another pass is needed.
    bool AddPass(ULONGLONG cycles, ULONGLONG counterTicks);
    int Passes() const { return m_passes; }
    void Store(CpuSpeed* speed) const;

    static constexpr int kMaxPasses = 20;

private:
    ULONGLONG m_frequency;
    ULONGLONG m_totalCycles = 0;
    ULONGLONG m_totalMicroseconds = 0;
    ULONGLONG m_estimates[3] = {0, 0, 0};
    int m_passes = 0;
};

// The clock from totals: raw truncated MHz and the normalised MHz.
void ComputeCpuMHz(ULONGLONG totalCycles, ULONGLONG totalMicroseconds, DWORD* rawMHz, DWORD* normalisedMHz);
