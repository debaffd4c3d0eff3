#pragma once
// Lets tracks render their stored effect slots: installs, in the track
// model, the renderer that rebuilds each slot as an offline effect (type
// table defaults first, then the stored name, values, units, ranges and
// kinds) and applies it. Start-up calls it once.
void InstallTrackEffectRendering();

// An effect as a track stores it, and back: type table defaults first, then
// the stored name, values, units, ranges and kinds.
struct TrackEffectSlot;
class CDSPEffect;
void EffectFromTrackSlot(const TrackEffectSlot& slot, CDSPEffect& effect);
TrackEffectSlot TrackSlotFromEffect(const CDSPEffect& effect);
