// MIDI events: inline and long messages, status and channel.
#include "model/MidiEvent.h"

#include <cstring>

IMPLEMENT_SERIAL(CMidiEvent, CObject, 9)
IMPLEMENT_SERIAL(CMidiEventList, CObArray, 9)

CMidiEvent::CMidiEvent(DWORD tick, short length, const BYTE* bytes) : m_tick(tick)
{
    SetData(length, bytes);
}

CMidiEvent::~CMidiEvent()
{
    ReleaseLongData();
}

void CMidiEvent::ReleaseLongData()
{
    ReturnPoolBlock(m_longData);
    m_longData = nullptr;
}

// Up to three bytes are kept inline and longer messages in a pool block; a non-null m_longData
// tells them apart. The old block is released first, so bytes must not point into it.
void CMidiEvent::SetData(short length, const BYTE* bytes)
{
    ReleaseLongData();
    // Stays 0 if the pool has no block, which leaves an empty event.
    m_length = 0;
    if (length <= 0)
        return;
    if (length <= 3) {
        std::memcpy(m_bytes, bytes, length);
    } else {
        m_longData = static_cast<BYTE*>(TakePoolBlock(length));
        if (!m_longData)
            return;
        std::memcpy(m_longData, bytes, length);
    }
    m_length = length;
}

void CMidiEvent::GetData(short& length, BYTE* buffer) const
{
    length = m_length;
    if (m_length > 0)
        std::memcpy(buffer, m_longData ? m_longData : m_bytes, m_length);
}

void CMidiEvent::Copy(const CMidiEvent& other)
{
    // Copying a long event onto itself would release the block before reading from it.
    if (&other == this)
        return;
    m_tick = other.m_tick;
    SetData(other.m_length, other.m_longData ? other.m_longData : other.m_bytes);
}

BYTE CMidiEvent::MessageByte(int index) const
{
    return m_longData ? m_longData[index] : m_bytes[index];
}

BYTE CMidiEvent::GetStatus() const
{
    const BYTE status = MessageByte(0);
    // Channel messages lose their channel, so 0x93 gives 0x90, while 0xF8 is returned whole.
    return status > 0xF0 ? status : BYTE(status & 0xF0);
}

BYTE CMidiEvent::GetChannel() const
{
    const BYTE status = MessageByte(0);
    // 0x93 gives channel 3; statuses above 0xF0 have no channel and give 0xFF.
    return status > 0xF0 ? BYTE(0xFF) : BYTE(status & 0x0F);
}
