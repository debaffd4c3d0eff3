// The legacy step track: reset and stored record.
#include "model/BreakTrack.h"

#include <cstring>

#include "mfc/Archive.h"

// Resets the step track and stores or loads its settings and steps after the base track's record.
IMPLEMENT_SERIAL(CBreakTrack, CTrack, 9)

void CBreakTrack::Reset()
{
    m_first = m_third = 0;
    m_second = 0;
    std::memset(m_steps, 0, sizeof m_steps);
}

void CBreakTrack::Serialize(CArchive& ar)
{
    CTrack::Serialize(ar);
    if (ar.IsStoring()) {
        ar << BYTE(m_first) << BYTE(m_third) << m_second;
        ar.Write(m_steps, sizeof m_steps);
        return;
    }
    if (!IsLoaded())
        return;
    // The record holds one byte for each of these DWORD members, so they are read through BYTE
    // temporaries.
    BYTE first = 0, third = 0;
    ar >> first >> third >> m_second;
    ar.EnsureRead(m_steps, sizeof m_steps);
    m_first = first;
    m_third = third;
}
