#pragma once
// The one-paragraph description of a sound file the track browser shows.
#include "mfc/String.h"

// Rate, sample size, channels, length in seconds and size of the sound file
// at path; empty when the path does not name a .WAV file or it cannot be
// opened.
CString DescribeWaveFile(const char* path);
