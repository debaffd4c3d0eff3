#pragma once
// Display switches that the preferences set and the screen renderer reads.

// Non-zero: sprites may be kept in display-card memory.
extern int g_bSpritesInVideoMemory;
