/*
 * Formats a table text only after checking that it has exactly one plain int conversion, since any
 * other conversion would make snprintf read arguments that were not passed.
 */
#include "util/TableText.h"

#include <cstdio>
#include <cstring>

bool IsSingleIntFormat(const char* format) {
    int conversions = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        // "%03d" passes; "%ld", "%*d" and a lone % at the end do not.
        p += std::strspn(p, "-+ #0123456789.");
        if (!*p || !std::strchr("dicouxX", *p)) return false;
        ++conversions;
    }
    return conversions == 1;
}

std::string FormatWithInt(const char* format, int value) {
    if (!IsSingleIntFormat(format)) return format;
    char text[260];  // the string table's buffer size
    std::snprintf(text, sizeof(text), format, value);
    return text;
}
