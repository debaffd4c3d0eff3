// The adaptive quantizer, predictors and state update shared by the G.721
// and G.723 ADPCM rates.
#include <cstdlib>

#include "engine/G711.h"
#include "engine/G72x.h"

namespace {

// Converts between samples and ADPCM codes, one G72xState per stream. Each sample follows one
// order: predict the signal, blend the step size, choose or accept a code, then reconstruct the
// difference and adapt. Encoder and decoder both adapt through ApplyCode from the code alone, so
// their states stay equal if they start equal and see the same codes. The tandem adjusters change
// only the returned G.711 byte, not the state.
const int16_t kPower2[15] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 16384};

// A magnitude in the codec's floating form: 4-bit exponent, 6-bit mantissa.
int16_t ToFloatForm(int magnitude) {
    // The exponent is the bit length: 100 has 7 bits, giving 448 + (6400 >> 7) = 498.
    int exponent = G72xQuan(magnitude, kPower2, 15);
    return static_cast<int16_t>((exponent << 6) + ((magnitude << 6) >> exponent));
}

}  // namespace

void G72xInitState(G72xState* state) {
    // This is 544 << 6, so the slow factor starts level with the fast one.
    state->yl = 34816;
    state->yu = 544;
    state->dms = 0;
    state->dml = 0;
    state->ap = 0;
    for (int i = 0; i < 2; ++i) {
        state->a[i] = 0;
        state->pk[i] = 0;
        state->sr[i] = 32;
    }
    for (int i = 0; i < 6; ++i) {
        state->b[i] = 0;
        state->dq[i] = 32;
    }
    state->td = 0;
}

// Counts the leading entries not above value, so the table must ascend. Over kPower2 this is the
// bit length, at most 15.
int G72xQuan(int value, const int16_t* table, int size) {
    int i = 0;
    while (i < size && value >= table[i]) ++i;
    return i;
}

int G72xFloatMultiply(int an, int srn) {
    int anmag = an > 0 ? an : ((-an) & 0x1FFF);
    // Scales the coefficient to a six-bit mantissa: 1000 has 10 bits, so anexp = 4 and anmant =
    // 62.
    int anexp = G72xQuan(anmag, kPower2, 15) - 6;
    int anmant = anmag == 0 ? 32 : anexp >= 0 ? anmag >> anexp : anmag << -anexp;
    int wanexp = anexp + ((srn >> 6) & 0xF) - 13;
    int wanmant = (anmant * (srn & 077) + 0x30) >> 4;
    int product = wanexp >= 0 ? (wanmant << wanexp) & 0x7FFF : wanmant >> -wanexp;
    // Negative srn values are stored with 0x400 subtracted, which leaves the low ten bits intact
    // and lets the XOR give the product's sign.
    return (an ^ srn) < 0 ? -product : product;
}

int G72xPredictZero(const G72xState* state) {
    int sum = 0;
    for (int i = 0; i < 6; ++i) sum += G72xFloatMultiply(state->b[i] >> 2, state->dq[i]);
    return sum;
}

int G72xPredictPole(const G72xState* state) {
    return G72xFloatMultiply(state->a[1] >> 2, state->sr[1]) + G72xFloatMultiply(state->a[0] >> 2, state->sr[0]);
}

int G72xStepSize(const G72xState* state) {
    // From 256 up the fast factor is used alone. Below that, ap / 256 sets the blend: 128 lands
    // halfway between slow and fast.
    if (state->ap >= 256) return state->yu;
    int y = state->yl >> 6;
    int dif = state->yu - y;
    int al = state->ap >> 2;
    if (dif > 0) {
        y += (dif * al) >> 6;
    } else if (dif < 0) {
        // The added 0x3F rounds a negative product toward zero: -1 gives 0, where the bare shift
        // would give -1.
        y += (dif * al + 0x3F) >> 6;
    }
    return y;
}

// Works on a base-2 logarithm with 7 fraction bits, so subtracting y >> 2 divides by the step. At
// 4 bits with y = 544, d = 10 gives dl = 416 and dln = 280, hence code 4; d = -10 gives 15 - 4 =
// 11.
int G72xQuantize(int d, int y, const int16_t* table, int size) {
    int dqm = std::abs(d);
    int exponent = G72xQuan(dqm >> 1, kPower2, 15);
    int mantissa = ((dqm << 7) >> exponent) & 0x7F;
    int dl = (exponent << 7) + mantissa;
    int dln = dl - (y >> 2);
    int i = G72xQuan(dln, table, size);
    if (d < 0) return (size << 1) + 1 - i;
    if (i == 0) return (size << 1) + 1;  // the zero difference has no positive code
    return i;
}

// Inverts the logarithm: code 4 at y = 544 gives dql = 273 + 136 = 409 and dq = 9. A negative
// result is dq - 0x8000, so its low 15 bits still hold the magnitude, and a negative zero keeps
// its sign for G72xUpdate.
int G72xReconstruct(int sign, int dqln, int y) {
    int dql = dqln + (y >> 2);
    if (dql < 0) return sign ? -0x8000 : 0;
    int dex = (dql >> 7) & 15;
    int dqt = 128 + (dql & 127);
    int dq = (dqt << 7) >> (14 - dex);
    return sign ? dq - 0x8000 : dq;
}

void G72xUpdate(int codeSize, int y, int wi, int fi, int dq, int sr, int dqsez, G72xState* state) {
    int pk0 = dqsez < 0 ? 1 : 0;
    int mag = dq & 0x7FFF;

    // Transition detector.
    int ylint = state->yl >> 15;
    int ylfrac = (state->yl >> 10) & 0x1F;
    int thr1 = (32 + ylfrac) << ylint;
    int thr2 = ylint > 9 ? 31 << 10 : thr1;
    int dqthr = (thr2 + (thr2 >> 1)) >> 1;
    // A difference above about three quarters of the threshold, while a tone was flagged, counts
    // as a transition and clears the predictors below.
    int tr = state->td != 0 && mag > dqthr ? 1 : 0;

    // Scale factors.
    int yu = y + ((wi - y) >> 5);
    if (yu < 544) yu = 544;
    if (yu > 5120) yu = 5120;
    state->yu = static_cast<int16_t>(yu);
    // Moves yl by 1/64 of the gap, settling near 64 times yu.
    state->yl += yu + ((-state->yl) >> 6);

    int a2p = 0;
    if (tr) {
        state->a[0] = state->a[1] = 0;
        for (int i = 0; i < 6; ++i) state->b[i] = 0;
    } else {
        // Second pole coefficient.
        int pks1 = pk0 ^ state->pk[0];
        a2p = state->a[1] - (state->a[1] >> 7);
        if (dqsez != 0) {
            // Uses the old a[0], so the second coefficient must be computed before the first is
            // changed.
            int fa1 = pks1 ? state->a[0] : -state->a[0];
            if (fa1 < -8191) {
                a2p -= 0x100;
            } else if (fa1 > 8191) {
                a2p += 0xFF;
            } else {
                a2p += fa1 >> 5;
            }
            if (pk0 ^ state->pk[1]) {
                // The thresholds are offset by the 0x80 step, so a2p stops at +-12288: -12160 -
                // 128 is exactly -12288.
                if (a2p <= -12160) a2p = -12288;
                else if (a2p >= 12416) a2p = 12288;
                else a2p -= 0x80;
            } else if (a2p <= -12416) {
                a2p = -12288;
            } else if (a2p >= 12160) {
                a2p = 12288;
            } else {
                a2p += 0x80;
            }
        }
        state->a[1] = static_cast<int16_t>(a2p);

        // First pole coefficient, limited by the second.
        int a1 = state->a[0] - (state->a[0] >> 8);
        if (dqsez != 0) a1 += pks1 == 0 ? 192 : -192;
        // The limit needs the new a2p: at 12288, a1 is held within +-3072.
        int a1ul = 15360 - a2p;
        if (a1 < -a1ul) a1 = -a1ul;
        if (a1 > a1ul) a1 = a1ul;
        state->a[0] = static_cast<int16_t>(a1);

        // Zero coefficients.
        for (int i = 0; i < 6; ++i) {
            int b = state->b[i];
            b -= codeSize == 5 ? b >> 9 : b >> 8;
            // Each coefficient moves by the sign agreement between this difference and an older
            // one, so this must precede the history shift below.
            if (mag) b += (dq ^ state->dq[i]) >= 0 ? 128 : -128;
            state->b[i] = static_cast<int16_t>(b);
        }
    }

    for (int i = 5; i > 0; --i) state->dq[i] = state->dq[i - 1];
    if (mag == 0) {
        state->dq[0] = static_cast<int16_t>(dq >= 0 ? 0x20 : -0x3E0);
    } else {
        state->dq[0] = static_cast<int16_t>(ToFloatForm(mag) - (dq >= 0 ? 0 : 0x400));
    }

    state->sr[1] = state->sr[0];
    if (sr == 0) {
        state->sr[0] = 0x20;
    } else if (sr > 0) {
        state->sr[0] = ToFloatForm(sr);
    } else if (sr > -32768) {
        state->sr[0] = static_cast<int16_t>(ToFloatForm(-sr) - 0x400);
    } else {
        // A magnitude of 32768 would give a mantissa of 64, too big for six bits, so the negative
        // zero form is stored.
        state->sr[0] = -0x3E0;
    }

    state->pk[1] = state->pk[0];
    state->pk[0] = static_cast<int16_t>(pk0);

    // Tone detector.
    state->td = tr == 0 && a2p < -11776 ? 1 : 0;

    // Adaptation speed control.
    state->dms = static_cast<int16_t>(state->dms + ((fi - state->dms) >> 5));
    state->dml = static_cast<int16_t>(state->dml + (((fi << 2) - state->dml) >> 7));
    int ap = state->ap;
    if (tr) {
        ap = 256;
    } else if (y < 1536 || state->td == 1 || std::abs((state->dms << 2) - state->dml) >= (state->dml >> 3)) {
        // Climbs toward 0x200 while the signal is changing, a tone is flagged or y is small;
        // otherwise ap decays to 0, as the negative shift removes at least 1.
        ap += (0x200 - ap) >> 4;
    } else {
        ap += (-ap) >> 4;
    }
    state->ap = static_cast<int16_t>(ap);
}

// Picks an A-law byte that should quantize back to the received code i; if the plain conversion
// does not, it moves one A-law value toward it.
int G72xTandemAdjustALaw(int sr, int se, int y, int i, int sign, const int16_t* table) {
    if (sr <= -32768) sr = -1;
    int sp = LinearToALaw((sr >> 1) << 3);
    int dx = (ALawToLinear(static_cast<uint8_t>(sp)) >> 2) - se;
    int id = G72xQuantize(dx, y, table, sign - 1);
    if (id == i) return sp;
    // Flipping the sign bit puts codes in order of value: for sign 8, code 8 becomes 0, 15 becomes
    // 7 and 7 becomes 15.
    int im = i ^ sign;
    int imx = id ^ sign;
    if (imx > im) {  // the next lower value
        // XOR with 0x55 exposes the magnitude for stepping. 0xD5 is the smallest positive value,
        // so going lower crosses to 0x55.
        if (sp & 0x80) return sp == 0xD5 ? 0x55 : ((sp ^ 0x55) - 1) ^ 0x55;
        return sp == 0x2A ? 0x2A : ((sp ^ 0x55) + 1) ^ 0x55;
    }
    // the next higher value
    if (sp & 0x80) return sp == 0xAA ? 0xAA : ((sp ^ 0x55) + 1) ^ 0x55;
    return sp == 0x55 ? 0xD5 : ((sp ^ 0x55) - 1) ^ 0x55;
}

int G72xTandemAdjustULaw(int sr, int se, int y, int i, int sign, const int16_t* table) {
    if (sr <= -32768) sr = 0;
    int sp = LinearToULaw(sr << 2);
    int dx = (ULawToLinear(static_cast<uint8_t>(sp)) >> 2) - se;
    int id = G72xQuantize(dx, y, table, sign - 1);
    if (id == i) return sp;
    int im = i ^ sign;
    int imx = id ^ sign;
    if (imx > im) {  // the next lower value
        // Larger u-law bytes mean smaller magnitudes. 0xFF and 0x7F both decode to 0, so the step
        // down skips to 0x7E.
        if (sp & 0x80) return sp == 0xFF ? 0x7E : sp + 1;
        return sp == 0 ? 0 : sp - 1;
    }
    // the next higher value
    if (sp & 0x80) return sp == 0x80 ? 0x80 : sp - 1;
    return sp == 0x7F ? 0xFE : sp + 1;
}

#include "engine/G72xRate.h"

namespace {

// Signal estimate parts: the zero predictor's half and the full estimate.
struct Estimate {
    int sez;
    int se;
};

Estimate PredictSignal(const G72xState* state) {
    int sezi = G72xPredictZero(state);
    return {sezi >> 1, (sezi + G72xPredictPole(state)) >> 1};
}

// Reconstructs the difference of a code and adapts the state; returns sr.
int ApplyCode(const G72xRate& rate, int code, const Estimate& e, int y, G72xState* state) {
    int dq = G72xReconstruct(code & rate.sign, rate.dqln[code], y);
    // The mask removes the sign offset of a negative dq, leaving the magnitude to subtract.
    int sr = dq < 0 ? e.se - (dq & rate.dqMask) : e.se + dq;
    int dqsez = sr + e.sez - e.se;
    G72xUpdate(rate.codeBits, y, rate.wi[code], rate.fi[code], dq, sr, dqsez, state);
    return sr;
}

}  // namespace

int G72xEncodeWith(const G72xRate& rate, int sample, int inCoding, G72xState* state) {
    switch (inCoding) {
        case G72xULaw: sample = ULawToLinear(static_cast<uint8_t>(sample)) >> 2; break;
        case G72xALaw: sample = ALawToLinear(static_cast<uint8_t>(sample)) >> 2; break;
        case G72xLinear: sample >>= 2; break;
        default: return -1;
    }
    // Prediction and step size must be taken before ApplyCode, which changes the state they read.
    Estimate e = PredictSignal(state);
    int y = G72xStepSize(state);
    int code = G72xQuantize(sample - e.se, y, rate.decisions, rate.decisionCount);
    ApplyCode(rate, code, e, y, state);
    return code;
}

int G72xDecodeWith(const G72xRate& rate, int code, int outCoding, G72xState* state) {
    // Drops extra bits so that the code stays inside the rate's tables.
    code &= (1 << rate.codeBits) - 1;
    Estimate e = PredictSignal(state);
    int y = G72xStepSize(state);
    int sr = ApplyCode(rate, code, e, y, state);
    switch (outCoding) {
        case G72xULaw: return G72xTandemAdjustULaw(sr, e.se, y, code, rate.sign, rate.decisions);
        case G72xALaw: return G72xTandemAdjustALaw(sr, e.se, y, code, rate.sign, rate.decisions);
        case G72xLinear: {
            // The reconstructed signal can pass the 14-bit range; saturate
            // rather than let a 16-bit sample change sign.
            int linear = sr * 4;
            return linear > 32767 ? 32767 : linear < -32768 ? -32768 : linear;
        }
        default: return -1;
    }
}
