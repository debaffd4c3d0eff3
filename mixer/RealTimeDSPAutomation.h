#pragma once
// The SWEV automation list: triples of DWORDs (time in ms, position, flags)
// kept in time order. A position triple carries x << 16 | y in screen
// pixels; a state triple has position 0xFFFFFFFF and flags bit 0 effects on,
// bit 1 XY enabled, bits 16..30 the preset index.
#include <vector>

#include "mfc/WinTypes.h"

struct FxTriple {
    DWORD time;
    DWORD position;
    DWORD flags;
    bool operator==(const FxTriple&) const = default;
};

typedef std::vector<FxTriple> FxTripleList;

const DWORD kFxStateTriple = 0xFFFFFFFF;
const DWORD kFxStateOnBits = 3;            // effects on | XY enabled
const DWORD kFxStatePresetMask = 0x7FFF0000;

inline bool IsStateTriple(const FxTriple& t) { return t.position == kFxStateTriple; }

// Flags of the last state triple at or before t (0 when there is none).
DWORD FxStateAt(const FxTripleList& list, DWORD t);
// Inserts before the first triple later than t, or appends.
void FxInsertSorted(FxTripleList& list, const FxTriple& triple);
// Adds delta to the time of every triple later than bound.
void FxShiftAfter(FxTripleList& list, DWORD bound, DWORD delta);
// Subtracts delta from the time of every triple later than bound.
void FxShiftBackAfter(FxTripleList& list, DWORD bound, DWORD delta);

// The editing passes over the main list; times of a clip start at 0.
FxTripleList FxCopyRange(const FxTripleList& main, DWORD first, DWORD last);
FxTripleList FxCutRange(FxTripleList& main, DWORD first, DWORD last);
void FxDeleteRange(FxTripleList& main, DWORD first, DWORD last, FxTripleList* clip);
void FxReplaceRange(FxTripleList& main, DWORD first, DWORD last, const FxTripleList& source);
void FxInsertClip(FxTripleList& main, DWORD first, DWORD last, const FxTripleList& clip);
