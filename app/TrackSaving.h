#pragma once
// The Save Track commands on the current track.
#include "mfc/String.h"

class CTrk;

// The track the save commands work on (set by the track loader and the
// rooms' track selection, with g_bTrackSelected).
extern CTrk* g_pCurrentTrack;

// 1 when written.
int SaveTrack(CTrk* track);
int SaveCurrentTrack();
// Stores the current track with the samples re-read from its original file.
int SaveTrackFromOriginal();
// Save Track As: 1 when the track was written under the chosen name; 0 on
// Cancel or a failed save (the track keeps its previous name).
int SaveTrackAs(int plain);
// The name Save Track As proposes: a track made from a wave file gets ".trk".
CString ProposedTrackName(const CTrk& track);
