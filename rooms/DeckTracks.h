#pragma once
// A track put onto a deck of the current song, the old one freed. The track
// save commands never keep the freed track as their current track.
class CTrk;

// CSong::LoadTrackOnDeck (track, deck, 1); its result.
int PutTrackOnDeck(CTrk* track, int deck);
// The deck's default empty track put back.
void EmptyDeck(int deck);
// The clipboard's track deleted before its pool is given up (New Mix).
void DropClipboardTrack();
