#pragma once
// Polled wave-device records: a recorder over waveIn and a player over
// waveOut, each with 16 buffers and no callbacks. Windows only.
#include <windows.h>
#include <mmsystem.h>

#include "engine/AudioObject.h"

enum { WaveDeviceBuffers = 16, WaveInBufferBytes = 7168, WaveOutBufferBytes = 0x3000 };

struct WaveInRecorder {
    HGLOBAL dataBlocks[WaveDeviceBuffers];
    HGLOBAL headerBlocks[WaveDeviceBuffers];
    LPSTR data[WaveDeviceBuffers];
    WAVEHDR* headers[WaveDeviceBuffers];
    int32_t prepared;  // buffers handed to the device
    WAVEFORMATEX waveFormat;
    AudioFormat* format;
    int32_t setUp;
    int32_t recording;
    int32_t open;
    int32_t allFull;  // every buffer was complete at the last collection
    HWAVEIN device;
};

struct WaveOutPlayer;
typedef void (*WaveOutEndFn)(WaveOutPlayer* player, AudioError status, DWORD_PTR user);

struct WaveOutPlayer {
    HGLOBAL dataBlocks[WaveDeviceBuffers];
    HGLOBAL headerBlocks[WaveDeviceBuffers];
    LPSTR data[WaveDeviceBuffers];
    WAVEHDR* headers[WaveDeviceBuffers];
    WAVEFORMATEX waveFormat;
    AudioObject* source;  // not owned
    int32_t* conversion;  // one buffer's worth of engine samples
    int32_t samplesPerBuffer;
    int32_t queued;       // samples handed to the device so far
    int32_t toPlay;       // samples of the requested stretch
    WaveOutEndFn endCallback;
    DWORD_PTR user;
    int32_t prepared;
    int32_t setUp;
    int32_t playing;
    int32_t ended;
    int32_t open;
    HWAVEOUT device;
};

// Builds the device format; 4 for a style the device cannot take.
AudioError WaveFormatFromAudio(const AudioFormat* format, WAVEFORMATEX* wave);

AudioError WaveInRecorderNew(WaveInRecorder** recorder, const AudioFormat* format, float maxSeconds);
AudioError WaveInRecorderStart(WaveInRecorder* recorder);
AudioError WaveInRecorderCollect(WaveInRecorder* recorder, AudioObject** object, int* allFull);
AudioError WaveInRecorderStop(WaveInRecorder* recorder);
AudioError WaveInRecorderClose(WaveInRecorder* recorder);

AudioError WaveOutPlayerNew(WaveOutPlayer** player, const AudioFormat* format, WaveOutEndFn endCallback, DWORD_PTR user);
AudioError WaveOutPlayerPlay(WaveOutPlayer* player, AudioObject* source, int* queued);
AudioError WaveOutPlayerPlayRange(WaveOutPlayer* player, AudioObject* source, int* queued, float start, float duration);
AudioError WaveOutPlayerRefill(WaveOutPlayer* player, int* queued);
AudioError WaveOutPlayerStop(WaveOutPlayer* player);
AudioError WaveOutPlayerPause(WaveOutPlayer* player);
AudioError WaveOutPlayerResume(WaveOutPlayer* player);
AudioError WaveOutPlayerClose(WaveOutPlayer* player);

// Shared by both records: the query result of a format, and the 16 buffers.
AudioError WaveQueryResult(MMRESULT result);
bool WaveAllocateBlocks(HGLOBAL* dataBlocks, HGLOBAL* headerBlocks, LPSTR* data, WAVEHDR** headers, DWORD bytes);
bool WaveReleaseBlocks(HGLOBAL* dataBlocks, HGLOBAL* headerBlocks, LPSTR* data, WAVEHDR** headers);
