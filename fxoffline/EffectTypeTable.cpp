/*
 * Describes the offline effects as constant data: one table gives each effect type its names, the
 * other gives each parameter its texts, unit, range, default and the rules for its range bounds.
 * The type number joins the two: FindEffectType finds the effect, and the caller picks that type's
 * rows out of what EffectParamDefs hands over. Nothing here checks that the tables agree, so a new
 * type with parameters needs entries in both. Names stay string ids or literals until
 * EffectName::Text turns them into text.
 */
#include "fxoffline/EffectTypeTable.h"

#include "fxoffline/EffectText.h"
#include "fxoffline/EffectUnits.h"

// Id 0 marks a literal name; with any other id the literal is not looked at. So {559, nullptr}
// reads entry 559, while {0, "Pitched Delay"} gives those words as they stand. An id that has no
// text anywhere gives an empty string, with no fall back to the literal. The lookup runs anew on
// every call.
CString EffectName::Text() const { return id ? EffectText(id) : CString(literal); }

namespace {
// ≥ x: a bound below x is raised to x.
constexpr EffectBoundRule RaiseTo(double x) { return {EffectBoundRule::kBelow, x, x}; }
// ≤ y: a bound above y is lowered to y.
constexpr EffectBoundRule LowerTo(double y) { return {EffectBoundRule::kAbove, y, y}; }
// = v whatever it was.
constexpr EffectBoundRule SetTo(double v) { return {EffectBoundRule::kAlways, v, v}; }
// A bound that reaches test becomes set, so the limit itself can be ruled out, which LowerTo
// cannot do. IfAtLeast(1, 0.99) turns an upper bound of 1 or 1.5 into 0.99, where LowerTo(1) would
// leave 1 standing. Only the comparison with test counts: 0.995 is below 1 and stays, although it
// is above 0.99.
constexpr EffectBoundRule IfAtLeast(double test, double set) { return {EffectBoundRule::kAtLeast, test, set}; }
// The mirror of IfAtLeast, for lower bounds: a bound at or below test becomes set. Its one use,
// type 35 parameter 0, has IfAtMost(0, 0.125), so 0 and -2 both become 0.125 and the range cannot
// begin at zero. A bound of 0.05 is above 0 and is kept, whereas RaiseTo(0.125) would lift it too.
constexpr EffectBoundRule IfAtMost(double test, double set) { return {EffectBoundRule::kAtMost, test, set}; }
// The same test as LowerTo, but the value set is given apart from the limit. The comparison is
// strict: a bound equal to test stays. Mind the order of the arguments, test first and then set,
// since both are plain doubles and the compiler accepts them swapped.
constexpr EffectBoundRule IfAbove(double test, double set) { return {EffectBoundRule::kAbove, test, set}; }
// Keeps exactly one value, test, and turns every other into set. The comparison is between
// doubles, so test should be a number they hold exactly, as 2 is; a bound of 1.999 would not count
// as 2.
constexpr EffectBoundRule IfNot(double test, double set) { return {EffectBoundRule::kNotEqual, test, set}; }
// Carries no number of its own: the zeros only fill the fields, and the limit is left to the row's
// unit. It stands as the upper rule of the six kUnitNote rows that begin types 31 and 32, so a
// change of unit there touches the limit as well.
constexpr EffectBoundRule ByUnit() { return {EffectBoundRule::kByUnit, 0, 0}; }
// Sets no limit, and its zeros are fillers, not a range of 0 to 0. Type 32 parameter 3 uses it for
// both bounds, unlike the three note rows before it, which raise a low bound to 1.
constexpr EffectBoundRule Free() { return {EffectBoundRule::kFree, 0, 0}; }

// Ids 7 to 10, 16 and 24 to 26 are not defined. Multi-Trigger (14, shown as
// "MIDI Delay") and Chorus (6) keep the names stored in their records.
const EffectTypeDef kEffectTypes[] = {
    {1, {559, nullptr}, {559, nullptr}, true},
    {2, {555, nullptr}, {555, nullptr}, true},
    {3, {547, nullptr}, {547, nullptr}, true},
    {4, {480, nullptr}, {480, nullptr}, true},
    {5, {487, nullptr}, {487, nullptr}, true},
    {6, {538, nullptr}, {538, nullptr}, false},
    {11, {524, nullptr}, {524, nullptr}, true},
    {12, {529, nullptr}, {529, nullptr}, true},
    {13, {527, nullptr}, {527, nullptr}, true},
    {14, {500, nullptr}, {501, nullptr}, false},
    {15, {509, nullptr}, {509, nullptr}, true},
    {17, {522, nullptr}, {522, nullptr}, true},
    {18, {552, nullptr}, {552, nullptr}, true},
    {19, {566, nullptr}, {566, nullptr}, true},
    {20, {574, nullptr}, {575, nullptr}, true},
    {21, {576, nullptr}, {577, nullptr}, true},
    {22, {500, nullptr}, {500, nullptr}, true},
    {23, {531, nullptr}, {531, nullptr}, true},
    {27, {569, nullptr}, {569, nullptr}, true},
    {28, {738, nullptr}, {738, nullptr}, true},
    {29, {739, nullptr}, {739, nullptr}, true},
    {30, {740, nullptr}, {740, nullptr}, true},
    {31, {741, nullptr}, {741, nullptr}, true},
    {32, {742, nullptr}, {742, nullptr}, true},
    {33, {0, "Pitched Delay"}, {0, "Pitched Delay"}, true},
    {34, {744, nullptr}, {744, nullptr}, true},
    {35, {745, nullptr}, {745, nullptr}, true},
    {36, {0, "LR_Processing"}, {0, "LR_Processing"}, true},
    {37, {0, "Volume Sweep"}, {0, "Volume Sweep"}, true},
    {38, {0, "Pitch Sweep"}, {0, "Pitch Sweep"}, true},
    {39, {0, "Compressor"}, {0, "Compressor"}, true},
    {40, {0, "Multi Filter Sweep"}, {0, "Multi Sweep"}, true},
    {41, {0, "Delay Sweep"}, {0, "Delay Sweep"}, true},
    {42, {0, "Tape Delay"}, {0, "Tape Delay"}, true},
};

// After type, parameter index and the two texts come a small integer, the unit, the lowest,
// highest and default value, then the rules for the lower and the upper bound. Rows of a type
// stand together, indexes counting from 0 without gaps, six at most. The rules limit what the
// bounds may become, not the range given: type 1 parameter 0 has -24 to 24, yet an upper bound of
// 40 is kept and 60 becomes 48. SetTo on both sides fixes the range, as in type 1 parameter 2.
// Keep the default inside its range, as every row does.
const EffectParamDef kEffectParamDefs[] = {
    {1, 0, {561, nullptr}, {560, nullptr}, 1, kUnitPlain, -24, 24, 0, RaiseTo(-48), LowerTo(48)},
    {1, 1, {563, nullptr}, {562, nullptr}, 1, kUnitPlain, -100, 100, 0, RaiseTo(-100), LowerTo(100)},
    {1, 2, {565, nullptr}, {564, nullptr}, 3, kUnitPlain, 0, 1, 1, SetTo(0), SetTo(1)},
    {2, 0, {557, nullptr}, {556, nullptr}, 2, kUnitPlain, 0.1, 4, 1, RaiseTo(0.1), LowerTo(10)},
    {2, 1, {558, nullptr}, {558, nullptr}, 1, kUnitPlain, 1, 4, 3, SetTo(1), SetTo(4)},
    {3, 0, {510, nullptr}, {548, nullptr}, 1, kUnitBeats, 0, 16, 4, RaiseTo(0), LowerTo(20000)},
    {3, 1, {519, nullptr}, {549, nullptr}, 1, kUnitPlain, 0, 100, 50, RaiseTo(0), LowerTo(100)},
    {3, 2, {480, nullptr}, {550, nullptr}, 2, kUnitMs, 0, 10, 1.2, RaiseTo(0), LowerTo(1000)},
    {3, 3, {485, nullptr}, {551, nullptr}, 2, kUnitPlain, 0, 1, 0.33, RaiseTo(0), LowerTo(1)},
    {4, 0, {482, nullptr}, {481, nullptr}, 1, kUnit16th, 0, 16, 1, RaiseTo(0), LowerTo(20000)},
    {4, 1, {483, nullptr}, {486, nullptr}, 1, kUnitMs, -50, 50, 0, RaiseTo(-1000), LowerTo(1000)},
    {4, 2, {485, nullptr}, {484, nullptr}, 2, kUnitPlain, 0, 1, 0.5, RaiseTo(0), IfAtLeast(1, 0.99)},
    {5, 0, {489, nullptr}, {488, nullptr}, 2, kUnitSec, 0, 1, 0.3, RaiseTo(0), LowerTo(20000)},
    {5, 1, {491, nullptr}, {490, nullptr}, 2, kUnitPlain, 0, 1, 0.9, RaiseTo(0), IfAtLeast(1, 0.99)},
    {5, 2, {493, nullptr}, {492, nullptr}, 2, kUnitPlain, 0, 1, 0.5, RaiseTo(0), LowerTo(1)},
    {5, 3, {495, nullptr}, {494, nullptr}, 2, kUnitPlain, 0, 20, 10, RaiseTo(0), LowerTo(20000)},
    {5, 4, {497, nullptr}, {496, nullptr}, 2, kUnitPlain, 0.2, 1, 0.5, RaiseTo(0.2), LowerTo(1)},
    {5, 5, {499, nullptr}, {498, nullptr}, 2, kUnitSec, 0, 20, 6, RaiseTo(0), LowerTo(20000)},
    {6, 0, {489, nullptr}, {539, nullptr}, 1, kUnitPlain, 0, 16, 4, RaiseTo(0), LowerTo(16)},
    {6, 1, {541, nullptr}, {540, nullptr}, 2, kUnitPlain, 0, 2, 0.1, RaiseTo(0), LowerTo(20000)},
    {6, 2, {543, nullptr}, {542, nullptr}, 1, kUnitPlain, 0, 100, 50, RaiseTo(0), LowerTo(100)},
    {6, 3, {545, nullptr}, {544, nullptr}, 2, kUnitPlain, 0, 100, 10, RaiseTo(0), LowerTo(20000)},
    {6, 4, {485, nullptr}, {546, nullptr}, 1, kUnitPlain, 0, 99, 7, RaiseTo(1), LowerTo(99)},
    {11, 0, {526, nullptr}, {525, nullptr}, 2, kUnitPlain, 0, 20, 1, RaiseTo(0), LowerTo(20)},
    {11, 1, {515, nullptr}, {514, nullptr}, 2, kUnitPlain, 0, 10, 1, RaiseTo(0), LowerTo(100)},
    {11, 2, {517, nullptr}, {516, nullptr}, 2, kUnitPlain, 0, 2, 1, RaiseTo(0), LowerTo(4)},
    {12, 0, {526, nullptr}, {530, nullptr}, 2, kUnitPlain, 0, 20, 1, RaiseTo(0), LowerTo(20)},
    {12, 1, {515, nullptr}, {514, nullptr}, 2, kUnitPlain, 0, 10, 1, RaiseTo(0), LowerTo(100)},
    {12, 2, {517, nullptr}, {516, nullptr}, 2, kUnitPlain, 0, 2, 1, RaiseTo(0), LowerTo(4)},
    {13, 0, {526, nullptr}, {528, nullptr}, 2, kUnitPlain, 0, 20, 1, RaiseTo(0), LowerTo(20)},
    {13, 1, {515, nullptr}, {514, nullptr}, 2, kUnitPlain, 0, 10, 1, RaiseTo(0), LowerTo(100)},
    {13, 2, {517, nullptr}, {516, nullptr}, 2, kUnitPlain, 0, 2, 1, RaiseTo(0), LowerTo(4)},
    {14, 0, {482, nullptr}, {481, nullptr}, 1, kUnit16th, 0, 32, 1, RaiseTo(0), LowerTo(20000)},
    {14, 1, {503, nullptr}, {502, nullptr}, 3, kUnitPlain, 0, 1, 0, RaiseTo(0), LowerTo(1)},
    {14, 2, {483, nullptr}, {504, nullptr}, 1, kUnitTicks, -120, 120, 0, RaiseTo(-20000), LowerTo(20000)},
    {14, 3, {506, nullptr}, {505, nullptr}, 2, kUnitPlain, 0, 1, 0.5, RaiseTo(0), LowerTo(1)},
    {14, 4, {508, nullptr}, {507, nullptr}, 4, kUnitPlain, 0, 2, 0, SetTo(0), SetTo(2)},
    {15, 0, {511, nullptr}, {510, nullptr}, 2, kUnitBeats, 0, 6.3125, 1, RaiseTo(0), LowerTo(64)},
    {15, 1, {513, nullptr}, {512, nullptr}, 2, kUnitPlain, 0, 2, 1, RaiseTo(0), LowerTo(20)},
    {15, 2, {515, nullptr}, {514, nullptr}, 2, kUnitPlain, 0, 10, 5, RaiseTo(0), LowerTo(100)},
    {15, 3, {517, nullptr}, {516, nullptr}, 2, kUnitPlain, 0, 2, 1, RaiseTo(0), LowerTo(4)},
    {15, 4, {519, nullptr}, {518, nullptr}, 1, kUnitPlain, 0, 100, 50, RaiseTo(0), LowerTo(100)},
    {15, 5, {521, nullptr}, {520, nullptr}, 7, kUnitPlain, 0, 2, 0, SetTo(0), IfNot(2, 1)},
    {17, 0, {523, nullptr}, {865, nullptr}, 2, kUnitPlain, 0, 20, 8, RaiseTo(0), LowerTo(200)},
    {17, 1, {517, nullptr}, {516, nullptr}, 2, kUnitPlain, 0, 3, 0.2, RaiseTo(0), LowerTo(10)},
    {18, 0, {554, nullptr}, {553, nullptr}, 2, kUnitPlain, 0, 20, 0.1, RaiseTo(0), LowerTo(20)},
    {18, 1, {513, nullptr}, {512, nullptr}, 2, kUnitPlain, 0, 20, 5, RaiseTo(0), LowerTo(20)},
    {18, 2, {515, nullptr}, {514, nullptr}, 2, kUnitPlain, 0, 10, 5, RaiseTo(0), LowerTo(100)},
    {18, 3, {517, nullptr}, {516, nullptr}, 2, kUnitPlain, 0, 2, 1, RaiseTo(0), LowerTo(4)},
    {18, 4, {521, nullptr}, {520, nullptr}, 7, kUnitPlain, 0, 2, 0, SetTo(0), SetTo(2)},
    {19, 0, {568, nullptr}, {567, nullptr}, 1, kUnitPlain, 0, 127, 10, RaiseTo(0), LowerTo(127)},
    {20, 0, {482, nullptr}, {555, nullptr}, 2, kUnitPlain, 0, 4, 1, RaiseTo(0), LowerTo(10)},
    {20, 1, {558, nullptr}, {558, nullptr}, 1, kUnitPlain, 1, 20, 7, SetTo(1), IfAbove(100, 10)},
    {21, 0, {579, nullptr}, {578, nullptr}, 2, kUnitPlain, 0, 20, 1, RaiseTo(0), LowerTo(20)},
    {21, 1, {581, nullptr}, {580, nullptr}, 1, kUnitPlain, 0, 2000, 200, RaiseTo(0), LowerTo(20000)},
    {21, 2, {515, nullptr}, {514, nullptr}, 2, kUnitPlain, 0, 10, 1, RaiseTo(0), LowerTo(100)},
    {21, 3, {517, nullptr}, {516, nullptr}, 2, kUnitPlain, 0, 2, 1, RaiseTo(0), LowerTo(10)},
    {22, 0, {482, nullptr}, {481, nullptr}, 1, kUnitTicks, 0, 202, 50, RaiseTo(0), LowerTo(20000)},
    {22, 1, {583, nullptr}, {582, nullptr}, 1, kUnitPlain, 1, 10, 2, RaiseTo(0), LowerTo(20)},
    {22, 2, {585, nullptr}, {584, nullptr}, 6, kUnitPlain, 0, 2, 0, SetTo(0), SetTo(2)},
    {22, 3, {587, nullptr}, {586, nullptr}, 5, kUnitPlain, 0, 1, 0, SetTo(0), SetTo(1)},
    {23, 0, {533, nullptr}, {532, nullptr}, 2, kUnitPlain, 0.1, 20, 2, RaiseTo(0.1), LowerTo(20)},
    {23, 1, {535, nullptr}, {534, nullptr}, 2, kUnitPlain, 0.1, 20, 0.5, RaiseTo(0.1), LowerTo(20)},
    {23, 2, {521, nullptr}, {520, nullptr}, 7, kUnitPlain, 0, 2, 0, SetTo(0), SetTo(2)},
    {23, 3, {515, nullptr}, {514, nullptr}, 2, kUnitPlain, 0, 10, 8, RaiseTo(0), LowerTo(100)},
    {23, 4, {517, nullptr}, {516, nullptr}, 2, kUnitPlain, 0, 2, 1, RaiseTo(0), LowerTo(100)},
    {23, 5, {537, nullptr}, {536, nullptr}, 3, kUnitPlain, 0, 1, 1, SetTo(0), SetTo(1)},
    {27, 0, {571, nullptr}, {570, nullptr}, 1, kUnitPlain, -24, 24, -6, RaiseTo(-24), LowerTo(24)},
    {27, 1, {573, nullptr}, {572, nullptr}, 1, kUnitPlain, -24, 24, 6, RaiseTo(-24), LowerTo(24)},
    {28, 0, {746, nullptr}, {747, nullptr}, 1, kUnit16th, 1, 4, 1, RaiseTo(0), LowerTo(1000)},
    {28, 1, {748, nullptr}, {749, nullptr}, 8, kUnitPlain, 0, 2, 1, RaiseTo(0), LowerTo(2)},
    {28, 2, {751, nullptr}, {750, nullptr}, 1, kUnitPlain, 1, 99, 50, RaiseTo(1), LowerTo(99)},
    {29, 0, {752, nullptr}, {753, nullptr}, 1, kUnit16th, 1, 4, 2, RaiseTo(0), LowerTo(1000)},
    {29, 1, {754, nullptr}, {755, nullptr}, 1, kUnit16th, 1, 4, 1, RaiseTo(0), LowerTo(1000)},
    {29, 2, {748, nullptr}, {749, nullptr}, 8, kUnitPlain, 0, 2, 1, RaiseTo(0), LowerTo(2)},
    {29, 3, {751, nullptr}, {750, nullptr}, 1, kUnitPlain, 1, 99, 50, RaiseTo(1), LowerTo(99)},
    {30, 0, {756, nullptr}, {757, nullptr}, 3, kUnitPlain, 0, 1, 1, RaiseTo(0), LowerTo(1)},
    {30, 1, {759, nullptr}, {758, nullptr}, 3, kUnitPlain, 0, 1, 0, RaiseTo(0), LowerTo(1)},
    {30, 2, {760, nullptr}, {761, nullptr}, 3, kUnitPlain, 0, 1, 0, RaiseTo(0), LowerTo(1)},
    {31, 0, {762, nullptr}, {766, nullptr}, 1, kUnitNote, 0, 100, 60, RaiseTo(0), ByUnit()},
    {31, 1, {763, nullptr}, {767, nullptr}, 1, kUnitNote, 0, 100, 64, RaiseTo(0), ByUnit()},
    {31, 2, {764, nullptr}, {768, nullptr}, 1, kUnitNote, 0, 100, 67, RaiseTo(0), ByUnit()},
    {31, 3, {581, nullptr}, {770, nullptr}, 1, kUnitPlain, 1, 100, 50, RaiseTo(1), LowerTo(20000)},
    {31, 4, {515, nullptr}, {772, nullptr}, 2, kUnitPlain, 0, 50, 20, RaiseTo(0), LowerTo(100)},
    {31, 5, {517, nullptr}, {773, nullptr}, 2, kUnitPlain, 0, 0.5, 0.3, RaiseTo(0), LowerTo(10)},
    {32, 0, {762, nullptr}, {774, nullptr}, 1, kUnitNote, 1, 100, 60, RaiseTo(1), ByUnit()},
    {32, 1, {763, nullptr}, {775, nullptr}, 1, kUnitNote, 1, 100, 64, RaiseTo(1), ByUnit()},
    {32, 2, {764, nullptr}, {776, nullptr}, 1, kUnitNote, 1, 100, 67, RaiseTo(1), ByUnit()},
    {32, 3, {765, nullptr}, {777, nullptr}, 1, kUnitNote, 1, 100, 70, Free(), Free()},
    {32, 4, {485, nullptr}, {484, nullptr}, 2, kUnitPlain, 0, 0.99, 0.85, RaiseTo(0), IfAtLeast(1, 0.99)},
    {32, 5, {517, nullptr}, {773, nullptr}, 2, kUnitPlain, 0, 2, 0.85, RaiseTo(0), LowerTo(10)},
    {33, 0, {482, nullptr}, {481, nullptr}, 1, kUnit16th, 0, 16, 1, RaiseTo(0), LowerTo(20000)},
    {33, 1, {485, nullptr}, {484, nullptr}, 2, kUnitPlain, 0, 1, 0.5, RaiseTo(0), IfAtLeast(1, 0.99)},
    {33, 2, {0, "Pitch 1"}, {0, "Pitch of first delay (Note)"}, 9, kUnitPlain, 0, 127, 60, RaiseTo(0), LowerTo(127)},
    {33, 3, {0, "Pitch 2"}, {0, "Pitch of second delay (Note)"}, 9, kUnitPlain, 0, 127, 64, RaiseTo(0), LowerTo(127)},
    {33, 4, {0, "Pitch 3"}, {0, "Pitch of third delay (Note)"}, 9, kUnitPlain, 0, 127, 67, RaiseTo(0), LowerTo(127)},
    {33, 5, {0, "Time-stretch"}, {0, "Time-stretch on/off (on = all delays same length)"}, 3, kUnitPlain, 0, 1, 0, RaiseTo(0), LowerTo(1)},
    {34, 0, {782, nullptr}, {783, nullptr}, 3, kUnitPlain, 0, 1, 1, RaiseTo(0), LowerTo(1)},
    {34, 1, {784, nullptr}, {785, nullptr}, 2, kUnitSec, 0, 0.5, 0.1, RaiseTo(0), LowerTo(20000)},
    {34, 2, {786, nullptr}, {788, nullptr}, 1, kUnitPlain, 0, 24, 7, RaiseTo(0), LowerTo(48)},
    {34, 3, {787, nullptr}, {789, nullptr}, 1, kUnitPlain, 0, 24, 7, RaiseTo(0), LowerTo(48)},
    {34, 4, {790, nullptr}, {791, nullptr}, 1, kUnitPlain, 0, 100, 80, RaiseTo(1), LowerTo(100)},
    {34, 5, {555, nullptr}, {792, nullptr}, 3, kUnitPlain, 0, 1, 1, RaiseTo(0), LowerTo(1)},
    {35, 0, {557, nullptr}, {779, nullptr}, 2, kUnitPlain, 0.125, 4, 2, IfAtMost(0, 0.125), IfAbove(4, 100)},
    {35, 1, {559, nullptr}, {780, nullptr}, 3, kUnitPlain, 0, 1, 1, SetTo(0), SetTo(1)},
    {35, 2, {555, nullptr}, {781, nullptr}, 3, kUnitPlain, 0, 1, 0, SetTo(0), SetTo(1)},
    {36, 0, {0, "Type"}, {0, "Type"}, 1, kUnitPlain, 1, 7, 1, RaiseTo(1), LowerTo(7)},
    {37, 0, {0, "Start"}, {0, "Start Volume (0-100)"}, 1, kUnitPlain, 0, 100, 0, RaiseTo(0), LowerTo(1000)},
    {37, 1, {0, "End"}, {0, "End Volume (0-100)"}, 1, kUnitPlain, 0, 200, 100, RaiseTo(0), LowerTo(1000)},
    {37, 2, {0, "Shape"}, {0, "Volume Curve"}, 10, kUnitPlain, 0, 2, 0, RaiseTo(0), LowerTo(2)},
    {38, 0, {482, nullptr}, {481, nullptr}, 1, kUnit16th, 0, 16, 1, RaiseTo(0), LowerTo(20000)},
    {38, 1, {485, nullptr}, {484, nullptr}, 2, kUnitPlain, 0, 1, 0.5, RaiseTo(0), IfAtLeast(1, 0.99)},
    {38, 2, {0, "Pitch 1"}, {0, "Pitch of first delay (Note)"}, 9, kUnitPlain, 0, 127, 60, RaiseTo(0), LowerTo(127)},
    {38, 3, {0, "Pitch 2"}, {0, "Pitch of second delay (Note)"}, 9, kUnitPlain, 0, 127, 64, RaiseTo(0), LowerTo(127)},
    {38, 4, {0, "Pitch 3"}, {0, "Pitch of third delay (Note)"}, 9, kUnitPlain, 0, 127, 67, RaiseTo(0), LowerTo(127)},
    {38, 5, {0, "Time-stretch"}, {0, "Time-stretch on/off (on = all delays same length)"}, 3, kUnitPlain, 0, 1, 0, RaiseTo(0), LowerTo(1)},
    {39, 0, {482, nullptr}, {481, nullptr}, 1, kUnit16th, 0, 16, 1, RaiseTo(0), LowerTo(20000)},
    {39, 1, {485, nullptr}, {484, nullptr}, 2, kUnitPlain, 0, 1, 0.5, RaiseTo(0), IfAtLeast(1, 0.99)},
    {39, 2, {0, "Pitch 1"}, {0, "Pitch of first delay (Note)"}, 9, kUnitPlain, 0, 127, 60, RaiseTo(0), LowerTo(127)},
    {39, 3, {0, "Pitch 2"}, {0, "Pitch of second delay (Note)"}, 9, kUnitPlain, 0, 127, 64, RaiseTo(0), LowerTo(127)},
    {39, 4, {0, "Pitch 3"}, {0, "Pitch of third delay (Note)"}, 9, kUnitPlain, 0, 127, 67, RaiseTo(0), LowerTo(127)},
    {39, 5, {0, "Time-stretch"}, {0, "Time-stretch on/off (on = all delays same length)"}, 3, kUnitPlain, 0, 1, 0, RaiseTo(0), LowerTo(1)},
    {40, 0, {533, nullptr}, {532, nullptr}, 2, kUnitPlain, 0.1, 20, 0.5, RaiseTo(0), LowerTo(20)},
    {40, 1, {535, nullptr}, {534, nullptr}, 2, kUnitPlain, 0.1, 20, 5, RaiseTo(0), LowerTo(20)},
    {40, 2, {515, nullptr}, {514, nullptr}, 2, kUnitPlain, 0, 10, 8, RaiseTo(0), LowerTo(100)},
    {40, 3, {900, nullptr}, {899, nullptr}, 8, kUnitPlain, 0, 2, 2, RaiseTo(0), LowerTo(2)},
    {40, 4, {493, nullptr}, {492, nullptr}, 2, kUnitPlain, 0, 1, 0.5, RaiseTo(0), LowerTo(1)},
    {40, 5, {537, nullptr}, {536, nullptr}, 3, kUnitPlain, 0, 1, 0, RaiseTo(0), LowerTo(1)},
    {41, 0, {482, nullptr}, {481, nullptr}, 1, kUnit16th, 0, 16, 1, RaiseTo(0), LowerTo(20000)},
    {41, 1, {482, nullptr}, {481, nullptr}, 1, kUnit16th, 0, 16, 1, RaiseTo(0), LowerTo(20000)},
    {41, 2, {485, nullptr}, {484, nullptr}, 2, kUnitPlain, 0, 1, 0.5, RaiseTo(0), IfAtLeast(1, 0.99)},
    {42, 0, {482, nullptr}, {481, nullptr}, 1, kUnit16th, 0, 16, 1, RaiseTo(0), LowerTo(20000)},
    {42, 1, {485, nullptr}, {484, nullptr}, 2, kUnitPlain, 0, 1, 0.5, RaiseTo(0), IfAtLeast(1, 0.99)},
    {42, 2, {0, "Pitch 1"}, {0, "Pitch of first delay (Note)"}, 9, kUnitPlain, 0, 127, 60, RaiseTo(0), LowerTo(127)},
    {42, 3, {0, "Pitch 2"}, {0, "Pitch of second delay (Note)"}, 9, kUnitPlain, 0, 127, 64, RaiseTo(0), LowerTo(127)},
    {42, 4, {0, "Pitch 3"}, {0, "Pitch of third delay (Note)"}, 9, kUnitPlain, 0, 127, 67, RaiseTo(0), LowerTo(127)},
    {42, 5, {0, "Time-stretch"}, {0, "Time-stretch on/off (on = all delays same length)"}, 3, kUnitPlain, 0, 1, 0, RaiseTo(0), LowerTo(1)},
};
}  // namespace

// Returns the table's own record, not a copy, so the pointer stays valid while the program runs
// and must not be freed. Types are matched exactly: 14 gives the record with texts 500 and 501, 16
// gives null. A WORD cannot be negative, so a -1 passed in arrives as 65535 and finds nothing
// either.
const EffectTypeDef* FindEffectType(WORD type)
{
    // A search is needed because the ids have gaps, so a type is not its position: type 11 stands
    // seventh and type 17 twelfth. An unknown type costs one pass over the 34 entries. The first
    // match wins, so an id entered twice would hide its later entry; at present each occurs once.
    for (const EffectTypeDef& def : kEffectTypes)
        if (def.type == type)
            return &def;
    // Reached for ids such as 0, 7 or 43; a caller that cannot rule these out must test for null
    // before using the names.
    return nullptr;
}

// Gives out the rows of all types at once, 137 of them, and writes their number into count, whose
// old value is ignored. To get one effect's parameters a caller walks the rows and compares the
// type; as they are adjacent, it may stop at the first other type after a match. A type without
// rows matches nothing, and the result is never null.
const EffectParamDef* EffectParamDefs(size_t& count)
{
    // Here sizeof sees the array itself, so the division gives the number of rows, and a row added
    // to the table is counted without further change. The same expression on the returned pointer
    // would not, which is why the count has to travel with it.
    count = sizeof kEffectParamDefs / sizeof kEffectParamDefs[0];
    // The array becomes a pointer to its first row, type 1 parameter 0; index count - 1 is the
    // last, type 42 parameter 5. The table's name is private to this source file, so other code
    // reaches the rows through this pointer.
    return kEffectParamDefs;
}
