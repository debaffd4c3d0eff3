/*
 * Converts effects between the slot a track stores and the offline CDSPEffect, and gives the track
 * model RenderSlot as its renderer. RenderSlot fills a temporary effect from the slot and applies
 * it to the track, so the slot itself is not changed.
 */
#include "fxoffline/TrackEffectRendering.h"

#include <cmath>

#include "fxoffline/DSPEffect.h"
#include "model/Trk.h"

namespace {
// A stored unit or kind as the record's 16-bit field; what no field can hold
// becomes -1, a unit and a kind that mean nothing.
short StoredCode(double code)
{
    // The range is tested before the cast, because converting a double that does not fit is
    // undefined: 12.7 becomes 12, 40000 becomes -1.
    return std::isfinite(code) && code >= -32768.0 && code <= 32767.0 ? (short)code : (short)-1;
}

bool RenderSlot(const TrackEffectSlot& slot, CTrk& track, float tempo)
{
    CDSPEffect effect;
    EffectFromTrackSlot(slot, effect);
    return effect.Apply(&track, tempo) != 0;
}
}  // namespace

void EffectFromTrackSlot(const TrackEffectSlot& slot, CDSPEffect& effect)
{
    // The type goes first, since its defaults would otherwise overwrite the stored fields.
    effect.SetType(slot.type);
    effect.m_name = slot.name;
    for (int p = 0; p < kEffectParams; ++p) {
        effect.m_values[p] = slot.values[p];
        effect.m_units[p] = StoredCode(slot.units[p]);
        effect.m_minimums[p] = slot.minimums[p];
        effect.m_maximums[p] = slot.maximums[p];
        effect.m_kinds[p] = StoredCode(slot.kinds[p]);
    }
}

TrackEffectSlot TrackSlotFromEffect(const CDSPEffect& effect)
{
    TrackEffectSlot slot;
    slot.type = effect.m_type;
    slot.name = effect.m_name;
    for (int p = 0; p < kEffectParams; ++p) {
        slot.values[p] = effect.m_values[p];
        slot.units[p] = effect.m_units[p];
        slot.minimums[p] = effect.m_minimums[p];
        slot.maximums[p] = effect.m_maximums[p];
        slot.kinds[p] = effect.m_kinds[p];
    }
    return slot;
}

void InstallTrackEffectRendering() { SetTrackEffectRenderer(RenderSlot); }
