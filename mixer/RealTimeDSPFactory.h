#pragma once
// The twelve factory SWEV presets, written as .rfx files under the names the
// bank's slot settings default to.
#include "mixer/RealTimeDSPMaster.h"

enum { kFactoryPresetCount = 12 };

// File name of factory preset i (0..11), e.g. "Flange.rfx".
LPCTSTR FactoryPresetFileName(int i);
// Fills a preset with factory preset i; false for an index outside 0..11.
bool BuildFactoryPreset(int i, CRealTimeDSPMaster& master);
// Writes all twelve into folder (which ends with a path separator).
// Returns the number of files written.
int WriteFactoryPresets(LPCTSTR folder);
