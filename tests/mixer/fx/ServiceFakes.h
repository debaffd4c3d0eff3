#pragma once
// Recording stand-ins for the screen renderer and the XY pad that the effect
// bank calls, and a real synthesizer (g_FakeSynth, fresh for every attach).
#include <string>
#include <vector>

#include "mixer/Synth.h"
#include "render/SongUI.h"
#include "rooms/XYPad.h"

struct ServiceLog {
    std::vector<short> selectedButtons;   // CSongUI::SelectFxPreset
    std::vector<std::string> padCalls;    // "source 1", "active 0", "position 10,20"
    void Clear() { *this = ServiceLog{}; }
};

extern ServiceLog g_Services;
extern CSongUI g_FakeSongUI;
extern CXYPad g_FakeXYPad;
extern CSynth g_FakeSynth;

// Attaches the renderer with its pad and the synthesizer.
void AttachFakeServices();
void DetachFakeServices();
