/*
 * Turns negative HRESULTs into a thrown MsgException; zero and positive codes such as S_FALSE (1)
 * pass silently.
 */
#include "app/HResultCheck.h"

#include <cstdio>

void CheckHResult(HRESULT result, const char* text) {
    if (result >= 0) return;
    char message[1024];
    std::snprintf(message, sizeof message, "\n\n***********\n\n%s (hr=0x%08lx)\n\n***********\n\n", text,
                  (unsigned long)result);
    throw MsgException(CString(message));
}

// format must consume exactly one unsigned long, as %lu does.
void CheckHResultF(HRESULT result, const char* format, unsigned long value) {
    if (result >= 0) return;
    char text[512];
    std::snprintf(text, sizeof text, format, value);
    CheckHResult(result, text);
}
