#pragma once
// Finishing a sound file being written: the one sequence the file writers
// share, and the field patches of a file opened for update.
#include <cstdint>

#include "engine/AudioObject.h"

// Flushes the samples, runs `rewrite` (which seeks to each field it writes),
// flushes again and puts the stream back where it was, so a later write
// still lands after the samples. Any failure is reported as a failed write.
AudioError FinishFileHeader(AudioObject* object, AudioError (*rewrite)(AudioObject*));

// Overwrites one 32-bit field at a byte offset of the file.
void PatchLe32(AudioObject* object, long at, uint32_t value);
void PatchBe32(AudioObject* object, long at, uint32_t value);

// A size field that grows by what the file grew since `sizeAtOpen` (the file's
// size when it was opened); unchanged when the file did not grow.
uint32_t GrownSize(uint32_t field, long sizeAtOpen, long sizeNow);

// Sample room of a file opened for update whose sound data ends at byte
// `dataEnd` (pad byte included): the data's samples when other chunks follow
// it, -1 (no bound) when the data ends the file.
int32_t RoomBeforeLaterChunks(const AudioObject* object, int64_t dataEnd, long fileBytes);

// RawWrite bounded by `room` samples (-1: unbounded). Samples past the room
// would overwrite the chunks after the data: the ones that fit are written
// and the write fails with status 6.
int WriteWithinRoom(AudioObject* object, const int32_t* samples, int count, int32_t room);
