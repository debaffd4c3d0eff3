// CRealTimeDSPMaster: one SWEV preset pushed into the mixer's effect chain.
#include "mixer/RealTimeDSPMaster.h"

#include "mixer/Synth.h"
#include "render/SongUI.h"
#include "rooms/XYPad.h"

// Keeps a preset's state and passes it to the mixer. Setters such as SetGeometry and EffectsOff
// change the field and the mixer together, while loading only fills fields and needs ApplyToMixer
// afterwards. Pad input runs from OnControllerXY through OnXY to the slots and then to the
// master's gains. LoadIntoMixer hands over the processor state and falls back to the heap.
// Serialize and ReadBufferNeeds walk the same record layout and have to change together.
IMPLEMENT_SERIAL(CRealTimeDSPMaster, CObject, 1)

namespace {

enum { kParamSendGain = 0, kParamDryWet = 1 };

// The pad mirrors the preset only while it exists and no export renders.
CXYPad* VisiblePad() {
    if (!g_pSongUI || !g_pSongUI->m_pXYPad) return nullptr;
    if (g_pSynth && g_pSynth->IsExporting()) return nullptr;
    return g_pSongUI->m_pXYPad;
}

}  // namespace

// Construction already reaches the mixer through SetGeometry and EffectsOff, so even a temporary
// master sets the live routing to 0 and switches the effects off.
CRealTimeDSPMaster::CRealTimeDSPMaster() {
    SetMasterNames();
    SetGeometry(0);
    EffectsOff();
    m_xyEnabled = 0;
    SetTempo(120.0f);
}

CRealTimeDSPMaster::~CRealTimeDSPMaster() {
    // Only drops the pointers; the memory belongs to the pool and stays there until the pool is
    // emptied.
    for (CRealTimeDSP& slot : m_slots) slot.ClearBuffers();
}

void CRealTimeDSPMaster::SetMasterNames() {
    m_typeNames.SetSize(8);
    m_typeNames[0] = "MasterGainMix";
    m_paramNames.SetSize(kFxParamCount);
    m_paramNames[kParamSendGain] = "FX Send Gain";
    m_paramNames[kParamDryWet] = "FX Dry/Wet Mix";
    for (short i = kParamSendGain; i <= kParamDryWet; ++i) {
        m_min[i] = 0.0f;
        m_max[i] = 1.0f;
        m_value[i] = 1.0f;
        m_mapping[i] = kXYNone;
        m_controllerId[i] = 0;
    }
    UpdateRanges();
}

// SetDefaults covers the master's own values, so the slots are emptied here. m_masterTempo
// survives both steps.
void CRealTimeDSPMaster::ResetAll() {
    SetDefaults();
    for (CRealTimeDSP& slot : m_slots) slot.SetType(kEffectNone);
}

void CRealTimeDSPMaster::SetDefaults() {
    ForgetLoadedValues();
    for (short i = kParamSendGain; i <= kParamDryWet; ++i) {
        m_mapping[i] = kXYNone;
        m_min[i] = 0.0f;
        m_max[i] = 1.0f;
        m_value[i] = 1.0f;
    }
    UpdateRanges();
    SetGeometry(0);
    EffectsOff();
    m_xyEnabled = 0;
}

void CRealTimeDSPMaster::EffectsOn() {
    m_on = 1;
    m_xyEnabled = 1;
    RefreshTempo();
    PushOnOff();
}

void CRealTimeDSPMaster::EffectsOff() {
    m_on = 0;
    m_xyEnabled = 0;
    PushOnOff();
}

void CRealTimeDSPMaster::PushOnOff() const {
    if (m_on) MixerSetDSPOn();
    else MixerSetDSPOff();
}

void CRealTimeDSPMaster::PushGains() const {
    MixerSetFXGain(m_value[kParamSendGain]);
    MixerSetFXMix(m_value[kParamDryWet]);
}

void CRealTimeDSPMaster::SetGeometry(short geometry) {
    m_geometry = geometry;
    MixerSetProcessingGeometry(geometry);
}

void CRealTimeDSPMaster::PushGeometry() const { MixerSetProcessingGeometry(m_geometry); }

void CRealTimeDSPMaster::ApplyToMixer() {
    PushOnOff();
    PushGeometry();
    PushGains();
    for (short i = 0; i < kFxSlotCount; ++i) {
        MixerSetRealTimeDSPAlgorithm(i, m_slots[i].GetType());
        m_slots[i].PushToMixer(i);
    }
    // After the push: the mixer keeps the previous tempo's values until the
    // next push.
    RefreshTempo();
}

void CRealTimeDSPMaster::SetTempo(float bpm) {
    m_masterTempo = bpm;
    // Only the slots take the tempo; the master's two parameters are gains and do not depend on
    // it.
    for (CRealTimeDSP& slot : m_slots) slot.CRealTimeDSP::SetTempo(bpm);
}

void CRealTimeDSPMaster::ReturnToLoadedValues() {
    CRealTimeDSP::ReturnToLoadedValues();
    for (CRealTimeDSP& slot : m_slots) slot.ReturnToLoadedValues();
}

void CRealTimeDSPMaster::RefreshTempo() {
    for (CRealTimeDSP& slot : m_slots) {
        // Passing through 1 BPM makes the second call a real change of tempo even when the slot
        // already held m_masterTempo.
        slot.CRealTimeDSP::SetTempo(1.0f);
        slot.CRealTimeDSP::SetTempo(m_masterTempo);
    }
}

void CRealTimeDSPMaster::OnXY(WORD x, WORD y) {
    // A position that arrives while the effects or XY are off is dropped, not kept for later.
    if (!m_on || !m_xyEnabled) return;
    for (short i = 0; i < kFxSlotCount; ++i) {
        m_slots[i].ApplyXY(x, y);
        m_slots[i].PushToMixer(i);
    }
    // The master's gains can follow the pad too, but they belong to no slot and go out through
    // PushGains.
    ApplyXY(x, y);
    PushGains();
}

void CRealTimeDSPMaster::ApplyXYAtTempo(WORD x, WORD y) {
    // Refreshed first so that OnXY pushes values for the current tempo. With the effects off, only
    // the refresh happens.
    RefreshTempo();
    OnXY(x, y);
}

void CRealTimeDSPMaster::OnControllerXY(int position, int buttons) {
    // A position of -1 marks an on/off event, with the new state in bit 0 of buttons. It has the
    // same bits as x = y = 65535, so that point cannot be sent.
    if (position == -1) {
        const int pressed = buttons & 1;
        if (pressed) EffectsOn();
        else EffectsOff();
        if (CXYPad* pad = VisiblePad()) pad->SetActive(pressed);
        return;
    }
    // x is in the high word and y in the low one: 0x01900064 gives x = 400 and y = 100.
    const DWORD packed = static_cast<DWORD>(position);
    const WORD x = static_cast<WORD>(packed >> 16);
    const WORD y = static_cast<WORD>(packed & 0xFFFF);
    OnXY(x, y);
    if (CXYPad* pad = VisiblePad()) pad->SetPosition(x, y);
}

LONG CRealTimeDSPMaster::LoadIntoMixer(short preset) {
    MixerInitPresetLocked(preset);
    LONG total = 0;
    for (short i = 0; i < kFxSlotCount; ++i) {
        CRealTimeDSP& slot = m_slots[i];
        // A slot that is ready keeps its state, so loading again takes no more from the pool.
        // AllocateBuffers also returns 0 when no pool is set, which leads to the same fallback.
        if (!slot.m_buffersReady && !slot.AllocateBuffers()) {
            // The pool is full: let the processors take the preset's state
            // from the heap now, before it plays.
            slot.ClearBuffers();
            // Slots before i were already handed over, so the preset is initialised again and all
            // the types are set from slot 0.
            MixerInitPresetLocked(preset);
            for (short j = 0; j < kFxSlotCount; ++j) MixerSetRealTimeDSPAlgorithm(j, m_slots[j].GetType());
            return MixerInitPreset(preset);
        }
        slot.HandToMixer(preset, i);
        total += slot.GetPoolBytes();
    }
    return total;
}

void CRealTimeDSPMaster::LoadBody(CArchive& ar) {
    WORD version = 0;
    ar >> version;
    // Versions 0 to 2 are read alike; 3 stops here, before the routing or any slot has changed.
    if (version > kRfxMasterVersion) AfxThrowArchiveException(CArchiveException::badSchema);
    WORD geometry = 0;
    ar >> geometry;
    // A routing the mixer does not know would leave the previous preset's
    // routing in force: take the plain series instead.
    m_geometry = geometry <= 5 ? static_cast<short>(geometry) : 0;
    for (CRealTimeDSP& slot : m_slots) slot.Serialize(ar);
}

void CRealTimeDSPMaster::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        CRealTimeDSP::Serialize(ar);
        // m_on, m_xyEnabled and m_masterTempo are not stored, so a load leaves them as they are.
        ar << static_cast<WORD>(kRfxMasterVersion) << static_cast<WORD>(m_geometry);
        for (CRealTimeDSP& slot : m_slots) slot.Serialize(ar);
        return;
    }
    // A file cut short or written by a later version loads as far as it
    // goes; the rest keeps its earlier values.
    m_loadedWhole = true;
    try {
        CRealTimeDSP::Serialize(ar);
        LoadBody(ar);
    } catch (CArchiveException* e) {
        // Other causes go on to the caller, who then owns the exception.
        if (e->m_cause != CArchiveException::endOfFile && e->m_cause != CArchiveException::badSchema) throw;
        // Only a cut file clears the flag: a version 3 file yields just the master's record, yet
        // LoadedWhole stays true.
        if (e->m_cause == CArchiveException::endOfFile) m_loadedWhole = false;
        e->Delete();
    }
}

LONG CRealTimeDSPMaster::ReadBufferNeeds(CArchive& ar) {
    LONG total = 0;
    try {
        // Reads into temporaries, so this preset is left unchanged. A base object fits because
        // Serialize writes the master's record through CRealTimeDSP.
        CRealTimeDSP record;
        total += record.ReadBytesNeeded(ar);
        WORD version = 0, geometry = 0;
        ar >> version;
        if (version > kRfxMasterVersion) AfxThrowArchiveException(CArchiveException::badSchema);
        ar >> geometry;
        for (int i = 0; i < kFxSlotCount; ++i) {
            CRealTimeDSP slot;
            total += slot.ReadBytesNeeded(ar);
        }
    } catch (CArchiveException* e) {
        if (e->m_cause != CArchiveException::endOfFile && e->m_cause != CArchiveException::badSchema) throw;
        e->Delete();
    }
    // After a cut or a later version, the sum covers only the records read before the stop.
    return total;
}
