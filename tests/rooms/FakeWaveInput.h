#pragma once
// A stand-in sound card for the Recording Studio's tests: buffers queue in
// order, the test fills the oldest and hands it to the hidden window as the
// device would, and a reset gives every queued one back as a posted
// MM_WIM_DATA, as the system's does.
#include <windows.h>
#include <mmsystem.h>

#include <cstdint>
#include <deque>

namespace roomtest {

struct FakeDevice {
    std::deque<WAVEHDR*> queued;
    int opens = 0;
    bool refuseOpen = false;
    // A device that keeps its buffers: reset and close fail.
    bool keepBuffers = false;
};

FakeDevice& FakeWaveDevice();
// A fresh device in place of the system's input.
void UseFakeWaveInput();
// Fills the oldest queued buffer with value in every left sample (the
// right one negated) and returns it to the recorder.
void FeedInputBuffer(int16_t value);

}  // namespace roomtest
