#pragma once
// The fuzz programs' entries, linked into the replay test under their names.
#include <cstddef>
#include <cstdint>

struct FuzzEntry {
    const char* name;  // the fuzz program is fuzz_<name>; its findings are in reproducers/<name>/
    int (*run)(const uint8_t* data, size_t size);
};

extern const FuzzEntry kFuzzEntries[];
extern const size_t kFuzzEntryCount;
