#pragma once
// The fixed code tables of the imploded format, shared by the decoder and
// anything that must produce the same codes.
#include <cstdint>

namespace implode {

// Code lengths in run form: each byte holds a length (low four bits) and a
// repeat count less one (high four bits), symbols in order.
inline constexpr uint8_t kLiteralLengthRuns[] = {
    11, 124, 8, 7, 28, 7, 188, 13, 76, 4, 10, 8, 12, 10, 12, 10, 8, 23, 8, 9, 7, 6, 7, 8, 7, 6, 55, 8, 23, 24,
    12, 11, 7, 9, 11, 12, 6, 7, 22, 5, 7, 24, 6, 11, 9, 6, 7, 22, 7, 11, 38, 7, 9, 8, 25, 11, 8, 11, 9, 12,
    8, 12, 5, 38, 5, 38, 5, 11, 7, 5, 6, 21, 6, 10, 53, 8, 7, 24, 10, 27, 44, 253, 253, 253, 252, 252, 252,
    13, 12, 45, 12, 45, 12, 61, 12, 45, 44, 173};
inline constexpr uint8_t kLengthLengthRuns[] = {2, 35, 36, 53, 38, 23};
inline constexpr uint8_t kDistanceLengthRuns[] = {2, 20, 53, 230, 247, 151, 248};

// Copy lengths: symbol s stands for kLengthBase[s] plus kLengthExtra[s] bits.
inline constexpr uint16_t kLengthBase[16] = {3, 2, 4, 5, 6, 7, 8, 9, 10, 12, 16, 24, 40, 72, 136, 264};
inline constexpr uint8_t kLengthExtra[16] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
// The length value that ends the stream (the largest the codes can give).
inline constexpr unsigned kEndLength = 519;

}  // namespace implode
