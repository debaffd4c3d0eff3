/*
 * Maps values to frame numbers and display text. The functions keep no state, so they can be
 * called in any order. Numeric dials go through ClampedFrame, while lamps, turntables and the
 * counter work in whole numbers.
 */
#include "render/KnobFrames.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace knobframes {

int ClampedFrame(double value, int last)
{
    // Only NaN differs from itself. It must leave here, since converting it to int is undefined.
    if (!(value == value)) return 0;
    return static_cast<int>(std::clamp(std::trunc(value), 0.0, double(last)));
}

int TempoDialFrame(float bpm)
{
    // 120 BPM gives 114 / 9.25 = 12.3, frame 12; 210 and above give 22.05, frame 22.
    return ClampedFrame((std::min(double(bpm), 210.0) - 6.0) / 9.25, kTempoLastFrame);
}

std::string TempoNumberText(float bpm)
{
    char text[64];
    const double value = bpm;
    // Only a whole number inside the int range is shown as one; anything else
    // (fractions, huge values, no number) goes through the decimal form.
    if (std::isfinite(value) && std::fabs(value) < 2147483647.0 && std::trunc(value) == value)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    else
        std::snprintf(text, sizeof text, "%1.1f", value);
    return text;
}

BarPulseFrames BarPulse(int bar)
{
    if (bar <= 0) return {0, 9};
    if (bar > 16) {
        // Bars repeat every 16: 17 becomes 1, and 32 becomes 16 rather than 0.
        bar %= 16;
        if (bar == 0) bar = 16;
    }
    if (bar == 1) return {1, 9};
    if (bar <= 8) return {bar, -1};
    // Skips frame 9, the unlit second row: bar 9 gives 10, bar 16 gives 17.
    return {bar + 1, -1};
}

int TurntableSpinFrame(int turntable, int spin, int counter)
{
    if (spin == 0) return -1;
    const bool forward = turntable == 0 ? spin < 0 : spin > 0;
    return forward ? counter : 8 - counter;
}

CounterFields PositionCounterFields(unsigned long ticks, bool showTicks)
{
    // 2500 ticks read as bar 2, beat 2, tick 100.
    const unsigned long bar = ticks / 1920 + 1, beat = ticks % 1920 / 480 + 1, tick = ticks % 480;
    char text[32];
    CounterFields fields;
    if (bar < 1000)
        std::snprintf(text, sizeof text, "%3lu", bar);
    else
        std::snprintf(text, sizeof text, "---");
    fields.bars = text;
    std::snprintf(text, sizeof text, "%1lu", beat);
    fields.beats = text;
    std::snprintf(text, sizeof text, "%03lu", tick);
    fields.ticks = showTicks ? text : "---";
    return fields;
}

int CounterGlyphCell(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    return c == '-' ? 10 : 11;
}

}  // namespace knobframes
