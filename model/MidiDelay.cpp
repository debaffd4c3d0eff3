/*
 * Saves and loads the delay settings as one flat run of fields, so both branches must keep the
 * same order.
 */
#include "model/MidiDelay.h"

#include "mfc/Archive.h"

IMPLEMENT_SERIAL(CMidiDelay, CObject, 9)

CMidiDelay::CMidiDelay() = default;

void CMidiDelay::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_version << m_integerSetting << m_floatSetting << m_wordSetting << m_length;
        for (SHORT w : m_channelWords) ar << w;
        ar << WORD(m_closingValue1) << WORD(m_closingValue2) << m_closingValue3;
        return;
    }
    ar >> m_version >> m_integerSetting >> m_floatSetting >> m_wordSetting >> m_length;
    for (SHORT& w : m_channelWords) ar >> w;
    // Two closing values are LONG in memory but 16 bits in the record: a stored -1 comes back as
    // 65535.
    WORD closing1 = 0, closing2 = 0;
    ar >> closing1 >> closing2 >> m_closingValue3;
    m_closingValue1 = closing1;  // widened without sign
    m_closingValue2 = closing2;
    m_closingValue3Copy = m_closingValue3;
}
