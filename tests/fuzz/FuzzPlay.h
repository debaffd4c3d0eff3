#pragma once
// Playing what a fuzz target loaded: the song's transport over the offline
// mixer for a bounded stretch of song time, with the decks' keys pressed,
// latched and released. A run that ends is the pass.
class CSong;

// Once per program: the level tables, a quiet message hook, the offline
// mixer, the song's clock and the offline effects' track renderer.
void PrepareFuzzPlay();
// Starts the song waiting for a trigger, presses every deck's key, latches
// some and releases others, and runs `ms` milliseconds of song time,
// synthesizing the mixer's blocks as it goes; then stops and silences.
void PlayFuzzSong(CSong& song, unsigned ms);
