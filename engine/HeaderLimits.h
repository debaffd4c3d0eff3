#pragma once
// Limits a file header must respect before its values are trusted.

// Channel counts and rates outside these ranges mark a damaged or hostile header.
constexpr long kMaxHeaderChannels = 64;
constexpr double kMaxHeaderRate = 1000000.0;

inline bool PlausibleHeaderShape(long channels, double rate) {
    return channels >= 1 && channels <= kMaxHeaderChannels && rate >= 1.0 && rate <= kMaxHeaderRate;
}
