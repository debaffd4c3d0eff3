#pragma once
// Helpers of the pattern tests: streams built from event lists, their bytes,
// and the messages a player hands out.
#include <initializer_list>
#include <vector>

#include "mfc/WinTypes.h"
#include "model/MemMidiFile.h"

struct PatternEvent {
    DWORD tick;
    BYTE status;
    BYTE data1;
    BYTE data2;
};

// Resets the stream, writes the events in order and finishes it.
void WritePattern(CMemMidiFile& stream, std::initializer_list<PatternEvent> events);
// The stream's data bytes.
std::vector<BYTE> StreamBytes(CMemMidiFile& stream);
// Replaces the stream's data by raw bytes (as if written so).
void SetStreamBytes(CMemMidiFile& stream, const std::vector<BYTE>& bytes);

// One 3-byte message handed out by a player.
struct Message {
    BYTE status;
    BYTE key;
    BYTE velocity;
    bool operator==(const Message&) const = default;
};
std::vector<Message> Messages(const BYTE* buffer, short length);

// Shorthands for note messages of channel 0.
inline PatternEvent On(DWORD tick, BYTE key, BYTE velocity = 100) { return {tick, 0x90, key, velocity}; }
inline PatternEvent Off(DWORD tick, BYTE key, BYTE velocity = 0) { return {tick, 0x80, key, velocity}; }
