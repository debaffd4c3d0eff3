#pragma once
// Shared pieces of the output tests: a window for the opens, a fixed voice
// scene, reference renders of that scene, the stand-in ASIO driver and
// searching a played stream for the reference.
#include <windows.h>

#include <string>
#include <vector>

#include "mixer/MixerTypes.h"
#include "sdk/asio/testdriver/TestAsioDriverControl.h"

namespace outtest {

HWND TestWindow();

// Closes and reopens the mixer at `rate` with the effect chain bypassed,
// the faders and master gain at unity, and the output type `type`.
void OpenMixer(LONG rate, MixerType type = MIXER_TYPE_DIRECTSOUND);

// One looping voice on deck track 1 with a waveform that never repeats
// within a block, so a stream can be found by its first samples.
void StartScene();

// The scene's first `blocks` blocks as the waveOut and ASIO outputs render
// them (all voices, then the effect chain), at `rate`, blockBytes of each.
std::vector<SHORT> ReferenceVoiceStream(LONG rate, int blocks);
// The same through the two-bus render of the DirectSound output.
std::vector<SHORT> ReferenceBusStream(LONG rate, int blocks);

// Index where the first `probe` samples of `reference` start in `played`
// (on a frame boundary), or -1.
long FindStream(const std::vector<SHORT>& played, const std::vector<SHORT>& reference, size_t probe = 64);

// A Unix path as Wine sees it (Z:).
std::string WinePath(const std::string& unixPath);

// The stand-in ASIO driver: registered once, configured per test.
struct AsioTestDriver {
    HMODULE module = nullptr;
    LONG index = -1;  // position in the installed-driver list
    void (*configure)(const TestAsioDriverConfig*) = nullptr;
    LONG (*switches)(LONG) = nullptr;
    void (*readReport)(TestAsioDriverReport*) = nullptr;
    LONG (*captured)(LONG, void*, LONG) = nullptr;

    TestAsioDriverReport Report() const;
    std::vector<unsigned char> Played(LONG channel) const;
};
// Loads and registers the driver DLL; null module on failure.
const AsioTestDriver& AsioDriver();
// Manual switches, stereo, 512 frames, 44,100 Hz, 16-bit little-endian.
TestAsioDriverConfig DefaultAsioConfig();

}  // namespace outtest
