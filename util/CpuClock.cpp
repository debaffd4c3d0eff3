/*
 * Unpacks CPUID register values into a CpuInfo and estimates the clock speed from cycle and
 * counter readings. The caller feeds AddPass until it returns false, then calls Store, which hands
 * the sums over all passes to ComputeCpuMHz. The last three estimates serve just to decide when to
 * stop.
 */
#include "util/CpuClock.h"

#include <algorithm>
#include <cstring>

CpuInfo g_CpuInfo = {"------------", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

void ResetCpuInfo(CpuInfo& info) {
    std::memset(&info, 0, sizeof(info));
    // Copies 13 bytes, the twelve dashes and the terminating zero.
    std::memcpy(info.vendor, "------------", 13);
}

void StoreCpuVendor(CpuInfo& info, DWORD ebx, DWORD edx, DWORD ecx) {
    std::memcpy(info.vendor, &ebx, 4);
    std::memcpy(info.vendor + 4, &edx, 4);
    std::memcpy(info.vendor + 8, &ecx, 4);
    info.vendor[12] = 0;
    // Only ever set here, never cleared.
    if (std::memcmp(info.vendor, "GenuineIntel", 12) != 0) info.notIntel = 1;
}

// For example, eax = 0x683 gives stepping 3, model 8, family 6 and type 0.
void StoreCpuSignature(CpuInfo& info, DWORD eax, DWORD edx) {
    info.stepping = (BYTE)(eax & 0xF);
    info.model = (BYTE)((eax >> 4) & 0xF);
    info.family = (BYTE)((eax >> 8) & 0xF);
    info.type = (BYTE)((eax >> 12) & 0x3);
    info.features = edx;
    auto bit = [edx](int n) { return (BYTE)((edx >> n) & 1); };
    info.fpu = bit(0);
    info.vme = bit(1);
    info.de = bit(2);
    info.pse = bit(3);
    info.tsc = bit(4);
    info.msr = bit(5);
    info.pae = bit(6);
    info.mce = bit(7);
    info.cx8 = bit(8);
    info.apic = bit(9);
    info.mtrr = bit(12);
    info.pge = bit(13);
    info.mca = bit(14);
    info.cmov = bit(15);
    info.mmx = bit(23);
}

namespace {

ULONGLONG Distance(ULONGLONG a, ULONGLONG b) { return a > b ? a - b : b - a; }

}  // namespace

bool CpuClockEstimator::AddPass(ULONGLONG cycles, ULONGLONG counterTicks) {
    ++m_passes;
    m_estimates[2] = m_estimates[1];
    m_estimates[1] = m_estimates[0];

    // A counter at 10 Hz or less, or at 1 GHz and more, must not give a zero
    // divisor: each pass counts at least one microsecond.
    ULONGLONG tenth = std::max<ULONGLONG>(m_frequency / 10, 1);
    // With a 3579545 Hz counter, tenth is 357954, and 3580 ticks make 358000000 / 357954 = 1000
    // microseconds.
    ULONGLONG microseconds = std::max<ULONGLONG>(counterTicks * 100000 / tenth, 1);
    m_totalCycles += cycles;
    m_totalMicroseconds += microseconds;

    ULONGLONG estimate = cycles / microseconds;
    if (cycles % microseconds > microseconds / 2) ++estimate;
    m_estimates[0] = estimate;

    if (m_passes < 3) return true;
    if (m_passes >= kMaxPasses) return false;
    ULONGLONG total = m_estimates[0] + m_estimates[1] + m_estimates[2];
    // Comparing 3 * e with the sum tests for a distance of at most 1 MHz from the mean without
    // dividing. 450, 451 and 450 sum to 1351 and lie at most 2 away, so measuring ends.
    for (ULONGLONG e : m_estimates) {
        if (Distance(3 * e, total) > 3) return true;
    }
    return false;
}

void CpuClockEstimator::Store(CpuSpeed* speed) const {
    // The stored totals keep their low 32 bits, while the speed is computed from the full 64-bit
    // sums.
    speed->totalCycles = (DWORD)m_totalCycles;
    speed->totalMicroseconds = (DWORD)m_totalMicroseconds;
    ComputeCpuMHz(m_totalCycles, m_totalMicroseconds, &speed->rawMHz, &speed->normalisedMHz);
}

void ComputeCpuMHz(ULONGLONG totalCycles, ULONGLONG totalMicroseconds, DWORD* rawMHz, DWORD* normalisedMHz) {
    ULONGLONG us = std::max<ULONGLONG>(totalMicroseconds, 1);
    ULONGLONG tenths = totalCycles * 10 / us;
    // A digit rounds up from 6, not 5, first in the hundredths and then in the tenths. For 450560
    // cycles in 1000 microseconds, tenths goes from 4505 to 4506, so normalised becomes 451 while
    // raw stays 450.
    if (totalCycles * 100 / us - tenths * 10 >= 6) ++tenths;
    ULONGLONG raw = totalCycles / us;
    ULONGLONG normalised = raw;
    if (tenths - raw * 10 >= 6) ++normalised;
    *rawMHz = (DWORD)raw;
    *normalisedMHz = (DWORD)normalised;
}
