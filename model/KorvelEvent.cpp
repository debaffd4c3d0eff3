/*
 * Builds, stores, loads and classifies one timed event. Loading decides validity by the stored
 * version word, and the state word's bits are reduced by StateCategory to a number from 1 to 9.
 */
#include "model/KorvelEvent.h"

#include "mfc/Archive.h"

#include <algorithm>
#include <cfloat>

IMPLEMENT_SERIAL(CKorvelEvent, CObject, 1)

CKorvelEvent::CKorvelEvent(DWORD time, WORD type, WORD deck, WORD state)
    : m_type(type), m_deck(deck), m_state(state), m_time(time) {}

CKorvelEvent::CKorvelEvent(DWORD time, WORD type, double value)
    : m_type(type), m_value(value), m_time(time) {}

CKorvelEvent::CKorvelEvent(DWORD time, WORD type, WORD deck, double value)
    : m_type(type), m_deck(deck), m_value(value), m_time(time) {}

CKorvelEvent::CKorvelEvent(const CKorvelEvent& other)
    : CObject(),
      m_type(other.m_type),
      m_deck(other.m_deck),
      m_state(other.m_state),
      m_value(other.m_value),
      m_time(other.m_time) {}

// Leaves m_value alone, so an event reused through here keeps its former value.
void CKorvelEvent::Set(DWORD time, WORD type, WORD deck, WORD state) {
    m_time = time;
    m_type = type;
    m_deck = deck;
    m_state = state;
}

void CKorvelEvent::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        m_version = 1;
        ar << m_version << m_time << m_type << m_deck << m_state << m_value;
        return;
    }
    // Cleared before the first read, so an exception or a version mismatch leaves the event
    // invalid.
    m_valid = 0;
    WORD version = 0;
    ar >> version;
    if (version != m_version) return;
    ar >> m_time >> m_type >> m_deck >> m_state >> m_value;
    m_valid = 1;
}

float CKorvelEvent::GetFloatValue() const {
    // Only a NaN differs from itself, and std::clamp would let it through.
    if (m_value != m_value) return 0.0f;
    return float(std::clamp(m_value, -double(FLT_MAX), double(FLT_MAX)));
}

int CKorvelEvent::StateCategory(WORD state) {
    if (!(state & DeckPlaying)) {
        const bool loaded = (state & DeckLoaded) != 0;
        const bool selected = (state & DeckSelected) != 0;
        return 6 + (loaded ? 1 : 0) + (selected ? 2 : 0);
    }
    // A held key outranks the latch: 5 if suspended, else 1. Without it, latched alone gives 2,
    // latched and transposed 4, and other mixes, such as latched and suspended, 3.
    const WORD bits = state & (DeckLatched | DeckSuspended | DeckTransposed | DeckKeyHeld);
    if (bits & DeckKeyHeld) return (bits & DeckSuspended) ? 5 : 1;
    if (bits == DeckLatched) return 2;
    if (bits == (DeckLatched | DeckTransposed)) return 4;
    return 3;
}
