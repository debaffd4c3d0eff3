// Polled recording through waveIn: 16 buffers collected by the owner.
#include <cstring>

#include "engine/WaveDevice.h"

namespace {

// Records through waveIn without callbacks: the owner polls. New checks the format and opens the
// device, Start queues all 16 buffers, and Collect copies the finished ones into a new memory
// object and queues them again. Stop takes the buffers back and Close frees everything. The header
// flags carry the state shared with the device, and the recorder's open, setUp and recording
// fields decide which calls are allowed.
bool IsPrepared(const WAVEHDR* header) { return (header->dwFlags & WHDR_PREPARED) != 0; }

AudioError QueueBuffer(WaveInRecorder* recorder, int i) {
    WAVEHDR* header = recorder->headers[i];
    // Clears the done mark of the last round; left set, it would make Collect take the buffer
    // before the device had filled it.
    header->dwFlags = 0;
    header->dwBytesRecorded = 0;
    header->dwBufferLength = WaveInBufferBytes;
    // The device accepts only prepared headers, so this has to precede waveInAddBuffer.
    if (waveInPrepareHeader(recorder->device, header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) return AudioFileError;
    if (waveInAddBuffer(recorder->device, header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) return AudioFileError;
    return AudioOk;
}

// Takes every buffer back from the device; the next start counts its
// buffers from the first again.
void UnprepareAll(WaveInRecorder* recorder) {
    for (int i = 0; i < WaveDeviceBuffers; ++i) {
        WAVEHDR* header = recorder->headers[i];
        if (header && IsPrepared(header)) waveInUnprepareHeader(recorder->device, header, sizeof(WAVEHDR));
    }
    recorder->prepared = 0;
}

void FreeRecorder(WaveInRecorder* recorder) {
    WaveReleaseBlocks(recorder->dataBlocks, recorder->headerBlocks, recorder->data, recorder->headers);
    AudioFormatFree(recorder->format);
    AudioFree(recorder);
}

}  // namespace

// Once the record itself is allocated, it is handed out even if a later step fails, and the caller
// must pass it to WaveInRecorderClose to free what was acquired.
AudioError WaveInRecorderNew(WaveInRecorder** out, const AudioFormat* format, float maxSeconds) {
    *out = nullptr;
    WaveInRecorder* recorder = static_cast<WaveInRecorder*>(AudioCalloc(1, sizeof(WaveInRecorder)));
    if (!recorder) return AudioOutOfMemory;
    *out = recorder;
    AudioError status = WaveFormatFromAudio(format, &recorder->waveFormat);
    if (status != AudioOk) return status;
    // The 16 buffers bound how long the owner may wait between collections.
    double capacity = static_cast<double>(WaveDeviceBuffers * WaveInBufferBytes) / recorder->waveFormat.nAvgBytesPerSec;
    // The limit is 16 * 7168 = 114688 bytes; at 176400 bytes a second that is about 0.65 seconds.
    if (maxSeconds > capacity) return AudioCallerError;
    // Asks only whether the format is supported; no device is opened, so nothing needs closing if
    // a later step fails.
    status = WaveQueryResult(waveInOpen(nullptr, WAVE_MAPPER, &recorder->waveFormat, 0, 0, WAVE_FORMAT_QUERY));
    if (status != AudioOk) return status;
    if (!WaveAllocateBlocks(recorder->dataBlocks, recorder->headerBlocks, recorder->data, recorder->headers,
                            WaveInBufferBytes)) {
        return AudioOutOfMemory;
    }
    recorder->format = AudioFormatClone(format);
    if (!recorder->format) return AudioOutOfMemory;
    recorder->setUp = 1;
    HWAVEIN device = nullptr;
    if (waveInOpen(&device, WAVE_MAPPER, &recorder->waveFormat, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR || !device) {
        return AudioFileError;
    }
    recorder->device = device;
    recorder->open = 1;
    return AudioOk;
}

AudioError WaveInRecorderStart(WaveInRecorder* recorder) {
    if (!recorder || !recorder->open || !recorder->setUp) return AudioCallerError;
    // The device must give its buffers up before they can be unprepared, so restarting drops
    // whatever was not collected.
    if (recorder->recording) waveInReset(recorder->device);
    UnprepareAll(recorder);
    for (int i = 0; i < WaveDeviceBuffers; ++i) {
        AudioError status = QueueBuffer(recorder, i);
        if (status != AudioOk) return status;
        // Counts only buffers really queued, because Collect looks no further than this.
        ++recorder->prepared;
    }
    if (waveInStart(recorder->device) != MMSYSERR_NOERROR) return AudioFileError;
    recorder->recording = 1;
    return AudioOk;
}

// The caller owns the object returned. Having no finished buffer is not an error in itself.
AudioError WaveInRecorderCollect(WaveInRecorder* recorder, AudioObject** object, int* allFull) {
    *object = nullptr;
    if (!recorder || !recorder->setUp || !recorder->open || !recorder->recording) return AudioCallerError;
    recorder->allFull = 1;
    // Remembers which buffers this call took, since their header flags no longer tell once they
    // are unprepared.
    bool collected[WaveDeviceBuffers] = {};
    DWORD total = 0;
    for (int i = 0; i < recorder->prepared; ++i) {
        WAVEHDR* header = recorder->headers[i];
        if (!(header->dwFlags & WHDR_DONE)) {
            recorder->allFull = 0;
            continue;
        }
        if (waveInUnprepareHeader(recorder->device, header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) return AudioFileError;
        collected[i] = true;
        total += header->dwBytesRecorded;
    }

    const DWORD frameBytes = recorder->waveFormat.nBlockAlign;
    // The object is sized in frames: 30002 bytes at 4 a frame give 7500 frames, and the last 2
    // bytes are left out.
    AudioObject* memory = AudioObjectFromBuffer(recorder->format, nullptr, static_cast<int>(total / frameBytes));
    if (!memory || AudioObjectGetError(memory) != AudioOk) {
        AudioObjectClose(memory);
        return AudioOutOfMemory;
    }
    // Only whole frames fit the object; a stray partial frame is dropped.
    DWORD room = (total / frameBytes) * frameBytes;
    char* target = reinterpret_cast<char*>(memory->buffer);
    for (int i = 0; i < recorder->prepared && room > 0; ++i) {
        if (!collected[i]) continue;
        DWORD bytes = recorder->headers[i]->dwBytesRecorded;
        if (bytes > room) bytes = room;
        std::memcpy(target, recorder->data[i], bytes);
        target += bytes;
        room -= bytes;
    }
    *object = memory;

    for (int i = 0; i < recorder->prepared; ++i) {
        // Queued only after the copy, or the device could write over samples not yet taken. A
        // failure here still leaves the caller the object with the samples collected.
        if (collected[i] && QueueBuffer(recorder, i) != AudioOk) return AudioFileError;
    }
    *allFull = recorder->allFull;
    recorder->allFull = 0;
    return AudioOk;
}

// Samples not collected before this call are lost, as Collect refuses to run once recording is 0.
AudioError WaveInRecorderStop(WaveInRecorder* recorder) {
    if (!recorder || !recorder->recording) return AudioCallerError;
    if (!recorder->setUp || !recorder->open) return AudioInternalError;
    if (waveInReset(recorder->device) != MMSYSERR_NOERROR) return AudioFileError;
    UnprepareAll(recorder);
    recorder->recording = 0;
    return AudioOk;
}

AudioError WaveInRecorderClose(WaveInRecorder* recorder) {
    if (!recorder) return AudioOk;
    // Reached when WaveInRecorderNew failed before the device was open.
    if (!recorder->open) {
        FreeRecorder(recorder);
        return AudioOk;
    }
    if (recorder->recording) waveInReset(recorder->device);
    UnprepareAll(recorder);
    // On failure the recorder stays allocated, so the caller can try to close it again.
    if (waveInClose(recorder->device) != MMSYSERR_NOERROR) return AudioFileError;
    recorder->open = 0;
    // Released here first to learn the result; FreeRecorder then finds only cleared entries.
    bool released = WaveReleaseBlocks(recorder->dataBlocks, recorder->headerBlocks, recorder->data, recorder->headers);
    FreeRecorder(recorder);
    return released ? AudioOk : AudioInternalError;
}
