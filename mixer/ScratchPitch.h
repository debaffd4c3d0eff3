#pragma once
// Scratch pitch state of the two scratch decks (deck d plays on track
// g_ScratchBaseTrack + d).
#include "mfc/WinTypes.h"

extern WORD g_ScratchBaseTrack;

// Back to the start-up values (bounds 4096..131072, pitch 0, target 65536,
// no glide); for tests and a fresh session.
void ResetScratchPitch() noexcept;
