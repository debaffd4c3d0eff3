// Setting an effect's type from the type table, its parameter names, and the
// hard limits of its ranges.
#include "fxoffline/DSPEffect.h"
#include "fxoffline/EffectText.h"
#include "fxoffline/EffectTypeTable.h"

namespace {
constexpr UINT kInvalidParameterId = 471;

bool IsParam(int param) { return param >= 0 && param < kEffectParams; }

// The bound is compared with rule.test but replaced by rule.set, so the two numbers may differ.
// kByUnit does nothing here, because ClampRanges handles it through ClampMaxByUnit once this
// returns.
void ApplyRule(const EffectBoundRule& rule, double& bound)
{
    bool hit = false;
    switch (rule.op) {
    case EffectBoundRule::kFree:
    case EffectBoundRule::kByUnit: return;
    case EffectBoundRule::kBelow: hit = bound < rule.test; break;
    case EffectBoundRule::kAbove: hit = bound > rule.test; break;
    case EffectBoundRule::kAtLeast: hit = bound >= rule.test; break;
    case EffectBoundRule::kAtMost: hit = bound <= rule.test; break;
    case EffectBoundRule::kNotEqual: hit = bound != rule.test; break;
    case EffectBoundRule::kAlways: hit = true; break;
    }
    if (hit)
        bound = rule.set;
}
}  // namespace

// An unknown type leaves the record as Reset made it, with type 0 and empty names. Attach pictures
// after this call, since it drops the lists and AttachGraphics picks its layout by m_type.
void CDSPEffect::SetType(WORD type)
{
    Reset();
    ClearPictures();
    const EffectTypeDef* def = FindEffectType(type);
    if (!def)
        return;
    m_type = type;
    m_name = def->name.Text();
    m_secondName = def->secondName.Text();
    size_t count;
    const EffectParamDef* rows = EffectParamDefs(count);
    for (size_t i = 0; i < count; ++i) {
        const EffectParamDef& row = rows[i];
        // Parameters without a row for this type keep Reset's values: no control kind, a plain
        // unit and the range 0 to 1.
        if (row.type != type)
            continue;
        // row.param indexes the arrays directly, so the table must keep it within 0 to 5.
        m_longNames[row.param] = row.longName.Text();
        m_shortNames[row.param] = row.shortName.Text();
        m_kinds[row.param] = row.kind;
        m_units[row.param] = row.unit;
        m_minimums[row.param] = row.minimum;
        m_maximums[row.param] = row.maximum;
        m_values[row.param] = row.value;
    }
}

BOOL CDSPEffect::IsImplementedType(WORD type)
{
    const EffectTypeDef* def = FindEffectType(type);
    // A type missing from the table counts as not implemented.
    return def && def->implemented;
}

BOOL CDSPEffect::IsImplemented() const { return IsImplementedType(m_type); }

// For the types whose names come from the table, the table wins over names
// stored in files: the name is taken from a fresh record of the same type.
CString CDSPEffect::GetParamDescription(int param) const
{
    if (!IsParam(param))
        return EffectText(kInvalidParameterId);
    CString name = m_longNames[param];
    if (IsImplemented()) {
        CDSPEffect fresh;
        fresh.SetType(m_type);
        name = fresh.m_longNames[param];
    }
    // The unit comes from this record, not the fresh one, so a time unit changed since SetType
    // shows correctly. Other units add nothing, as GetUnitName returns an empty string for them.
    return name + GetUnitName(m_units[param]);
}

CString CDSPEffect::GetParamShortName(int param) const
{
    if (!IsParam(param))
        return EffectText(kInvalidParameterId);
    if (!IsImplemented())
        return m_shortNames[param];
    CDSPEffect fresh;
    fresh.SetType(m_type);
    return fresh.m_shortNames[param];
}

// Only ever lowers the maximum: 25000 in hertz becomes 20000, while 15000 stays.
void CDSPEffect::ClampMaxByUnit(int param)
{
    if (!IsParam(param))
        return;
    // Applies to kilohertz and to every other unit without a case below.
    double limit = 20.0;
    if (m_units[param] == kUnitNote)
        limit = 127.0;
    else if (m_units[param] == kUnitHz)
        limit = 20000.0;
    if (m_maximums[param] > limit)
        m_maximums[param] = limit;
}

// Bounds are settled before values, because the values are then held to the corrected bounds. If
// Apply has widened a range to 0 to 30 for a value of 30, and the type's rule cuts maximums above
// 20 to 20, the value also ends at 20. A type without rows gets no bound rules, only the final
// pass over the values.
void CDSPEffect::ClampRanges()
{
    size_t count;
    const EffectParamDef* rows = EffectParamDefs(count);
    for (size_t i = 0; i < count; ++i) {
        const EffectParamDef& row = rows[i];
        if (row.type != m_type)
            continue;
        ApplyRule(row.minimumRule, m_minimums[row.param]);
        ApplyRule(row.maximumRule, m_maximums[row.param]);
        if (row.maximumRule.op == EffectBoundRule::kByUnit)
            ClampMaxByUnit(row.param);
    }
    // A minimum above the maximum leaves the value at the maximum.
    for (int i = 0; i < kEffectParams; ++i) {
        // The order decides crossed ranges: with minimum 5 and maximum 3, a value of 1 rises to 5
        // and then drops to 3.
        if (m_values[i] < m_minimums[i])
            m_values[i] = m_minimums[i];
        if (m_values[i] > m_maximums[i])
            m_values[i] = m_maximums[i];
    }
}
