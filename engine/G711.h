#pragma once
// ITU-T G.711 u-law and A-law with 16-bit linear values.
#include <cstdint>

uint8_t LinearToULaw(int linear);
uint8_t LinearToALaw(int linear);
int ULawToLinear(uint8_t code);
int ALawToLinear(uint8_t code);

// The 16-bit value the encoders receive for a left-aligned engine sample:
// (sample >> 16) + 8, held at 32767 so that rounding cannot wrap the sign.
int RoundedLinear16(int32_t sample);
