#pragma once
// One MIDI message with its time in ticks (480 per beat), as the MIDI
// renders collect a pattern's messages before writing them back in order.
#include "mfc/WinTypes.h"

struct TimedMidiMessage {
    TimedMidiMessage() = default;
    TimedMidiMessage(int time, BYTE status, BYTE data1, BYTE data2)
        : time(time), status(status), data1(data1), data2(data2)
    {
    }

    int time = 0;
    BYTE status = 0;  // status nibble and channel
    BYTE data1 = 0;
    BYTE data2 = 0;
};
