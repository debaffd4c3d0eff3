#pragma once
// ITU-T G.721 (32 kbit/s) and G.723 (24 and 40 kbit/s) ADPCM codecs.
#include <cstdint>

// Codec state, one per coded stream (ITU-T names).
struct G72xState {
    int32_t yl;     // locked (slow) quantizer scale factor
    int16_t yu;     // unlocked (fast) quantizer scale factor
    int16_t dms;    // short-term average of the scale-factor index
    int16_t dml;    // long-term average of the scale-factor index
    int16_t ap;     // speed-control parameter
    int16_t a[2];   // pole predictor coefficients
    int16_t b[6];   // zero predictor coefficients
    int16_t pk[2];  // signs of the last two partial reconstructed signals
    int16_t dq[6];  // last six quantized differences, 4-bit exponent 6-bit mantissa form
    int16_t sr[2];  // last two reconstructed signals, same form
    uint8_t td;     // tone detector: 1 when the signal may be a modem tone
};

// Coding selectors of the encoders' input and the decoders' output.
enum G72xCoding { G72xULaw = 1, G72xALaw = 2, G72xLinear = 3 };

void G72xInitState(G72xState* state);

// Decoders return a 16-bit linear sample for coding 3, a G.711 byte for 1
// and 2, and -1 for any other coding (after updating the state).
int G721Decode(int code, int outCoding, G72xState* state);
int G723Decode24(int code, int outCoding, G72xState* state);
int G723Decode40(int code, int outCoding, G72xState* state);

// Encoders return a 4, 3 or 5-bit code; -1 for an unknown coding, with the
// state untouched.
int G721Encode(int sample, int inCoding, G72xState* state);
int G723Encode24(int sample, int inCoding, G72xState* state);
int G723Encode40(int sample, int inCoding, G72xState* state);

typedef int (*G72xDecoder)(int code, int outCoding, G72xState* state);

// Building blocks shared by the three rates.
int G72xQuan(int value, const int16_t* table, int size);
int G72xFloatMultiply(int an, int srn);
int G72xPredictZero(const G72xState* state);
int G72xPredictPole(const G72xState* state);
int G72xStepSize(const G72xState* state);
int G72xQuantize(int d, int y, const int16_t* table, int size);
int G72xReconstruct(int sign, int dqln, int y);
void G72xUpdate(int codeSize, int y, int wi, int fi, int dq, int sr, int dqsez, G72xState* state);
int G72xTandemAdjustALaw(int sr, int se, int y, int i, int sign, const int16_t* table);
int G72xTandemAdjustULaw(int sr, int se, int y, int i, int sign, const int16_t* table);
