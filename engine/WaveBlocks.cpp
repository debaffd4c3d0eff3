// Format building, format queries and buffer memory shared by the wave
// recorder and player.
#include "engine/WaveDevice.h"

#include <cstring>

// Turns the engine's AudioFormat into the device's WAVEFORMATEX, maps query results to engine
// errors, and allocates and frees the buffers that the recorder and player hand to the device.
// Both build the format first, query the device with it and only then allocate. Allocation does
// not clean up after a failure: it relies on the owner's zeroed arrays and on a later
// WaveReleaseBlocks, which copes with partly filled ones.
AudioError WaveFormatFromAudio(const AudioFormat* format, WAVEFORMATEX* wave) {
    std::memset(wave, 0, sizeof *wave);
    switch (format->style) {
        case AudioStyleUnset:
        case AudioStyleUnsigned:
        case AudioStyleSigned: wave->wFormatTag = WAVE_FORMAT_PCM; break;
        case AudioStyleULaw: wave->wFormatTag = 7; break;
        case AudioStyleALaw: wave->wFormatTag = 6; break;
        default: return AudioCallerError;
    }
    if (format->size < 1 || format->size > 4 || format->channels < 1) return AudioCallerError;
    wave->nChannels = static_cast<WORD>(format->channels);
    wave->wBitsPerSample = static_cast<WORD>(format->size * 8);
    wave->nSamplesPerSec = static_cast<DWORD>(format->rate);
    // The order matters, as each value builds on the last: 2 channels * 16 bits / 8 = 4 bytes a
    // frame, and at 44100 frames a second 176400 bytes.
    wave->nBlockAlign = static_cast<WORD>(wave->nChannels * wave->wBitsPerSample / 8);
    wave->nAvgBytesPerSec = wave->nBlockAlign * wave->nSamplesPerSec;
    return AudioOk;
}

AudioError WaveQueryResult(MMRESULT result) {
    switch (result) {
        case MMSYSERR_NOERROR: return AudioOk;
        case MMSYSERR_NODRIVER:
        // A format the device refuses counts as the caller's mistake, not as a device failure.
        case WAVERR_BADFORMAT: return AudioCallerError;
        case MMSYSERR_NOMEM: return AudioOutOfMemory;
        default: return AudioFailure;
    }
}

bool WaveAllocateBlocks(HGLOBAL* dataBlocks, HGLOBAL* headerBlocks, LPSTR* data, WAVEHDR** headers, DWORD bytes) {
    const UINT flags = GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE;
    for (int i = 0; i < WaveDeviceBuffers; ++i) {
        headerBlocks[i] = GlobalAlloc(flags, sizeof(WAVEHDR));
        dataBlocks[i] = GlobalAlloc(flags, bytes);
        // Handles are stored before the test, so that a release can find whichever of the two
        // succeeded.
        if (!headerBlocks[i] || !dataBlocks[i]) return false;
        headers[i] = static_cast<WAVEHDR*>(GlobalLock(headerBlocks[i]));
        data[i] = static_cast<LPSTR>(GlobalLock(dataBlocks[i]));
        if (!headers[i] || !data[i]) return false;
        headers[i]->lpData = data[i];
        headers[i]->dwBufferLength = bytes;
        headers[i]->dwFlags = 0;
        headers[i]->dwLoops = 1;
    }
    return true;
}

bool WaveReleaseBlocks(HGLOBAL* dataBlocks, HGLOBAL* headerBlocks, LPSTR* data, WAVEHDR** headers) {
    bool ok = true;
    for (int i = 0; i < WaveDeviceBuffers; ++i) {
        HGLOBAL blocks[2] = {headerBlocks[i], dataBlocks[i]};
        bool locked[2] = {headers[i] != nullptr, data[i] != nullptr};
        for (int k = 0; k < 2; ++k) {
            if (!blocks[k]) continue;
            if (locked[k]) GlobalUnlock(blocks[k]);
            // GlobalFree returns null on success. A failure is remembered, but the remaining
            // blocks are still freed.
            if (GlobalFree(blocks[k]) != nullptr) ok = false;
        }
        // Cleared entries make a second release harmless.
        headerBlocks[i] = dataBlocks[i] = nullptr;
        headers[i] = nullptr;
        data[i] = nullptr;
    }
    return ok;
}
