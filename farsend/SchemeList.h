#pragma once
// The colour schemes the service offers: a list of pairs, scheme name then
// the file name of its preview picture. At most ten schemes are kept, and
// the list is read from a work copy of 4,095 characters.
#include "mfc/String.h"

#include <functional>
#include <vector>

constexpr int kMaxSchemes = 10;
constexpr size_t kSchemeListChars = 4095;

// The names of the schemes whose preview loaded, in reply order. loadPreview
// is called with each file name in turn (and the scheme's position); the
// list ends at the first preview that does not load or whose file name is a
// path (it is not opened), at a name without a file, or at ten schemes.
std::vector<CString> ReadSchemeList(const CString& value,
                                    const std::function<bool(int index, const CString& file)>& loadPreview);
