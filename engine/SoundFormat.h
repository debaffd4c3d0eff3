#pragma once
// The sound-file handler table, kind detection, the shared sample reader and
// writer of the file handlers, and byte-order helpers for header code.
#include <cstdint>

#include "engine/AudioObject.h"

// One handler: the names it is found under and its six operations. A null
// operation means the handler has nothing to do there.
struct SoundFormat {
    const char* const* names;  // ended by a null pointer
    int32_t flags;             // 2 in every entry
    AudioError (*startRead)(AudioObject* object);
    int (*read)(AudioObject* object, int32_t* samples, int count);  // samples delivered
    AudioError (*stopRead)(AudioObject* object);
    AudioError (*startWrite)(AudioObject* object);
    // Returns the samples written; on a failure sets the object's status.
    int (*write)(AudioObject* object, const int32_t* samples, int count);
    AudioError (*stopWrite)(AudioObject* object);
};

// In search order, ended by an entry with null names.
extern const SoundFormat SoundFormatTable[];

AudioError SoundFileStartRead(AudioObject* object);
AudioError FindSoundFormat(AudioObject* object);
int SoundNameCompare(const char* a, const char* b);
AudioError SoundNoOp(AudioObject* object);

// Shared sample reader/writer: RawRead returns the samples delivered,
// RawWrite the samples written (fewer on a write failure or unsupported form,
// with the object's status set).
int RawRead(AudioObject* object, int32_t* samples, int count);
int RawWrite(AudioObject* object, const int32_t* samples, int count);
int RawAtEnd(const AudioObject* object);

// Header fields in explicit byte order. Readers return 0 bits for bytes past
// the end of the stream (test feof/ferror); writers set status 6 and call
// SoundFail when the stream reports an error.
uint16_t ReadLe16(AudioObject* object);
uint16_t ReadBe16(AudioObject* object);
uint32_t ReadLe32(AudioObject* object);
uint32_t ReadBe32(AudioObject* object);
void WriteLe16(AudioObject* object, uint16_t value);
void WriteBe16(AudioObject* object, uint16_t value);
void WriteLe32(AudioObject* object, uint32_t value);
void WriteBe32(AudioObject* object, uint32_t value);

// Values in machine order, swapped when the object's swap flag is set.
uint32_t ReadSample32(AudioObject* object);
uint16_t ReadSample16(AudioObject* object);
void WriteSample16(AudioObject* object, int32_t value);
void WriteSample24(AudioObject* object, int32_t value);
void WriteSample32(AudioObject* object, int32_t value);
float ReadFloat(AudioObject* object);
void WriteFloat(AudioObject* object, float value);
double ReadDouble(AudioObject* object);
void WriteDouble(AudioObject* object, double value);

uint16_t SwapBytes16(uint16_t value);
uint32_t SwapBytes32(uint32_t value);
float SwapFloat(float value);
double SwapDouble(double value);
void ReverseBytes(void* bytes, int count);

// Message hooks; they ignore their text.
void SoundReport(const char* message);
void SoundWarn(const char* message);
void SoundFail(const char* message);

// A sample or header write that did not reach the file: reports the
// disk-full text, sets status 6, marks the save failed and returns 6.
AudioError SoundWriteFailed(AudioObject* object);

// True on a little-endian machine.
bool MachineIsLittleEndian();
