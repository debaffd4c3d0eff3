#pragma once
// Seeds of the mix fuzz target: documents of every version the mix reader
// takes, written by the song and by the song tests' fixture writers.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

std::vector<std::pair<std::string, std::vector<uint8_t>>> MixSeedFiles();
