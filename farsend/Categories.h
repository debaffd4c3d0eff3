#pragma once
// The service's lists of typed names (mix categories, custom-tab kinds):
// items separated by "//", each a type or identifier, ":" and a name,
// split at the first colon, with line breaks removed from both parts. An
// item without a colon is a name with an empty type.
#include "mfc/String.h"

#include <vector>

struct TypedName {
    CString type;
    CString name;
};

std::vector<TypedName> SplitTypedNames(const CString& value);
// The names alone, in order.
std::vector<CString> CategoryNames(const CString& value);
