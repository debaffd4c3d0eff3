#pragma once
// Scales of the level meters: a peak level (0..32767) in whole level units
// (the studio's decibels, truncated toward zero) picks the frame of the
// Recording Studio's level meter and the lit LED count of the stereo meters.

namespace meterscales {

constexpr int kLevelMeterFrames = 25;  // frames 0-24
constexpr int kStereoLeds = 10;        // per side

// The peak level's decibels, truncated toward zero; silence reads the floor.
int PeakLevelDb(long level);
// Frame of the level meter for a decibel value.
int LevelMeterFrame(int db);
// LEDs lit on the left or right stereo meter for a decibel value (0-10); the
// two scales differ only in their two lowest bounds.
int StereoLedCount(int db, bool left);

}  // namespace meterscales
