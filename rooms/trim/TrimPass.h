#pragma once
// The pass over a finished take: trims its silence and raises its level
// into a file beside it. Platform-free; the Recording Studio shows the
// message and puts the trimmed file in the take's place.
#include <string>

#include "rooms/trim/AutoTrim.h"

struct TrimPassSettings {
    bool trimEnabled;
    bool gainEnabled;
    double thresholdDb;  // the studio's level units (a factor of two is 20)
    double gainDb;
    double preRollSeconds;
    double postRollSeconds;
};

// The RMS window of the pass.
constexpr double kTrimWindowSeconds = 0.025;

struct TrimPassResult {
    int result;        // 0 done (or nothing to do); else the take stays as it was
    int message;       // message id to show, 0 for none
    bool trimmedReady; // trimmedPath holds the finished file to put in the take's place
};

// The file the pass writes beside the take.
std::string TrimmedPathFor(const std::string& takePath);

TrimPassResult RunTrimPass(const std::string& takePath, const TrimPassSettings& settings);
