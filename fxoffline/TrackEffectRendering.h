#pragma once
// Lets tracks render their stored effect slots: installs, in the track
// model, the renderer that rebuilds each slot as an offline effect (type
// table defaults first, then the stored name, values, units, ranges and
// kinds) and applies it. Start-up calls it once.
void InstallTrackEffectRendering();
