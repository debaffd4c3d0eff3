#pragma once
// Units and display kinds of an offline effect's six parameters.

// The unit a parameter's value is in. 0 to 6 are time units, 9 to 11
// frequency units; 8 is not used.
enum EffectParamUnit : short {
    kUnitMs = 0,
    kUnitSec = 1,
    kUnitTicks = 2,  // TICKS_PER_BEAT = 480 per beat
    kUnit16th = 3,
    kUnit8thTriplet = 4,
    kUnitBeats = 5,
    kUnitBars = 6,  // bars of 4 beats
    kUnitPlain = 7,
    kUnitHz = 9,
    kUnitKHz = 10,
    kUnitNote = 11,
};

// How the FX Studio shows and quantises a parameter.
enum EffectControlKind : short {
    kKindNone = 0,        // parameter not used
    kKindInteger = 1,
    kKindReal = 2,
    kKindSwitch = 3,      // 0 or 1
    kKindTail = 4,        // three-way choice
    kKindDelayMode = 5,   // 0 or 1
    kKindVolumeMode = 6,  // three-way choice
    kKindFilterType = 7,  // three-way choice
    kKindSpeed = 8,       // three-way choice: envelope speed, frequency spread
    kKindNote = 9,        // note number, a real value
    kKindCurve = 10,      // three-way choice: volume curve
};

constexpr int kEffectParams = 6;
