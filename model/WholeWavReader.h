#pragma once
// Reads a whole sound file into memory as a sample data block: bytes 0..255
// hold the block header (see SampleBlock), the file's bytes follow from byte
// 256. A RIFF WAVE file's "fmt " and "data" chunks are found wherever they
// are; anything else is taken as raw unsigned 8-bit mono at 11,025 Hz.
#include <cstdio>
#include <vector>

#include "mfc/WinTypes.h"

// The block's size (file length + 256), or 0 when the file cannot be read
// whole or is a RIFF file without usable format and data chunks. The PCM
// length is never more than the bytes actually read.
DWORD ReadWaveFile(std::FILE* file, std::vector<BYTE>& block);
