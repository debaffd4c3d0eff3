/*
 * Supplies the sample buffer and the steps that the offline processors share. Samples are read,
 * shifted into the 24-bit working range, processed by the caller, then limited, shifted back and
 * written. The ceiling test uses the same bound that the limiter is given, which lets the streamed
 * pass find out beforehand whether limiting would change anything.
 */
#include "engine/OfflineBlock.h"

#include <emmintrin.h>

#include <cstdint>

#include "engine/EffectMath.h"
#include "util/LevelMath.h"

// At least one element is requested, so a null data_ means a failed allocation and not an empty
// source.
OfflineBuffer::OfflineBuffer(int32_t total)
    : data_(static_cast<int32_t*>(AudioCalloc(total > 0 ? static_cast<size_t>(total) : 1, sizeof(int32_t))))
{
}

OfflineBuffer::OfflineBuffer(int32_t total, int32_t filled)
    : data_(static_cast<size_t>(total > 0 ? total : 1) <= SIZE_MAX / sizeof(int32_t)
                ? static_cast<int32_t*>(AudioMalloc(static_cast<size_t>(total > 0 ? total : 1) * sizeof(int32_t)))
                : nullptr)  // a size past the address space (32-bit builds) is refused, not wrapped
{
    const int32_t from = filled < 0 ? 0 : filled;
    for (int32_t i = from; data_ && i < total; ++i)
        data_[i] = 0;
}

OfflineBuffer::~OfflineBuffer()
{
    AudioFree(data_);
}

AudioError OfflineRead(AudioObject* src, int32_t* buffer, int32_t n)
{
    if (n <= 0)
        return AudioOk;
    int read = 0;
    const AudioError status = AudioObjectRead(src, buffer, n, &read);
    // A source that ends early (a file cut short while open) leaves silence,
    // never what a reused buffer held before.
    for (int32_t i = read > 0 ? read : 0; i < n; ++i)
        buffer[i] = 0;
    // The read's status goes back unchanged, though the buffer is fully defined even after a
    // failure.
    return status;
}

AudioError OfflineReadWorking(AudioObject* src, int32_t* buffer, int32_t n)
{
    const AudioError status = OfflineRead(src, buffer, n);
    for (int32_t i = 0; i < n; ++i)
        buffer[i] = ToWorkingRange(buffer[i]);
    return status;
}

AudioError OfflineLimitAndWrite(AudioObject* dst, int32_t* buffer, int32_t count)
{
    // Only a sample past the ceiling gives the limiter anything to do.
    if (OfflinePassesCeiling(buffer, count)) {
        SoftLimitParams limit = {1.0f, 0, kOfflineCeiling, 0, 0};
        SoftLimit(&limit, buffer, count);
    }
    for (int32_t i = 0; i < count; ++i)
        buffer[i] = FromWorkingRange(buffer[i]);
    return OfflineWrite(dst, buffer, count);
}

bool OfflinePassesCeiling(const int32_t* buffer, int32_t count)
{
    // Both comparisons are strict, so 8388607 and -8388607 count as inside, while the most
    // negative 24-bit value, -8388608, lies one below the lower bound and is reported.
    const __m128i above = _mm_set1_epi32(kOfflineCeiling), below = _mm_set1_epi32(-kOfflineCeiling);
    __m128i outside = _mm_setzero_si128();
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buffer + i));
        outside = _mm_or_si128(outside, _mm_or_si128(_mm_cmpgt_epi32(v, above), _mm_cmplt_epi32(v, below)));
    }
    // The lanes gather in one mask without an early exit; what is left over, such as 2 of 10
    // samples, is tested singly.
    bool passes = _mm_movemask_epi8(outside) != 0;
    for (; i < count; ++i)
        passes |= buffer[i] > kOfflineCeiling || buffer[i] < -kOfflineCeiling;
    return passes;
}

AudioError OfflineWrite(AudioObject* dst, const int32_t* buffer, int32_t count)
{
    int written = 0;
    return count > 0 ? AudioObjectWrite(dst, buffer, count, &written) : AudioOk;
}
