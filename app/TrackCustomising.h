#pragma once
// What the track loading dialogs set on a track besides its file: the
// minimum spacing between notes and the long release of its trigger part,
// and the song tempo they play it at.
class CTrk;

long TrackMinimumSpacing(const CTrk& track);
int TrackLongRelease(const CTrk& track);
// A negative spacing is taken as none.
void SetTrackTriggerOptions(CTrk& track, long minimumSpacing, int longRelease);
// The current song's tempo when it has been set, else 0.
float SongTempoIfSet();
