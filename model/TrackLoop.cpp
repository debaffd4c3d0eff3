// The pattern player: seeking, loop lengths, and copying and cutting patterns.
#include "model/Track.h"

#include <algorithm>

#include "model/DirectionTrack.h"

#include <vector>

// Loads the first event at or after songTick and works out when it is due. With a loop of 1920
// ticks and songTick 5000, into is 1160 and the loop starts at 3840; an event at pattern tick 1200
// is then due at 5040.
void CTrack::SeekTick(DWORD songTick)
{
    if (m_loopLength == 0 || !m_pattern)
        return;
    const DWORD into = songTick % m_loopLength;
    m_loopStart = songTick - into;
    ForgetSwungNotes();
    if (m_pattern->Rewind() != 0)
        return;
    DWORD tick = 0;
    if (into == 0) {
        if (m_pattern->ReadEventBytes(tick, m_message) == 0)
            FinishMessage();
        m_nextTick = m_loopStart;
        return;
    }
    while (m_pattern->ReadEventBytes(tick, m_message) == 0) {
        if (tick >= into) {
            FinishMessage();
            m_nextTick = m_loopStart + tick;
            return;
        }
    }
    // No event is left in this pass, so the stream goes back to its beginning.
    m_pattern->Rewind();
}

void CTrack::SetLoopLengthFromPattern()
{
    SetLoopFromLength(m_pattern ? m_pattern->GetLength() : 0);
}

// Rounds a length up to whole bars. One tick is taken off first, so a length just one tick over
// does not add a bar: at 480 ticks per beat and 4 beats per bar, 1921 ticks make 4 beats and 1920
// ticks, while 1922 make 5 beats and so 3840. BarBeats must not be 0, since it divides here.
void CTrack::SetLoopFromLength(DWORD ticks)
{
    if (ticks == 0) {
        m_loopLength = 0;
        return;
    }
    const unsigned long long beatsPerBar = DWORD(BarBeats());
    unsigned long long beats = ((unsigned long long)ticks - 1 + TICKS_PER_BEAT - 1) / TICKS_PER_BEAT;
    // A length of 1 leaves 0 beats after the rounding.
    if (beats == 0)
        beats = 1;
    const unsigned long long bars = (beats + beatsPerBar - 1) / beatsPerBar;
    m_loopLength = DWORD(bars * beatsPerBar * TICKS_PER_BEAT);
}

void CTrack::SetLoopBars(short bars, short beatsPerBar)
{
    m_beatsPerBar = beatsPerBar;
    // Multiplied in 64 bits, so the product of the two shorts and the beat length cannot overflow
    // before its sign is tested.
    const long long ticks = (long long)bars * beatsPerBar * TICKS_PER_BEAT;
    m_loopLength = ticks > 0 ? DWORD(ticks) : 0;
}

void CTrack::SetLoopBeats(WORD beats)
{
    m_loopLength = DWORD(beats > 0 ? beats : 1) * TICKS_PER_BEAT;
}

short CTrack::GetPatternBeats()
{
    if (!HasEvents())
        return 0;
    const DWORD length = m_pattern->GetLength();
    // The same rounding as in SetLoopFromLength, but to beats and not to bars. A pattern with
    // events never reports less than one beat.
    const DWORD beats = length == 0 ? 1 : (length - 1 + TICKS_PER_BEAT - 1) / TICKS_PER_BEAT;
    return short(beats > 0 ? beats : 1);
}

DWORD CTrack::GetPoolBytes() const
{
    // One stream object and one player besides the stream's buffer: at
    // least the sizes the pool was always given for them, and never less
    // than these objects take in this build.
    constexpr DWORD kStreamBytes = std::max<DWORD>(236, sizeof(CMemMidiFile));
    constexpr DWORD kPlayerBytes = std::max<DWORD>(120, sizeof(CDirectionTrack));
    return (m_pattern ? m_pattern->GetBufferSize() : 0) + kStreamBytes + kPlayerBytes;
}

void CTrack::ClearPattern()
{
    if (m_pattern)
        m_pattern->Reset(0, 1, TICKS_PER_BEAT);
}

// Takes neither the pattern, which CopyPattern handles, nor the playing position.
void CTrack::CopySettings(const CTrack& other)
{
    m_channel = other.m_channel;
    m_loop = other.m_loop;
    m_loopLength = other.m_loopLength;
    m_channelOverride = other.m_channelOverride;
    m_reserved = other.m_reserved;
    m_noteOffsRing = other.m_noteOffsRing;
    m_stopLetsRing = other.m_stopLetsRing;
    m_loaded = other.m_loaded;
    m_timeOffset = other.m_timeOffset;
    m_swing = other.m_swing;
}

void CTrack::CopyPattern(CTrack& other)
{
    if (!m_pattern || !other.HasEvents() || &other == this)
        return;
    CMemMidiFile& source = *other.m_pattern;
    // The source's position is put back after the read, so a track in the middle of its pattern
    // goes on from where it was.
    const DWORD saved = source.GetPosition();
    std::vector<BYTE> bytes(source.GetDataSize());
    source.SeekToBegin();
    source.Read(bytes.data(), UINT(bytes.size()));
    source.Seek(LONG(saved), CFile::begin);
    m_pattern->Write(bytes.data(), UINT(bytes.size()));
}

// The caller owns the returned stream. The call also changes this track: its loop length becomes
// endTick, and its read position and current message move.
CMemMidiFile* CTrack::CopyPatternUpTo(DWORD endTick)
{
    auto* copy = new CMemMidiFile;
    if (!copy)
        return nullptr;
    copy->Reset(0, 1, TICKS_PER_BEAT);
    m_loopLength = endTick;
    if (!m_pattern || m_pattern->Rewind() != 0)
        return copy;
    // Counts per key, because a key can be struck again before its first note has ended.
    WORD open[128] = {};
    DWORD tick = 0;
    while (m_pattern->ReadEventBytes(tick, m_message) == 0) {
        // With endTick 1920, a note begun at 1800 whose end lies beyond the cut gets its note-off
        // at 1919, still inside the loop. With endTick 0 the first event already stops the copy
        // while no note is open, so endTick - 1 is not used.
        if (tick >= endTick) {
            // End the notes still sounding just before the cut.
            for (BYTE key = 0; key < 128; ++key) {
                const BYTE noteOff[3] = {BYTE(0x80 | (m_message[0] & 0x0F)), key, 64};
                for (WORD n = 0; n < open[key]; ++n)
                    copy->WriteEvent(endTick - 1, noteOff);
            }
            copy->FinishTrack();
            return copy;
        }
        copy->WriteEvent(tick, m_message);
        const BYTE key = m_message[1] & 0x7F;
        if ((m_message[0] & 0xF0) == 0x90)
            ++open[key];
        else if ((m_message[0] & 0xF0) == 0x80 && open[key] > 0)
            --open[key];
    }
    return copy;
}
