/*
 * Reads and writes two options that live on a track's trigger part, and reports the song tempo
 * with 0 standing for unset. A track without a trigger part reads as 0 for both options and
 * ignores writes.
 */
#include "app/TrackCustomising.h"

#include "model/DirectionTrack.h"
#include "model/Song.h"
#include "model/Trk.h"
#include "rooms/ShellServices.h"

long TrackMinimumSpacing(const CTrk& track)
{
    const CDirectionTrack* trigger = track.GetTriggerPart();
    return trigger ? static_cast<long>(trigger->GetReattackWindow()) : 0;
}

int TrackLongRelease(const CTrk& track)
{
    const CDirectionTrack* trigger = track.GetTriggerPart();
    return trigger ? trigger->GetStopLetsRing() : 0;
}

void SetTrackTriggerOptions(CTrk& track, long minimumSpacing, int longRelease)
{
    CDirectionTrack* trigger = track.GetTriggerPart();
    if (!trigger) return;
    // Clamped before the cast, since -1 would become 4294967295 as a DWORD.
    trigger->SetReattackWindow(static_cast<DWORD>(minimumSpacing < 0 ? 0 : minimumSpacing));
    trigger->SetStopLetsRing(longRelease);
}

float SongTempoIfSet()
{
    return g_pSong && !g_pSong->m_tempoIsDefault ? g_pSong->GetTempo() : 0.0f;
}
