#pragma once
// Conversion of the mixer's 16-bit stereo blocks into the sample types of an
// ASIO driver's channel buffers. Platform-free.
#include "mfc/WinTypes.h"
#include "sdk/asio/AsioTypes.h"

// Bytes per sample of a supported output type: 2 for the 16-bit types, 4 for
// the 32-bit integer types (plain and 16-, 18-, 20- and 24-bit aligned, both
// byte orders); 0 for any other type.
LONG AsioSampleBytes(ASIOSampleType type);

// The 32-bit (or 16-bit) sample word that carries the 16-bit sample v in the
// given type, in host byte order before any swap: a plain 32-bit type gets
// v x 65537 (full scale; -32768 gives the most negative word), an
// NN-bit-aligned type gets v scaled to NN bits in its low bits,
// sign-extended.
LONG AsioSampleWord(ASIOSampleType type, SHORT v);

// Writes `frames` interleaved stereo frames into the left and right channel
// buffers, starting `startFrame` frames into each, in the channel's type and
// byte order. The type must be supported.
void AsioWriteFrames(ASIOSampleType type, const SHORT* interleaved, LONG frames, void* left, void* right,
                     LONG startFrame);
