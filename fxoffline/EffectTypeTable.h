#pragma once
// The offline effect types: display names and, per parameter, names, control
// kind, unit, default range and value, and the hard limits a user-edited
// range may not leave.
#include <cstddef>

#include "mfc/String.h"
#include "mfc/WinTypes.h"

// A text of the table: a string-table entry, or a literal where none exists.
struct EffectName {
    UINT id;
    const char* literal;
    CString Text() const;
};

// What a hard limit does to one bound of a range. The test and the new value
// are separate because some limits set another value than the one tested.
struct EffectBoundRule {
    enum Op : BYTE { kFree, kBelow, kAbove, kAtLeast, kAtMost, kNotEqual, kAlways, kByUnit };
    Op op;
    double test;
    double set;
};

struct EffectTypeDef {
    WORD type;
    EffectName name;
    EffectName secondName;
    bool implemented;  // names come from the table; Apply renders it
};

struct EffectParamDef {
    WORD type;
    int param;
    EffectName shortName;
    EffectName longName;
    short kind;
    short unit;
    double minimum;
    double maximum;
    double value;
    EffectBoundRule minimumRule;
    EffectBoundRule maximumRule;
};

// The type's entry, or null for an undefined id.
const EffectTypeDef* FindEffectType(WORD type);
// The parameter rows of every type, in type then parameter order.
const EffectParamDef* EffectParamDefs(size_t& count);
