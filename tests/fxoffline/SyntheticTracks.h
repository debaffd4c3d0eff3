#pragma once
// Small synthetic tracks for the render tests of the filter and delay
// effects, on the shared render fixture: tracks with or without a pool of
// their own holding 8- or 16-bit samples of one or two channels, and an
// engine processor run directly on a sample's values for comparison.
#include <functional>
#include <memory>
#include <vector>

#include "RenderTestSupport.h"

namespace synthtrack {

using Process = std::function<AudioError(AudioObject* source, AudioObject* sink)>;
using rendertest::Bytes;
using rendertest::Note;

// The sample forms every render meets.
struct Form {
    const char* what;
    int bits;
    int channels;
    int samples;      // samples of the track (one when two-channel)
    bool stereoPair;  // two mono samples bound as left and right
};
extern const Form kForms[6];

class SyntheticTrackTest : public rendertest::RenderTest {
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
    // A one-note track of test tones in the form, about frames long (16-bit
    // samples with an odd value left over).
    std::unique_ptr<CTrk> TrackOf(const Form& form, bool ownPool, size_t frames = 1200);
};

// Each sample of a rendered track against the process run directly on its
// bytes from before the render (read through input first when given),
// faded like the renders fade; the count kept and stereo partners bound.
using InputTransform = std::function<std::vector<BYTE>(const std::vector<BYTE>& bytes, int bits)>;
void ExpectProcessedFaded(const CTrk& track, const std::vector<std::vector<BYTE>>& before, const Form& form,
                          const Process& direct, const InputTransform& input = nullptr);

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
