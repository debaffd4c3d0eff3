#pragma once
// Trims the silence from both ends of a recorded take and raises a quiet
// take towards a target level. Platform-free.
struct AudioObject;

struct AutoTrimSettings {
    double threshold;       // linear RMS level (0..1) above which a window is sound
    double windowSeconds;   // length of the RMS window
    double preRollSeconds;  // kept before the first loud window
    double postRollSeconds; // kept after the first quiet window that follows the last loud one
    double target;          // linear average level to raise a quiet take to; 0 keeps the level
};

// The kept region of a take, in samples of the interleaved data.
struct TrimRegion {
    int start;
    int length;
    bool soundFound;  // some window was above the threshold
    bool endsQuiet;   // the region ends on a quiet window (so it fades out)
    double average;   // mean RMS of the loud windows; 0 without one
};

// Finds the region to keep in count interleaved left-aligned samples. The
// region starts on a frame and holds whole frames.
TrimRegion FindTrimRegion(const int* samples, int count, int channels, double rate,
                          const AutoTrimSettings& settings);

// Reads all of source, writes the kept region (faded in and out, raised to
// the target and soft-limited) to destination when it is given, and
// finishes it. Returns 0, an engine status, or 2 when memory runs out;
// average (when given) receives the mean level of the loud windows.
int AutoTrimRecording(AudioObject* source, AudioObject* destination, const AutoTrimSettings& settings,
                      double* average);
