#pragma once
// Packing small integers into a byte buffer (MIDI messages).
#include "mfc/WinTypes.h"

// Stores the low byte of each of the count following int arguments into
// buffer, in order.
void PackBytes(BYTE* buffer, int count, ...);
