/*
 * Tests the end of a path and the start of a text in place, character by character, stopping at
 * the first mismatch.
 */
#include "common/FileExtension.h"

#include <cctype>
#include <cstring>

int HasExtension(const char* path, const char* ext) {
    if (!path || !ext) return 0;
    if (*ext == '.') ++ext;
    size_t pathLength = std::strlen(path);
    size_t extLength = std::strlen(ext);
    // The extra 1 is for the dot: ".wav" passes for wav, while "wav" stops here, which keeps
    // tail[-1] inside path.
    if (pathLength < extLength + 1) return 0;
    const char* tail = path + pathLength - extLength;
    if (tail[-1] != '.') return 0;
    for (size_t i = 0; i < extLength; ++i) {
        if ((char)std::tolower((unsigned char)tail[i]) != ext[i]) return 0;
    }
    return 1;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower((unsigned char)text[i]) != std::tolower((unsigned char)prefix[i])) return false;
    return true;
}
