// CRealTimeDSP: type, parameters, XY mapping, tempo and the slot record.
#include "mixer/RealTimeDSP.h"

#include <algorithm>
#include <cmath>

#include "mixer/RealTimeDSPRecord.h"

IMPLEMENT_SERIAL(CRealTimeDSP, CObject, 1)

namespace {

const char* const kTypeNames[8] = {"Undefined", "Low Pass Filter", "Band Pass Filter", "High Pass Filter",
                                   "Flange",    "Distortion",      "Digital Delay",    "Reverb"};

// One row of a type's table in SetupParameters. A parameter without a row keeps the defaults given
// there.
struct ParamSetup {
    short index;
    const char* name;
    float minimum;
    float maximum;
    float value;
    short id;
};

// Version of the slot's own record layout, checked by LoadRecord apart from the class schema
// above. Raise it when the fields change.
const WORD kSlotRecordVersion = 1;

// A parameter that is no finite number cannot be played: the record is
// refused (a generic archive error), not kept in part.
void ReadFinite(CArchive& ar, float& value) {
    // Read into a local first, so a refused number leaves the parameter as it was.
    float read = 0.0f;
    ar >> read;
    if (!std::isfinite(read)) AfxThrowArchiveException(CArchiveException::generic);
    value = read;
}

}  // namespace

CRealTimeDSP::CRealTimeDSP() {
    m_pPool = &g_SWEVPool;
    m_buffersReady = 0;
    Reset();
}

CRealTimeDSP::~CRealTimeDSP() { ClearBuffers(); }

void CRealTimeDSP::Reset() {
    ClearBuffers();
    m_typeNames.RemoveAll();
    for (const char* name : kTypeNames) m_typeNames.Add(CString(name));
    m_paramNames.RemoveAll();
    for (int i = 0; i < kFxParamCount; ++i) m_paramNames.Add(CString());
    GetFxScreenSize(m_screenWidth, m_screenHeight);
    SetType(kEffectNone);
    // SetTempo works out the sixteenth only when the tempo changes, so a different value is
    // planted first. The call then gives 15 / 120 = 0.125 seconds.
    m_tempo = 1.0f;
    SetTempo(120.0f);
    m_channels = 2;
    m_sampleRate = 44100;
    m_delayMax = 0.75f;
    m_flangeMax = 0.1f;
    m_reverbMax = 0.1f;
}

// Setting a type, even the current one, discards the slot's values, limits and mappings for that
// type's defaults.
void CRealTimeDSP::SetType(short type) {
    m_type = type;
    SetupParameters();
}

// Works in two passes: all parameters get neutral defaults, then the type's rows overwrite theirs.
// Mappings are cleared, so ApplyXY moves nothing until SetMapping is called again.
void CRealTimeDSP::SetupParameters() {
    // Values loaded for another setup are no place to return to.
    ForgetLoadedValues();
    m_paramNames.SetSize(kFxParamCount);
    for (int i = 0; i < kFxParamCount; ++i) {
        m_paramNames[i] = "Unused";
        m_value[i] = 1.0f;
        m_min[i] = 0.0f;
        m_max[i] = 1.0f;
        m_mapping[i] = kXYNone;
        m_flags[i] = 0;
        m_controllerId[i] = 0;
    }
    auto set = [this](std::initializer_list<ParamSetup> rows) {
        for (const ParamSetup& r : rows) {
            m_paramNames[r.index] = r.name;
            m_min[r.index] = r.minimum;
            m_max[r.index] = r.maximum;
            m_value[r.index] = r.value;
            m_controllerId[r.index] = r.id;
        }
    };
    switch (m_type) {
    case kEffectFlange:
        set({{0, "Delay Time", 0.0001f, 0.1f, 0.002f, 10},
             {1, "Depth", 0.0f, 1.0f, 0.5f, 11},
             {2, "LFO Speed", 0.0f, 5.0f, 0.25f, 12},
             {3, "Feedback", 0.0f, 1.0f, 0.5f, 13}});
        break;
    case kEffectDelay:
        set({{0, "Delay Time", 0.01f, 0.2f, 0.05f, 30},
             {1, "Feedback", 0.0f, 1.0f, 0.5f, 31},
             {2, "Gain", 0.0f, 1.0f, 0.5f, 0},
             {3, "0(msec); 1(16ths)", 0.0f, 1.0f, 0.0f, 0},
             {5, "Unused", 0.0f, 1.0f, m_sixteenth, 0}});
        // Despite its name, parameter 5 carries the length of a sixteenth note in seconds. The
        // flag makes SetTempo keep it current.
        m_flags[5] = kParamFollowsTempo;
        break;
    case kEffectReverb:
        set({{0, "Size", 0.001f, 1.0f, 0.015f, 0},
             {1, "Surface", 0.0f, 1.0f, 0.25f, 0},
             {2, "Mix", 0.0f, 1.0f, 0.5f, 0},
             {3, "Cutoff Freq.", 100.0f, 20000.0f, 20000.0f, 0},
             {4, "Diffusion", 0.0f, 1.0f, 0.5f, 0},
             {5, "Gate", 0.0f, 3.0f, 1.0f, 44}});
        break;
    case kEffectLowPass:
    case kEffectHighPass:
    case kEffectBandPass:
        set({{0, "Frequency", 100.0f, 10000.0f, 1000.0f, 2},
             {1, "Quality", 1.0f, 20.0f, 5.0f, 3},
             {2, "Gain", 0.0f, 2.0f, 1.0f, 1}});
        break;
    case kEffectDistortion:
        set({{0, "Overdrive", 0.0f, 20.0f, 3.0f, 20},
             {1, "Gain", 0.01f, 1.0f, 0.25f, 21},
             {2, "Unused", 0.0f, 1.0f, 0.0f, 0}});
        break;
    // Other types, kEffectNone among them, keep the neutral defaults throughout.
    default:
        break;
    }
}

// MapXY multiplies by these stored spans, not by the limits themselves, so they must be refreshed
// after the limits change.
void CRealTimeDSP::UpdateRanges() {
    for (int i = 0; i < kFxParamCount; ++i) m_range[i] = m_max[i] - m_min[i];
}

// An index out of range is ignored. A minimum above the maximum gives a negative span, which
// reverses the direction of the control.
void CRealTimeDSP::SetMapping(short index, short mapping, float minimum, float maximum) {
    if (index < 0 || index >= kFxParamCount) return;
    m_mapping[index] = mapping;
    m_min[index] = minimum;
    m_max[index] = maximum;
    UpdateRanges();
}

// The value is not held to the parameter's minimum and maximum.
void CRealTimeDSP::SetValue(short index, float value) {
    if (index >= 0 && index < kFxParamCount) m_value[index] = value;
}

float CRealTimeDSP::GetValue(short index) const {
    return index >= 0 && index < kFxParamCount ? m_value[index] : 0.0f;
}

// A tempo of zero or below is ignored. The loop runs even when the tempo stays the same, so it
// also overwrites a value set by hand on a parameter that follows the tempo.
void CRealTimeDSP::SetTempo(float bpm) {
    if (bpm != m_tempo && bpm > 0.0f) {
        m_tempo = bpm;
        m_sixteenth = 15.0f / bpm;
    }
    for (int i = 0; i < kFxParamCount; ++i)
        if (m_flags[i] == kParamFollowsTempo) m_value[i] = m_sixteenth;
}

// The index is not checked; ApplyXY passes valid ones. A screen size of 0 counts as 1 to avoid
// dividing by zero. Y grows downwards, so it is inverted: with limits 100 to 10000 and a height of
// 1000, y = 250 gives 100 + 9900 x 0.75 = 7525.
float CRealTimeDSP::MapXY(short index, WORD x, WORD y) const {
    const float width = m_screenWidth ? static_cast<float>(m_screenWidth) : 1.0f;
    const float height = m_screenHeight ? static_cast<float>(m_screenHeight) : 1.0f;
    if (m_mapping[index] == kXYFollowX) return m_min[index] + m_range[index] * (static_cast<float>(x) / width);
    return m_min[index] + m_range[index] * (1.0f - static_cast<float>(y) / height);
}

void CRealTimeDSP::ApplyXY(WORD x, WORD y) {
    for (short i = 0; i < kFxParamCount; ++i)
        if (m_mapping[i] == kXYFollowX || m_mapping[i] == kXYFollowY) m_value[i] = MapXY(i, x, y);
}

// The setters above change only the slot's own copy; this call hands the six values to the mixer,
// by position.
void CRealTimeDSP::PushToMixer(short slot) const {
    MixerSetRealTimeDSP(slot, m_value[0], m_value[1], m_value[2], m_value[3], m_value[4], m_value[5]);
}

// The order and widths here must match LoadRecord field for field. Spans and tempo are not stored.
void CRealTimeDSP::StoreRecord(CArchive& ar) const {
    ar << kSlotRecordVersion;
    StoreStringArray(ar, m_typeNames);
    StoreStringArray(ar, m_paramNames);
    ar << static_cast<WORD>(m_type);
    for (int i = 0; i < kFxParamCount; ++i) {
        ar << m_value[i] << static_cast<WORD>(m_mapping[i]) << m_min[i] << m_max[i]
           << static_cast<WORD>(m_flags[i]) << static_cast<WORD>(m_controllerId[i]);
    }
}

// Fields are stored into the slot as they are read, so a record cut short
// keeps what came before the cut.
void CRealTimeDSP::LoadRecord(CArchive& ar) {
    WORD version = 0;
    ar >> version;
    // Only newer records are refused; an older version number is read with this same layout.
    if (version > kSlotRecordVersion) AfxThrowArchiveException(CArchiveException::badSchema);
    LoadStringArray(ar, m_typeNames);
    LoadStringArray(ar, m_paramNames);
    WORD w = 0;
    ar >> w;
    // Shorts travel as WORDs, and the cast brings the sign back: -1 is stored as 65535 and returns
    // as -1.
    m_type = static_cast<short>(w);
    for (int i = 0; i < kFxParamCount; ++i) {
        ReadFinite(ar, m_value[i]);
        ar >> w;
        m_mapping[i] = static_cast<short>(w);
        ReadFinite(ar, m_min[i]);
        ReadFinite(ar, m_max[i]);
        ar >> w;
        m_flags[i] = static_cast<short>(w);
        ar >> w;
        m_controllerId[i] = static_cast<short>(w);
    }
}

void CRealTimeDSP::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        StoreRecord(ar);
        // What a load of this record would give is where the slot returns.
        KeepAsLoadedValues();
        return;
    }
    // If this throws, the steps below are skipped. They come after it because the spans derive
    // from the limits just read and the buffers belong to the loaded effect.
    LoadRecord(ar);
    KeepAsLoadedValues();
    UpdateRanges();
    AllocateBuffers();
}

// The copy outlasts later SetValue and ApplyXY calls, until SetupParameters drops it.
void CRealTimeDSP::KeepAsLoadedValues() {
    std::copy(m_value, m_value + kFxParamCount, m_loadedValue);
    m_hasLoadedValues = true;
}

void CRealTimeDSP::ForgetLoadedValues() { m_hasLoadedValues = false; }

// Restores the values alone, not limits or mappings, and does nothing when none are kept.
// PushToMixer must follow for the mixer to get them.
void CRealTimeDSP::ReturnToLoadedValues() {
    if (m_hasLoadedValues) std::copy(m_loadedValue, m_loadedValue + kFxParamCount, m_value);
}

// This is a real load: it overwrites the slot's fields and moves the archive past the record.
// Unlike Serialize, it neither keeps the values for a return, nor refreshes the spans, nor calls
// AllocateBuffers.
LONG CRealTimeDSP::ReadBytesNeeded(CArchive& ar) {
    LoadRecord(ar);
    return BytesNeeded();
}
