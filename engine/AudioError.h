#pragma once
// Status codes returned by every engine function (0 = success).
#include <cstdint>

typedef int32_t AudioError;

enum AudioErrorCode : int32_t {
    AudioOk = 0,
    AudioFailure = 1,            // "Failure"
    AudioOutOfMemory = 2,        // "Out of memory"
    AudioBadCommandLine = 3,     // "Incorrect command line"
    AudioCallerError = 4,        // "Error in calling program"
    AudioInternalError = 5,      // "Internal program error"
    AudioFileError = 6,          // "File input or output error"
    AudioMalformedInput = 7,     // "Malformed input data"
    AudioNotImplemented = 8,     // "Not implemented yet"
    AudioUnsupportedFormat = 9,  // "Unsupported soundfile format"
    AudioNoSoundData = 10,       // "No sound data in file"
    AudioHardwareError = 11,     // "Hardware error"
    AudioEndOfFile = 12,         // "End of file"
    AudioDroppedSamples = 13,    // "Dropped samples"
    AudioResampleClipped = 101,  // returned by the resampler's clipping step; no text
};

// The text of a status; the empty text for 0 and for unknown codes.
const char* AudioErrorText(AudioError code);
