#pragma once
// Splitting the service's list replies into words: items ended by a tab or
// a line end, empty items skipped. The service's lists are read through a
// work copy of fixed size; text past it is not read.
#include "mfc/String.h"

#include <string>
#include <vector>

// The words of the first maxChars characters of text; a word cut at that
// bound is left out.
std::vector<std::string> SplitReplyTokens(const CString& text, size_t maxChars);
