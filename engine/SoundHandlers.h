#pragma once
// Operations of the individual sound-file handlers, as the handler table
// names them.
#include <cstdint>

#include "engine/AudioObject.h"

// WAV
AudioError WavStartRead(AudioObject* object);
int WavRead(AudioObject* object, int32_t* samples, int count);
AudioError WavStartWrite(AudioObject* object);
int WavWrite(AudioObject* object, const int32_t* samples, int count);
AudioError WavStopWrite(AudioObject* object);
AudioError WavWriteHeader(AudioObject* object, uint32_t dataBytes, bool quiet);

// AIFF and uncompressed AIFC
AudioError AiffStartRead(AudioObject* object);
int AiffRead(AudioObject* object, int32_t* samples, int count);
AudioError AiffStopRead(AudioObject* object);
AudioError AiffStartWrite(AudioObject* object);
int AiffWrite(AudioObject* object, const int32_t* samples, int count);
AudioError AiffStopWrite(AudioObject* object);
AudioError AiffWriteHeader(AudioObject* object, uint32_t frames);
// Rate from 10 stream bytes; sets the object's status to 7 (and returns 0)
// when fewer than 10 bytes can be read.
double ReadIeeeExtended(AudioObject* object);
void WriteIeeeExtended(AudioObject* object, double value);
void DoubleToIeeeExtended(double value, unsigned char bytes[10]);
double IeeeExtendedToDouble(const unsigned char bytes[10]);

// Sun/NeXT au
AudioError AuStartRead(AudioObject* object);
int AuRead(AudioObject* object, int32_t* samples, int count);
AudioError AuStartWrite(AudioObject* object);
int AuWrite(AudioObject* object, const int32_t* samples, int count);
AudioError AuStopWrite(AudioObject* object);
AudioError AuWriteHeader(AudioObject* object, uint32_t dataBytes);
int AuNextCode(AudioObject* object, unsigned char* code);

// IRCAM
AudioError IrcamStartRead(AudioObject* object);
AudioError IrcamStartWrite(AudioObject* object);
void IrcamReadCodes(AudioObject* object, const unsigned char* header);

// Memory
AudioError MemStartRead(AudioObject* object);
AudioError MemStartWrite(AudioObject* object);
int MemRead(AudioObject* object, int32_t* samples, int count);
int MemWrite(AudioObject* object, const int32_t* samples, int count);

