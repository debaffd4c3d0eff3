#pragma once
// The wave format every output device is opened with: PCM, 2 channels,
// 16 bits at the mixer's rate.
#include <windows.h>
#include <mmsystem.h>

inline WAVEFORMATEX OutputWaveFormat(LONG rate) {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = static_cast<DWORD>(rate);
    format.nBlockAlign = 4;
    format.wBitsPerSample = 16;
    format.nAvgBytesPerSec = static_cast<DWORD>(rate) * 4;
    format.cbSize = 0;
    return format;
}
