#pragma once
// What the song needs from the shell while it writes or copies its deck
// tracks beside a mix: folders, file copies and messages (the "Save Tracks
// with Mix File" progress window comes with the studio's services).

// Hands them to the song (start-up, and the tests that save mixes).
void InstallSaveTracksServices();
