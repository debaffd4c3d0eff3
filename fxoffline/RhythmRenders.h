#pragma once
// The pattern rewrites and helpers of the rhythm and MIDI renders (Reverse,
// Beat Twister, Time Adapter, Multi-Trigger). Each rewrite changes one
// pattern part in the current pool and returns 0 (also when the pattern
// holds nothing), or 0xFFFF with the part unchanged when its new stream
// cannot be made.
#include "mfc/WinTypes.h"

class CDSPRenderer;
class CSample;
class CTrack;
class CTrk;

// Keeps the note messages only, each note now playing backwards in the
// loop: a note from t to t + len plays from loop - t - len to loop - t
// (len: the play length of the first sample whose keys hold the note's key).
WORD MirrorPattern(CTrk& track, CTrack& part);
// Keeps the note messages only, each moved earlier by its sample's play
// length, wrapped once into the loop, so a reversed sample ends where its
// note began.
WORD AlignReversedNotes(CTrk& track, CTrack& part);

// Note-ons get a random time within range ticks either side (limited to the
// loop), a random velocity from floor percent up, and with shuffle the keys
// of all note-ons in random order. Draws from the effects' random sequence.
WORD BeatTwistPattern(CTrack& part, int shuffle, double range, double velocityFloor);

// Every time multiplied by the factor; a last message less than 10 ticks
// after a bar line moves onto it; the loop becomes the pattern's whole beats.
WORD TimeAdaptPattern(CTrack& part, double factor);

// Echoes of every note message, delay ticks apart (or by the time mode),
// with falling velocities (by the velocity mode, the decay or linearly);
// count 0 works out how many from the decay. Tail mode 0 drops echoes past
// the loop, 2 wraps them once, any other keeps them. Seeds the random
// sequence with the delay, so the same pattern and delay give the same
// result. A pattern without a note-on is left as it is.
WORD MultiTriggerPattern(CTrack& part, int delay, double decay, int count, int tailMode, int velocityMode,
                         int timeMode);
// Pool bytes the echoes of count repeats may add to the part's pattern.
DWORD EstimatePatternBytes(CTrack& part, int count);
// Gives the track a new pool of its size plus extra bytes and copies its
// parts and samples into it unchanged. 0, or 0xFFFF with nothing changed.
WORD CopySamplesToPool(CDSPRenderer& renderer, CTrk& track, DWORD extraBytes);
// A per-sample step that copies the sample unchanged into the current pool.
WORD CopySampleUnchanged(CSample* sample, CSample** made);
