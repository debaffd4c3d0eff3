/*
 * Duplicates C strings on the audio heap, treating null as empty.
 */
#include "engine/EngineText.h"

#include <cstring>

char* EngineCopyText(const char* text) {
    if (!text) text = "";
    size_t bytes = std::strlen(text) + 1;
    char* copy = static_cast<char*>(AudioMalloc(bytes));
    if (copy) std::memcpy(copy, text, bytes);
    return copy;
}

bool EngineReplaceText(char** slot, const char* text) {
    // Copied before the free, so text may point into the old *slot.
    char* copy = EngineCopyText(text);
    AudioFree(*slot);
    *slot = copy;
    return copy != nullptr;
}
