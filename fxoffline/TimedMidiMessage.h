#pragma once
// One MIDI message with its time in ticks (480 per beat), as the MIDI
// renders collect a pattern's messages before writing them back in order.
#include "mfc/WinTypes.h"

struct TimedMidiMessage {
    TimedMidiMessage() = default;
    TimedMidiMessage(int at, BYTE statusByte, BYTE first, BYTE second)
        : time(at), status(statusByte), data1(first), data2(second)
    {
    }

    int time = 0;
    BYTE status = 0;  // status nibble and channel
    BYTE data1 = 0;
    BYTE data2 = 0;
};
