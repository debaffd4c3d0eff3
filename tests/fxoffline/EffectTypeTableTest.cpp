// The type table: every type's names and parameter defaults after SetType,
// the string-table entries behind them, the hard limits of ClampRanges and
// the names the FX Studio shows.
#include <gtest/gtest.h>

#include "fxoffline/DSPEffect.h"
#include "fxoffline/EffectText.h"

namespace {

// Id 0: a literal name with no string-table entry.
struct TypeRow {
    // Cast to WORD for SetType, which stores it in m_type for the types listed here. It is also
    // the key that kParams rows are matched by.
    int type;
    // The string table must return the same text for this id as the record holds in m_name, so
    // both are compared with one literal. With 0 only the record is checked.
    UINT nameId;
    const char* name;
    // Usually equal to nameId. Types 14, 20 and 21 have a separate entry for the second name,
    // while type 40 has two different literal names and 0 for both ids.
    UINT secondId;
    const char* secondName;
    // What IsImplemented must answer. Types 6 and 14 are false, yet SetType still gives them names
    // and parameters, so this flag does not mean that the record is empty.
    bool implemented;
};

// The parameter test walks this table and picks matching rows from kParams, so parameter rows for
// a type missing here would go unchecked without any failure. Numbers left out, such as 7 to 10,
// 16 and 24 to 26, belong in the list of undefined types further down.
const TypeRow kTypes[] = {
    {1, 559, "Pitch Shift", 559, "Pitch Shift", true},
    {2, 555, "Time Stretch", 555, "Time Stretch", true},
    {3, 547, "Flange", 547, "Flange", true},
    {4, 480, "Delay", 480, "Delay", true},
    {5, 487, "Reverb", 487, "Reverb", true},
    {6, 538, "Chorus", 538, "Chorus", false},
    {11, 524, "Low Pass", 524, "Low Pass", true},
    {12, 529, "High Pass", 529, "High Pass", true},
    {13, 527, "Band Pass", 527, "Band Pass", true},
    {14, 500, "Multi-Trigger", 501, "MIDI Delay", false},
    {15, 509, "Wah Wah", 509, "Wah Wah", true},
    {17, 522, "Distortion", 522, "Distortion", true},
    {18, 552, "Envelope Follow", 552, "Envelope Follow", true},
    {19, 566, "Auto Pan", 566, "Auto Pan", true},
    {20, 574, "Time Stretch Fast", 575, "Time Scale Fast", true},
    {21, 576, "Mid Pass Filter", 577, "Mid Pass", true},
    {22, 500, "Multi-Trigger", 500, "Multi-Trigger", true},
    {23, 531, "Filter Sweep", 531, "Filter Sweep", true},
    {27, 569, "Random Pitch", 569, "Random Pitch", true},
    {28, 738, "Chopper", 738, "Chopper", true},
    {29, 739, "Chopper Sweep", 739, "Chopper Sweep", true},
    {30, 740, "Reverse", 740, "Reverse", true},
    {31, 741, "Comb Filter", 741, "Comb Filter", true},
    {32, 742, "Chordinator", 742, "Chordinator", true},
    {33, 0, "Pitched Delay", 0, "Pitched Delay", true},
    {34, 744, "Beat Twister", 744, "Beat Twister", true},
    {35, 745, "Time Adapter", 745, "Time Adapter", true},
    {36, 0, "LR_Processing", 0, "LR_Processing", true},
    {37, 0, "Volume Sweep", 0, "Volume Sweep", true},
    {38, 0, "Pitch Sweep", 0, "Pitch Sweep", true},
    {39, 0, "Compressor", 0, "Compressor", true},
    {40, 0, "Multi Filter Sweep", 0, "Multi Sweep", true},
    {41, 0, "Delay Sweep", 0, "Delay Sweep", true},
    {42, 0, "Tape Delay", 0, "Tape Delay", true},
};

struct ParamRow {
    // The slot runs from 0 to 5. It indexes the record's arrays and the test's own listed[6]
    // without a range check, so a row with 6 would write past the end.
    int type, param;
    // Ids are shared between roles as well as types: 480 is the name of type 4 and also the short
    // name of type 3's P2. Changing that one text affects both. With 0 the short name is checked
    // in the record only.
    UINT shortId;
    const char* shortName;
    // Independent of shortId, so the two texts can be shared separately: types 4 and 22 both take
    // 481 for their first long name, and type 20 pairs the short name 482 with the long name 555.
    UINT longId;
    const char* longName;
    // The unit uses the codes that GetUnitName takes, so the 3 of type 4's P0 is what makes its
    // description end in "(16th)".
    int kind, unit;
    // The default value comes last, after the range. These are the bounds right after SetType, not
    // the limits of ClampRanges: type 1's P0 starts at -24 to 24 but may be widened to -48 to 48,
    // while type 4's P2 starts with a maximum of 1 that ClampRanges lowers to 0.99.
    double minimum, maximum, value;
};

// The test scans the whole table for each type, so the grouping is only for the reader. Leaving a
// slot out is itself a statement: type 19 has one row, and its P1 to P5 are then required to keep
// their reset state. Types 33, 38, 39 and 42 have the same six parameters, so a change to one of
// them must not be assumed to hold for the others.
const ParamRow kParams[] = {
    {1, 0, 561, "Steps", 560, "Pitch Shift in Half Steps", 1, 7, -24, 24, 0},
    {1, 1, 563, "Cents", 562, "Pitch Shift in Cents", 1, 7, -100, 100, 0},
    {1, 2, 565, "Stretch", 564, "Stretch Length to Original", 3, 7, 0, 1, 1},
    {2, 0, 557, "Factor", 556, "Stretch Factor", 2, 7, 0.1, 4, 1},
    {2, 1, 558, "Quality", 558, "Quality", 1, 7, 1, 4, 3},
    {3, 0, 510, "LFO Speed", 548, "Flange LFO Speed", 1, 5, 0, 16, 4},
    {3, 1, 519, "Depth", 549, "Flange Depth", 1, 7, 0, 100, 50},
    {3, 2, 480, "Delay", 550, "Flange Delay", 2, 0, 0, 10, 1.2},
    {3, 3, 485, "Feedback", 551, "Flange Feedback (%)", 2, 7, 0, 1, 0.33},
    {4, 0, 482, "Time", 481, "Delay Time", 1, 3, 0, 16, 1},
    {4, 1, 483, "Fine", 486, "Delay Time Fine", 1, 0, -50, 50, 0},
    {4, 2, 485, "Feedback", 484, "Feedback Ratio", 2, 7, 0, 1, 0.5},
    {5, 0, 489, "Size", 488, "Room Size", 2, 1, 0, 1, 0.3},
    {5, 1, 491, "Surface", 490, "Reflection Quality of Surface", 2, 7, 0, 1, 0.9},
    {5, 2, 493, "Mix", 492, "Wet/Dry Mix", 2, 7, 0, 1, 0.5},
    {5, 3, 495, "Cutoff", 494, "Low Pass Filter Cutoff Frequency (KHz.)", 2, 7, 0, 20, 10},
    {5, 4, 497, "Diffusion", 496, "Diffusion (reverberation count)", 2, 7, 0.2, 1, 0.5},
    {5, 5, 499, "Gate", 498, "Gate Time (tail length)", 2, 1, 0, 20, 6},
    {6, 0, 489, "Size", 539, "Chorus Number of Instruments", 1, 7, 0, 16, 4},
    {6, 1, 541, "LFO(hz)", 540, "Chorus LFO Sweep Freq. (hz).", 2, 7, 0, 2, 0.1},
    {6, 2, 543, "Amp(%)", 542, "Amplitude Variation (%)", 1, 7, 0, 100, 50},
    {6, 3, 545, "Delay(ms)", 544, "Chorus Delay (mSec.)", 2, 7, 0, 100, 10},
    {6, 4, 485, "Feedback", 546, "Chorus Feedback (%)", 1, 7, 0, 99, 7},
    {11, 0, 526, "Freq", 525, "Low Pass Cutoff Frequency (KHz.)", 2, 7, 0, 20, 1},
    {11, 1, 515, "Resonance", 514, "Filter Resonance", 2, 7, 0, 10, 1},
    {11, 2, 517, "Gain", 516, "Gain Ratio", 2, 7, 0, 2, 1},
    {12, 0, 526, "Freq", 530, "High Pass Frequency Cutoff (KHz.)", 2, 7, 0, 20, 1},
    {12, 1, 515, "Resonance", 514, "Filter Resonance", 2, 7, 0, 10, 1},
    {12, 2, 517, "Gain", 516, "Gain Ratio", 2, 7, 0, 2, 1},
    {13, 0, 526, "Freq", 528, "Band Pass Center Frequency (KHz.)", 2, 7, 0, 20, 1},
    {13, 1, 515, "Resonance", 514, "Filter Resonance", 2, 7, 0, 10, 1},
    {13, 2, 517, "Gain", 516, "Gain Ratio", 2, 7, 0, 2, 1},
    {14, 0, 482, "Time", 481, "Delay Time", 1, 3, 0, 32, 1},
    {14, 1, 503, "Triplets", 502, "16th notes or Triplets", 3, 7, 0, 1, 0},
    {14, 2, 483, "Fine", 504, "ine Tune Delay", 1, 2, -120, 120, 0},
    {14, 3, 506, "FeedBK", 505, "Delay Feedback ratio", 2, 7, 0, 1, 0.5},
    {14, 4, 508, "Tail", 507, "Tail type: CLIP to loop length, extend LONG loop, WRAP around", 4, 7, 0, 2, 0},
    {15, 0, 511, "LFO", 510, "LFO Speed", 2, 5, 0, 6.3125, 1},
    {15, 1, 513, "Max Freq", 512, "Max Frequency  (KHz.)", 2, 7, 0, 2, 1},
    {15, 2, 515, "Resonance", 514, "Filter Resonance", 2, 7, 0, 10, 5},
    {15, 3, 517, "Gain", 516, "Gain Ratio", 2, 7, 0, 2, 1},
    {15, 4, 519, "Depth", 518, "LFO Depth", 1, 7, 0, 100, 50},
    {15, 5, 521, "Type", 520, "Filter Type", 7, 7, 0, 2, 0},
    {17, 0, 523, "Overdrive", 865, "Overdrive", 2, 7, 0, 20, 8},
    {17, 1, 517, "Gain", 516, "Gain Ratio", 2, 7, 0, 3, 0.2},
    {18, 0, 554, "Min Freq", 553, "Minimum Frequency (KHz)", 2, 7, 0, 20, 0.1},
    {18, 1, 513, "Max Freq", 512, "Max Frequency  (KHz.)", 2, 7, 0, 20, 5},
    {18, 2, 515, "Resonance", 514, "Filter Resonance", 2, 7, 0, 10, 5},
    {18, 3, 517, "Gain", 516, "Gain Ratio", 2, 7, 0, 2, 1},
    {18, 4, 521, "Type", 520, "Filter Type", 7, 7, 0, 2, 0},
    {19, 0, 568, "Speed", 567, "Auto Pan Speed", 1, 7, 0, 127, 10},
    {20, 0, 482, "Time", 555, "Time Stretch", 2, 7, 0, 4, 1},
    {20, 1, 558, "Quality", 558, "Quality", 1, 7, 1, 20, 7},
    {21, 0, 579, "Freq (KHz)", 578, "Mid Pass Filter Center Frequency (KHz.)", 2, 7, 0, 20, 1},
    {21, 1, 581, "Width", 580, "Mid Pass Width", 1, 7, 0, 2000, 200},
    {21, 2, 515, "Resonance", 514, "Filter Resonance", 2, 7, 0, 10, 1},
    {21, 3, 517, "Gain", 516, "Gain Ratio", 2, 7, 0, 2, 1},
    {22, 0, 482, "Time", 481, "Delay Time", 1, 2, 0, 202, 50},
    {22, 1, 583, "Triggers", 582, "Number of Triggers", 1, 7, 1, 10, 2},
    {22, 2, 585, "Volume Mode", 584, "Volume Mode (RANDOM, LINEAR FADE or NO CHANGE)", 6, 7, 0, 2, 0},
    {22, 3, 587, "Delay Mode", 586, "Delay Mode: (RANDOM, LINEAR FADE)", 5, 7, 0, 1, 0},
    {23, 0, 533, "Start Freq", 532, "Starting Frequency (KHz.)", 2, 7, 0.1, 20, 2},
    {23, 1, 535, "End Freq", 534, "Ending Frequency (KHz.)", 2, 7, 0.1, 20, 0.5},
    {23, 2, 521, "Type", 520, "Filter Type", 7, 7, 0, 2, 0},
    {23, 3, 515, "Resonance", 514, "Filter Resonance", 2, 7, 0, 10, 8},
    {23, 4, 517, "Gain", 516, "Gain Ratio", 2, 7, 0, 2, 1},
    {23, 5, 537, "Multi-Sweep", 536, "Filter Sweep Each Sample", 3, 7, 0, 1, 1},
    {27, 0, 571, "Low Pitch", 570, "Low Pitch Range", 1, 7, -24, 24, -6},
    {27, 1, 573, "High Pitch", 572, "High Pitch Range", 1, 7, -24, 24, 6},
    {28, 0, 746, "Chunk Size", 747, "Size of the chopped audio chunks", 1, 3, 1, 4, 1},
    {28, 1, 748, "Envelope", 749, "Amplitude shape for each chunk (SLOW, MEDIUM, or FAST)", 8, 7, 0, 2, 1},
    {28, 2, 751, "Silence", 750, "Amount of silence between chunks", 1, 7, 1, 99, 50},
    {29, 0, 752, "Start Size", 753, "Starting size of the chopped audio chunks", 1, 3, 1, 4, 2},
    {29, 1, 754, "End Size", 755, "Ending size of the chopped audio chunks", 1, 3, 1, 4, 1},
    {29, 2, 748, "Envelope", 749, "Amplitude shape for each chunk (SLOW, MEDIUM, or FAST)", 8, 7, 0, 2, 1},
    {29, 3, 751, "Silence", 750, "Amount of silence between chunks", 1, 7, 1, 99, 50},
    {30, 0, 756, "Slice", 757, "Reverse the individual slices of audio", 3, 7, 0, 1, 1},
    {30, 1, 759, "Order", 758, "Reverse the order of playback of slices", 3, 7, 0, 1, 0},
    {30, 2, 760, "Align Attacks", 761, "Aligns the ends of reversed slices to their start times", 3, 7, 0, 1, 0},
    {31, 0, 762, "Freq 1", 766, "Center Frequency of the first band pass filter", 1, 11, 0, 100, 60},
    {31, 1, 763, "Freq 2", 767, "Center Frequency of the second band pass filter", 1, 11, 0, 100, 64},
    {31, 2, 764, "Freq 3", 768, "Center Frequency of the third band pass filter", 1, 11, 0, 100, 67},
    {31, 3, 581, "Width", 770, "Bandwidth of the band pass filter (Hz.)", 1, 7, 1, 100, 50},
    {31, 4, 515, "Resonance", 772, "Amplitude boost around the center frequencies of each band pass filter", 2, 7, 0, 50, 20},
    {31, 5, 517, "Gain", 773, "Controls the input gain", 2, 7, 0, 0.5, 0.3},
    {32, 0, 762, "Freq 1", 774, "Pitch of the first resonator", 1, 11, 1, 100, 60},
    {32, 1, 763, "Freq 2", 775, "Pitch of the second resonator", 1, 11, 1, 100, 64},
    {32, 2, 764, "Freq 3", 776, "Pitch of the third resonator", 1, 11, 1, 100, 67},
    {32, 3, 765, "Freq 4", 777, "Pitch of the fourth resonator", 1, 11, 1, 100, 70},
    {32, 4, 485, "Feedback", 484, "Feedback Ratio", 2, 7, 0, 0.99, 0.85},
    {32, 5, 517, "Gain", 773, "Controls the input gain", 2, 7, 0, 2, 0.85},
    {33, 0, 482, "Time", 481, "Delay Time", 1, 3, 0, 16, 1},
    {33, 1, 485, "Feedback", 484, "Feedback Ratio", 2, 7, 0, 1, 0.5},
    {33, 2, 0, "Pitch 1", 0, "Pitch of first delay (Note)", 9, 7, 0, 127, 60},
    {33, 3, 0, "Pitch 2", 0, "Pitch of second delay (Note)", 9, 7, 0, 127, 64},
    {33, 4, 0, "Pitch 3", 0, "Pitch of third delay (Note)", 9, 7, 0, 127, 67},
    {33, 5, 0, "Time-stretch", 0, "Time-stretch on/off (on = all delays same length)", 3, 7, 0, 1, 0},
    {34, 0, 782, "Shuffle Slices", 783, "Randomly shuffles individual slices to trigger times of other slices", 3, 7, 0, 1, 1},
    {34, 1, 784, "Random Time", 785, "Randomly moves the start times of individual slices earlier or later", 2, 1, 0, 0.5, 0.1},
    {34, 2, 786, "Pitch Up", 788, "The maximum upper range for random pitch shifting", 1, 7, 0, 24, 7},
    {34, 3, 787, "Pitch Down", 789, "The maximum lower range for random pitch shifting", 1, 7, 0, 24, 7},
    {34, 4, 790, "Min Volume", 791, "The minimum random volume for each slice", 1, 7, 0, 100, 80},
    {34, 5, 555, "Time Stretch", 792, "Time stretch slices to correct duration changes after pitch shifting", 3, 7, 0, 1, 1},
    {35, 0, 557, "Factor", 779, "Amount of time scaling", 2, 7, 0.125, 4, 2},
    {35, 1, 559, "Pitch Shift", 780, "Turns the auto pitch correction on", 3, 7, 0, 1, 1},
    {35, 2, 555, "Time Stretch", 781, "Turns the auto time stretch on", 3, 7, 0, 1, 0},
    {36, 0, 0, "Type", 0, "Type", 1, 7, 1, 7, 1},
    {37, 0, 0, "Start", 0, "Start Volume (0-100)", 1, 7, 0, 100, 0},
    {37, 1, 0, "End", 0, "End Volume (0-100)", 1, 7, 0, 200, 100},
    {37, 2, 0, "Shape", 0, "Volume Curve", 10, 7, 0, 2, 0},
    {38, 0, 482, "Time", 481, "Delay Time", 1, 3, 0, 16, 1},
    {38, 1, 485, "Feedback", 484, "Feedback Ratio", 2, 7, 0, 1, 0.5},
    {38, 2, 0, "Pitch 1", 0, "Pitch of first delay (Note)", 9, 7, 0, 127, 60},
    {38, 3, 0, "Pitch 2", 0, "Pitch of second delay (Note)", 9, 7, 0, 127, 64},
    {38, 4, 0, "Pitch 3", 0, "Pitch of third delay (Note)", 9, 7, 0, 127, 67},
    {38, 5, 0, "Time-stretch", 0, "Time-stretch on/off (on = all delays same length)", 3, 7, 0, 1, 0},
    {39, 0, 482, "Time", 481, "Delay Time", 1, 3, 0, 16, 1},
    {39, 1, 485, "Feedback", 484, "Feedback Ratio", 2, 7, 0, 1, 0.5},
    {39, 2, 0, "Pitch 1", 0, "Pitch of first delay (Note)", 9, 7, 0, 127, 60},
    {39, 3, 0, "Pitch 2", 0, "Pitch of second delay (Note)", 9, 7, 0, 127, 64},
    {39, 4, 0, "Pitch 3", 0, "Pitch of third delay (Note)", 9, 7, 0, 127, 67},
    {39, 5, 0, "Time-stretch", 0, "Time-stretch on/off (on = all delays same length)", 3, 7, 0, 1, 0},
    {40, 0, 533, "Start Freq", 532, "Starting Frequency (KHz.)", 2, 7, 0.1, 20, 0.5},
    {40, 1, 535, "End Freq", 534, "Ending Frequency (KHz.)", 2, 7, 0.1, 20, 5},
    {40, 2, 515, "Resonance", 514, "Filter Resonance", 2, 7, 0, 10, 8},
    {40, 3, 900, "Spread", 899, "Frequency Spread", 8, 7, 0, 2, 2},
    {40, 4, 493, "Mix", 492, "Wet/Dry Mix", 2, 7, 0, 1, 0.5},
    {40, 5, 537, "Multi-Sweep", 536, "Filter Sweep Each Sample", 3, 7, 0, 1, 0},
    {41, 0, 482, "Time", 481, "Delay Time", 1, 3, 0, 16, 1},
    {41, 1, 482, "Time", 481, "Delay Time", 1, 3, 0, 16, 1},
    {41, 2, 485, "Feedback", 484, "Feedback Ratio", 2, 7, 0, 1, 0.5},
    {42, 0, 482, "Time", 481, "Delay Time", 1, 3, 0, 16, 1},
    {42, 1, 485, "Feedback", 484, "Feedback Ratio", 2, 7, 0, 1, 0.5},
    {42, 2, 0, "Pitch 1", 0, "Pitch of first delay (Note)", 9, 7, 0, 127, 60},
    {42, 3, 0, "Pitch 2", 0, "Pitch of second delay (Note)", 9, 7, 0, 127, 64},
    {42, 4, 0, "Pitch 3", 0, "Pitch of third delay (Note)", 9, 7, 0, 127, 67},
    {42, 5, 0, "Time-stretch", 0, "Time-stretch on/off (on = all delays same length)", 3, 7, 0, 1, 0},
};

// The bounds ClampRanges leaves when one bound is pushed far out: the
// minimum to -1e6 and to +1e6, the maximum to +1e6 and to -1e6.
struct LimitRow {
    // The same type and slot numbering as in ParamRow; the slot picks the element of m_minimums or
    // m_maximums that is pushed.
    int type, param;
    // Each bound gets one probe per direction because many rules guard one side only. For type 1's
    // P0 a minimum of -1e6 comes back as -48, but +1e6 stays, since nothing stops a minimum from
    // being too high.
    double minFromLow, minFromHigh, maxFromHigh, maxFromLow;
};

// A row such as {1, 2, 0, 0, 1, 1} describes pinned bounds: whichever way they are pushed, the
// minimum returns to 0 and the maximum to 1. Where 1000000 or -1000000 appears, the pushed number
// passed through unchanged, so ClampRanges can leave a minimum above its maximum. The probes show
// only the result far outside the range, not the threshold at which a rule starts; the tests of
// odd rules and units cover some of those thresholds.
const LimitRow kLimits[] = {
    {1, 0, -48, 1000000, 48, -1000000},
    {1, 1, -100, 1000000, 100, -1000000},
    {1, 2, 0, 0, 1, 1},
    {2, 0, 0.1, 1000000, 10, -1000000},
    {2, 1, 1, 1, 4, 4},
    {3, 0, 0, 1000000, 20000, -1000000},
    {3, 1, 0, 1000000, 100, -1000000},
    {3, 2, 0, 1000000, 1000, -1000000},
    {3, 3, 0, 1000000, 1, -1000000},
    {4, 0, 0, 1000000, 20000, -1000000},
    {4, 1, -1000, 1000000, 1000, -1000000},
    {4, 2, 0, 1000000, 0.99, -1000000},
    {5, 0, 0, 1000000, 20000, -1000000},
    {5, 1, 0, 1000000, 0.99, -1000000},
    {5, 2, 0, 1000000, 1, -1000000},
    {5, 3, 0, 1000000, 20000, -1000000},
    {5, 4, 0.2, 1000000, 1, -1000000},
    {5, 5, 0, 1000000, 20000, -1000000},
    {6, 0, 0, 1000000, 16, -1000000},
    {6, 1, 0, 1000000, 20000, -1000000},
    {6, 2, 0, 1000000, 100, -1000000},
    {6, 3, 0, 1000000, 20000, -1000000},
    {6, 4, 1, 1000000, 99, -1000000},
    {11, 0, 0, 1000000, 20, -1000000},
    {11, 1, 0, 1000000, 100, -1000000},
    {11, 2, 0, 1000000, 4, -1000000},
    {12, 0, 0, 1000000, 20, -1000000},
    {12, 1, 0, 1000000, 100, -1000000},
    {12, 2, 0, 1000000, 4, -1000000},
    {13, 0, 0, 1000000, 20, -1000000},
    {13, 1, 0, 1000000, 100, -1000000},
    {13, 2, 0, 1000000, 4, -1000000},
    {14, 0, 0, 1000000, 20000, -1000000},
    {14, 1, 0, 1000000, 1, -1000000},
    {14, 2, -20000, 1000000, 20000, -1000000},
    {14, 3, 0, 1000000, 1, -1000000},
    {14, 4, 0, 0, 2, 2},
    {15, 0, 0, 1000000, 64, -1000000},
    {15, 1, 0, 1000000, 20, -1000000},
    {15, 2, 0, 1000000, 100, -1000000},
    {15, 3, 0, 1000000, 4, -1000000},
    {15, 4, 0, 1000000, 100, -1000000},
    {15, 5, 0, 0, 1, 1},
    {17, 0, 0, 1000000, 200, -1000000},
    {17, 1, 0, 1000000, 10, -1000000},
    {18, 0, 0, 1000000, 20, -1000000},
    {18, 1, 0, 1000000, 20, -1000000},
    {18, 2, 0, 1000000, 100, -1000000},
    {18, 3, 0, 1000000, 4, -1000000},
    {18, 4, 0, 0, 2, 2},
    {19, 0, 0, 1000000, 127, -1000000},
    {20, 0, 0, 1000000, 10, -1000000},
    {20, 1, 1, 1, 10, -1000000},
    {21, 0, 0, 1000000, 20, -1000000},
    {21, 1, 0, 1000000, 20000, -1000000},
    {21, 2, 0, 1000000, 100, -1000000},
    {21, 3, 0, 1000000, 10, -1000000},
    {22, 0, 0, 1000000, 20000, -1000000},
    {22, 1, 0, 1000000, 20, -1000000},
    {22, 2, 0, 0, 2, 2},
    {22, 3, 0, 0, 1, 1},
    {23, 0, 0.1, 1000000, 20, -1000000},
    {23, 1, 0.1, 1000000, 20, -1000000},
    {23, 2, 0, 0, 2, 2},
    {23, 3, 0, 1000000, 100, -1000000},
    {23, 4, 0, 1000000, 100, -1000000},
    {23, 5, 0, 0, 1, 1},
    {27, 0, -24, 1000000, 24, -1000000},
    {27, 1, -24, 1000000, 24, -1000000},
    {28, 0, 0, 1000000, 1000, -1000000},
    {28, 1, 0, 1000000, 2, -1000000},
    {28, 2, 1, 1000000, 99, -1000000},
    {29, 0, 0, 1000000, 1000, -1000000},
    {29, 1, 0, 1000000, 1000, -1000000},
    {29, 2, 0, 1000000, 2, -1000000},
    {29, 3, 1, 1000000, 99, -1000000},
    {30, 0, 0, 1000000, 1, -1000000},
    {30, 1, 0, 1000000, 1, -1000000},
    {30, 2, 0, 1000000, 1, -1000000},
    {31, 0, 0, 1000000, 127, -1000000},
    {31, 1, 0, 1000000, 127, -1000000},
    {31, 2, 0, 1000000, 127, -1000000},
    {31, 3, 1, 1000000, 20000, -1000000},
    {31, 4, 0, 1000000, 100, -1000000},
    {31, 5, 0, 1000000, 10, -1000000},
    {32, 0, 1, 1000000, 127, -1000000},
    {32, 1, 1, 1000000, 127, -1000000},
    {32, 2, 1, 1000000, 127, -1000000},
    {32, 3, -1000000, 1000000, 1000000, -1000000},
    {32, 4, 0, 1000000, 0.99, -1000000},
    {32, 5, 0, 1000000, 10, -1000000},
    {33, 0, 0, 1000000, 20000, -1000000},
    {33, 1, 0, 1000000, 0.99, -1000000},
    {33, 2, 0, 1000000, 127, -1000000},
    {33, 3, 0, 1000000, 127, -1000000},
    {33, 4, 0, 1000000, 127, -1000000},
    {33, 5, 0, 1000000, 1, -1000000},
    {34, 0, 0, 1000000, 1, -1000000},
    {34, 1, 0, 1000000, 20000, -1000000},
    {34, 2, 0, 1000000, 48, -1000000},
    {34, 3, 0, 1000000, 48, -1000000},
    {34, 4, 1, 1000000, 100, -1000000},
    {34, 5, 0, 1000000, 1, -1000000},
    {35, 0, 0.125, 1000000, 100, -1000000},
    {35, 1, 0, 0, 1, 1},
    {35, 2, 0, 0, 1, 1},
    {36, 0, 1, 1000000, 7, -1000000},
    {37, 0, 0, 1000000, 1000, -1000000},
    {37, 1, 0, 1000000, 1000, -1000000},
    {37, 2, 0, 1000000, 2, -1000000},
    {38, 0, 0, 1000000, 20000, -1000000},
    {38, 1, 0, 1000000, 0.99, -1000000},
    {38, 2, 0, 1000000, 127, -1000000},
    {38, 3, 0, 1000000, 127, -1000000},
    {38, 4, 0, 1000000, 127, -1000000},
    {38, 5, 0, 1000000, 1, -1000000},
    {39, 0, 0, 1000000, 20000, -1000000},
    {39, 1, 0, 1000000, 0.99, -1000000},
    {39, 2, 0, 1000000, 127, -1000000},
    {39, 3, 0, 1000000, 127, -1000000},
    {39, 4, 0, 1000000, 127, -1000000},
    {39, 5, 0, 1000000, 1, -1000000},
    {40, 0, 0, 1000000, 20, -1000000},
    {40, 1, 0, 1000000, 20, -1000000},
    {40, 2, 0, 1000000, 100, -1000000},
    {40, 3, 0, 1000000, 2, -1000000},
    {40, 4, 0, 1000000, 1, -1000000},
    {40, 5, 0, 1000000, 1, -1000000},
    {41, 0, 0, 1000000, 20000, -1000000},
    {41, 1, 0, 1000000, 20000, -1000000},
    {41, 2, 0, 1000000, 0.99, -1000000},
    {42, 0, 0, 1000000, 20000, -1000000},
    {42, 1, 0, 1000000, 0.99, -1000000},
    {42, 2, 0, 1000000, 127, -1000000},
    {42, 3, 0, 1000000, 127, -1000000},
    {42, 4, 0, 1000000, 127, -1000000},
    {42, 5, 0, 1000000, 1, -1000000},
};

TEST(EffectTypeTable, EveryTypeGetsItsNames)
{
    // A new record for each row keeps a name left by the previous type from hiding one that
    // SetType failed to set.
    for (const TypeRow& row : kTypes) {
        CDSPEffect effect;
        effect.SetType((WORD)row.type);
        EXPECT_EQ(effect.m_type, row.type);
        EXPECT_EQ(effect.m_name, row.name) << row.type;
        EXPECT_EQ(effect.m_secondName, row.secondName) << row.type;
        // Comparing with 0 first turns the result into a bool, so any nonzero answer counts as
        // implemented.
        EXPECT_EQ(effect.IsImplemented() != 0, row.implemented) << row.type;
        // A literal name has no id to look up, so the string-table check is skipped while the
        // record's own name has already been compared above.
        if (row.nameId)
            EXPECT_EQ(EffectText(row.nameId), row.name) << row.nameId;
        if (row.secondId)
            EXPECT_EQ(EffectText(row.secondId), row.secondName) << row.secondId;
    }
}

TEST(EffectTypeTable, EveryParameterGetsItsDefaults)
{
    // Two passes per type: the first checks the slots that have rows and marks them, the second
    // checks that the unmarked ones were left alone. Together they cover all six slots even when a
    // type has few parameters.
    for (const TypeRow& type : kTypes) {
        CDSPEffect effect;
        effect.SetType((WORD)type.type);
        // Starts all false for each type. The marks must be complete before the second loop reads
        // them, or slots with real defaults would be tested as empty.
        bool listed[6] = {};
        for (const ParamRow& row : kParams) {
            if (row.type != type.type)
                continue;
            const int p = row.param;
            listed[p] = true;
            // The trace adds the type and slot to any failure until the end of the loop body, so
            // the checks below need no message of their own.
            SCOPED_TRACE(testing::Message() << "type " << row.type << " P" << p);
            EXPECT_EQ(effect.m_shortNames[p], row.shortName);
            EXPECT_EQ(effect.m_longNames[p], row.longName);
            EXPECT_EQ(effect.m_kinds[p], row.kind);
            EXPECT_EQ(effect.m_units[p], row.unit);
            // Exact comparison of doubles is right here: 0.1 or 0.33 must arrive as the same
            // literal, with no arithmetic on the way.
            EXPECT_EQ(effect.m_minimums[p], row.minimum);
            EXPECT_EQ(effect.m_maximums[p], row.maximum);
            EXPECT_EQ(effect.m_values[p], row.value);
            // Pitch names such as "Pitch 1" in type 33 have id 0 and exist only as literals, so
            // there is no entry to compare.
            if (row.shortId)
                EXPECT_EQ(EffectText(row.shortId), row.shortName);
            if (row.longId)
                EXPECT_EQ(EffectText(row.longId), row.longName);
        }
        // For type 36, which has a row for P0 alone, this loop checks P1 to P5.
        for (int p = 0; p < 6; ++p) {
            if (listed[p])
                continue;
            SCOPED_TRACE(testing::Message() << "unlisted: type " << type.type << " P" << p);
            EXPECT_TRUE(effect.m_shortNames[p].IsEmpty());
            EXPECT_TRUE(effect.m_longNames[p].IsEmpty());
            // From here on the expected numbers are those of a newly constructed record: kind 0,
            // unit 7, range 0 to 1 and value 0.
            EXPECT_EQ(effect.m_kinds[p], 0);
            EXPECT_EQ(effect.m_units[p], 7);
            EXPECT_EQ(effect.m_minimums[p], 0.0);
            EXPECT_EQ(effect.m_maximums[p], 1.0);
            EXPECT_EQ(effect.m_values[p], 0.0);
        }
    }
}

TEST(EffectTypeTable, UndefinedTypesLeaveAResetRecord)
{
    // Declared outside the loop so that the address stays valid for each record that holds it.
    struct FakeSprite : CObject {} sprite;
    // Zero, the gaps between the defined numbers, the first number after the last type, and the
    // largest value a WORD can hold.
    for (int type : {0, 7, 8, 9, 10, 16, 24, 25, 26, 43, 0xFFFF}) {
        CDSPEffect effect;
        // Starting as a delay fills names, units and ranges, so anything that the second SetType
        // leaves behind can be seen.
        effect.SetType(4);
        effect.m_titlePictures.Add(&sprite);
        effect.m_paramPictures[5].Add(&sprite);
        effect.SetType((WORD)type);
        // The rejected number is not kept: asking for 43 leaves type 0, the same as a new record.
        EXPECT_EQ(effect.m_type, 0) << type;
        EXPECT_TRUE(effect.m_name.IsEmpty());
        EXPECT_TRUE(effect.m_secondName.IsEmpty());
        EXPECT_TRUE(effect.m_longNames[0].IsEmpty());
        // The delay had unit 3 in this slot, so 7 shows that the parameter arrays were reset along
        // with the names.
        EXPECT_EQ(effect.m_units[0], 7);
        EXPECT_EQ(effect.m_maximums[2], 1.0);
        // Reset on its own keeps the pictures, as the record tests show, so emptying both kinds of
        // list is something SetType does in addition, even for a number it does not know.
        EXPECT_TRUE(effect.m_titlePictures.IsEmpty());
        EXPECT_TRUE(effect.m_paramPictures[5].IsEmpty());
        EXPECT_FALSE(effect.IsImplemented());
    }
}

TEST(EffectTypeTable, HardLimitsOfEveryParameter)
{
    for (const LimitRow& row : kLimits) {
        SCOPED_TRACE(testing::Message() << "type " << row.type << " P" << row.param);
        // Each row becomes four independent probes, in the order of the LimitRow fields. The flag
        // selects which bound is pushed.
        const struct {
            bool minimum;
            double pushed, expected;
        } probes[] = {
            {true, -1e6, row.minFromLow},
            {true, 1e6, row.minFromHigh},
            {false, 1e6, row.maxFromHigh},
            {false, -1e6, row.maxFromLow},
        };
        for (const auto& probe : probes) {
            // A new record per probe, because ClampRanges can also change the value and the other
            // bound; reusing one would let an earlier probe influence the next.
            CDSPEffect effect;
            effect.SetType((WORD)row.type);
            // A reference into the record, so the same name first writes the pushed number and
            // then reads what ClampRanges left there. Binding it to a copy would make the check
            // compare the pushed number with the expected one.
            double& bound = probe.minimum ? effect.m_minimums[row.param] : effect.m_maximums[row.param];
            bound = probe.pushed;
            effect.ClampRanges();
            // Only the pushed bound is compared. The opposite bound and the value stay at the
            // type's defaults going in and are not looked at afterwards.
            EXPECT_EQ(bound, probe.expected) << (probe.minimum ? "minimum " : "maximum ") << probe.pushed;
        }
    }
}

TEST(EffectClamp, WorkedCases)
{
    CDSPEffect pitch;
    pitch.SetType(1);
    // Both bounds lie outside the limits for half steps and must be cut separately: -60 to -48 and
    // 60 to 48.
    pitch.m_minimums[0] = -60;
    pitch.m_maximums[0] = 60;
    pitch.ClampRanges();
    EXPECT_EQ(pitch.m_minimums[0], -48);
    EXPECT_EQ(pitch.m_maximums[0], 48);

    CDSPEffect delay;
    delay.SetType(4);
    delay.m_maximums[2] = 1;
    // The value equals the maximum before the call, so it is in range at first. It reaches 0.99
    // only because the bounds are clamped first and the value is then held to the new maximum.
    delay.m_values[2] = 1;
    delay.ClampRanges();
    EXPECT_EQ(delay.m_maximums[2], 0.99);
    EXPECT_EQ(delay.m_values[2], 0.99);

    CDSPEffect chorus;
    chorus.SetType(6);
    // The type's own minimum for this slot is 0, so the value is valid until ClampRanges raises
    // the minimum to 1; the value must follow it upwards.
    chorus.m_values[4] = 0;
    chorus.ClampRanges();
    EXPECT_EQ(chorus.m_minimums[4], 1);
    EXPECT_EQ(chorus.m_values[4], 1);

    // Without a type there are no limits for particular parameters, but values are still held to
    // the reset range of 0 to 1: 5 comes down to 1 and -2 goes up to 0.
    CDSPEffect none;
    none.m_values[3] = 5;
    none.m_values[4] = -2;
    none.ClampRanges();
    EXPECT_EQ(none.m_values[3], 1);
    EXPECT_EQ(none.m_values[4], 0);
}

TEST(EffectClamp, ValueEndsAtTheMaximumWhenTheRangeIsUpsideDown)
{
    CDSPEffect effect;
    effect.SetType(37);
    // Type 37 allows 0 to 1000 here, so 80 and 50 both pass the hard limits and remain crossed.
    effect.m_minimums[0] = 80;
    effect.m_maximums[0] = 50;
    effect.m_values[0] = 10;
    effect.ClampRanges();
    // The minimum is applied first and the maximum last: 10 rises to 80 and then drops to 50. The
    // opposite order would leave 80.
    EXPECT_EQ(effect.m_values[0], 50);
}

TEST(EffectClamp, OddRulesKeptAsTheStudioAlwaysHadThem)
{
    // Replacing these rules with a plain cap at the number in kLimits would fail here. For type
    // 20's P1 the table shows 1e6 becoming 10, yet a maximum of 50 must pass untouched and only
    // 101 falls to 10; in the same way 4 stays 4 for type 35's P0, while 4.5 jumps to 100.
    const struct {
        int type, param;
        bool minimum;
        double pushed, expected;
    } rows[] = {
        {15, 5, false, 1.5, 1},     // filter type: any maximum but 2 becomes 1
        {15, 5, false, 2, 2},
        {20, 1, false, 50, 50},     // quality: only above 100, and then 10
        {20, 1, false, 101, 10},
        {35, 0, false, 4.5, 100},   // factor: above 4 becomes 100
        {35, 0, false, 4, 4},
        {35, 0, true, 0, 0.125},    // a minimum of 0 or less becomes 0.125
        {35, 0, true, 0.01, 0.01},
        {32, 3, true, -500, -500},  // the fourth resonator has no limits
        {32, 3, false, 5000, 5000},
        {32, 4, false, 1, 0.99},    // feedback: from 1 on, 0.99
        {32, 4, false, 0.995, 0.995},
    };
    for (const auto& row : rows) {
        CDSPEffect effect;
        effect.SetType((WORD)row.type);
        // Most rows push a maximum; the flag turns to the minimum for the rules that concern the
        // lower bound.
        double& bound = row.minimum ? effect.m_minimums[row.param] : effect.m_maximums[row.param];
        bound = row.pushed;
        effect.ClampRanges();
        EXPECT_EQ(bound, row.expected) << row.type << " P" << row.param << " " << row.pushed;
    }
}

TEST(EffectClamp, MaximumByUnit)
{
    // The cap depends on the unit: 127 for 11, 20000 for 9, and 20 for 10 and 7. The rows with
    // 100, 15000 and 19 lie under their caps and must come back unchanged.
    const struct {
        short unit;
        double maximum, expected;
    } rows[] = {
        {11, 200, 127}, {11, 100, 100}, {9, 30000, 20000}, {9, 15000, 15000},
        {10, 30, 20},   {7, 30, 20},    {0, 19, 19},
    };
    for (const auto& row : rows) {
        // Type 31 normally has unit 11 in P0, which is where the 127 in its kLimits row comes
        // from. Overwriting the unit shows that ClampRanges goes by the current unit of the slot,
        // not by the type's default.
        CDSPEffect comb;
        comb.SetType(31);
        comb.m_units[0] = row.unit;
        comb.m_maximums[0] = row.maximum;
        comb.ClampRanges();
        EXPECT_EQ(comb.m_maximums[0], row.expected) << row.unit << " " << row.maximum;

        // The same numbers again through ClampMaxByUnit directly, on a record with no type and in
        // another slot, so the rule needs neither.
        CDSPEffect plain;
        plain.m_units[2] = row.unit;
        plain.m_maximums[2] = row.maximum;
        plain.ClampMaxByUnit(2);
        EXPECT_EQ(plain.m_maximums[2], row.expected);
    }
    CDSPEffect effect;
    effect.ClampMaxByUnit(6);  // outside 0..5: nothing
    effect.ClampMaxByUnit(-1);
}

TEST(EffectNames, DescriptionsAppendTheUnitName)
{
    CDSPEffect delay;
    delay.SetType(4);
    // The unit name is joined to the long name without a space, since the brackets are part of the
    // text from GetUnitName.
    EXPECT_EQ(delay.GetParamDescription(0), "Delay Time(16th)");
    EXPECT_EQ(delay.GetParamDescription(1), "Delay Time Fine(ms)");
    // Unit 7 has an empty name, so the long name stands alone.
    EXPECT_EQ(delay.GetParamDescription(2), "Feedback Ratio");
    // Short names never get a unit, although this slot has one.
    EXPECT_EQ(delay.GetParamShortName(0), "Time");
    delay.m_units[0] = 6;  // the user picked bars
    EXPECT_EQ(delay.GetParamDescription(0), "Delay Time(bars)");

    // Both getters answer an index just outside 0 to 5 with text rather than an empty string; it
    // is the same wording as string-table entry 471.
    for (int outside : {-1, 6}) {
        EXPECT_EQ(delay.GetParamDescription(outside), "Invalid Parameter");
        EXPECT_EQ(delay.GetParamShortName(outside), "Invalid Parameter");
    }
}

TEST(EffectNames, TableNamesWinOverStoredOnesForImplementedTypes)
{
    CDSPEffect reverb;
    reverb.SetType(5);
    // The stored names are changed after SetType, as in a record carrying older texts, so the
    // answer shows which source is used.
    reverb.m_longNames[0] = "Old Name";
    reverb.m_shortNames[0] = "Old";
    // For an implemented type the long name comes from the type table and the stored one is
    // ignored. The unit is still read from the record, as the switch to bars in the test above
    // shows.
    EXPECT_EQ(reverb.GetParamDescription(0), "Room Size(sec)");
    EXPECT_EQ(reverb.GetParamShortName(0), "Size");

    CDSPEffect midiDelay;  // type 14 keeps its own names, typo included
    midiDelay.SetType(14);
    EXPECT_EQ(midiDelay.m_name, "Multi-Trigger");
    EXPECT_EQ(midiDelay.m_secondName, "MIDI Delay");
    EXPECT_EQ(midiDelay.GetParamDescription(2), "ine Tune Delay(ticks)");
    // Type 14 is not implemented, so the getters return the stored names and an edit shows through
    // at once; the unit text is still appended to the long one.
    midiDelay.m_longNames[2] = "Fine Tune Delay";
    midiDelay.m_shortNames[2] = "Tune";
    EXPECT_EQ(midiDelay.GetParamDescription(2), "Fine Tune Delay(ticks)");
    EXPECT_EQ(midiDelay.GetParamShortName(2), "Tune");
}

TEST(EffectText, MessagesAndTheRestOfTheRange)
{
    // These ids are not referred to by the rows of kTypes or kParams, so nothing above would
    // notice if one changed. Entry 743 reads "Pitched Delay" although type 33 is listed with id 0,
    // because its name is a literal.
    const struct {
        UINT id;
        const char* text;
    } rows[] = {
        {471, "Invalid Parameter"}, {472, "This Effect Not Implemented."}, {474, "Hz."}, {475, "KHz."},
        {476, "Note Name"},         {736, "MIDI Processing"},             {743, "Pitched Delay"},
        // The renders' internal error and the effect-file commands' messages.
        {238, "A Korvel Internal Error has occurred."}, {599, "Couldn't open FX file for writing."},
        {600, "Bad Effects File"}, {601, "Failure openning .fx file."},
        {602, "Couldn't open MFX file for writing."}, {603, "Bad Multi-Effects File"},
    };
    // Texts are compared letter for letter, so a change of wording or spelling in the string table
    // has to be made here too.
    for (const auto& row : rows)
        EXPECT_EQ(EffectText(row.id), row.text) << row.id;
    // An id without an entry gives an empty text rather than a failure, so callers cannot tell a
    // missing entry from a blank one.
    EXPECT_TRUE(EffectText(9999).IsEmpty());
}

}  // namespace
