/*
 * Holds the effect record's own state and the arithmetic of its units. Reset gives the neutral
 * record that the constructor starts from and SetType fills in. CopyFields moves the data without
 * the pictures, which lets Load and Apply work on a scratch record, while Copy brings the picture
 * lists along. ConvertUnits keeps no state and takes the tempo from its caller, so one stored
 * value can render at different tempos.
 */
#include "fxoffline/DSPEffect.h"

#include "fxoffline/EffectText.h"

IMPLEMENT_SERIAL(CDSPEffect, CObject, CDSPEffect::kVersion)

namespace {
bool IsParam(int param) { return param >= 0 && param < kEffectParams; }
bool IsTimeUnit(int unit) { return unit >= kUnitMs && unit <= kUnitBars; }

// String-table entries of the time units' display names, 464 to 470.
constexpr UINT kFirstUnitNameId = 464;
}  // namespace

CDSPEffect::CDSPEffect() { Reset(); }

CDSPEffect::~CDSPEffect() = default;

// Leaves the picture lists alone; SetType clears them separately.
void CDSPEffect::Reset()
{
    m_version = kVersion;
    m_name.Empty();
    m_secondName.Empty();
    m_type = 0;
    // Emptied before being sized, because SetSize alone would keep the old names.
    m_shortNames.RemoveAll();
    m_longNames.RemoveAll();
    m_shortNames.SetSize(kEffectParams);
    m_longNames.SetSize(kEffectParams);
    for (int i = 0; i < kEffectParams; ++i) {
        m_values[i] = 0.0;
        m_minimums[i] = 0.0;
        m_maximums[i] = 1.0;
        m_kinds[i] = kKindNone;
        m_units[i] = kUnitPlain;
    }
}

void CDSPEffect::ClearPictures()
{
    m_titlePictures.RemoveAll();
    for (CObArray& list : m_paramPictures)
        list.RemoveAll();
}

void CDSPEffect::Copy(const CDSPEffect& other)
{
    // Without this test ClearPictures would empty the very lists that are appended next.
    if (&other == this)
        return;
    CopyFields(other);
    ClearPictures();
    m_titlePictures.Append(other.m_titlePictures);
    for (int i = 0; i < kEffectParams; ++i)
        m_paramPictures[i].Append(other.m_paramPictures[i]);
}

// Everything but the version and the pictures.
void CDSPEffect::CopyFields(const CDSPEffect& other)
{
    m_type = other.m_type;
    m_name = other.m_name;
    m_secondName = other.m_secondName;
    m_shortNames.SetSize(kEffectParams);
    m_longNames.SetSize(kEffectParams);
    for (int i = 0; i < kEffectParams; ++i) {
        m_longNames[i] = other.m_longNames[i];
        m_shortNames[i] = other.m_shortNames[i];
        m_minimums[i] = other.m_minimums[i];
        m_maximums[i] = other.m_maximums[i];
        m_values[i] = other.m_values[i];
        m_kinds[i] = other.m_kinds[i];
        m_units[i] = other.m_units[i];
    }
}

BOOL CDSPEffect::IsTimeParam(int param) const { return IsParam(param) && IsTimeUnit(m_units[param]); }

BOOL CDSPEffect::IsFrequencyParam(int param) const
{
    // A range test on the unit numbers, so the order of the enum matters here as it does in
    // IsTimeUnit.
    return IsParam(param) && m_units[param] >= kUnitHz && m_units[param] <= kUnitNote;
}

CString CDSPEffect::GetUnitName(int unit)
{
    if (!IsTimeUnit(unit))
        return CString();
    // The unit's number is the offset into the string table, so the enum and the entries must stay
    // in the same order.
    return EffectText(kFirstUnitNameId + (UINT)unit);
}

void CDSPEffect::GetDefaultRange(int unit, double& minimum, double& maximum)
{
    minimum = 0.0;
    switch (unit) {
    case kUnitSec: maximum = 10.0; break;
    case kUnit16th:
    case kUnit8thTriplet:
    case kUnitBeats:
    case kUnitBars: maximum = 32.0; break;
    case kUnitHz: maximum = 20000.0; break;
    case kUnitKHz: maximum = 20.0; break;
    case kUnitNote: maximum = 127.0; break;
    // Covers milliseconds, ticks and plain values.
    default: maximum = 100.0; break;
    }
}

// Time units go through seconds: 2 beats at tempo 120 are 2 * 60 / 120 = 1 second, which is 1 * 8
// * 120 = 960 ticks. The tempo must not be zero when a musical unit is converted to seconds; Apply
// checks this before rendering.
double CDSPEffect::ConvertUnits(double value, int fromUnit, int toUnit, double tempo)
{
    if (fromUnit == toUnit)
        return value;  // exactly, whatever the rounding of the two steps
    double seconds;
    switch (fromUnit) {
    case kUnitMs: seconds = value / 1000.0; break;
    case kUnitSec: seconds = value; break;
    case kUnitTicks: seconds = value * 60.0 / (480.0 * tempo); break;
    case kUnit16th: seconds = value * 60.0 / (4.0 * tempo); break;
    case kUnit8thTriplet: seconds = value * 60.0 / (3.0 * tempo); break;
    case kUnitBeats: seconds = value * 60.0 / tempo; break;
    // A bar is taken as four beats, 4 * 60 = 240, whatever the track's metre.
    case kUnitBars: seconds = value * 240.0 / tempo; break;
    // A unit that is not a time passes through unchanged, as if it were seconds.
    default: seconds = value; break;
    }
    switch (toUnit) {
    case kUnitMs: return seconds * 1000.0;
    case kUnitSec: return seconds;
    // 480 ticks per beat over 60 seconds gives the factor 8.
    case kUnitTicks: return seconds * 8.0 * tempo;
    case kUnit16th: return seconds * tempo / 15.0;
    case kUnit8thTriplet: return seconds * tempo / 20.0;
    case kUnitBeats: return seconds * tempo / 60.0;
    case kUnitBars: return seconds * tempo / 240.0;
    default: return seconds;
    }
}
