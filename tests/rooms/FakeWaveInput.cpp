/*
 * Puts a table of functions working on one in-memory device in place of the system's wave input,
 * so a test decides when a buffer is filled. Headers the recorder adds wait in the device's queue
 * until FeedInputBuffer fills the front one or a reset empties the queue. Both hand them back as
 * MM_WIM_DATA to the recorder's window, so UseFakeWaveInput has to come before the recorder opens
 * its input.
 */
#include "tests/rooms/FakeWaveInput.h"

#include <gtest/gtest.h>

#include "rooms/Recorder.h"
#include "rooms/WaveInput.h"

namespace roomtest {
namespace {

FakeDevice g_device;

const WaveInputCalls kFakeCalls = {
    [](HWAVEIN* input, const WAVEFORMATEX*, HWND) -> MMRESULT {
        if (g_device.refuseOpen) return MMSYSERR_ALLOCATED;
        ++g_device.opens;
        *input = reinterpret_cast<HWAVEIN>(0x5150);
        return MMSYSERR_NOERROR;
    },
    [](HWAVEIN, WAVEHDR* header) -> MMRESULT {
        header->dwFlags |= WHDR_PREPARED;
        return MMSYSERR_NOERROR;
    },
    [](HWAVEIN, WAVEHDR* header) -> MMRESULT {
        header->dwFlags &= ~WHDR_PREPARED;
        return MMSYSERR_NOERROR;
    },
    [](HWAVEIN, WAVEHDR* header) -> MMRESULT {
        g_device.queued.push_back(header);
        return MMSYSERR_NOERROR;
    },
    [](HWAVEIN) -> MMRESULT { return MMSYSERR_NOERROR; },
    [](HWAVEIN) -> MMRESULT {
        if (g_device.keepBuffers) return MMSYSERR_ERROR;
        for (WAVEHDR* header : g_device.queued) {
            header->dwBytesRecorded = 0;
            header->dwFlags |= WHDR_DONE;
            // Posted, so the window procedure does not run inside this loop over the queue.
            PostMessageA(Recorder().waveWindow, MM_WIM_DATA, 0, reinterpret_cast<LPARAM>(header));
        }
        g_device.queued.clear();
        return MMSYSERR_NOERROR;
    },
    [](HWAVEIN) -> MMRESULT { return g_device.keepBuffers && !g_device.queued.empty() ? WAVERR_STILLPLAYING : MMSYSERR_NOERROR; },
};

}  // namespace

FakeDevice& FakeWaveDevice() { return g_device; }

void UseFakeWaveInput()
{
    g_device = FakeDevice();
    SetWaveInputCalls(&kFakeCalls);
}

void FeedInputBuffer(int16_t value)
{
    // A failed assertion returns from this function only; the test that called it goes on.
    ASSERT_FALSE(g_device.queued.empty());
    WAVEHDR* header = g_device.queued.front();
    g_device.queued.pop_front();
    int16_t* samples = reinterpret_cast<int16_t*>(header->lpData);
    for (int i = 0; i < kRecorderBufferBytes / 2; i += 2) {
        samples[i] = value;
        samples[i + 1] = static_cast<int16_t>(-value);
    }
    header->dwBytesRecorded = kRecorderBufferBytes;
    header->dwFlags |= WHDR_DONE;
    SendMessageA(Recorder().waveWindow, MM_WIM_DATA, 0, reinterpret_cast<LPARAM>(header));
}

}  // namespace roomtest
