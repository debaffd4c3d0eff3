// The trigger part's answer to each clock step: the note modes (at once or
// on the grid, single notes or chords), the phrase modes and the straight
// modes, each with its partner handling.
#include "model/DirectionTrack.h"

#include "model/MidiFileVarLen.h"

#include <cstring>

namespace {

BOOL IsNoteOn(const BYTE* message) { return (message[0] & 0xF0) == 0x90; }
BOOL IsNoteOff(const BYTE* message) { return (message[0] & 0xF0) == 0x80; }

}  // namespace

// The caller's buffer: messages are appended while the length is at most
// maxBytes, and nothing goes past maxBytes + 3.
struct CDirectionTrack::Output {
    BYTE* buffer;
    short maxBytes;
    short& length;
    short count;

    int Capacity() const { return maxBytes + 3; }
    BOOL Full() const { return length > maxBytes; }
    void Append(const BYTE* bytes, short byteCount)
    {
        std::memcpy(buffer + length, bytes, size_t(byteCount));
        length = short(length + byteCount);
        count = short(count + byteCount / 3);
    }
};

short CDirectionTrack::GetEvents(DWORD songTick, BYTE* buffer, short maxBytes, short& outLength, CTrack* partner,
                                 CTrack* phrase)
{
    short answer = 0;
    // The partner shifts the caller's tick by its own offset: one shift for both.
    m_partnerTick = songTick;
    if (!BeginCall(songTick, outLength, answer, m_noteOffsOwed))
        return answer;
    Output out{buffer, maxBytes, outLength, 0};
    // Note-offs a stop still owes come out before anything else, however
    // the deck was pressed since: a new press sounds at the next call.
    if (m_noteOffsOwed) {
        EndTrackedNotes(out, partner);
        GiveStopVelocity(out, 0);
        if (out.count != 0)
            return ResultByCount(out.count);
    }
    if (m_playState == TrackStopPending)
        return StopNow(out, partner, phrase);
    // An ended pattern that owed nothing more plays nothing.
    if (m_ended == 1) {
        m_playState = TrackIdle;
        return -1;
    }
    if (m_directionMode >= 1 && m_directionMode <= 4)
        return NoteModes(songTick, out, partner);
    if (m_directionMode >= 5 && m_directionMode <= 8)
        return PhraseModes(songTick, out, partner, phrase);
    return StraightModes(songTick, out, partner);
}

short CDirectionTrack::StopNow(Output& out, CTrack* partner, CTrack* phrase)
{
    // The release notes first: the re-attack left room for them and for
    // the notes both players tracked then, and they are not kept for later.
    const short first = out.length;
    if (m_held)
        AppendRelease(out);
    EndTrackedNotes(out, partner);
    GiveStopVelocity(out, first);
    m_playState = TrackIdle;
    if ((m_directionMode == 5 || m_directionMode == 6) && phrase)
        phrase->SetPlayState(TrackStopPending);
    return ResultByCount(out.count);
}

// Note-offs for the notes this part and its partner track; those that do
// not fit are owed to the next call.
void CDirectionTrack::EndTrackedNotes(Output& out, CTrack* partner)
{
    out.count = short(out.count + FlushNotes(out.length, out.buffer, out.Capacity()));
    const BOOL partnerFlushed = m_partnerMode != 0 && partner;
    if (partnerFlushed)
        out.count = short(out.count + partner->FlushNotes(out.length, out.buffer, out.Capacity()));
    m_noteOffsOwed = m_activeNotes != 0 || (partnerFlushed && partner->GetActiveNotes() != 0);
}

// A stop's note-offs let the samples ring, or end them at velocity 64.
void CDirectionTrack::GiveStopVelocity(Output& out, short first) const
{
    const BYTE velocity = m_stopLetsRing == 1 ? kRingingNoteOff : 64;
    for (short i = short(first + 2); i < out.length; i += 3)
        out.buffer[i] = velocity;
}

void CDirectionTrack::AppendRelease(Output& out)
{
    out.count = short(out.count + ReleaseHeldNotes(out.buffer, out.length, out.Capacity()));
    m_held = 0;
}

// The re-attacked notes keep the pattern back: within the re-attack window
// events only feed the held notes; after it, due note-offs are skipped and
// the first other message releases the held notes. FALSE while still held.
BOOL CDirectionTrack::HeldHandling(DWORD songTick, Output& out)
{
    if (!m_held)
        return TRUE;
    if (songTick - m_triggerTick < m_reattackWindow) {
        AdvanceRecording(songTick);
    } else if (IsNoteOff(m_message)) {
        NextEvent();
    } else {
        AppendRelease(out);
    }
    return !m_held;
}

void CDirectionTrack::ForceTrackChannel()
{
    m_message[0] = BYTE((m_message[0] & 0xF0) | (m_channel & 0x0F));
}

void CDirectionTrack::AppendOwn(Output& out)
{
    TrackNote(m_message);
    out.Append(m_message, 3);
}

void CDirectionTrack::PlayOwnEvents(DWORD songTick, Output& out, BOOL recording)
{
    while (m_nextTick <= songTick && m_ended != 1) {
        if (!HeldHandling(songTick, out))
            return;
        ForceTrackChannel();
        if (out.Full())
            return;
        AppendOwn(out);
        if (recording && IsNoteOn(m_message))
            RecordNote(songTick);
        NextEvent();
    }
}

void CDirectionTrack::AdvanceRecording(DWORD songTick)
{
    while (m_nextTick <= songTick && m_ended != 1) {
        ForceTrackChannel();
        if (IsNoteOn(m_message))
            RecordNote(songTick);
        NextEvent();
    }
}

namespace {

// Puts the partner in the play state and takes its due messages.
short AskPartner(CTrack& partner, DWORD partnerTick, short playState, BYTE* scratch, short& length)
{
    partner.SetPlayState(playState);
    return partner.GetEvents(partnerTick, scratch, kMessageLimit, length);
}

}  // namespace

void CDirectionTrack::PartnerSilent(CTrack* partner)
{
    if (!partner)
        return;
    BYTE scratch[kMessageBufferBytes];
    short length = 0;
    AskPartner(*partner, m_partnerTick, TrackIdle, scratch, length);
}

short CDirectionTrack::PartnerAudible(CTrack* partner, Output& out, BOOL heldHandling,
                                      BOOL* fitted)
{
    if (fitted)
        *fitted = TRUE;
    if (!partner)
        return 0;
    BYTE scratch[kMessageBufferBytes];
    short length = 0;
    const short answer = AskPartner(*partner, m_partnerTick, TrackRunning, scratch, length);
    if (answer != 1 && answer != 2)
        return answer;
    if (heldHandling && m_held)
        AppendRelease(out);
    if (out.length + length > out.maxBytes) {
        if (fitted)
            *fitted = FALSE;
        return 0;
    }
    TrackNote(scratch);
    out.Append(scratch, length);
    return answer;
}

short CDirectionTrack::FireTrigger(DWORD songTick, Output& out)
{
    m_triggerTick = songTick;
    // A stop hands out the release notes together with the note-offs of the
    // notes this part tracks and of the partner's slots; the re-attacked
    // notes leave room for those, so a stop can end every note it leaves.
    const int stopRoom = 3 * (m_activeNotes + (m_partnerMode != 0 ? kNoteSlots : 0));
    out.count = short(out.count + EmitHeldNotes(out.buffer, out.length, out.Capacity() - stopRoom));
    m_held = 1;
    AdvanceSilently(songTick);
    m_playState = m_partnerMode == 4 ? TrackPartnerFirst : TrackRunning;
    return ResultByCount(out.count);
}

short CDirectionTrack::NoteModes(DWORD songTick, Output& out, CTrack* partner)
{
    const DWORD grid = m_grid ? m_grid : 240;
    if (m_playState == TrackTriggerPending) {
        if (m_held)
            return 0;
        if (m_directionMode == 1 || m_directionMode == 3)
            return FireTrigger(songTick, out);
        const DWORD remainder = grid - songTick % grid;
        if (m_waiting) {
            if (remainder < m_waitRemainder)
                return 0;
            m_waiting = 0;
            return FireTrigger(songTick, out);
        }
        // Measured from now: the current message may itself be a note-on far ahead.
        const unsigned long long gridPoint = static_cast<unsigned long long>(songTick) + remainder;
        if (GetNextNoteTick() <= gridPoint) {
            // The pattern's own next note comes before the grid point.
            m_playState = TrackRunning;
            return 0;
        }
        if (m_partnerMode == 1 || m_partnerMode == 4) {
            if (partner && partner->GetNextNoteTick() <= gridPoint) {
                m_playState = TrackPartnerFirst;
                return 0;
            }
            return FireTrigger(songTick, out);
        }
        if (remainder != grid) {
            m_waiting = 1;
            m_waitRemainder = remainder;
            return 0;
        }
        return FireTrigger(songTick, out);
    }
    if (m_playState == TrackRunning || m_playState == TrackPartnerFirst) {
        switch (m_partnerMode) {
        case 0:
            PlayOwnEvents(songTick, out, TRUE);
            break;
        case 1:
            PlayOwnEvents(songTick, out, FALSE);
            if (IsLatched())
                PartnerSilent(partner);
            else
                PartnerAudible(partner, out, TRUE, nullptr);
            break;
        case 2:
            LatchedPartnerOrOwn(songTick, out, partner);
            break;
        default:
            if (m_playState == TrackPartnerFirst) {
                PartnerInFront(songTick, out, partner);
            } else {
                PlayOwnEvents(songTick, out, FALSE);
                PartnerSilent(partner);
            }
            break;
        }
        return ResultByCount(out.count);
    }
    AdvanceRecording(songTick);
    if (m_partnerMode != 0)
        PartnerSilent(partner);
    return ResultByCount(out.count);
}

// Partner mode 2: a latched deck hands the sound to its partner and lets its
// own pattern run silently; otherwise it plays itself and keeps the partner quiet.
void CDirectionTrack::LatchedPartnerOrOwn(DWORD songTick, Output& out, CTrack* partner)
{
    if (IsLatched()) {
        BOOL fitted = TRUE;
        PartnerAudible(partner, out, FALSE, &fitted);
        if (fitted)
            AdvanceSilently(songTick);
        return;
    }
    PlayOwnEvents(songTick, out, FALSE);
    PartnerSilent(partner);
}

// The partner sounded first: the deck's own first message silences it.
void CDirectionTrack::PartnerInFront(DWORD songTick, Output& out, CTrack* partner)
{
    while (m_nextTick <= songTick && m_ended != 1) {
        if (!HeldHandling(songTick, out))
            break;
        if (partner)
            out.count = short(out.count + partner->FlushNotes(out.length, out.buffer, out.Capacity()));
        m_playState = TrackRunning;
        ForceTrackChannel();
        if (out.Full())
            break;
        AppendOwn(out);
        NextEvent();
    }
    if (m_playState != TrackRunning)
        PartnerAudible(partner, out, TRUE, nullptr);
}

short CDirectionTrack::PhraseModes(DWORD songTick, Output& out, CTrack* partner, CTrack* phrase)
{
    if ((m_recapture || songTick >= m_nextTick) && phrase)
        CapturePhrase(songTick, *phrase);
    if (m_partnerMode != 0 && !IsLatched())
        PartnerSilent(partner);
    if (m_playState == TrackTriggerPending) {
        if (!phrase)
            return 0;
        if (m_directionMode == 6 || m_directionMode == 8) {
            const DWORD grid = m_grid ? m_grid : 240;
            const DWORD remainder = grid - songTick % grid;
            if (!m_waiting) {
                m_waiting = 1;
                m_waitRemainder = remainder;
                return 0;
            }
            if (remainder <= m_waitRemainder)
                return 0;
            m_waiting = 0;
        }
        const BOOL toggles = m_directionMode == 7 || m_directionMode == 8;
        if (toggles && m_stopLetsRing == 0 && phrase->GetPlayState() == TrackRunning) {
            phrase->SetPlayState(TrackStopPending);
            return 3;
        }
        phrase->SetPlayState(TrackRunning);
        phrase->Start(songTick);
        if (m_directionMode == 5 || m_directionMode == 7)
            m_playState = TrackRunning;
        return 3;
    }
    if (m_playState == TrackRunning) {
        if (!IsLatched() || m_partnerMode == 0)
            return 3;
        return PartnerAudible(partner, out, TRUE, nullptr);
    }
    return 0;
}

// Cuts the next phrase (the events up to a gap of at least the phrase gap)
// into the phrase player's pattern. A phrase never spans more than one pass
// of a looping pattern, so a pattern without such a gap still ends its
// phrase, and it ends where the phrase player's pattern has no more room.
void CDirectionTrack::CapturePhrase(DWORD songTick, CTrack& phrase)
{
    m_recapture = 0;
    m_phrasePrevious = m_phraseStart = m_nextTick;
    CMemMidiFile* pattern = phrase.GetPattern();
    if (!pattern)
        return;
    pattern->SeekToBegin();
    if (!pattern->HasRoom(4))
        return;
    phrase.ClearPattern();
    const DWORD onePass = m_loopLength;
    while (m_ended != 1 && m_nextTick - m_phrasePrevious < m_phraseGap) {
        if (onePass > 0 && m_nextTick - m_phraseStart >= onePass)
            break;
        if (!pattern->HasRoom(kMaxEventBytes))
            break;
        ForceTrackChannel();
        pattern->WriteEvent(m_nextTick - m_phraseStart, m_message);
        m_phrasePrevious = m_nextTick;
        NextEvent();
    }
    pattern->FinishTrack();
    phrase.SetLoopLength(m_phrasePrevious - m_phraseStart);
    if (m_playState == TrackRunning) {
        phrase.SetLoopStart(songTick);
        m_playState = TrackTriggerPending;
    }
}

short CDirectionTrack::StraightModes(DWORD songTick, Output& out, CTrack* partner)
{
    if (m_playState == TrackIdle) {
        AdvanceSilently(songTick);
        PartnerSilent(partner);
        return 0;
    }
    switch (m_partnerMode) {
    case 0:
        PlayStraight(songTick, out, nullptr);
        break;
    case 1:
        PlayStraight(songTick, out, nullptr);
        if (!IsLatched())
            PartnerAudible(partner, out, FALSE, nullptr);
        break;
    case 2:
        if (IsLatched()) {
            LatchedPartnerOrOwn(songTick, out, partner);
        } else {
            PlayStraight(songTick, out, nullptr);
            PartnerSilent(partner);
        }
        break;
    case 4:
    case 5:
        PlayStraight(songTick, out, partner);
        StraightPartner(out, partner);
        break;
    default:
        break;
    }
    return ResultByCount(out.count);
}

// Plays due messages as they come; with a partner in front (play state 6)
// each message silences the partner first.
void CDirectionTrack::PlayStraight(DWORD songTick, Output& out, CTrack* partner)
{
    while (m_nextTick <= songTick && m_ended != 1) {
        if (out.Full())
            break;
        ForceTrackChannel();
        AppendOwn(out);
        if (m_playState == TrackTriggerPending)
            m_playState = TrackRunning;
        if (partner && m_playState == TrackPartnerFirst) {
            partner->SetPlayState(TrackIdle);
            out.count = short(out.count + partner->FlushNotes(out.length, out.buffer, out.Capacity()));
            m_playState = TrackRunning;
        }
        NextEvent();
    }
}

// Partner modes 4 and 5: a deck that played nothing yet lets its partner sound.
void CDirectionTrack::StraightPartner(Output& out, CTrack* partner)
{
    if (!partner)
        return;
    short partnerState = TrackIdle;
    if (m_playState == TrackTriggerPending) {
        m_playState = TrackPartnerFirst;
        partnerState = TrackRunning;
    }
    BYTE scratch[kMessageBufferBytes];
    short length = 0;
    const short answer = AskPartner(*partner, m_partnerTick, partnerState, scratch, length);
    if (m_playState == TrackPartnerFirst && (answer == 1 || answer == 2) && out.length + length <= out.Capacity())
        out.Append(scratch, length);
}
