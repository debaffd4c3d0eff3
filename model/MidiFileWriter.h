#pragma once
// Writes the body of a Standard MIDI File track to a C stream: each event as
// a variable-length delta time and its bytes, counting the bytes written.
// A writer without a stream drops every event.
#include <cstdio>

#include "mfc/WinTypes.h"

class CMidiFileWriter {
public:
    CMidiFileWriter() = default;
    virtual ~CMidiFileWriter();
    CMidiFileWriter(const CMidiFileWriter&) = delete;
    CMidiFileWriter& operator=(const CMidiFileWriter&) = delete;

    // Takes an open stream; the writer closes it.
    void Attach(FILE* stream);
    bool IsOpen() const { return stream != nullptr; }
    void Close();

    // The quantity (28 bits at most); counted into trackBytes when asked.
    void WriteVarLen(DWORD value, bool count);
    // False when there is no stream (nothing is written) or a write fails.
    bool WriteEvent(DWORD delta, const BYTE* bytes, int byteCount, bool count);
    bool WriteEvent2(DWORD delta, BYTE byte1, BYTE byte2);
    bool WriteEvent3(DWORD delta, BYTE byte1, BYTE byte2, BYTE byte3);

    DWORD GetTrackBytes() const { return trackBytes; }

private:
    DWORD reserved1 = 0;
    FILE* stream = nullptr;
    DWORD reserved2 = 0;
    DWORD trackBytes = 0;
};
