// The engine objects around one sample: formats from the sample's data
// block, a source reading the data in place and a sink receiving the
// result; the two step shapes that clone the sink into a new sample.
#include <cstring>

#include "fxoffline/DSPRenderer.h"
#include "model/Sample.h"

namespace {
// An object that exists and reports no failure; a failed one is closed.
bool Usable(AudioObject*& object)
{
    // Takes the pointer by reference so that a failed object ends as null in the caller's member
    // or local, and is not closed a second time later.
    if (object && AudioObjectGetError(object) == AudioOk)
        return true;
    AudioObjectClose(object);
    object = nullptr;
    return false;
}

// Any depth other than 8 is handled as 16 bits throughout these methods.
bool Is8Bit(const CSample* sample) { return sample->GetBits() == 8; }
}  // namespace

// First step of every Open method here. On failure it leaves whatever it has made in the members,
// so the caller must still run CloseObjects, as ProcessInto does.
WORD CDSPRenderer::OpenFormats(CSample* sample)
{
    if (!sample || !sample->GetData())
        return kRenderFailed;
    const int bytesPerValue = Is8Bit(sample) ? 1 : 2;
    // 8-bit wave data is unsigned with its middle at 0x80, 16-bit data is signed; the wrong style
    // would shift the whole wave.
    const int style = Is8Bit(sample) ? AudioStyleUnsigned : AudioStyleSigned;
    const int channels = sample->GetChannels() == 1 ? 1 : 2;
    m_sourceFormat = AudioFormatNew();
    m_sinkFormat = AudioFormatNew();
    if (!m_sourceFormat || !m_sinkFormat ||
        AudioFormatSet(m_sourceFormat, static_cast<float>(sample->GetRate()), bytesPerValue, style, channels) !=
            AudioOk)
        return kRenderFailed;
    AudioFormatCopy(m_sourceFormat, m_sinkFormat);
    return kRenderOk;
}

// Divisions drop an incomplete last frame: 1003 bytes of 16-bit stereo give 501 values and 250
// frames. The result is -1 above 536870911 frames, so that frames times 4 bytes still fits an int.
int CDSPRenderer::SampleFrames(const CSample* sample) const
{
    const DWORD bytesPerValue = Is8Bit(sample) ? 1 : 2;
    const DWORD channels = sample->GetChannels() == 1 ? 1 : 2;
    const DWORD frames = sample->GetDataSize() / bytesPerValue / channels;
    return frames > 0x7FFFFFFF / 4 ? -1 : static_cast<int>(frames);
}

// The source reads the sample's own data without a copy, so the sample must stay alive and its
// data in place until the objects are closed.
WORD CDSPRenderer::OpenSource(CSample* sample)
{
    if (OpenFormats(sample) != kRenderOk)
        return kRenderFailed;
    const int frames = SampleFrames(sample);
    if (frames < 0)
        return kRenderFailed;
    m_source = AudioObjectFromBuffer(m_sourceFormat, reinterpret_cast<int32_t*>(sample->GetData()), frames);
    return Usable(m_source) ? kRenderOk : kRenderFailed;
}

WORD CDSPRenderer::OpenSourceOnly(CSample* sample) { return OpenSource(sample); }

WORD CDSPRenderer::OpenObjects(CSample* sample, int extraInputs, int extraOutputs)
{
    if (OpenSource(sample) != kRenderOk)
        return kRenderFailed;
    // 1 when the sink starts without a buffer, as here; 0 in the Open methods that hand it memory
    // allocated on this side.
    m_sinkBufferIsEngines = 1;
    // Starts empty, so the result may be longer or shorter than the source; CloneFromSink asks the
    // sink for its final length.
    m_sink = AudioObjectNewMemory(m_sinkFormat, nullptr, 0);
    if (!Usable(m_sink))
        return kRenderFailed;
    const int frames = SampleFrames(sample);
    if (extraInputs > 0) {
        if (!(m_extraInputs = PtrListNew()))
            return kRenderFailed;
        for (int i = 0; i < extraInputs; ++i) {
            AudioObject* input = AudioObjectFromBuffer(m_sourceFormat, nullptr, frames);
            // An input that could not be appended is in no list, so it is closed here. Those
            // already appended stay in m_extraInputs for the caller's clean-up.
            if (!Usable(input) || PtrListAppend(m_extraInputs, input) != AudioOk) {
                AudioObjectClose(input);
                return kRenderFailed;
            }
        }
    }
    if (extraOutputs > 0) {
        if (!(m_extraOutputs = PtrListNew()))
            return kRenderFailed;
        for (int i = 0; i < extraOutputs; ++i) {
            AudioObject* output = AudioObjectNewMemory(m_sinkFormat, nullptr, 0);
            if (!Usable(output) || PtrListAppend(m_extraOutputs, output) != AudioOk) {
                AudioObjectClose(output);
                return kRenderFailed;
            }
        }
    }
    return kRenderOk;
}

// For a result whose length is known beforehand. values counts all channels together, and *buffer
// gives the caller the memory the sink writes to; it remains set even if creating the sink then
// fails.
WORD CDSPRenderer::OpenObjectsSized(CSample* sample, int32_t** buffer, DWORD values)
{
    *buffer = nullptr;
    if (OpenSource(sample) != kRenderOk)
        return kRenderFailed;
    m_sinkBufferIsEngines = 0;
    // This product can wrap for a huge count, but the limit below returns before bytes is used. At
    // the limit, 2 * 0x3FFFFFFF is 0x7FFFFFFE and still fits an int.
    const DWORD bytes = Is8Bit(sample) ? values : 2 * values;
    if (values > 0x3FFFFFFF)
        return kRenderFailed;
    *buffer = static_cast<int32_t*>(AudioMalloc(bytes ? bytes : 1));
    if (!*buffer)
        return kRenderFailed;
    std::memset(*buffer, 0, bytes);
    const int channels = sample->GetChannels() == 1 ? 1 : 2;
    // The sink is sized in frames: 1000 values of a stereo sample are 500 frames.
    m_sink = AudioObjectNewMemory(m_sinkFormat, *buffer, static_cast<int>(values / channels));
    return Usable(m_sink) ? kRenderOk : kRenderFailed;
}

// Gives both buffers two bytes per value, enough for either depth. Old scratch is freed first, so
// it may be called again, and if only one allocation succeeds its pointer stays in the member for
// FreeScratch.
WORD CDSPRenderer::AllocScratch(int values)
{
    FreeScratch();
    if (values < 0 || values > 0x3FFFFFFF)
        return kRenderFailed;
    m_scratchIn = static_cast<BYTE*>(AudioMalloc(2 * static_cast<size_t>(values)));
    m_scratchOut = static_cast<BYTE*>(AudioMalloc(2 * static_cast<size_t>(values)));
    return m_scratchIn && m_scratchOut ? kRenderOk : kRenderFailed;
}

WORD CDSPRenderer::OpenBlockObjects(CSample* sample, int frames)
{
    // Room for every value of the frames, two bytes each (16-bit and
    // two-channel samples need more than one 16-bit value per frame).
    const int channels = sample && sample->GetChannels() != 1 ? 2 : 1;
    // The order matters: the frame limit is tested before frames * channels is computed, so the
    // product cannot overflow, and OpenFormats turns away a null sample before scratch is
    // allocated.
    if (frames < 0 || frames > 0x3FFFFFFF / channels || OpenFormats(sample) != kRenderOk ||
        AllocScratch(frames * channels) != kRenderOk)
        return kRenderFailed;
    m_sinkBufferIsEngines = 0;
    m_source = AudioObjectFromBuffer(m_sourceFormat, reinterpret_cast<int32_t*>(m_scratchIn), frames);
    if (!Usable(m_source))
        return kRenderFailed;
    m_sink = AudioObjectNewMemory(m_sinkFormat, reinterpret_cast<int32_t*>(m_scratchOut), frames);
    return Usable(m_sink) ? kRenderOk : kRenderFailed;
}

// Must run before CloseObjects, since it reads the sink's buffer. The sink's length counts values,
// not frames, so 1000 values become 1000 bytes at 8 bits and 2000 at 16, for mono and stereo
// alike.
WORD CDSPRenderer::CloneFromSink(CSample* sample, CSample** made, bool fadeTail)
{
    *made = nullptr;
    if (!m_sink)
        return kRenderFailed;
    const int32_t values = AudioObjectGetLength(m_sink);
    if (values < 0)
        return kRenderFailed;
    const DWORD bytes = Is8Bit(sample) ? static_cast<DWORD>(values) : 2 * static_cast<DWORD>(values);
    *made = sample->Clone(reinterpret_cast<BYTE*>(AudioObjectGetBuffer(m_sink)), bytes, FALSE);
    if (*made && fadeTail)
        (*made)->FadeOutTail(220);
    return *made ? kRenderOk : kRenderFailed;
}

// Shared body of the two Process methods. process runs only when the objects opened, and
// CloseObjects follows on success and failure alike, so a partly opened set is released too.
WORD CDSPRenderer::ProcessInto(CSample* sample, CSample** made, const EngineProcess& process, bool fadeTail)
{
    *made = nullptr;
    WORD result = kRenderFailed;
    if (OpenObjects(sample, 0, 0) == kRenderOk && process(m_source, m_sink) == AudioOk)
        result = CloneFromSink(sample, made, fadeTail);
    CloseObjects();
    return result;
}

WORD CDSPRenderer::ProcessSampleFaded(CSample* sample, CSample** made, const EngineProcess& process)
{
    return ProcessInto(sample, made, process, true);
}

WORD CDSPRenderer::ProcessSample(CSample* sample, CSample** made, const EngineProcess& process)
{
    return ProcessInto(sample, made, process, false);
}

// Opens a second object on the same buffer in the opposite direction: one that was written becomes
// readable, one that was read becomes writable. No data is copied, so the buffer must outlive the
// alias. Other object types are refused.
AudioError AudioObjectAlias(AudioObject* object, AudioObject** alias)
{
    *alias = nullptr;
    if (!object || !object->buffer || !object->format)
        return AudioCallerError;
    const int type = AudioObjectGetType(object);
    if (type != AudioMemoryWrite && type != AudioMemoryRead)
        return AudioCallerError;
    // Taken after the writing is done, since the alias keeps this frame count and does not follow
    // later growth.
    const int frames = AudioObjectGetFrames(object);
    AudioObject* made = type == AudioMemoryWrite ? AudioObjectFromBuffer(object->format, object->buffer, frames)
                                                 : AudioObjectNewMemory(object->format, object->buffer, frames);
    if (!Usable(made))
        return AudioOutOfMemory;
    *alias = made;
    return AudioOk;
}
