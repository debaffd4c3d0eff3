// The pattern player's stored record.
#include "model/Track.h"

#include "mfc/Archive.h"
#include "mfc/Exceptions.h"

// Stores or loads the pattern followed by its loop, channel and note-off settings; both branches
// must keep the same field order and widths, and swing, time offset and beats per bar stay outside
// the record.
void CTrack::Serialize(CArchive& ar)
{
    if (!m_pattern)
        AfxThrowMemoryException();
    if (ar.IsStoring()) {
        m_pattern->Serialize(ar);
        ar << BYTE(m_channel) << BYTE(m_loop) << DWORD(m_loopLength) << BYTE(m_channelOverride) << m_reserved
           << BYTE(m_noteOffsRing) << BYTE(m_stopLetsRing);
        return;
    }
    // Set again only after the last field, so an exception on the way leaves the player marked as
    // not loaded.
    m_loaded = 0;
    m_pattern->Serialize(ar);
    BYTE channel = 0, loop = 0, channelOverride = 0, noteOffsRing = 0, stopLetsRing = 0;
    DWORD loopLength = 0;
    WORD reserved = 0;
    ar >> channel >> loop >> loopLength >> channelOverride >> reserved >> noteOffsRing >> stopLetsRing;
    m_channel = BYTE(channel & 0x0F);
    m_loop = loop;
    m_loopLength = loopLength;
    m_channelOverride = channelOverride;
    m_reserved = reserved;
    m_noteOffsRing = noteOffsRing;
    m_stopLetsRing = stopLetsRing;
    m_loaded = 1;
}
