#pragma once
// The demo content's sounds, synthesized from oscillators, noise and
// envelopes with fixed seeds: the same samples on every build. Everything
// is 44.1 kHz stereo; a loop lasts whole bars at 120 BPM.
#include <cstdint>
#include <string>
#include <vector>

namespace content {

constexpr int kRate = 44100;
constexpr double kTempo = 120.0;
constexpr int kFramesPerBeat = kRate * 60 / 120;
constexpr int kFramesPerBar = 4 * kFramesPerBeat;

// Interleaved left/right 16-bit samples.
using StereoPcm = std::vector<int16_t>;

struct DemoLoop {
    const char* fileStem;  // "Drums": Tracks\Wav\Demo\Drums.wav, Tracks\Demo\Drums.trk
    const char* title;     // the track's title
    int bars;
    StereoPcm (*make)();
};

// The demo loops in deck order.
const std::vector<DemoLoop>& DemoLoops();

// The default scratch sounds: a sung vowel (left deck) and a brass stab (right deck).
StereoPcm LeftScratchSound();
StereoPcm RightScratchSound();

// Writes a 16-bit stereo WAV file through the engine's sound-file writer;
// "" on success, else what went wrong.
std::string WriteStereoWav(const std::string& path, const StereoPcm& pcm);

}  // namespace content
