/*
 * Creates, copies, edits and compares the small records that describe a sample format.
 * AudioFormatSet replaces a size, style or channel count it does not accept with -1 and still
 * returns AudioOk, while the single-field setters store what they are given and expect a non-null
 * record.
 */
#include "engine/AudioFormat.h"

#include "engine/AudioObject.h"

AudioFormat* AudioFormatNew() {
    // Zeroed memory is not the unset state: a new record holds 0 in its fields, not -1, until it
    // is filled.
    return static_cast<AudioFormat*>(AudioCalloc(1, sizeof(AudioFormat)));
}

AudioFormat* AudioFormatClone(const AudioFormat* format) {
    if (!format) return nullptr;
    AudioFormat* copy = AudioFormatNew();
    // The record holds no pointers, so plain assignment makes an independent copy.
    if (copy) *copy = *format;
    return copy;
}

void AudioFormatFree(AudioFormat* format) { AudioFree(format); }

AudioError AudioFormatSet(AudioFormat* format, float rate, int size, int style, int channels) {
    if (!format) return AudioCallerError;
    format->rate = rate;
    // A size of 5 (float) is not accepted here and becomes -1.
    format->size = static_cast<int16_t>(size >= 1 && size <= 4 ? size : -1);
    // Only signed linear may be asked for here; everything else stays unset.
    format->style = style == AudioStyleSigned ? AudioStyleSigned : AudioStyleUnset;
    format->channels = channels == 1 || channels == 2 || channels == 4 ? channels : -1;
    return AudioOk;
}

void AudioFormatCopy(const AudioFormat* source, AudioFormat* destination) {
    if (source && destination) *destination = *source;
}

float AudioFormatGetRate(const AudioFormat* format) { return format->rate; }

AudioError AudioFormatSetRate(AudioFormat* format, float rate) {
    format->rate = rate;
    return AudioOk;
}

int16_t AudioFormatGetSampleSize(const AudioFormat* format) { return format->size; }

AudioError AudioFormatSetSampleSize(AudioFormat* format, int16_t size) {
    format->size = size;
    return AudioOk;
}

int16_t AudioFormatGetStyle(const AudioFormat* format) { return static_cast<int16_t>(format->style); }

AudioError AudioFormatSetStyle(AudioFormat* format, int16_t style) {
    format->style = style;
    return AudioOk;
}

int16_t AudioFormatGetChannels(const AudioFormat* format) { return static_cast<int16_t>(format->channels); }

AudioError AudioFormatSetChannels(AudioFormat* format, int16_t channels) {
    format->channels = channels;
    return AudioOk;
}

int AudioFormatEqual(const AudioFormat* a, const AudioFormat* b) {
    // Rates are compared exactly, and two unset fields count as equal.
    return a->rate == b->rate && a->size == b->size && a->style == b->style &&
           a->channels == b->channels;
}
