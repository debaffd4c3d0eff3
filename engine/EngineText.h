#pragma once
// Small text helpers shared inside the engine.
#include "engine/AudioObject.h"

// A copy of text made with AudioMalloc; null when out of memory.
char* EngineCopyText(const char* text);

// Replaces *slot with a copy of text (freeing the old one); false when out of memory.
bool EngineReplaceText(char** slot, const char* text);
