// The Editing Studio's position arithmetic and typed position entry.
#include "rooms/editing/EditPositions.h"

namespace editpos {

namespace {

constexpr unsigned kBackspace = 8, kTab = 9, kEnter = 13, kEscape = 27;
constexpr unsigned kLeft = 37, kUp = 38, kRight = 39, kDown = 40;
constexpr unsigned kDecimal = 110;

// The digit of a key: 0-9 on the main row or the keypad, else -1.
int DigitOf(unsigned key)
{
    if (key >= '0' && key <= '9') return static_cast<int>(key - '0');
    if (key >= 96 && key <= 105) return static_cast<int>(key - 96);
    return -1;
}

}  // namespace

int Limit(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

BarBeatTick TicksToBarBeatTick(unsigned ticks)
{
    BarBeatTick result;
    // Tick 5000 holds two whole bars, so bar 3; the remaining 1160 hold two beats, so beat 3, and
    // 200 ticks are left.
    result.bar = static_cast<int>(ticks / kTicksPerBar + 1);
    result.beat = static_cast<int>((ticks % kTicksPerBar) / kTicksPerBeat + 1);
    result.tick = static_cast<int>(ticks % kTicksPerBeat);
    return result;
}

unsigned BarBeatTickToTicks(int bar, int beat, int tick)
{
    // The bar is a 16-bit value: a larger one typed into a dialog would wrap
    // the position round to the start of the performance.
    const unsigned b = static_cast<unsigned>(Limit(bar, 1, kLargestBar));
    // Bar 3, beat 3, tick 200 gives 3840 + 960 + 200 = 5000, undoing TicksToBarBeatTick. Parts out
    // of range are held, not carried: beat 5 counts as beat 4.
    return (b - 1) * kTicksPerBar + static_cast<unsigned>(Limit(beat, 1, 4) - 1) * kTicksPerBeat +
           static_cast<unsigned>(Limit(tick, 0, kTicksPerBeat - 1));
}

// Edits the caller's value in place, while the active field and the first-digit flag last from key
// to key. Escape and Enter change nothing here and only report the outcome, so restoring the old
// position is up to the caller. A key with no meaning leaves everything as it was.
CounterEntry::Outcome CounterEntry::Key(unsigned key, BarBeatTick& v)
{
    const int digit = DigitOf(key);
    switch (key) {
    case kBackspace:
        if (field == 0) {
            v.bar /= 10;
            // The bar never stays at 0. Setting the flag makes the next digit replace this 1;
            // otherwise typing 5 would give 15.
            if (v.bar == 0) v.bar = 1, firstDigit = true;
        } else if (field == 1) {
            v.beat = 1, firstDigit = true;
        } else {
            v.tick /= 10;
            if (v.tick == 0) firstDigit = true;
        }
        return kGoOn;
    // The fields go right to left under Tab and Left, left to right under Right.
    case kTab:
    case kLeft:
    case kDecimal:
        field = (field + 1) % 3, firstDigit = true;
        return kGoOn;
    case kRight:
        // Adding 2 modulo 3 steps back one field without a negative remainder: 0, 2, 1, 0.
        field = (field + 2) % 3, firstDigit = true;
        return kGoOn;
    case kUp:
        if (field == 0) {
            if (v.bar < kLastBar) ++v.bar;
        } else if (field == 1) {
            ++v.beat;
        } else {
            ++v.tick;
        }
        return kGoOn;
    case kDown:
        if (field == 0) {
            if (v.bar > 1) --v.bar;
        } else if (field == 1) {
            if (v.beat > 1) --v.beat;
        } else if (v.tick > 0) {
            --v.tick;
        }
        return kGoOn;
    case kEscape: return kRestore;
    case kEnter: return kEnd;
    default: break;
    }
    if (digit < 0) return kGoOn;
    if (field == 0) {
        v.bar = firstDigit ? digit : 10 * v.bar + digit;
        firstDigit = false;
        // Keeps the last three digits typed: 1, 2, 3, 4 ends as 234. The check for 0 comes after
        // this because 1000 wraps to 0, which must become bar 1.
        if (v.bar >= 1000) v.bar %= 1000;
        if (v.bar == 0) v.bar = 1;
    } else if (field == 1) {
        // The beat is a single digit, so each valid one replaces the old and the first-digit flag
        // plays no part; other digits are ignored.
        if (digit >= 1 && digit <= 4) v.beat = digit;
    } else {
        v.tick = firstDigit ? digit : 10 * v.tick + digit;
        firstDigit = false;
        // Too large a tick is held instead of wrapped: 4, 8, 0 ends as 479.
        if (v.tick >= kTicksPerBeat) v.tick = kTicksPerBeat - 1;
    }
    return kGoOn;
}

int QuantizeGrid(int choice, int zoomLevel)
{
    static constexpr int kByChoice[8] = {1920, 960, 480, 240, 120, 60, 30, 15};
    // A choice outside the table falls through to the zoom level, so choice 8 at zoom level 3
    // gives 120; if that is out of range too, the grid is a whole bar.
    if (choice >= 0 && choice < 8) return kByChoice[choice];
    static constexpr int kByZoom[7] = {15, 30, 60, 120, 240, 480, 960};
    if (zoomLevel >= 0 && zoomLevel < 7) return kByZoom[zoomLevel];
    return 1920;
}

// Adding half a beat before the whole-number division rounds to the nearest, with a tie going up:
// 719 gives 480 and 720 gives 960.
unsigned NearestBeat(unsigned tick) { return (tick + 240) / kTicksPerBeat * kTicksPerBeat; }

int DrawKindFor(int choice)
{
    switch (choice) {
    case 0: return 1;
    case 4: return 7;
    default: return 2;
    }
}

}  // namespace editpos
