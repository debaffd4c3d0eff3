#pragma once
// String-table texts outside the resource script: the built-in copies of a
// library's entries, and entries that take one number.
#include <cstddef>
#include <string>

#include "mfc/WinTypes.h"

// One entry of a built-in copy.
struct BuiltInText {
    UINT id;
    const char* text;
};

// The text of id in a built-in copy; empty when the copy lacks it.
template <std::size_t N>
const char* FindBuiltInText(const BuiltInText (&texts)[N], UINT id) {
    for (const BuiltInText& entry : texts)
        if (entry.id == id) return entry.text;
    return "";
}

// True when format holds exactly one conversion and it takes an int.
bool IsSingleIntFormat(const char* format);

// The entry formatted with value; an entry that is not a one-number format
// is given as it stands.
std::string FormatWithInt(const char* format, int value);
