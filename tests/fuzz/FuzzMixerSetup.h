#pragma once
// The mixer around the preset fuzzers: stand-in services, the effect pool,
// and a short run of a loaded preset through the effect chain, so that
// values read from a file reach the code that uses them.
#include <cstddef>
#include <cstdint>

class CRealTimeDSPMaster;

// Once per process: services, pool and a clean chain.
void FuzzMixerStart();

// Forgets every preset, slot and flag of the chain.
void FuzzChainReset();

// Loads the preset into preset table 0, switches it on, moves the pad to
// (x, y) and processes a few blocks of a test signal.
void FuzzPlayPreset(CRealTimeDSPMaster& master, uint16_t x, uint16_t y);

// The bank's millisecond clock, in the fuzzer's hand so that runs repeat.
void FuzzSetClock(uint32_t ms);

// Processes a few blocks through whatever the chain holds now.
void FuzzProcessBlocks(int blocks);

// Writes bytes to this process's scratch file and returns its path (null
// when it cannot be written).
const char* FuzzScratchFile(const uint8_t* data, size_t size);
