#pragma once
// A pattern: one track of timed channel messages in a growable memory
// stream. Layout: a 4-byte big-endian length header, then per event its
// ABSOLUTE tick as a variable-length quantity, the status byte and one data
// byte (status 0xC0-0xDF) or two (all others). Readers never trust the
// header; every reader ends at -4 when the data runs out.
#include "mfc/Arrays.h"
#include "mfc/MemFile.h"
#include "model/SessionEventType.h"
#include "model/TrackPool.h"

class CArchive;
class CMidiEvent;

// Answer of the stream readers at the end of the events or on a short read.
constexpr short kMidiEndOfEvents = -4;

class CMemMidiFile : public CMemFile {
    DECLARE_SERIAL(CMemMidiFile)
public:
    DECLARE_POOL_BLOCK_OPERATORS()

    CMemMidiFile();
    ~CMemMidiFile() override;

    // Stores the header words, empties the stream (keeping its buffer) and
    // writes the length header 0. Callers pass (0, 1, TICKS_PER_BEAT).
    short Reset(WORD format = 0, WORD trackCount = 1, short division = TICKS_PER_BEAT);
    // Rewrites the length header as data size - 4; leaves the position at 4.
    short FinishTrack();
    // Position 4 and 0, or position 0 and -4 when there are no events.
    short Rewind();
    BOOL HasEvents() const { return m_nFileSize > 4; }

    // Next event at the position: tick and up to 3 message bytes (a 2-byte
    // message leaves message[2] alone); 0 or -4.
    short ReadEventBytes(DWORD& tick, BYTE message[3]);
    short ReadEvent(CMidiEvent& event);
    // Appends at the position: the tick and the status with its data bytes.
    void WriteEvent(DWORD tick, const BYTE message[3]);
    short WriteMidiEvent(const CMidiEvent& event);

    // Tick of the last event (0 without events); the position ends at the end.
    DWORD GetLength();
    // From the position: tick of the next note-on, or the last tick read
    // rounded up to a whole bar; the position is kept.
    DWORD GetFirstNoteTime();
    // The same search from the first event, with the note-on's bytes (all 0
    // when there is none); the position is kept.
    DWORD GetFirstNote(BYTE& status, BYTE& key, BYTE& velocity);
    // Note-ons up to the tick (0 = all); counting stops at the first event past it.
    WORD CountNoteOns(DWORD untilTick);
    // Reads on to the next note-on; see the stream's notes for the length.
    short ReadNextNote(DWORD& tick, DWORD& length, BYTE& key, BOOL matchNoteOff);
    // Appends the ticks of the note-ons up to the tick; 0, or -1 when they run out.
    short GetNoteOnTimes(CDWordArray& ticks, DWORD untilTick);
    // 127 / the highest note-on velocity; 1.0 for none, 0 or 127.
    double GetVelocityGain();

    DWORD GetBufferSize() const { return m_nBufferSize; }
    DWORD GetDataSize() const { return m_nFileSize; }
    // Whether `bytes` more can be written at the position: a buffer taken
    // from the pool cannot grow.
    BOOL HasRoom(UINT bytes) const
    {
        return m_source != BufferSource::Pool || (unsigned long long)m_nPosition + bytes <= m_nBufferSize;
    }
    BOOL IsLoaded() const { return m_loaded; }
    WORD GetFormat() const { return m_format; }
    void SetFormat(WORD format) { m_format = format; }
    WORD GetTrackCount() const { return m_trackCount; }
    void SetTrackCount(WORD count) { m_trackCount = count; }
    short GetDivision() const { return m_division; }
    void SetDivision(short division) { m_division = division; }

    // Plain record inside its owner's: WORD grow step, DWORD buffer size,
    // DWORD data size, WORD format, WORD track count, WORD division, then the
    // data bytes. A record whose data does not fit its buffer is refused with
    // an archive exception and the stream is left empty and unloaded.
    void Serialize(CArchive& ar) override;

protected:
    BYTE* Alloc(DWORD bytes) override;
    BYTE* Realloc(BYTE* memory, DWORD bytes) override;
    void Free(BYTE* memory) override;

private:
    enum class BufferSource { None, Global, Pool };

    int ReadByte();
    // Reads a tick quantity; FALSE when the data ends inside it.
    BOOL ReadVarLen(DWORD& value);
    void WriteBytes(const BYTE* bytes, UINT count) { Write(bytes, count); }
    // The note-on search of GetFirstNoteTime, with the last tick to round
    // when no note-on follows.
    DWORD FindNoteOn(DWORD lastTick, BYTE* message);
    void ReleaseBuffer();
    void LoadRecord(CArchive& ar);

    WORD m_format = 0;
    WORD m_trackCount = 0;
    short m_division = TICKS_PER_BEAT;
    BOOL m_loaded = 0;
    BufferSource m_source = BufferSource::None;
};
