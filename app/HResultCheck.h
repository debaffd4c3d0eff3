#pragma once
// Checked calls of the outside runtimes: a failing result code becomes a
// MsgException carrying the text to show.
#include "mfc/String.h"

#include <windows.h>

class MsgException {
public:
    explicit MsgException(const CString& message) : m_message(message) {}
    const CString& GetMessage() const { return m_message; }

private:
    CString m_message;
};

// Throws when result is negative; the message names text and the code.
void CheckHResult(HRESULT result, const char* text);
// As CheckHResult with the text formatted from format and one value.
void CheckHResultF(HRESULT result, const char* format, unsigned long value);
