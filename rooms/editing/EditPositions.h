#pragma once
// The Editing Studio's position arithmetic that needs no screen: bars,
// beats and ticks of a position, the typed entry of a position into the
// counter, the quantize grid of a choice, the marker strip's beat and the
// draw kind of a draw choice.
namespace editpos {

constexpr int kTicksPerBeat = 480, kTicksPerBar = 1920;
constexpr int kLastBar = 999;
// The largest bar a position may name (the bar is a 16-bit value).
constexpr int kLargestBar = 32767;

struct BarBeatTick {
    int bar = 1, beat = 1, tick = 0;
};

// bar = ticks / 1920 + 1, beat = (ticks mod 1920) / 480 + 1, tick = ticks mod 480.
BarBeatTick TicksToBarBeatTick(unsigned ticks);
// A bar below 1 counts as 1 and one above 32767 as 32767, the beat is held to 1..4 and the tick to 0..479.
unsigned BarBeatTickToTicks(int bar, int beat, int tick);

// The typed entry of a position: the active field (0 bar, 1 beat, 2 tick)
// and the flag that makes the next digit start the field afresh. A key
// changes the bar, beat and tick as typed; the caller takes the position
// from them (an Up past beat 4 or tick 479 then carries into the next).
struct CounterEntry {
    int field = 0;
    bool firstDigit = true;
    enum Outcome { kGoOn, kRestore, kEnd };
    Outcome Key(unsigned key, BarBeatTick& value);
};

// The quantize grid of a dialog choice 0..7 (whole notes to 128th notes);
// choice 8 follows the timeline's zoom level.
int QuantizeGrid(int choice, int zoomLevel);
// A tick of the marker strip rounded to the nearest beat.
unsigned NearestBeat(unsigned tick);
// What the draw tool writes for a draw choice: 0 key-down (1), 1 lock (2), 4 erase (7).
int DrawKindFor(int choice);
// A value held to low..high.
int Limit(int value, int low, int high);

}  // namespace editpos
