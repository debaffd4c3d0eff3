// Pattern streams: buffer memory, header, and reading and writing events.
#include "model/MemMidiFile.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "mixer/PoolSystem.h"
#include "model/MidiEvent.h"
#include "model/MidiFileVarLen.h"

IMPLEMENT_SERIAL(CMemMidiFile, CMemFile, 9)

namespace {

constexpr UINT kGrowStep = 1024;
constexpr DWORD kHeaderBytes = 4;

// The channel nibble is masked off first: 0xC5 becomes 0xC0 and takes one byte, 0x93 becomes 0x90
// and takes two.
int DataBytesOf(BYTE status)
{
    const BYTE kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

}  // namespace

CMemMidiFile::CMemMidiFile() : CMemFile(kGrowStep) {}

CMemMidiFile::~CMemMidiFile()
{
    // The base destructor would free through its own Free, not ours.
    ReleaseBuffer();
}

// Free looks at m_source to choose how to give the memory back, so the two must still match here.
// The sizes and position are cleared as well, since they describe the released buffer.
void CMemMidiFile::ReleaseBuffer()
{
    if (m_lpBuffer)
        Free(m_lpBuffer);
    m_lpBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
}

BYTE* CMemMidiFile::Alloc(DWORD bytes)
{
    // A request for 0 bytes still allocates one, so a null result means failure. The memory starts
    // zeroed.
    auto* memory = static_cast<BYTE*>(std::calloc(bytes ? bytes : 1, 1));
    if (memory)
        m_source = BufferSource::Global;
    return memory;
}

BYTE* CMemMidiFile::Realloc(BYTE* memory, DWORD bytes)
{
    // A buffer from the pool has exactly its loaded size and cannot grow.
    BYTE* grown = nullptr;
    // m_nBufferSize still holds the old size here, so growing from 1024 to 2048 clears bytes 1024
    // to 2047.
    if (m_source == BufferSource::Global) {
        grown = static_cast<BYTE*>(std::realloc(memory, bytes));
        if (grown && bytes > m_nBufferSize)
            std::memset(grown + m_nBufferSize, 0, bytes - m_nBufferSize);
    }
    // Reached for a pool buffer and for a failed realloc. In both cases the old block stays
    // allocated and m_source still describes it.
    if (!grown)
        GetPoolSystem().Box("From CMemMF::Realloc -- cannot fullfill GlobalReAlloc() request.", "Korvel Error");
    return grown;
}

void CMemMidiFile::Free(BYTE* memory)
{
    if (m_source == BufferSource::Pool)
        ReturnPoolBlock(memory);
    else
        std::free(memory);
    m_source = BufferSource::None;
}

short CMemMidiFile::Reset(WORD format, WORD trackCount, short division)
{
    m_format = format;
    m_trackCount = trackCount;
    m_division = division;
    // Only the counters are reset. The header is then written at offset 0, which leaves the
    // position at 4 for the first event.
    m_nPosition = m_nFileSize = 0;
    static const BYTE zero[kHeaderBytes] = {0, 0, 0, 0};
    WriteBytes(zero, kHeaderBytes);
    return 0;
}

short CMemMidiFile::FinishTrack()
{
    // The test keeps the unsigned subtraction from wrapping on a stream shorter than its header.
    // With 300 bytes of data the result is 296, written as 00 00 01 28.
    const DWORD events = m_nFileSize > kHeaderBytes ? m_nFileSize - kHeaderBytes : 0;
    const BYTE header[kHeaderBytes] = {BYTE(events >> 24), BYTE(events >> 16), BYTE(events >> 8), BYTE(events)};
    // The header is overwritten in place, so the position ends at the first event and a write made
    // next would replace it.
    m_nPosition = 0;
    WriteBytes(header, kHeaderBytes);
    return 0;
}

short CMemMidiFile::Rewind()
{
    m_nPosition = 0;
    if (m_nFileSize <= kHeaderBytes)
        return kMidiEndOfEvents;
    m_nPosition = kHeaderBytes;
    return 0;
}

// Returns an int so that -1 for the end of the data differs from a data byte of 0xFF.
int CMemMidiFile::ReadByte()
{
    if (m_nPosition >= m_nFileSize)
        return -1;
    return m_lpBuffer[m_nPosition++];
}

BOOL CMemMidiFile::ReadVarLen(DWORD& value)
{
    value = 0;
    // Each byte adds seven bits, highest first, and a set top bit announces another: 0x83 0x60
    // gives 3 * 128 + 96 = 480. The limit stops a run of continuation bits.
    for (int i = 0; i < kMaxVarLenBytes; ++i) {
        const int byte = ReadByte();
        if (byte < 0)
            return FALSE;
        value = (value << 7) | DWORD(byte & 0x7F);
        if (!(byte & 0x80))
            break;
    }
    return TRUE;
}

short CMemMidiFile::ReadEventBytes(DWORD& tick, BYTE message[3])
{
    // At the end of the data tick keeps its value, but an end inside the quantity has already
    // changed it. Callers should use tick only after a result of 0.
    if (m_nPosition >= m_nFileSize || !ReadVarLen(tick))
        return kMidiEndOfEvents;
    const int status = ReadByte();
    if (status < 0)
        return kMidiEndOfEvents;
    message[0] = BYTE(status);
    for (int i = 1; i <= DataBytesOf(BYTE(status)); ++i) {
        const int data = ReadByte();
        if (data < 0)
            return kMidiEndOfEvents;
        message[i] = BYTE(data);
    }
    return 0;
}

short CMemMidiFile::ReadEvent(CMidiEvent& event)
{
    DWORD tick = 0;
    BYTE message[3] = {0, 0, 0};
    const short result = ReadEventBytes(tick, message);
    if (result != 0)
        return result;
    // The event is touched only after a complete read, so a short one leaves it as it was.
    event.SetTime(tick);
    event.SetData(short(1 + DataBytesOf(message[0])), message);
    return 0;
}

void CMemMidiFile::WriteEvent(DWORD tick, const BYTE message[3])
{
    // Sized for the longest tick quantity plus a full three-byte message, so that the event goes
    // out in a single write.
    BYTE bytes[kMaxVarLenBytes + 3];
    int count = EncodeVarLen(tick, bytes);
    const int messageBytes = 1 + DataBytesOf(message[0]);
    std::memcpy(bytes + count, message, messageBytes);
    WriteBytes(bytes, UINT(count + messageBytes));
}

short CMemMidiFile::WriteMidiEvent(const CMidiEvent& event)
{
    BYTE tickBytes[kMaxVarLenBytes];
    WriteBytes(tickBytes, UINT(EncodeVarLen(event.GetTime(), tickBytes)));
    // GetData copies the whole message without a limit, so the buffer must hold the event's full
    // length.
    std::vector<BYTE> message(event.GetLength() > 3 ? size_t(event.GetLength()) : 3);
    short length = 0;
    event.GetData(length, message.data());
    WriteBytes(message.data(), UINT(length));
    return 0;
}
