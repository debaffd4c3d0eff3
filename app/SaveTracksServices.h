#pragma once
// What the song needs from the shell while it writes or copies its deck
// tracks beside a mix: folders, file copies and messages (the "Save Tracks
// with Mix File" progress window comes with the studio's services).

// Hands them to the song (start-up, and the tests that save mixes).
void InstallSaveTracksServices();

#include <functional>

// The copy of a track file beside the mix: made beside its target (target
// + ".new") and put in the target's place only once whole, so that a copy
// failing part-way (a full disk) keeps the previous copy. 0, or the error.
unsigned long CopyTrackOver(const char* from, const char* to);

// The file copy CopyTrackOver makes (true when whole; the error with
// SetLastError); tests hand in one that fails part-way. An empty function
// restores the system's copy.
using TrackCopy = std::function<bool(const char* from, const char* to)>;
void SetTrackCopy(TrackCopy copy);
