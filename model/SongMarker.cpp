/*
 * Moves a marker to and from an archive, writing the version first so a load can check it.
 */
#include "model/SongMarker.h"

#include "mfc/Archive.h"

IMPLEMENT_SERIAL(CSongMarker, CObject, 1)

void CSongMarker::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        m_version = 1;
        ar << m_version << m_position << m_name;
        return;
    }
    WORD version = 0;
    ar >> version;
    if (version != m_version) return;
    ar >> m_position >> m_name;
}
