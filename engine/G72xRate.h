#pragma once
// The tables that set one ADPCM rate apart, and the per-sample coder steps
// every rate runs with them.
#include "engine/G72x.h"

struct G72xRate {
    int codeBits;              // 4, 3 or 5
    int sign;                  // the code's sign bit
    const int16_t* decisions;  // quantizer decision levels
    int decisionCount;
    const int16_t* dqln;       // log-magnitude reconstruction per code
    const int32_t* wi;         // scale-factor multiplier per code, pre-scaled
    const int16_t* fi;         // speed-control value per code
    int dqMask;                // magnitude bits of a negative difference (wider at 40 kbit/s)
};

int G72xEncodeWith(const G72xRate& rate, int sample, int inCoding, G72xState* state);
int G72xDecodeWith(const G72xRate& rate, int code, int outCoding, G72xState* state);
