#pragma once
// Extension and prefix tests shared by every program of the product.
#include <string_view>

// 1 when the lower-cased path ends with "." + ext. A leading "." of ext is
// ignored; ext is compared as given, so callers pass it in lower case.
int HasExtension(const char* path, const char* ext);

// True when text starts with prefix, letters compared without case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
