/*
 * Turns a cutoff into OnePoleLowpass's memory weight k.
 */
#include "engine/OnePoleLowpass.h"

float OnePoleCoefficient(float cutoff, float rate)
{
    if (cutoff >= rate / 2.0f)
        return 0.0f;
    if (cutoff < 0.0f)
        return 1.0f;
    // At rate 44100, cutoff 11025 gives 0.5.
    return 1.0f - 2.0f * cutoff / rate;
}
