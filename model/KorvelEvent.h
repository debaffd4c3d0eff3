#pragma once
// One timed event of a recorded performance; also the holder of a deck's
// state word inside the trigger engine.
#include "mfc/Object.h"
#include "model/SessionEventType.h"

class CArchive;

class CKorvelEvent : public CObject {
    DECLARE_SERIAL(CKorvelEvent)
public:
    CKorvelEvent() = default;
    CKorvelEvent(DWORD time, WORD type, WORD deck, WORD state);
    CKorvelEvent(DWORD time, WORD type, double value);
    CKorvelEvent(DWORD time, WORD type, WORD deck, double value);
    // Copies the payload and time; the copy is valid whatever the other is.
    CKorvelEvent(const CKorvelEvent& other);
    CKorvelEvent& operator=(const CKorvelEvent&) = delete;

    // Record of 20 bytes: WORD version, DWORD time, WORD type, WORD deck,
    // WORD state, double value. A load that meets another version reads only
    // the version word and leaves the event invalid.
    void Serialize(CArchive& ar) override;

    DWORD GetTime() const { return m_time; }
    void SetTime(DWORD time) { m_time = time; }
    WORD GetType() const { return m_type; }
    WORD GetDeck() const { return m_deck; }
    void SetDeck(WORD deck) { m_deck = deck; }
    WORD GetState() const { return m_state; }
    double GetValue() const { return m_value; }
    void SetValue(double value) { m_value = value; }
    void Set(DWORD time, WORD type, WORD deck, WORD state);
    BOOL IsDeckEvent() const { return IsDeckEventType(m_type); }
    BOOL IsValid() const { return m_valid; }
    WORD GetVersion() const { return m_version; }
    // The value as a float: a value beyond the float range (only a damaged
    // file holds one) is held at the largest float, a NaN reads as 0.0.
    float GetFloatValue() const;
    // A Tempo event of value 0.0 ends a performance.
    BOOL IsEndMarker() const { return m_type == SessionEventType::Tempo && m_value == 0.0; }

    // State word bits. The latched, suspended and transposed bits change
    // only while the playing bit is set.
    void SetPlaying() { m_state |= DeckPlaying; }
    void ClearStateLowByte() { m_state &= 0xFF00; }
    void ClearState() { m_state &= WORD(~(0xFF | DeckLoaded | DeckSelected)); }
    void SetLatched() { SetWhilePlaying(DeckLatched, true); }
    void ClearLatched() { SetWhilePlaying(DeckLatched, false); }
    void SetSuspended() { SetWhilePlaying(DeckSuspended, true); }
    void ClearSuspended() { SetWhilePlaying(DeckSuspended, false); }
    void SetTransposed() { SetWhilePlaying(DeckTransposed, true); }
    void ClearTransposed() { SetWhilePlaying(DeckTransposed, false); }
    void SetKeyHeld() { m_state |= DeckKeyHeld; }
    void ClearKeyHeld() { m_state &= WORD(~DeckKeyHeld); }
    void SetLoaded() { m_state |= DeckLoaded; }
    void ClearLoaded() { m_state &= WORD(~DeckLoaded); }
    void SetSelected() { m_state |= DeckSelected; }
    void ClearSelected() { m_state &= WORD(~DeckSelected); }
    BOOL IsPlaying() const { return Bit(DeckPlaying); }
    BOOL IsLatched() const { return Bit(DeckLatched); }
    BOOL IsSuspended() const { return Bit(DeckSuspended); }
    BOOL IsTransposed() const { return Bit(DeckTransposed); }
    BOOL IsKeyHeld() const { return Bit(DeckKeyHeld); }
    BOOL IsLoaded() const { return Bit(DeckLoaded); }
    BOOL IsSelected() const { return Bit(DeckSelected); }

    // Display state 1-9 of the state word, as the screens draw a deck.
    int GetCategory() const { return StateCategory(m_state); }
    static int StateCategory(WORD state);

private:
    BOOL Bit(WORD bit) const { return (m_state & bit) != 0; }
    void SetWhilePlaying(WORD bit, bool on) {
        if (!IsPlaying()) return;
        m_state = on ? WORD(m_state | bit) : WORD(m_state & ~bit);
    }

    WORD m_version = 1;
    BOOL m_valid = 1;
    WORD m_type = 0;
    WORD m_deck = 0;
    WORD m_state = 0;
    double m_value = 0.0;
    DWORD m_time = 0;
};
