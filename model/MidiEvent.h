#pragma once
// One MIDI channel message with its time in ticks, and the (unused) array
// class of the same family.
#include "mfc/Arrays.h"
#include "mfc/Object.h"
#include "model/TrackPool.h"

class CMidiEvent : public CObject {
    DECLARE_SERIAL(CMidiEvent)
public:
    DECLARE_POOL_BLOCK_OPERATORS()

    CMidiEvent() = default;
    CMidiEvent(DWORD tick, short length, const BYTE* bytes);
    ~CMidiEvent() override;
    CMidiEvent(const CMidiEvent&) = delete;
    CMidiEvent& operator=(const CMidiEvent&) = delete;

    // Up to 3 bytes stay inline (bytes beyond the length keep their values);
    // longer messages get a buffer of the current pool. Without one (or with
    // a negative length) the event is left without message bytes.
    void SetData(short length, const BYTE* bytes);
    // Copies all message bytes to the caller's buffer.
    void GetData(short& length, BYTE* buffer) const;
    // Tick and message bytes of the other event; a long message gets its own buffer.
    void Copy(const CMidiEvent& other);

    DWORD GetTime() const { return m_tick; }
    void SetTime(DWORD tick) { m_tick = tick; }
    short GetLength() const { return m_length; }

    // Status AND 0xF0; a system status above 0xF0 whole.
    BYTE GetStatus() const;
    // Status AND 0x0F; 0xFF for a system status above 0xF0.
    BYTE GetChannel() const;
    BYTE GetData1() const { return MessageByte(1); }
    BYTE GetData2() const { return MessageByte(2); }

    // The setters edit the inline bytes only.
    void SetStatus(BYTE status) { m_bytes[0] = BYTE((m_bytes[0] & 0x0F) | (status & 0xF0)); }
    void SetChannel(BYTE channel) { m_bytes[0] = BYTE((m_bytes[0] & 0xF0) | (channel & 0x0F)); }
    void SetStatusByte(BYTE status) { m_bytes[0] = status; }
    void SetData1(BYTE data) { m_bytes[1] = data; }
    void SetData2(BYTE data) { m_bytes[2] = data; }

private:
    BYTE MessageByte(int index) const;
    void ReleaseLongData();

    BYTE m_bytes[3] = {0, 0, 0};
    BYTE* m_longData = nullptr;
    DWORD m_tick = 0;
    short m_length = 0;
};

// Array of events; it adds nothing to the object array.
class CMidiEventList : public CObArray {
    DECLARE_SERIAL(CMidiEventList)
public:
    CMidiEventList() = default;
};
