/*
 * Narrows each variadic int to its low byte: 0x190 becomes 0x90.
 */
#include "util/PackBytes.h"

#include <cstdarg>

void PackBytes(BYTE* buffer, int count, ...) {
    va_list args;
    va_start(args, count);
    for (int i = 0; i < count; ++i) buffer[i] = (BYTE)va_arg(args, int);
    va_end(args);
}
