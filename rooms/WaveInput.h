#pragma once
// The waveform-input calls of the recorder, through one table so that the
// room's tests can stand in for the sound card and feed MM_WIM_DATA
// themselves.
#include <windows.h>
#include <mmsystem.h>

struct WaveInputCalls {
    MMRESULT (*open)(HWAVEIN* input, const WAVEFORMATEX* format, HWND callback);
    MMRESULT (*prepare)(HWAVEIN input, WAVEHDR* header);
    MMRESULT (*unprepare)(HWAVEIN input, WAVEHDR* header);
    MMRESULT (*add)(HWAVEIN input, WAVEHDR* header);
    MMRESULT (*start)(HWAVEIN input);
    MMRESULT (*reset)(HWAVEIN input);
    MMRESULT (*close)(HWAVEIN input);
};

// The calls in use: the system's unless a test set its own.
const WaveInputCalls& WaveInput();
// nullptr puts the system's calls back.
void SetWaveInputCalls(const WaveInputCalls* calls);
