#pragma once
// What the song needs from the shell while it writes or copies its deck
// tracks beside a mix: folders, file copies, messages and the "Save Tracks
// with Mix File" progress window.

// Hands them to the song (start-up, and the tests that save mixes).
void InstallSaveTracksServices();
// Closes the progress window a copy of the tracks opened, if any.
void CloseSaveTracksWindow();
