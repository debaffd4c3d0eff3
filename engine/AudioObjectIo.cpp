// Sample read and write dispatch, and the read-side level gate.
#include <cmath>
#include <cstdlib>

#include "common/Saturate.h"
#include "engine/AudioObject.h"
#include "engine/DeviceHooks.h"
#include "engine/SoundFormat.h"

namespace {

// Routes sample reads and writes by object type, to the object's handler for memory and files and
// to device or socket code on Windows. Reads that deliver samples then pass through the level gate
// in place, once AudioObjectSetLevelGate has set it up. The gate keeps its envelope in the object,
// so it carries on smoothly from one read to the next. Writes are not gated, but a handler write
// that falls short leaves its error in the object.
void RunLevelGate(AudioObject* object, int32_t* samples, int count) {
    float coefficient = object->gateCoefficient;
    if (object->gateEnvelope == -1.0f) object->gateEnvelope = static_cast<float>(samples[0]);
    for (int i = 0; i < count; ++i) {
        float x = static_cast<float>(samples[i]);
        object->gateEnvelope = object->gateEnvelope * coefficient + std::fabs(x) * (1.0f - coefficient);
        if (object->gateEnvelope < object->gateThreshold) {
            samples[i] = 0;
            continue;
        }
        samples[i] = TruncToInt(static_cast<double>(x) * (object->gateLevel / object->gateEnvelope));
    }
}

AudioError HandlerRead(AudioObject* object, int32_t* buffer, int count, int* read) {
    if (!object->handler || !object->handler->read) {
        // An error already kept in the object explains a missing handler better than the general
        // internal error, so it wins.
        return object->status != AudioOk ? object->status : AudioInternalError;
    }
    *read = object->handler->read(object, buffer, count);
    return AudioOk;
}

// A write that stops short reports the object's status (6 when the handler
// did not name one) and counts only what reached the sink.
AudioError HandlerWrite(AudioObject* object, const int32_t* samples, int count, int* written) {
    if (!object->handler || !object->handler->write) {
        return object->status != AudioOk ? object->status : AudioInternalError;
    }
    // Clears the status so that whatever it holds after the call was set by this write. A full
    // write without a new error puts the earlier status back, so an old error is not lost.
    AudioError before = object->status;
    object->status = AudioOk;
    int done = object->handler->write(object, samples, count);
    *written = done;
    if (done >= count && object->status == AudioOk) {
        object->status = before;
        return AudioOk;
    }
    if (object->status == AudioOk) object->status = AudioFileError;
    object->writeFailed = 1;
    return object->status;
}

}  // namespace

AudioError AudioObjectRead(AudioObject* object, int32_t* buffer, int count, int* read) {
    if (!object || !buffer) return AudioCallerError;
    int dummy = 0;
    if (!read) read = &dummy;
    *read = 0;
    // An empty request succeeds before the type is looked at, so it gives AudioOk even for a type
    // that cannot be read.
    if (count <= 0) return AudioOk;

    AudioError status;
    switch (object->type) {
        case AudioMemoryRead:
        case AudioFileRead:
            status = HandlerRead(object, buffer, count, read);
            break;
#ifdef _WIN32
        case AudioDeviceInput:
            status = DeviceObjectRead(object, buffer, count, read);
            break;
        case AudioSocketReader:
            status = SocketObjectRead(object, buffer, count, read);
            break;
#endif
        default:
            return AudioCallerError;
    }
    // A coefficient of -1 means the gate is off. The gate takes its first envelope value from
    // samples[0], so it must not run on an empty read, and it covers only the samples that
    // arrived.
    if (*read > 0 && object->gateCoefficient != -1.0f) RunLevelGate(object, buffer, *read);
    return status;
}

AudioError AudioObjectReadOne(AudioObject* object, int32_t* sample) {
    int read = 0;
    AudioError status = AudioObjectRead(object, sample, 1, &read);
    // A handler read returns AudioOk even when it delivers nothing, so the end shows only in the
    // count; here it becomes a status of its own.
    if (status == AudioOk && read == 0) return AudioEndOfFile;
    return status;
}

AudioError AudioObjectWrite(AudioObject* object, const int32_t* samples, int count, int* written) {
    if (!object || !samples) return AudioCallerError;
    int dummy = 0;
    if (!written) written = &dummy;
    *written = 0;
    if (count <= 0) return AudioOk;

    switch (object->type) {
        case AudioMemoryWrite:
        // Memory objects opened for reading accept writes too, unlike AudioFileRead, which ends in
        // the default case.
        case AudioMemoryRead:
        case AudioFileWrite:
        case AudioFileUpdate:
            return HandlerWrite(object, samples, count, written);
#ifdef _WIN32
        case AudioDeviceOutput:
            return DeviceObjectWrite(object, samples, count, written);
        case AudioSocketWriter:
            return SocketObjectWrite(object, samples, count, written);
#endif
        default:
            return AudioCallerError;
    }
}

AudioError AudioObjectWriteOne(AudioObject* object, const int32_t* sample) {
    int written = 0;
    // The count can be dropped because HandlerWrite already turns a missing sample into an error
    // status.
    return AudioObjectWrite(object, sample, 1, &written);
}

AudioError AudioObjectSetLevelGate(AudioObject* object, float timeSeconds, float thresholdDb, float levelDb) {
    if (!object || !object->format) return AudioCallerError;
    // The envelope advances once per interleaved sample, so the channel count stretches the
    // constant to keep the same time. Mono at 44100 with 0.1 seconds gives t = 0.02, or 882
    // samples, and a coefficient of about 0.99887; stereo gives 1764 samples.
    float t = static_cast<float>(object->format->channels) * timeSeconds * 0.2f;
    float coefficient = std::exp(-1.0f / (t * object->format->rate));
    // Written as a negated test so that NaN is caught along with values above 1, which a negative
    // time produces. At 1 the envelope no longer follows the signal.
    if (!(coefficient <= 1.0f)) coefficient = 1.0f;
    object->gateCoefficient = coefficient;
    // Makes the next read seed the envelope from its first sample instead of continuing from an
    // earlier setting.
    object->gateEnvelope = -1.0f;
    // Decibels relative to full scale: -20 dB is a factor of 0.1, about 214748365 in 32-bit sample
    // units.
    object->gateThreshold = std::pow(10.0f, thresholdDb / 20.0f) * 2147483647.0f;
    object->gateLevel = std::pow(10.0f, levelDb / 20.0f) * 2147483647.0f;
    return AudioOk;
}
