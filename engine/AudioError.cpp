/*
 * Turns a status code into fixed text by using it as a table index, so the strings must keep the
 * order of the codes.
 */
#include "engine/AudioError.h"

const char* AudioErrorText(AudioError code) {
    static const char* const texts[] = {
        "",
        "Failure",
        "Out of memory",
        "Incorrect command line",
        "Error in calling program",
        "Internal program error",
        "File input or output error",
        "Malformed input data",
        "Not implemented yet",
        "Unsupported soundfile format",
        "No sound data in file",
        "Hardware error",
        "End of file",
        "Dropped samples",
    };
    // The table covers 0 to 13; AudioResampleClipped, 101, gets the empty text.
    if (code < 0 || code >= static_cast<AudioError>(sizeof(texts) / sizeof(texts[0]))) {
        return "";
    }
    return texts[code];
}
