#pragma once
// The FX Studio's value arithmetic: where a fader's knob stands and what
// its value reads, note names and the note <-> hertz conversions of the
// frequency dialog, and the value a mouse height gives. No Windows calls.
#include <string>

namespace fxvalues {

// Knob offset below the top of the travel: 0 at the maximum, travel at the
// minimum; a value outside the range stands at the nearer end, and a range
// of one point puts the knob at the bottom.
int KnobOffset(double value, double minimum, double maximum, int travel);

// The value text of a fader by its control kind (kind 0 has none); the
// kind-1 note unit shows a note name. `text(id)` gives the studio's string.
std::string FaderText(double value, double minimum, double maximum, short kind, short unit,
                      std::string (*text)(unsigned id));

// "C4" for note 60, "C-1" for 0; a negative note reads "?" and its octave.
std::string FormatNoteName(double value);
double NoteToHertz(int note);
// The note nearest to the frequency, 0..126.
int HertzToNote(double hertz);

// The value of a parameter of kind `kind` for a mouse `below` pixels under
// the top of the travel (clamped to 0..travel).
double ValueFromDrop(int below, int travel, double minimum, double maximum, short kind);

}  // namespace fxvalues
