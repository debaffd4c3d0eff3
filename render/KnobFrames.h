#pragma once
// Which picture frame the Remixing Studio's knobs, tempo dial, beat and bar
// lamps and turntables show for a value, the text of the tempo display and
// the fields of the position counter. Pure mappings, shared by the renderer
// and its tests.
#include <string>

namespace knobframes {

constexpr int kKnobLastFrame = 20;   // pan, volume and pitch knobs: frames 0-20
constexpr int kTempoLastFrame = 23;  // tempo dial: frames 0-23
constexpr int kTurntableRestFrame = 9;

// Truncates toward zero and clamps to first..last; a value that is no number
// counts as the first frame.
int ClampedFrame(double value, int last);

// Pan and volume use the low 8 bits of their argument.
inline int PanKnobFrame(int pan) { return ClampedFrame((pan & 0xFF) / 6.095238095238095, kKnobLastFrame); }
inline int VolumeKnobFrame(int volume) { return ClampedFrame((volume & 0xFF) / 4.761904761904762, kKnobLastFrame); }
inline int PitchKnobFrame(int pitch) { return ClampedFrame((pitch + 24.0) / 2.3333333333333335, kKnobLastFrame); }
// The BPM is limited to 210 first, so the dial's last frame is never reached.
int TempoDialFrame(float bpm);
// "%d" of a whole BPM, else "%1.1f".
std::string TempoNumberText(float bpm);

// Beat lamp frame (0-3) of beat n, n clamped to 1..4.
inline int BeatLampFrame(int beat) { return (beat < 1 ? 1 : beat > 4 ? 4 : beat) - 1; }

// Frames of the bar counter lamps for bar count n: one or two frames
// (second is -1 when only one is drawn). Frames 0-8 are the first row of
// eight lamps (0 all off), 9-17 the second row (9 all off).
struct BarPulseFrames {
    int first;
    int second;
};
BarPulseFrames BarPulse(int bar);

// Spin frame of a turntable after its counter advanced, or -1 when the
// turntable stands still. The two turntables run in opposite orders.
int TurntableSpinFrame(int turntable, int spin, int counter);

// The bars, beats and ticks fields of the position counter for a position
// in ticks (480 a beat, 1920 a bar); the ticks field reads "---" unless shown.
struct CounterFields {
    std::string bars, beats, ticks;
};
CounterFields PositionCounterFields(unsigned long ticks, bool showTicks);
// Cell of the counter's glyph strip for a character: digits 0-9, '-' 10,
// anything else the blank cell 11.
int CounterGlyphCell(char c);

}  // namespace knobframes
