#pragma once
// The crossfader's share of the Remixing Studio's mouse handling.
#include "render/SongUILayout.h"

class CSong;
class CSongUI;

// The groove the knob slides in (layout coordinates).
constexpr songui::LayoutRect kCrossfaderGroove{252, 280, 387, 296};

// The point (window coordinates) lies on the groove.
bool CrossfaderGrooveHit(const CSongUI& ui, int x, int y);
// A press on the groove: starts a drag unless the hardware controller owns
// the crossfader or the recorded performance may not change it now; false
// when refused.
bool PressCrossfader(CSongUI& ui, CSong& song);
// A double click on the groove centres the crossfader, unless the hardware
// controller gives its position.
void DoubleClickCrossfader(CSongUI& ui, int x, int y, CSong& song);
