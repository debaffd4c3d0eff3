#pragma once
// Sample format of an audio object: rate, bytes per sample, style, channels.
#include <cstdint>

#include "engine/AudioError.h"

// Sample styles.
enum AudioStyle : int32_t {
    AudioStyleUnset = -1,
    AudioStyleUnsigned = 1,
    AudioStyleSigned = 2,
    AudioStyleULaw = 3,
    AudioStyleALaw = 4,
};

// Size 5 (32-bit float) occurs only in IRCAM headers; -1 means unset.
enum : int16_t { AudioSizeFloat = 5 };

struct AudioFormat {
    float rate;        // Hz
    int16_t size;      // bytes per sample: 1, 2, 3 (files only), 4; 5 float; -1 unset
    int32_t style;     // AudioStyle; -1 unset
    int32_t channels;  // 1, 2 or 4; -1 unset
};

AudioFormat* AudioFormatNew();
AudioFormat* AudioFormatClone(const AudioFormat* format);
void AudioFormatFree(AudioFormat* format);
AudioError AudioFormatSet(AudioFormat* format, float rate, int size, int style, int channels);
void AudioFormatCopy(const AudioFormat* source, AudioFormat* destination);
float AudioFormatGetRate(const AudioFormat* format);
AudioError AudioFormatSetRate(AudioFormat* format, float rate);
int16_t AudioFormatGetSampleSize(const AudioFormat* format);
AudioError AudioFormatSetSampleSize(AudioFormat* format, int16_t size);
int16_t AudioFormatGetStyle(const AudioFormat* format);
AudioError AudioFormatSetStyle(AudioFormat* format, int16_t style);
int16_t AudioFormatGetChannels(const AudioFormat* format);
AudioError AudioFormatSetChannels(AudioFormat* format, int16_t channels);
int AudioFormatEqual(const AudioFormat* a, const AudioFormat* b);
