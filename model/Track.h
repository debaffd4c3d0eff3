#pragma once
// The pattern player: hands out the 3-byte messages of one pattern that are
// due up to the song's tick, looping the pattern, with swing, a time offset
// and a channel override, and keeps the notes it started so that a stop can
// end them.
//
// GetEvents answers 0 nothing due, 1 one message, 2 several, -1 the pattern
// has ended; it writes while the output length is at most maxBytes, so the
// buffer must hold maxBytes + 3 bytes (125 and a 128-byte buffer).
#include "mfc/Object.h"
#include "model/MemMidiFile.h"
#include "model/TrackPool.h"

class CArchive;

// The message buffer of the pattern players and the limit passed with it.
constexpr int kMessageBufferBytes = 128;
constexpr short kMessageLimit = 125;

// Play states of a player (the trigger part gives 0, 1 and 6 its own meanings).
enum TrackPlayState : short {
    TrackTriggerPending = 0,
    TrackRunning = 1,
    TrackIdle = 4,
    TrackPartnerFirst = 6,
    TrackStopPending = 7,
};

// Velocity of a note-off that lets the sample ring to its end.
constexpr BYTE kRingingNoteOff = 0x80;

// Tick of an ended pattern (a 27-bit value, so that song ticks stay below it).
constexpr DWORD kEndedTick = 0x7FFFFFF;

// The largest time offset either way: 2^24 ticks, almost five hours at 120
// beats a minute, more than any song runs, and small enough that a song
// tick plus the offset stays far from wrapping 32 bits. A stored offset
// beyond it is damage.
constexpr LONG kMaxTimeOffset = 0x1000000;
inline bool IsBelievableTimeOffset(long long ticks) { return ticks >= -kMaxTimeOffset && ticks <= kMaxTimeOffset; }

class CTrack : public CObject {
    DECLARE_SERIAL(CTrack)
public:
    DECLARE_POOL_BLOCK_OPERATORS()

    CTrack();
    ~CTrack() override;
    CTrack(const CTrack&) = delete;
    CTrack& operator=(const CTrack&) = delete;

    void Start(DWORD songTick);
    void Restart();
    void SeekTick(DWORD songTick);
    void NextEvent();
    short GetEvents(DWORD songTick, BYTE* buffer, short maxBytes, short& outLength);
    DWORD GetNextNoteTick();

    void TrackNote(const BYTE message[3]);
    // Appends a note-off (velocity 64) for every sounding note and frees its
    // slot; a note whose note-off would pass `capacity` bytes stays tracked
    // for a later flush.
    short FlushNotes(short& outLength, BYTE* buffer, int capacity = kMessageBufferBytes);
    DWORD ApplySwing(DWORD patternTick, WORD amount) const;

    void ClearPattern();
    BOOL HasEvents() const { return m_pattern && m_pattern->HasEvents(); }
    void CopySettings(const CTrack& other);
    void CopyPattern(CTrack& other);
    // A new stream with the events before endTick and note-offs at endTick - 1
    // for the notes still open; sets the loop length to endTick. The caller
    // installs it (SetPattern); null when the pool has no room.
    CMemMidiFile* CopyPatternUpTo(DWORD endTick);

    void SetLoopLengthFromPattern();
    void SetLoopFromLength(DWORD ticks);
    void SetLoopBars(short bars, short beatsPerBar);
    void SetLoopBeats(WORD beats);
    void SetLoopLength(DWORD ticks) { m_loopLength = ticks; }
    DWORD GetLoopLength() const { return m_loopLength; }
    short GetLoopBeats() const { return short(m_loopLength / TICKS_PER_BEAT); }
    short GetPatternBeats();
    DWORD GetPoolBytes() const;

    // Record: the pattern's record, BYTE channel, BYTE loop, DWORD loop
    // length, BYTE channel override, WORD reserved, BYTE note-offs ring,
    // BYTE stop lets ring.
    void Serialize(CArchive& ar) override;

    // The pattern is owned; SetPattern deletes the one it replaces.
    CMemMidiFile* GetPattern() const { return m_pattern; }
    void SetPattern(CMemMidiFile* pattern);
    // Hands the pattern over to the caller; the player is left without one.
    CMemMidiFile* ReleasePattern()
    {
        CMemMidiFile* pattern = m_pattern;
        m_pattern = nullptr;
        return pattern;
    }

    DWORD GetNextTick() const { return m_nextTick; }
    const BYTE* GetCurrentMessage() const { return m_message; }
    short GetPlayState() const { return m_playState; }
    void SetPlayState(short state) { m_playState = state; }
    BOOL IsEnded() const { return m_ended == 1; }
    // A player made ready before its pattern is read (the track preview).
    void ClearEnded() { m_ended = 0; }
    BYTE GetChannel() const { return m_channel; }
    void SetChannel(BYTE channel) { m_channel = BYTE(channel & 0x0F); }
    BOOL GetChannelOverride() const { return m_channelOverride; }
    void SetChannelOverride(BOOL on) { m_channelOverride = on ? 1 : 0; }
    BOOL GetLoop() const { return m_loop; }
    void SetLoop(BOOL on) { m_loop = on ? 1 : 0; }
    DWORD GetLoopStart() const { return m_loopStart; }
    void SetLoopStart(DWORD tick) { m_loopStart = tick; }
    int GetBeatsPerBar() const { return m_beatsPerBar; }
    void SetBeatsPerBar(int beats) { m_beatsPerBar = beats; }
    BOOL GetNoteOffsRing() const { return m_noteOffsRing; }
    void SetNoteOffsRing(BOOL on) { m_noteOffsRing = on ? 1 : 0; }
    BOOL GetStopLetsRing() const { return m_stopLetsRing; }
    void SetStopLetsRing(BOOL on) { m_stopLetsRing = on ? 1 : 0; }
    LONG GetTimeOffset() const { return m_timeOffset; }
    void SetTimeOffset(LONG ticks) { m_timeOffset = ticks; }
    WORD GetSwing() const { return m_swing; }
    void SetSwing(WORD amount) { m_swing = amount; }
    BYTE GetActiveNotes() const { return m_activeNotes; }
    BOOL IsLoaded() const { return m_loaded; }
    WORD GetReserved() const { return m_reserved; }
    void SetReserved(WORD value) { m_reserved = value; }

protected:
    struct NoteSlot {
        BYTE key;  // kFreeSlot when free
        BYTE channel;
    };
    static constexpr BYTE kFreeSlot = 0x80;
    static constexpr int kNoteSlots = 6;

    // The start of every GetEvents: empties the output and shifts the song
    // tick by the time offset. FALSE, with the answer, when the call ends
    // here (a negative offset not reached yet: 0; an ended pattern: -1). An
    // ended pattern still goes on while a stop is pending or note-offs are
    // owed: the notes it left on are ended first.
    BOOL BeginCall(DWORD& songTick, short& outLength, short& answer, BOOL noteOffsOwed = 0);
    // The current message on the track's channel when the override is on.
    void ForceChannel();
    // Appends the current message and tracks it; FALSE when the output is past maxBytes.
    BOOL AppendCurrent(BYTE* buffer, short maxBytes, short& outLength, short& count);
    static short ResultByCount(short count) { return count == 0 ? 0 : count == 1 ? 1 : 2; }
    // Loads the next event while it is due, handing nothing out.
    void AdvanceSilently(DWORD songTick);

    CMemMidiFile* m_pattern = nullptr;
    DWORD m_nextTick = 0;
    BYTE m_message[3] = {0, 0, 0};
    int m_beatsPerBar = 4;
    NoteSlot m_notes[kNoteSlots];
    BYTE m_activeNotes = 0;
    DWORD m_loopStart = 0;
    DWORD m_loopLength = 0;
    BOOL m_channelOverride = 1;
    BYTE m_channel = 0;
    short m_playState = TrackIdle;
    BOOL m_loop = 1;
    short m_ended = 1;
    WORD m_reserved = 0;
    BOOL m_noteOffsRing = 0;
    BOOL m_stopLetsRing = 1;
    LONG m_timeOffset = 0;
    WORD m_swing = 50;
    BOOL m_loaded = 0;

private:
    // Velocity clamp and ringing note-offs on a freshly read message.
    void FinishMessage();
    // TRUE when start + length stays below the ended tick.
    static BOOL EndsBeforeEndedTick(DWORD start, DWORD length);
    void EndPattern();
    // The song tick of the last swung note-on read. A note-off read after it
    // never comes before it: events are read in order, so a swung note's
    // own note-off always comes later, on any channel, however many notes
    // sound at once, and whether the events are handed out or cut into a
    // phrase. Another note's note-off read behind it waits one tick at most
    // (it could not come out before the swung note-on anyway).
    static constexpr DWORD kNoSwungNoteOn = 0xFFFFFFFF;
    void ForgetSwungNotes() { m_lastSwungNoteOn = kNoSwungNoteOn; }
    void KeepAfterSwungNoteOn(DWORD& tick) const;
    DWORD m_lastSwungNoteOn = kNoSwungNoteOn;
    int BarBeats() const { return m_beatsPerBar > 0 ? m_beatsPerBar : 1; }
};
