// The factory presets: one or more effects each, with the XY pad assigned
// to the parameters that make the preset move.
#include "mixer/RealTimeDSPFactory.h"

namespace {

// Builds the twelve presets in memory and saves them. An index picks a name here and a function in
// kBuilders; BuildFactoryPreset empties the master, runs that function and then updates the
// ranges, and WriteFactoryPresets repeats this with a new master per file. A builder leaves alone
// whatever it does not name, so it counts on ResetAll having run first. The two tables are joined
// by position alone and must keep the same order.
const char* const kNames[kFactoryPresetCount] = {
    "Flange.rfx",   "Phasor.rfx",    "DuoPitch.rfx",    "BrickWall.rfx", "Sabre.rfx",  "Warble.rfx",
    "MetalBox.rfx", "DubDelay.rfx",  "Scratcher.rfx",   "UltraSmooth.rfx", "Tunnel.rfx", "VoltFuzz.rfx"};

// Zero-based, so P1 is parameter 0. The same index takes 0.004 in a flange and 800 in a low pass,
// so values cannot be carried from one effect to another.
enum { P1 = 0, P2, P3, P4, P5, P6 };

CRealTimeDSP& Slot(CRealTimeDSPMaster& m, int slot, short type) {
    m.m_slots[slot].SetType(type);
    return m.m_slots[slot];
}

void Set(CRealTimeDSP& s, short p, float value) { s.SetValue(p, value); }

void MapX(CRealTimeDSP& s, short p, float lo, float hi) { s.SetMapping(p, kXYFollowX, lo, hi); }
void MapY(CRealTimeDSP& s, short p, float lo, float hi) { s.SetMapping(p, kXYFollowY, lo, hi); }

// Both gains are fractions from 0 to 1, the range SetDefaults gives parameters 0 and 1.
// SetGeometry passes the routing to the mixer at once.
void Master(CRealTimeDSPMaster& m, short geometry, float sendGain, float dryWet) {
    m.SetGeometry(geometry);
    m.SetValue(0, sendGain);
    m.SetValue(1, dryWet);
}

void Flange(CRealTimeDSPMaster& m) {
    Master(m, 0, 1.0f, 0.75f);
    CRealTimeDSP& f = Slot(m, 0, kEffectFlange);
    MapX(f, P3, 0.05f, 5.0f);
    MapY(f, P2, 0.0f, 1.0f);
}

void Phasor(CRealTimeDSPMaster& m) {
    Master(m, 0, 1.0f, 0.5f);
    CRealTimeDSP& f = Slot(m, 0, kEffectFlange);
    Set(f, P1, 0.0008f);
    Set(f, P2, 0.9f);
    Set(f, P3, 0.15f);
    Set(f, P4, 0.7f);
    MapX(f, P1, 0.0002f, 0.004f);
    MapY(f, P4, 0.0f, 0.95f);
}

// Two flanges at different speeds, one per side.
void DuoPitch(CRealTimeDSPMaster& m) {
    // Routing 5 keeps the slots apart; in the plain series, 0, the second flange would process the
    // output of the first.
    Master(m, 5, 1.0f, 0.75f);
    CRealTimeDSP& left = Slot(m, 0, kEffectFlange);
    Set(left, P1, 0.004f);
    Set(left, P3, 0.2f);
    CRealTimeDSP& right = Slot(m, 1, kEffectFlange);
    Set(right, P1, 0.006f);
    Set(right, P3, 0.35f);
    MapX(left, P3, 0.05f, 2.0f);
    MapY(right, P3, 0.05f, 2.0f);
}

// Two steep low passes in series.
void BrickWall(CRealTimeDSPMaster& m) {
    Master(m, 0, 1.0f, 1.0f);
    // Both slots get the same value and X range, so the two filters move together; a different
    // range in one would pull them apart.
    for (int i = 0; i < 2; ++i) {
        CRealTimeDSP& lp = Slot(m, i, kEffectLowPass);
        Set(lp, P1, 800.0f);
        Set(lp, P2, 2.0f);
        MapX(lp, P1, 100.0f, 10000.0f);
    }
}

void Sabre(CRealTimeDSPMaster& m) {
    Master(m, 0, 1.0f, 0.8f);
    CRealTimeDSP& hp = Slot(m, 0, kEffectHighPass);
    Set(hp, P1, 2000.0f);
    Set(hp, P2, 8.0f);
    MapY(hp, P1, 300.0f, 8000.0f);
    CRealTimeDSP& f = Slot(m, 1, kEffectFlange);
    Set(f, P3, 1.5f);
    MapX(f, P3, 0.1f, 5.0f);
}

void Warble(CRealTimeDSPMaster& m) {
    Master(m, 0, 1.0f, 1.0f);
    CRealTimeDSP& f = Slot(m, 0, kEffectFlange);
    Set(f, P1, 0.003f);
    Set(f, P2, 0.3f);
    Set(f, P3, 4.0f);
    Set(f, P4, 0.2f);
    MapX(f, P3, 0.5f, 5.0f);
    MapY(f, P2, 0.0f, 0.6f);
}

void MetalBox(CRealTimeDSPMaster& m) {
    Master(m, 0, 1.0f, 0.75f);
    CRealTimeDSP& bp = Slot(m, 0, kEffectBandPass);
    Set(bp, P1, 1500.0f);
    Set(bp, P2, 6.0f);
    Set(bp, P3, 1.5f);
    CRealTimeDSP& r = Slot(m, 1, kEffectReverb);
    Set(r, P1, 0.008f);
    Set(r, P2, 0.6f);
    Set(r, P3, 0.6f);
    Set(r, P5, 0.8f);
    MapX(bp, P1, 400.0f, 5000.0f);
}

// Echo in sixteenths of the song's tempo, darkened by a low pass.
void DubDelay(CRealTimeDSPMaster& m) {
    Master(m, 0, 1.0f, 1.0f);
    CRealTimeDSP& e = Slot(m, 0, kEffectDelay);
    // Counted in sixteenths: at 120 BPM one lasts 0.125 s, so 3 gives 0.375 s. At 60 BPM it
    // reaches 0.75 s, the value of m_delayMax.
    Set(e, P1, 3.0f);
    Set(e, P2, 0.6f);
    Set(e, P3, 0.6f);
    Set(e, P4, 1.0f);
    MapY(e, P2, 0.2f, 0.85f);
    CRealTimeDSP& lp = Slot(m, 1, kEffectLowPass);
    Set(lp, P1, 2500.0f);
    Set(lp, P2, 1.0f);
    MapX(lp, P1, 400.0f, 10000.0f);
}

void Scratcher(CRealTimeDSPMaster& m) {
    Master(m, 0, 1.0f, 1.0f);
    CRealTimeDSP& bp = Slot(m, 0, kEffectBandPass);
    Set(bp, P2, 10.0f);
    Set(bp, P3, 1.5f);
    MapX(bp, P1, 200.0f, 8000.0f);
    MapY(bp, P2, 1.0f, 20.0f);
}

void UltraSmooth(CRealTimeDSPMaster& m) {
    Master(m, 0, 1.0f, 0.6f);
    CRealTimeDSP& r = Slot(m, 0, kEffectReverb);
    Set(r, P1, 0.05f);
    Set(r, P3, 0.4f);
    Set(r, P4, 6000.0f);
    Set(r, P5, 0.7f);
    MapY(r, P3, 0.1f, 0.8f);
    MapX(r, P4, 1000.0f, 20000.0f);
}

void Tunnel(CRealTimeDSPMaster& m) {
    Master(m, 0, 1.0f, 0.8f);
    CRealTimeDSP& e = Slot(m, 0, kEffectDelay);
    Set(e, P1, 0.12f);
    Set(e, P2, 0.5f);
    Set(e, P3, 0.4f);
    MapX(e, P1, 0.03f, 0.2f);
    CRealTimeDSP& r = Slot(m, 1, kEffectReverb);
    Set(r, P1, 0.08f);
    Set(r, P3, 0.6f);
    Set(r, P5, 0.9f);
}

void VoltFuzz(CRealTimeDSPMaster& m) {
    Master(m, 0, 1.0f, 1.0f);
    CRealTimeDSP& d = Slot(m, 0, kEffectDistortion);
    Set(d, P1, 8.0f);
    Set(d, P2, 0.1f);
    MapX(d, P1, 1.0f, 20.0f);
    CRealTimeDSP& lp = Slot(m, 1, kEffectLowPass);
    Set(lp, P1, 3000.0f);
    Set(lp, P2, 1.5f);
    MapY(lp, P1, 500.0f, 10000.0f);
}

// A name added without its function would leave a null pointer here for BuildFactoryPreset to
// call.
void (*const kBuilders[kFactoryPresetCount])(CRealTimeDSPMaster&) = {
    Flange, Phasor, DuoPitch, BrickWall, Sabre, Warble, MetalBox, DubDelay, Scratcher, UltraSmooth, Tunnel, VoltFuzz};

}  // namespace

// An index out of range gives null, so test the result before using it.
LPCTSTR FactoryPresetFileName(int i) { return i >= 0 && i < kFactoryPresetCount ? kNames[i] : nullptr; }

bool BuildFactoryPreset(int i, CRealTimeDSPMaster& master) {
    if (i < 0 || i >= kFactoryPresetCount) return false;
    // Runs after the index check, so a rejected call leaves the master as it was. Without it, old
    // effects would stay in slots the builder does not name: Flange fills slot 0 only.
    master.ResetAll();
    kBuilders[i](master);
    // Comes after the builder because its mappings bring new minimums and maximums.
    master.UpdateRanges();
    for (CRealTimeDSP& slot : master.m_slots) slot.UpdateRanges();
    return true;
}

int WriteFactoryPresets(LPCTSTR folder) {
    int written = 0;
    for (int i = 0; i < kFactoryPresetCount; ++i) {
        CRealTimeDSPMaster master;
        BuildFactoryPreset(i, master);
        // The path is plain joining: "Fx/" gives "Fx/Flange.rfx", but "Fx" would give
        // "FxFlange.rfx". A failed save is not counted and does not stop the others.
        if (SaveRfxFile(CString(folder) + kNames[i], &master)) ++written;
    }
    return written;
}
