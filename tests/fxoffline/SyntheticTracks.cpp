/*
 * Builds small tracks from computed tones and works out, without the renderer, the bytes a render
 * should leave in them. TrackOf turns a Form into a track through MakeTrack, Tone and AddSample.
 * ExpectProcessedFaded takes the sample bytes from before a render, as AllBytes gives them, sends
 * them through RunDirect and then FadedTail, and compares the result with the rendered track.
 * Pattern and samples are made while a CTrkCurrentPool names the track's pool, so code that adds
 * to a track here needs the same guard.
 */
#include "SyntheticTracks.h"

#include <cmath>
#include <cstring>

#include "engine/AudioFormat.h"
#include "model/Sample.h"
#include "model/Trk.h"
#include "model/TrkCurrentPool.h"
#ifdef _WIN32
#include "mfc/BoxSeam.h"
#endif

namespace synthtrack {

// TrackOf does not read the sample count of the stereo pair: it adds the two halves and returns
// before its loop.
const Form kForms[6] = {
    {"16-bit mono", 16, 1, 1, false},       {"8-bit mono", 8, 1, 1, false},
    {"16-bit two-channel", 16, 2, 1, false}, {"8-bit two-channel", 8, 2, 1, false},
    {"stereo pair", 16, 1, 2, true},         {"several samples", 16, 1, 3, false},
};

namespace {
const std::vector<Note> kOneNote = {{0, 0x90, 60, 100}, {1919, 0x80, 60, 0}};
}  // namespace

void SyntheticTrackTest::SetUp()
{
    RenderTest::SetUp();
#ifdef _WIN32
    // A pool that runs out during a render says so in a box: answer it.
    SetMessageBoxHook([](HWND, const char*, const char*, UINT) { return IDOK; });
#endif
}

void SyntheticTrackTest::TearDown()
{
#ifdef _WIN32
    // Undone in the reverse order of SetUp: the hook goes before the base fixture does.
    ClearBoxHooks();
#endif
    RenderTest::TearDown();
}

std::unique_ptr<CTrk> SyntheticTrackTest::MakeTrack(bool ownPool, const std::vector<Note>& notes)
{
    std::unique_ptr<CTrk> track(new CTrk);
    if (!ownPool)
        track->UseSharedPool();
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this
    // function must return a track.
    EXPECT_EQ(track->CreateEmpty(1 << 20), 0);
    track->SetTempo(120.0f);
    if (!notes.empty()) {
        CTrkCurrentPool use(track->GetPool());
        rendertest::FillPattern(track->GetTriggerPart()->GetPattern(), notes);
        track->GetTriggerPart()->SetLoopLengthFromPattern();
    }
    return track;
}

CSample* SyntheticTrackTest::AddSample(CTrk& track, const std::vector<int>& values, int bits, int channels,
                                       DWORD rate)
{
    CTrkCurrentPool use(track.GetPool());
    rendertest::SampleRecipe recipe;
    recipe.values.assign(values.begin(), values.end());
    recipe.bits = bits;
    recipe.channels = channels;
    recipe.rate = rate;
    CSample* sample = rendertest::MakeSample(recipe);
    sample->SetKeyRange(0, 127);
    track.GetSamples().Add(sample);
    return sample;
}

void SyntheticTrackTest::AddStereoPair(CTrk& track, const std::vector<int>& left, const std::vector<int>& right)
{
    // Left goes in directly before right: ExpectProcessedFaded finds partners by index and relies
    // on pairs starting at even positions.
    CSample* l = AddSample(track, left, 16, 1);
    CSample* r = AddSample(track, right, 16, 1);
    l->m_stereo = r->m_stereo = 1;
    l->m_pPartner = r;
    r->m_pPartner = l;
}

std::unique_ptr<CTrk> SyntheticTrackTest::TrackOf(const Form& form, bool ownPool, size_t frames)
{
    auto track = MakeTrack(ownPool, kOneNote);
    // Counts values, not frames: 1200 frames give 1201 values in 16-bit mono, 2400 in 8-bit
    // two-channel and 2401 in 16-bit two-channel, where the last value is half a frame.
    const size_t n = frames * form.channels + (form.bits == 16 ? 1 : 0);
    if (form.stereoPair) {
        // The halves differ in length (1201 and 1241 values by default) and in amplitude, so
        // swapped halves cannot compare equal.
        AddStereoPair(*track, Tone(n, 9000, 16), Tone(n + 40, 5000, 16));
        return track;
    }
    // Each further sample is 100 values longer (1201, 1301, 1401), which tells samples in the
    // wrong order apart.
    for (int i = 0; i < form.samples; ++i)
        AddSample(*track, Tone(n + 100 * i, form.bits == 8 ? 90 : 12000, form.bits), form.bits, form.channels);
    return track;
}

void ExpectProcessedFaded(const CTrk& track, const std::vector<std::vector<BYTE>>& before, const Form& form,
                          const Process& direct, const InputTransform& input)
{
    // Must stop here on a mismatch, since the loop indexes the track by the size of before. ASSERT
    // leaves only this function; the calling test runs on.
    ASSERT_EQ(track.GetSampleCount(), static_cast<int>(before.size()));
    for (size_t i = 0; i < before.size(); ++i) {
        const CSample* made = track.GetSample(static_cast<int>(i));
        ASSERT_NE(made, nullptr);
        const std::vector<BYTE> read = input ? input(before[i], form.bits) : before[i];
        // The fade comes after the process, on its output. The rate is fixed at 44100, the default
        // of AddSample.
        const std::vector<BYTE> expected =
            FadedTail(RunDirect(read, form.bits, form.channels, 44100.0f, direct), form.bits);
        EXPECT_TRUE(Bytes(made) == expected) << "sample " << i;
        EXPECT_EQ(made->GetBits(), static_cast<DWORD>(form.bits));
        if (made->m_stereo) {
            // Partners sit side by side: 0 with 1, 2 with 3.
            EXPECT_EQ(made->m_pPartner, track.GetSample(static_cast<int>(i % 2 ? i - 1 : i + 1)));
        }
    }
}

std::vector<CSample*> Samples(const CTrk& track)
{
    std::vector<CSample*> samples;
    for (int i = 0; i < track.GetSampleCount(); ++i)
        samples.push_back(track.GetSample(i));
    return samples;
}

std::vector<std::vector<BYTE>> AllBytes(const CTrk& track)
{
    std::vector<std::vector<BYTE>> bytes;
    for (const CSample* sample : Samples(track))
        bytes.push_back(Bytes(sample));
    return bytes;
}

std::vector<int> Values(const CSample* sample)
{
    std::vector<int> values;
    const std::vector<BYTE> bytes = Bytes(sample);
    if (sample && sample->GetBits() == 8)
        return std::vector<int>(bytes.begin(), bytes.end());
    // Testing i + 1 against the size drops an odd last byte and also holds for empty data, where
    // size() - 1 would wrap around.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        SHORT v;
        std::memcpy(&v, &bytes[i], 2);
        values.push_back(v);
    }
    return values;
}

std::vector<BYTE> RunDirect(const std::vector<BYTE>& data, int bits, int channels, float rate, const Process& process)
{
    const int size = bits == 8 ? 1 : 2;
    AudioFormat* format = AudioFormatNew();
    AudioFormatSet(format, rate, size, bits == 8 ? AudioStyleUnsigned : AudioStyleSigned, channels);
    std::vector<BYTE> input = data;
    input.resize(input.size() + 8);  // room: the objects never read past their frames
    // The frame count comes from data, not from the enlarged input, and rounds down: 4802 bytes of
    // 16-bit two-channel are 1200 frames, and the left-over value is not processed.
    AudioObject* source = AudioObjectFromBuffer(format, reinterpret_cast<int32_t*>(input.data()),
                                                static_cast<int>(data.size() / size / channels));
    AudioObject* sink = AudioObjectNewMemory(format, nullptr, 0);
    AudioFormatFree(format);
    std::vector<BYTE> out;
    const AudioError status = process(source, sink);
    EXPECT_EQ(status, AudioOk);
    if (status == AudioOk) {
        const BYTE* bytes = reinterpret_cast<const BYTE*>(AudioObjectGetBuffer(sink));
        // Scaled by the value size alone, so the sink's length is taken as values over all
        // channels, not frames. The bytes are copied out before the sink is closed; after a failed
        // process the result stays empty.
        out.assign(bytes, bytes + static_cast<size_t>(AudioObjectGetLength(sink)) * size);
    }
    AudioObjectClose(source);
    AudioObjectClose(sink);
    return out;
}

std::vector<BYTE> FadedTail(const std::vector<BYTE>& data, int bits)
{
    CSample sample;
    // SetPcm16 takes whole 16-bit values, so the room is rounded up: 2401 bytes need 1201 values.
    // The byte size and bit depth are then set to the real ones before the data is copied in and
    // faded.
    std::vector<SHORT> room((data.size() + 1) / 2, 0);
    EXPECT_TRUE(sample.SetPcm16(room.data(), static_cast<DWORD>(room.size()), 44100));
    sample.SetPcm(SampleBlock::kPcm, static_cast<DWORD>(data.size()));
    sample.SetHeaderDword(SampleBlock::kBits, bits);
    if (!data.empty())
        std::memcpy(sample.GetData(), data.data(), data.size());
    sample.FadeOutTail(220);
    return Bytes(&sample);
}

std::vector<int> Tone(size_t n, int amplitude, int bits)
{
    std::vector<int> values(n);
    for (size_t i = 0; i < n; ++i) {
        // The weights add up to 1, so no value exceeds the amplitude: 8-bit tones at 90 stay
        // within 38 to 218 around the midpoint 128.
        const double x = std::sin(i * 0.031) * 0.6 + std::sin(i * 0.173) * 0.3 + std::sin(i * 0.57) * 0.1;
        const int v = static_cast<int>(std::lround(x * amplitude));
        values[i] = bits == 8 ? v + 128 : v;
    }
    return values;
}

}  // namespace synthtrack
