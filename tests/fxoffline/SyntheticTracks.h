#pragma once
// Small synthetic tracks for the render tests: a pool of their own made
// current, messages recorded, a render feedback that shows nothing, tracks
// with or without a pool of their own holding 8- or 16-bit samples of one
// or two channels, and an engine processor run directly on a sample's
// values for comparison.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/AudioObject.h"
#include "mixer/VGlobal.h"
#include "mfc/WinTypes.h"

class CSample;
class CTrk;

namespace synthtrack {

using Process = std::function<AudioError(AudioObject* source, AudioObject* sink)>;

struct Note {
    DWORD tick;
    BYTE status, key, velocity;
};

class SyntheticTrackTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A loaded track at 120 beats per minute, with a pool of its own or
    // living in the test's pool, and its trigger pattern holding the notes.
    std::unique_ptr<CTrk> MakeTrack(bool ownPool, const std::vector<Note>& notes = {});
    // A sample of the values (8-bit values unsigned, 16-bit signed;
    // interleaved when two channels) added to the track in its pool.
    CSample* AddSample(CTrk& track, const std::vector<int>& values, int bits, int channels, DWORD rate = 44100);
    // Left and right mono samples bound as a stereo pair.
    void AddStereoPair(CTrk& track, const std::vector<int>& left, const std::vector<int>& right);

    CVGlobal m_pool;
    CVGlobal* m_previous = nullptr;
    std::vector<UINT> m_messages;
};

// The PCM bytes of a sample.
std::vector<BYTE> Bytes(const CSample* sample);
// The samples of a track and their bytes, in order.
std::vector<CSample*> Samples(const CTrk& track);
std::vector<std::vector<BYTE>> AllBytes(const CTrk& track);
// The sample's values as numbers (8-bit values unsigned, 16-bit signed).
std::vector<int> Values(const CSample* sample);

// The process run straight on the engine over the bytes of a sample of
// that form, as the renderer's objects present it; the sink's bytes.
std::vector<BYTE> RunDirect(const std::vector<BYTE>& data, int bits, int channels, float rate,
                            const Process& process);
// The fade-out a render gives its new samples (as the sample model does it).
std::vector<BYTE> FadedTail(const std::vector<BYTE>& data, int bits);

// A test tone: n values of a few summed sines, at the given amplitude.
std::vector<int> Tone(size_t n, int amplitude, int bits);

}  // namespace synthtrack
