// Standard MIDI File track bodies written to a C stream.
#include "model/MidiFileWriter.h"

#include "model/MidiFileVarLen.h"

// Each event goes out as a variable-length delta followed by its raw bytes; the two- and
// three-byte forms pack their arguments into an array and pass through the general one. The writer
// owns its stream, so attaching another or destroying the writer closes it. trackBytes keeps
// adding up over all events and is not reset by a change of stream.
CMidiFileWriter::~CMidiFileWriter()
{
    Close();
}

void CMidiFileWriter::Attach(FILE* newStream)
{
    Close();
    stream = newStream;
}

void CMidiFileWriter::Close()
{
    if (stream)
        std::fclose(stream);
    stream = nullptr;
}

void CMidiFileWriter::WriteVarLen(DWORD value, bool count)
{
    if (!stream)
        return;
    BYTE bytes[kMaxVarLenBytes];
    const int length = EncodeVarLen(value, bytes);
    // With an element size of 1, fwrite returns bytes, so a short write adds only what went out.
    const size_t written = std::fwrite(bytes, 1, size_t(length), stream);
    if (count)
        trackBytes += DWORD(written);
}

bool CMidiFileWriter::WriteEvent(DWORD delta, const BYTE* bytes, int byteCount, bool count)
{
    if (!stream || byteCount < 0)
        return false;
    WriteVarLen(delta, true);
    const size_t written = std::fwrite(bytes, 1, size_t(byteCount), stream);
    if (count)
        trackBytes += DWORD(written);
    return written == size_t(byteCount);
}

bool CMidiFileWriter::WriteEvent2(DWORD delta, BYTE byte1, BYTE byte2)
{
    const BYTE bytes[2] = {byte1, byte2};
    return WriteEvent(delta, bytes, 2, true);
}

bool CMidiFileWriter::WriteEvent3(DWORD delta, BYTE byte1, BYTE byte2, BYTE byte3)
{
    const BYTE bytes[3] = {byte1, byte2, byte3};
    return WriteEvent(delta, bytes, 3, true);
}
