#pragma once
// The volume and pan tables every volume and pan control of the studio
// reads, indexed by the 0..127 control value, and the level-to-gain rule
// they are built with.
#include "mfc/WinTypes.h"

extern WORD g_VolumeLevels[128];   // i / 127 of full scale (32,767)
extern short g_VolumeGains[128];   // LevelToMixerGain of each level
extern int g_PanPositions[128];    // i / 127 of 65,535
extern short g_PanGains[128];      // signed: positive left of centre, 0 in the middle

// Mixer gain of a linear level (0..32,767): about 4,792 units per halving
// below full scale, -32,768 (silence) for levels below 270; never positive.
short LevelToMixerGain(WORD level);

// Fills the four tables; the pan ends and the centre are fixed values.
void BuildLevelTables();
