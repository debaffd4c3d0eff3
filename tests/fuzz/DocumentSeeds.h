#pragma once
// Seeds of the document targets, written by the project's own writers: the
// track, pattern, performance, preference, effect, skin, picture, help and
// trailer files, each as its target reads it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CArchive;

// The bytes a store into a fresh archive gives.
std::vector<uint8_t> StoredBytes(const std::function<void(CArchive&)>& store);

struct DocumentSeed {
    std::string target;
    std::string name;
    std::vector<uint8_t> bytes;
};

std::vector<DocumentSeed> DocumentSeedFiles();
