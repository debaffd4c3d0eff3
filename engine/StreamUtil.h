#pragma once
// Stream helpers of the file handlers.
#include <cstdint>
#include <cstdio>

// Gives a stream just opened, before any reading or writing, a 64 KiB
// buffer so that sample transfers cost few system calls. Returns the stream;
// a null stream is passed through. Close such a stream with CloseStream.
FILE* WithSampleBuffer(FILE* stream);

// fclose that also frees a buffer WithSampleBuffer gave the stream; true
// when the stream closed cleanly.
bool CloseStream(FILE* stream);

// Size in bytes of the stream's file; -1 when it cannot be learnt.
long StreamFileSize(FILE* stream);

// Bytes between the stream's position and the end of its file; -1 when unknown.
long StreamBytesLeft(FILE* stream);

// Moves n bytes on (seeking, or reading on streams that cannot seek); false
// when the stream ends first, leaving it at the end.
bool SkipStreamBytes(FILE* stream, uint32_t n);

// Reads exactly n bytes; false when the stream ends first.
bool ReadStreamBytes(FILE* stream, void* bytes, size_t n);

// Samples a data chunk of `bytes` holds at `size` bytes per sample, held to
// what the file really has after the current position and to the int range.
int32_t DataChunkSamples(FILE* stream, uint32_t bytes, int size);
