#pragma once
// Track files: a path into a loaded track (a .trk archive or a track built
// from a .wav), brought to a tempo and rendered; a track back into a file.
#include <windows.h>

#include "mfc/String.h"

class CTrk;
class CWnd;

// The ratio a time render is limited to; the stored ratio is kept as given.
constexpr double kMinAppliedTimeRatio = 1.0 / 256.0;
constexpr double kMaxAppliedTimeRatio = 8.0;

struct FollowTempoRatios {
    double pitch;
    double time;
};
// The pitch and time ratios a track of tempo trackTempo gets at target
// tempo target, by its follow flags (exact comparison, as the file holds it).
FollowTempoRatios FollowTempo(float trackTempo, float target, double pitch, double time, int pitchFollows,
                              int timeFollows);
// The time ratio the render is given.
double AppliedTimeRatio(double time);

CTrk* LoadTrackFile(const char* path);
CTrk* LoadTrackEx(const char* path, int flags, double pitchRatio, double timeRatio, int pitchFollowsTempo,
                  int timeFollowsTempo, int applySettings, int applyEffects, CWnd* progressParent, float tempo,
                  float soundFileTempo);
CTrk* LoadTrack(const CString& path, int flags = 0, CWnd* progressParent = nullptr);
CTrk* LoadTrackWithEffects(const char* path, int flags, CWnd* progressParent, float tempo);
CTrk* ReloadTrack(CTrk* track);
// 0 when written; -1 when the file could not be created or written (the
// message shown); the track's tempo, ratios and follow flags are kept.
short SaveTrackFileAs(CTrk* track, const char* path, float tempo, int neutral);
void ReportTrackLoadFailure(const CString& path);
void ClearDeckSlot(int deck);
// Hands the loaders, the saver and what saving tracks with a mix needs to
// the song's mix reader and writer.
void InstallTrackFileServices();
