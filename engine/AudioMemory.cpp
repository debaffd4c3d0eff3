// Heap wrappers of the engine.
#include <cstdlib>

#include "engine/AudioObject.h"

void* AudioMalloc(size_t bytes) { return std::malloc(bytes); }

void* AudioCalloc(size_t count, size_t size) { return std::calloc(count, size); }

void AudioFree(void* pointer) {
    if (pointer) std::free(pointer);
}
