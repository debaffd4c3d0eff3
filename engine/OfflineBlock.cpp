#include "engine/OfflineBlock.h"

#include "engine/EffectMath.h"
#include "util/LevelMath.h"

namespace {

// The largest working-range magnitude the offline limiter lets through.
const int32_t kCeiling = 0x7FFFFF;

}  // namespace

OfflineBuffer::OfflineBuffer(int32_t total)
    : data_(static_cast<int32_t*>(AudioCalloc(total > 0 ? static_cast<size_t>(total) : 1, sizeof(int32_t))))
{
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
    SoftLimitParams limit = {1.0f, 0, kCeiling, 0, 0};
    SoftLimit(&limit, buffer, count);
    for (int32_t i = 0; i < count; ++i)
        buffer[i] = FromWorkingRange(buffer[i]);
    return OfflineWrite(dst, buffer, count);
}

bool OfflinePassesCeiling(const int32_t* buffer, int32_t count)
{
    bool passes = false;
    for (int32_t i = 0; i < count; ++i)
        passes |= buffer[i] > kCeiling || buffer[i] < -kCeiling;
    return passes;
}

AudioError OfflineWrite(AudioObject* dst, const int32_t* buffer, int32_t count)
{
    int written = 0;
    return count > 0 ? AudioObjectWrite(dst, buffer, count, &written) : AudioOk;
}
