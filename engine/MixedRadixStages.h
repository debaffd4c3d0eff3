#pragma once
// The plan of a mixed-radix transform, shared by the double and the float
// one: h split into stages of radix 8, 4, 2, then 3 and 5, a twiddle table
// per stage and two work arrays, and the run through the stages.
#include <climits>
#include <cmath>
#include <initializer_list>
#include <type_traits>

#include "common/MathConstants.h"
#include "engine/AudioObject.h"
#include "engine/MixedRadixFft.h"

template <typename T>
struct MixedRadixStages {
    static const int kMaxStages = 32;
    int h;
    int stages;
    int radix[kMaxStages];
    int twiddleStart[kMaxStages];  // in T, into twiddles: 4 (R - 1) m of a stage
    T* twiddles;
    T* work[2];  // h pairs each
};

template <typename Plan>
void MixedRadixStagesFree(Plan* plan) {
    if (!plan) return;
    AudioFree(plan->twiddles);
    AudioFree(plan->work[0]);
    AudioFree(plan->work[1]);
    AudioFree(plan);
}

// A plan for h with its twiddles placed by put(stage, r, p, k, w, c, s):
// w the stage's table, c + i s = e^(-2 pi i p k / n) for k = 1..R-1 of each
// column p < m of a stage over n. Null for lengths with a prime factor
// above 5, lengths whose twiddle table would pass the int range (h above
// about 2^29), or when memory runs out.
template <typename Plan, typename T, typename Put>
Plan* MixedRadixStagesNew(int h, Put put) {
    if (!MixedRadixLength(h)) return nullptr;
    Plan* plan = static_cast<Plan*>(AudioCalloc(1, sizeof(Plan)));
    if (!plan) return nullptr;
    plan->h = h;
    int rest = h;
    long long twiddleCount = 0;
    for (int f : {8, 4, 2, 3, 5}) {
        while (rest % f == 0) {
            plan->twiddleStart[plan->stages] = static_cast<int>(twiddleCount);
            plan->radix[plan->stages++] = f;
            twiddleCount += 4LL * (f - 1) * (rest / f);
            rest /= f;
        }
    }
    if (twiddleCount > INT_MAX) {
        MixedRadixStagesFree(plan);
        return nullptr;
    }
    // Counted allocations: a size past the address space is refused, not
    // wrapped round (32-bit builds).
    plan->twiddles = static_cast<T*>(AudioCalloc(twiddleCount > 0 ? static_cast<size_t>(twiddleCount) : 1, sizeof(T)));
    plan->work[0] = static_cast<T*>(AudioCalloc(2 * static_cast<size_t>(h), sizeof(T)));
    plan->work[1] = static_cast<T*>(AudioCalloc(2 * static_cast<size_t>(h), sizeof(T)));
    if (!plan->twiddles || !plan->work[0] || !plan->work[1]) {
        MixedRadixStagesFree(plan);
        return nullptr;
    }
    int n = h;
    for (int i = 0; i < plan->stages; ++i) {
        const int r = plan->radix[i], m = n / r;
        for (int p = 0; p < m; ++p) {
            for (int k = 1; k < r; ++k) {
                // p k modulo n keeps the angle exact.
                const double angle = kTwoPi * static_cast<double>((static_cast<long long>(p) * k) % n) / n;
                put(i, r, p, k, plan->twiddles + plan->twiddleStart[i], std::cos(angle), -std::sin(angle));
            }
        }
        n = m;
    }
    return plan;
}

// in to out through the stages, stage(radix, x, y, n, s, twiddles) running
// each, the radix as a std::integral_constant.
template <typename Plan, typename T, typename Stage>
void MixedRadixStagesRun(const T* in, T* out, const Plan* plan, Stage stage) {
    if (plan->stages == 0) {
        out[0] = in[0];
        out[1] = in[1];
        return;
    }
    int n = plan->h, s = 1;
    const T* x = in;
    for (int i = 0; i < plan->stages; ++i) {
        T* y = i == plan->stages - 1 ? out : plan->work[i & 1];
        const int r = plan->radix[i];
        const T* w = plan->twiddles + plan->twiddleStart[i];
        switch (r) {
            case 2: stage(std::integral_constant<int, 2>(), x, y, n, s, w); break;
            case 3: stage(std::integral_constant<int, 3>(), x, y, n, s, w); break;
            case 4: stage(std::integral_constant<int, 4>(), x, y, n, s, w); break;
            case 8: stage(std::integral_constant<int, 8>(), x, y, n, s, w); break;
            default: stage(std::integral_constant<int, 5>(), x, y, n, s, w); break;
        }
        x = y;
        n /= r;
        s *= r;
    }
}
