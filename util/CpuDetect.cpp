/*
 * Identifies the processor into the shared g_CpuInfo and measures its clock. Where the ID flag can
 * be toggled the record comes from CPUID; otherwise the family is found by trying which flag bits
 * hold a written value. GetCpuSpeed reads that record without filling it, so DetectCpu has to run
 * first, as it does in GetCpuMHz.
 */
#include "util/CpuDetect.h"

#include <windows.h>

#include <cpuid.h>
#include <x86intrin.h>

#include <cstring>

namespace {

const unsigned kIdFlag = 1u << 21;
const unsigned kAlignmentCheckFlag = 1u << 18;
const unsigned kFlagsHighNibble = 0xF000;

// Writes flags, reads them back and restores the original value.
auto ReadBackFlags(decltype(__readeflags()) value) {
    auto original = __readeflags();
    __writeeflags(value);
    auto readBack = __readeflags();
    __writeeflags(original);
    return readBack;
}

// The flag is written as the opposite of its present value, so the answer does not depend on
// whether it was set before.
bool CanToggleFlag(unsigned flag) {
    auto original = __readeflags();
    return ((ReadBackFlags(original ^ flag) ^ original) & flag) != 0;
}

ULONGLONG ReadCounter() {
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return (ULONGLONG)now.QuadPart;
}

// Waits until the performance counter has advanced by ticks from start.
ULONGLONG WaitCounter(ULONGLONG start, ULONGLONG ticks) {
    ULONGLONG now;
    do {
        now = ReadCounter();
    } while (now - start < ticks);
    return now;
}

}  // namespace

BYTE CpuidPresent() { return CanToggleFlag(kIdFlag) ? 1 : 0; }

// MOV leaves the flags alone, so SETZ sees what DIV made of the zero flag that XOR had set; 21845
// / 2 gives 10922 remainder 1, neither of them zero.
BYTE DivKeepsFlags() {
    unsigned char zeroFlag;
    __asm__ volatile(
        "xorl %%edx, %%edx\n\t"  // DX = 0, zero flag set
        "movl $0x5555, %%eax\n\t"
        "movl $2, %%ecx\n\t"
        "divw %%cx\n\t"
        "setz %0"
        : "=q"(zeroFlag)
        :
        : "eax", "ecx", "edx", "cc");
    return zeroFlag ? 1 : 0;
}

BYTE IsCpu8086() {
    auto flags = ReadBackFlags(__readeflags() & ~kFlagsHighNibble);
    return (flags & kFlagsHighNibble) == kFlagsHighNibble ? 0 : 0xFF;
}

BYTE IsCpu80286() {
    auto flags = ReadBackFlags(__readeflags() | kFlagsHighNibble);
    return (flags & kFlagsHighNibble) == 0 ? 2 : 0xFF;
}

BYTE IsCpu80386() { return CanToggleFlag(kAlignmentCheckFlag) ? 0xFF : 3; }

BYTE DetectCpu() {
    CpuInfo& info = g_CpuInfo;
    if (!CpuidPresent()) {
        info.notIntel = DivKeepsFlags();
        BYTE family = IsCpu8086();
        // 0xFF means that a test did not match, so the next one runs; when none of the three
        // matches, the family is 4.
        if (family == 0xFF) family = IsCpu80286();
        if (family == 0xFF) family = IsCpu80386();
        if (family == 0xFF) family = 4;
        info.family = family;
        return family;
    }
    unsigned eax, ebx, ecx, edx;
    __cpuid(0, eax, ebx, ecx, edx);
    StoreCpuVendor(info, ebx, edx, ecx);
    // Leaf 0 returns the highest basic leaf in EAX; without leaf 1 the record keeps the family it
    // had.
    if (eax < 1) return 0;
    __cpuid(1, eax, ebx, ecx, edx);
    StoreCpuSignature(info, eax, edx);
    return info.family;
}

int GetCpuSpeed(CpuSpeed* speed) {
    std::memset(speed, 0, sizeof(*speed));
    if (g_CpuInfo.notIntel) return -1;
    if (g_CpuInfo.tsc) MeasureCpuClock(speed);
    return 0;
}

void MeasureCpuClock(CpuSpeed* speed) {
    LARGE_INTEGER frequency;
    if (!::QueryPerformanceFrequency(&frequency) || frequency.QuadPart <= 0) return;
    CpuClockEstimator estimator((ULONGLONG)frequency.QuadPart);
    ULONGLONG t0, t1, c0, c1;
    do {
        t1 = WaitCounter(ReadCounter(), 50);
        // Each cycle reading directly follows the end of a counter wait, so the delay between the
        // two clocks is much alike at both ends and largely cancels. With a 10 MHz counter the
        // 1000 ticks last 100 microseconds.
        c0 = __rdtsc();
        t0 = t1;
        t1 = WaitCounter(t0, 1000);
        c1 = __rdtsc();
    } while (estimator.AddPass(c1 - c0, t1 - t0));
    estimator.Store(speed);
}

unsigned GetCpuMHz() {
    DetectCpu();
    CpuSpeed speed;
    return GetCpuSpeed(&speed) == 0 ? speed.normalisedMHz : 0;
}

int OsSupportsSse() { return ::IsProcessorFeaturePresent(PF_XMMI_INSTRUCTIONS_AVAILABLE) ? 1 : 0; }
