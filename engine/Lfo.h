#pragma once
// Low-frequency oscillator that modulates delays and filter frequencies.

enum LfoShape : int {
    LfoSine = 0,        // (sin(phase) + 1) / 2
    LfoRectified = 1,   // |sin(phase)|
    LfoRandomRamp = 2,  // straight lines between random targets in 0 .. 1
};

struct Lfo {
    float value;   // phase in radians (sine shapes) or current output (random ramp)
    float slope;   // random ramp: change per tick
    float target;  // random ramp: current target
    float step;    // phase increment (sine shapes) or segment length in ticks (random ramp)
    int shape;     // LfoShape
};

Lfo* LfoInitSine(Lfo* lfo, float frequency, float rate, float startPhase);
Lfo* LfoInitRectified(Lfo* lfo, float frequency, float rate, float startPhase);
Lfo* LfoInitRandom(Lfo* lfo, float frequency, float rate);

// Sets up one record by shape: sine and rectified start from the phase,
// the random ramp ignores it. Unknown shapes give a record that ticks 0.
Lfo* LfoInitShape(Lfo* lfo, int shape, float frequency, float rate, float startPhase);

// Advances the oscillator one tick and returns its value (0 .. 1).
float LfoTick(Lfo* lfo);
// The same with the library's sine: the reference LfoTick is held to.
float LfoTickReference(Lfo* lfo);
// count ticks of one oscillator into values, each equal to LfoTick's; the
// sine shapes take their sines two at a time. A random ramp draws from the
// shared generator, so records that take turns with it tick one at a time.
void LfoTickBlock(Lfo* lfo, float* values, int count);

// The random ramp's generator: values 0 .. 32767, seeded engine-wide.
void LfoSeedRandom(unsigned seed);
