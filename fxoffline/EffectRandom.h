#pragma once
// The random numbers of the offline effects: the sequence of the C run-time
// library's rand() (state x 214013 + 2531011, bits 16..30 of the state),
// kept here so that a render draws the same numbers on every platform. One
// state for the whole process, as the run-time's is.

// Sets the state (srand).
void EffectSeedRandom(unsigned seed);
// The next number, 0..32767 (rand).
int EffectRandom();
// The next number divided by 32767: 0..1, both ends included.
double EffectRandomUnit();
