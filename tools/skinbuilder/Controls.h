#pragma once
// The pictures of the skin's controls, one frame at a time. Each takes the
// piece of room background it stands on, so opaque controls blend in; keyed
// controls leave the same pixels transparent in every frame.
#include "Canvas.h"
#include "Widgets.h"

#include <string_view>

namespace skin::controls {

enum class LightSet { Idle, Held, Latched, Loaded, Transposed, HeldAlt, EmptySelected };

Canvas TrackLight(const Canvas& back, int index, LightSet set);
Canvas PillLamp(const Canvas& back, Rgb colour, bool lit, bool keyed);
Canvas RoundLamp(const Canvas& back, Rgb colour, bool lit, bool keyed);
Canvas MeterLed(const Canvas& back, int led, bool lit);
Canvas PushButton(const Canvas& back, std::string_view label, widgets::ButtonState state, Rgb lit = theme::kAccent);
Canvas SmallButton(const Canvas& back, std::string_view label, bool lit, Rgb litColour);  // keyed
Canvas BeatLamps(const Canvas& back, int litLamp);
Canvas BarLamps(const Canvas& back, int litLamp);  // 0: all off, 1..8
Canvas Knob(const Canvas& back, int frame, int frames, Rgb arc);
Canvas TempoDial(const Canvas& back, int frame, int frames);
Canvas CrossfaderKnob(int kind);  // 0 left detent, 1 centre, 2 right, 3 plain
Canvas GlyphStrip();
Canvas Turntable(const Canvas& back, int turntable, int frame);  // 0-8 spin, 9 rest
Canvas Door(const Canvas& back, int door, bool pressed);
Canvas LevelMeter(const Canvas& back, int frame, int frames);
Canvas Placeholder();

}  // namespace skin::controls
