#include "SyntheticTracks.h"

#include <cmath>
#include <cstring>

#include "engine/AudioFormat.h"
#include "fxoffline/EffectText.h"
#include "fxoffline/RenderFeedback.h"
#include "model/Sample.h"
#include "model/SampleTables.h"
#include "model/TrkMessages.h"
#include "model/Trk.h"
#ifdef _WIN32
#include "mfc/BoxSeam.h"
#endif

namespace synthtrack {

namespace {

class QuietFeedback : public RenderFeedback {
public:
    void* ShowWaitCursor() override { return nullptr; }
    void RestoreCursor(void*) override {}
    void BeginStatus(const char*) override {}
    void StepStatus() override {}
    void ShowText(const char*) override {}
};

QuietFeedback g_quiet;

}  // namespace

void SyntheticTrackTest::SetUp()
{
    ASSERT_TRUE(m_pool.ReserveMemoryPool(32 << 20));
    m_pool.SetQuiet(1);
    m_previous = g_pCurrentPool;
    g_pCurrentPool = &m_pool;
    BuildSampleTables();
    SetTrackMessageHook([this](UINT id, const std::string&) { m_messages.push_back(id); });
    SetEffectMessageHook([this](UINT id) { m_messages.push_back(id); });
    SetRenderFeedback(&g_quiet);
#ifdef _WIN32
    // A pool that runs out during a render says so in a box: answer it.
    SetMessageBoxHook([](HWND, const char*, const char*, UINT) { return IDOK; });
#endif
}

void SyntheticTrackTest::TearDown()
{
#ifdef _WIN32
    ClearBoxHooks();
#endif
    SetRenderFeedback(nullptr);
    SetEffectMessageHook(nullptr);
    SetTrackMessageHook(nullptr);
    g_pCurrentPool = m_previous;
    m_pool.FreeMemoryPool();
}

std::unique_ptr<CTrk> SyntheticTrackTest::MakeTrack(bool ownPool, const std::vector<Note>& notes)
{
    std::unique_ptr<CTrk> track(new CTrk);
    if (!ownPool)
        track->UseSharedPool();
    EXPECT_EQ(track->CreateEmpty(1 << 20), 0);
    track->SetTempo(120.0f);
    if (!notes.empty()) {
        CVGlobal* previous = g_pCurrentPool;
        if (track->GetPool())
            g_pCurrentPool = track->GetPool();
        CMemMidiFile* pattern = track->GetTriggerPart()->GetPattern();
        pattern->Reset(0, 1, TICKS_PER_BEAT);
        for (const Note& n : notes) {
            const BYTE m[3] = {n.status, n.key, n.velocity};
            pattern->WriteEvent(n.tick, m);
        }
        pattern->FinishTrack();
        track->GetTriggerPart()->SetLoopLengthFromPattern();
        g_pCurrentPool = previous;
    }
    return track;
}

CSample* SyntheticTrackTest::AddSample(CTrk& track, const std::vector<int>& values, int bits, int channels,
                                       DWORD rate)
{
    CVGlobal* previous = g_pCurrentPool;
    if (track.GetPool())
        g_pCurrentPool = track.GetPool();
    const DWORD bytes = static_cast<DWORD>(values.size()) * (bits == 8 ? 1 : 2);
    CSample* sample = new CSample;
    std::vector<SHORT> room((bytes + 1) / 2, 0);
    EXPECT_TRUE(sample->SetPcm16(room.data(), static_cast<DWORD>(room.size()), rate));
    sample->SetPcm(SampleBlock::kPcm, bytes);
    sample->SetHeaderDword(SampleBlock::kBits, bits);
    sample->SetHeaderDword(SampleBlock::kChannels, channels);
    for (size_t i = 0; i < values.size(); ++i) {
        if (bits == 8) {
            sample->GetData()[i] = static_cast<BYTE>(values[i]);
        } else {
            const SHORT v = static_cast<SHORT>(values[i]);
            std::memcpy(sample->GetData() + 2 * i, &v, 2);
        }
    }
    sample->SetKeyRange(0, 127);
    track.GetSamples().Add(sample);
    g_pCurrentPool = previous;
    return sample;
}

void SyntheticTrackTest::AddStereoPair(CTrk& track, const std::vector<int>& left, const std::vector<int>& right)
{
    CSample* l = AddSample(track, left, 16, 1);
    CSample* r = AddSample(track, right, 16, 1);
    l->m_stereo = r->m_stereo = 1;
    l->m_pPartner = r;
    r->m_pPartner = l;
}

std::vector<BYTE> Bytes(const CSample* sample)
{
    if (!sample || !sample->GetData())
        return {};
    return std::vector<BYTE>(sample->GetData(), sample->GetData() + sample->GetDataSize());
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
    AudioObject* source = AudioObjectFromBuffer(format, reinterpret_cast<int32_t*>(input.data()),
                                                static_cast<int>(data.size() / size / channels));
    AudioObject* sink = AudioObjectNewMemory(format, nullptr, 0);
    AudioFormatFree(format);
    std::vector<BYTE> out;
    const AudioError status = process(source, sink);
    EXPECT_EQ(status, AudioOk);
    if (status == AudioOk) {
        const BYTE* bytes = reinterpret_cast<const BYTE*>(AudioObjectGetBuffer(sink));
        out.assign(bytes, bytes + static_cast<size_t>(AudioObjectGetLength(sink)) * size);
    }
    AudioObjectClose(source);
    AudioObjectClose(sink);
    return out;
}

std::vector<BYTE> FadedTail(const std::vector<BYTE>& data, int bits)
{
    CSample sample;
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
        const double x = std::sin(i * 0.031) * 0.6 + std::sin(i * 0.173) * 0.3 + std::sin(i * 0.57) * 0.1;
        const int v = static_cast<int>(std::lround(x * amplitude));
        values[i] = bits == 8 ? v + 128 : v;
    }
    return values;
}

}  // namespace synthtrack
