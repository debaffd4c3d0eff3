/*
 * Converts between a parameter's value, its knob position, its text and its frequency. Drawing
 * goes from value to pixel offset and string, and a mouse drop comes back through ValueFromDrop,
 * which snaps stepped kinds at the thresholds the text uses, so a dropped knob reads as the step
 * it stored. Nothing is kept between calls, so they may come in any order.
 */
#include "rooms/FxValues.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "fxoffline/EffectUnits.h"

namespace fxvalues {

namespace {

constexpr double kSemitone = 1.059463094;

// A NaN fails both comparisons and comes back unchanged, so callers must still test for it.
double Clamped(double value, double minimum, double maximum)
{
    return value < minimum ? minimum : (value > maximum ? maximum : value);
}

// The three-way kinds: 0, 1 or 2 at the thresholds 0.666 and 1.333.
int ThreeWay(double v) { return v < 0.666 ? 0 : (v < 1.333 ? 1 : 2); }

// Very large values are cut to 63 characters, not written past the buffer.
std::string Format(const char* format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace

int KnobOffset(double value, double minimum, double maximum, int travel)
{
    // Written as a negation so that a NaN limit is caught along with an empty or reversed range.
    if (!(maximum > minimum)) return travel;
    const double v = Clamped(value, minimum, maximum);
    const double fraction = (v - minimum) / (maximum - minimum);
    if (!(fraction >= 0.0 && fraction <= 1.0)) return travel;  // not a number
    // The cast drops the fraction: halfway along a travel of 101 gives 50.5, so 50.
    return static_cast<int>((1.0 - fraction) * travel);
}

std::string FaderText(double value, double minimum, double maximum, short kind, short unit,
                      std::string (*text)(unsigned id))
{
    const double v = maximum >= minimum ? Clamped(value, minimum, maximum) : value;
    switch (kind) {
    case kKindNone: return "";
    case kKindInteger:
        if (unit == kUnitNote) return FormatNoteName(v);
        // The 2e9 bound keeps the cast within a 32-bit long.
        return std::isfinite(v) && std::fabs(v) < 2e9 ? std::to_string(static_cast<long>(v)) : "?";
    case kKindSwitch: return text(v > 0.5 ? 368 : 369);
    case kKindDelayMode: return text(v < 0.5 ? 370 : 371);
    case kKindTail: return text(372 + ThreeWay(v));
    case kKindVolumeMode: {
        const unsigned ids[3] = {370, 371, 375};
        return text(ids[ThreeWay(v)]);
    }
    case kKindFilterType: return text(376 + ThreeWay(v));
    case kKindSpeed: return text(379 + ThreeWay(v));
    case kKindCurve: return text(896 + ThreeWay(v));
    default:
        // Decimals shrink as the value grows: 0.5 reads "0.500", 250 reads "250.0". Negative
        // values take the last format.
        if (v >= 1000) return Format("%4.0f", v);
        if (v >= 100) return Format("%4.1f", v);
        if (v >= 10) return Format("%4.2f", v);
        return Format("%4.3f", v);
    }
}

std::string FormatNoteName(double value)
{
    static const char* const kNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    const int64_t n = std::isfinite(value) && std::fabs(value) < 9e18 ? static_cast<int64_t>(value) : 0;
    const int64_t remainder = n % 12;
    // The remainder takes the dividend's sign: -1 gives "?", but -12 leaves 0 and reads "C-2".
    const char* name = remainder >= 0 ? kNames[remainder] : "?";
    return std::string(name) + std::to_string(n / 12 - 1);
}

double NoteToHertz(int note)
{
    // At most one of the two loops runs, stepping away from note 69.
    double hertz = 440.0;
    for (int n = 69; n < note; ++n) hertz *= kSemitone;
    for (int n = 69; n > note; --n) hertz /= kSemitone;
    return hertz;
}

int HertzToNote(double hertz)
{
    double table[128];
    table[69] = 440.0;
    for (int n = 70; n < 128; ++n) table[n] = table[n - 1] * kSemitone;
    for (int n = 68; n >= 0; --n) table[n] = table[n + 1] / kSemitone;
    double previous = 100000.0;
    // Differences shrink up to the nearest note, then grow, so the first that doesn't shrink ends
    // the search. For 445 Hz, note 69 is 5 away and note 70 about 21, giving 69. A tie keeps the
    // lower note.
    for (int note = 0; note <= 126; ++note) {
        const double difference = std::fabs(hertz - table[note]);
        // A frequency far above the table is no nearer to note 0 than the
        // starting difference: it belongs to the top note, as above note 126.
        if (!(difference < previous)) return note > 0 ? note - 1 : (hertz > table[126] ? 126 : 0);
        previous = difference;
    }
    return 126;
}

double ValueFromDrop(int below, int travel, double minimum, double maximum, short kind)
{
    // The travel must be above zero, as it is the divisor below. With travel 101 and range 0..127,
    // a drop at 50 gives about 64.1, stored as 64 for an integer kind.
    const int b = below < 0 ? 0 : (below > travel ? travel : below);
    const double fraction = 1.0 - static_cast<double>(b) / travel;
    double v = minimum + fraction * (maximum - minimum);
    // A range wider than a double holds (typed in the parameter dialog):
    // the same point as a blend of the two ends, which stays a number.
    if (!std::isfinite(v)) v = minimum * (1.0 - fraction) + maximum * fraction;
    switch (kind) {
    case kKindInteger: return std::round(v);  // halves away from zero
    case kKindSwitch:
    case kKindDelayMode: return v >= 0.5 ? 1.0 : 0.0;
    case kKindTail:
    case kKindVolumeMode:
    case kKindFilterType:
    case kKindSpeed:
    case kKindCurve: return v >= 1.333 ? 2.0 : (v >= 0.666 ? 1.0 : 0.0);
    default: return v;
    }
}

}  // namespace fxvalues
