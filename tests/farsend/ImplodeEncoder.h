#pragma once
// A small encoder of the imploded format for the decoder's fixtures: greedy
// longest matches within the dictionary, both literal modes. Written from
// the format's description, apart from the decoder.
#include <cstdint>
#include <string>
#include <vector>

// literalMode 0 (plain literals) or 1 (coded literals); dictionaryBits 4, 5
// or 6. maxMatch 0 writes literals only.
std::vector<uint8_t> ImplodeForTest(const std::vector<uint8_t>& data, int literalMode, int dictionaryBits,
                                    unsigned maxMatch = 518);

// A packed-download container (version 5, with its check value) holding
// the plain bytes imploded with plain literals and a 4 KB dictionary.
std::string PkwContainerForTest(const std::string& plain);
