#pragma once
// The service's mix categories: items separated by "//", each an
// identifier, ":" and a name. The names in order, with line breaks
// removed; an item without a colon is taken whole.
#include "mfc/String.h"

#include <vector>

std::vector<CString> CategoryNames(const CString& value);
