/*
 * Runs a resonant filter over one block of interleaved samples, carrying each channel's last two
 * outputs from call to call in an array of elements. A block call takes its shape from the source,
 * prepares the state, reads, filters in place and writes. Preparation accepts a null, a placed but
 * undesigned, or a running state, and recomputes coefficients of a running one only when design or
 * parameters differ.
 */
#include "engine/FilterEffect.h"

#include <cstring>

#include "engine/CpuProbe.h"
#include "engine/EffectBlock.h"
#include "engine/EffectMath.h"
#include "engine/SoftClip.h"

namespace {

// Dividing by rate turns Hz into cycles per sample: 1000 Hz at 48000 gives about 0.0208. The raw
// parameters are stored for UpdateElement to compare.
void Design(FilterElement& e, float frequency, float resonance, float gain, float rate)
{
    FilterSectionDesign(frequency / rate, resonance, gain, &e.section);
    e.frequency = frequency;
    e.resonance = resonance;
    e.gain = gain;
}

void Configure(FilterElement& e, int32_t channels, int design, float frequency, float resonance, float gain,
               float rate, int32_t blockLength)
{
    std::memset(&e, 0, sizeof e);
    // Must be set before Design runs, because FilterSectionDesign reads it to choose the formula
    // for b0.
    e.section.design = design;
    e.channels = channels;
    e.blockLength = blockLength;
    e.configured = 1;
    Design(e, frequency, resonance, gain, rate);
}

void UpdateElement(FilterElement& e, int design, float frequency, float resonance, float gain, float rate)
{
    if (e.section.design != design) {
        e.section.design = design;
        // The old outputs were scaled by another design's b0. A parameter change alone keeps them,
        // so the recursion carries on.
        e.section.y1 = e.section.y2 = 0.0f;
        Design(e, frequency, resonance, gain, rate);
    } else if (frequency != e.frequency || resonance != e.resonance || gain != e.gain) {
        Design(e, frequency, resonance, gain, rate);
    }
    e.counter = 0;
}

}  // namespace

int32_t FilterStateSize(int32_t channels)
{
    return channels > 0 ? channels * static_cast<int32_t>(sizeof(FilterElement)) : 0;
}

FilterElement* FilterStatePlace(void* memory, size_t bytes, int32_t channels)
{
    // Elements are used in place, so misaligned memory is refused as well as a short block: two
    // channels need 136 bytes.
    if (!memory || channels < 1 || bytes < static_cast<size_t>(FilterStateSize(channels)) ||
        reinterpret_cast<uintptr_t>(memory) % alignof(FilterElement) != 0)
        return nullptr;
    std::memset(memory, 0, static_cast<size_t>(FilterStateSize(channels)));
    // The state records how many elements it has, so that a source with
    // more channels is refused rather than run past the caller's memory.
    FilterElement* elements = static_cast<FilterElement*>(memory);
    for (int32_t j = 0; j < channels; ++j)
        elements[j].channels = channels;
    return elements;
}

void FilterStateFree(FilterElement* state)
{
    AudioFree(state);
}

void FilterStateRestart(FilterElement* state)
{
    if (!state)
        return;
    for (int32_t j = 0; j < state[0].channels; ++j)
        state[j].section.y1 = state[j].section.y2 = 0.0f;
}

AudioError FilterStatePrepare(FilterElement** state, int32_t channels, int design, float frequency,
                              float resonance, float gain, float rate, int32_t blockLength)
{
    if (!*state) {
        *state = static_cast<FilterElement*>(AudioCalloc(static_cast<size_t>(channels), sizeof(FilterElement)));
        if (!*state)
            return AudioOutOfMemory;
    }
    FilterElement* elements = *state;
    // Zero means freshly allocated, with no count yet; Configure records it below.
    const int32_t held = elements[0].channels;
    if (held != 0 && held != channels)
        return AudioCallerError;
    if (!elements[0].configured) {
        // This switch is shared by all filter states, and FilterSectionTick consults it on every
        // sample.
        FilterSectionUseSse(DetectSSE());
        for (int32_t j = 0; j < channels; ++j)
            Configure(elements[j], channels, design, frequency, resonance, gain, rate, blockLength);
    }
    for (int32_t j = 0; j < channels; ++j)
        UpdateElement(elements[j], design, frequency, resonance, gain, rate);
    return AudioOk;
}

AudioError FilterEffectProcess(AudioObject* src, AudioObject* dst, int design, float frequency, float resonance,
                               float gain, FilterElement** state, int32_t* scratch)
{
    SoftClipDefaults();
    EffectBlockShape shape;
    if (!state || !dst || !EffectShapeOf(src, &shape))
        return AudioCallerError;
    const int32_t c = shape.channels;
    const bool creating = !*state;
    AudioError status = FilterStatePrepare(state, c, design, frequency, resonance, gain, shape.rate, shape.length);
    if (status != AudioOk) {
        if (!creating)
            AudioObjectFinishWrite(dst);
        return status;
    }
    FilterElement* elements = *state;

    EffectWorkBuffer work(scratch, shape.length, shape.length);
    if (!work.ok())
        return AudioOutOfMemory;
    int32_t* buf = work.data();
    int32_t got = 0;
    status = EffectReadBlock(src, buf, shape.length, &got);
    // The sections advance only after a full read, so a short one leaves their outputs as they
    // were and still returns AudioOk.
    if (status == AudioOk && got == shape.length) {
        for (int32_t j = 0; j < c; ++j) {
            FilterSection* section = &elements[j].section;
            // With two channels, frame 3 of channel 1 is buf[7].
            for (int32_t i = 0; i < shape.frames; ++i)
                buf[i * c + j] = FilterSectionTick(buf[i * c + j], section);
            // In silence the outputs decay towards zero and could linger as subnormal floats,
            // which many processors handle slowly.
            section->y1 = FlushSubnormal(section->y1);
            section->y2 = FlushSubnormal(section->y2);
        }
        status = EffectWriteBlock(dst, buf, shape.length);
    }
    AudioObjectFinishWrite(dst);
    return status;
}
