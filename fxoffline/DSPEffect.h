#pragma once
// One offline track effect: a type, two names and six parameters, each with
// a value, a range, a control kind and a unit. It is what the FX Studio edits
// (five on screen), an element of an effect chain, the content of a .fx file,
// and what the track model fills from a stored effect slot to render it.
//
// The picture lists point at the FX Studio's sprites (CGraphicDD objects,
// kept here as CObject pointers so the record builds without the display
// code); the record never frees them.
#include "fxoffline/EffectUnits.h"
#include "mfc/Arrays.h"
#include "mfc/Object.h"
#include "mfc/String.h"

class CArchive;
class CTrk;

class CDSPEffect : public CObject {
    DECLARE_SERIAL(CDSPEffect)
public:
    static constexpr WORD kVersion = 4;

    CDSPEffect();
    ~CDSPEffect() override;
    CDSPEffect(const CDSPEffect&) = delete;
    CDSPEffect& operator=(const CDSPEffect&) = delete;

    // The record and its units.
    void Reset();
    void Copy(const CDSPEffect& other);
    BOOL IsTimeParam(int param) const;
    BOOL IsFrequencyParam(int param) const;
    static CString GetUnitName(int unit);
    static void GetDefaultRange(int unit, double& minimum, double& maximum);
    static double ConvertUnits(double value, int fromUnit, int toUnit, double tempo);
    // The .fx stream, with no object header in front.
    void Serialize(CArchive& ar) override;

    // The type table.
    void SetType(WORD type);
    BOOL IsImplemented() const;
    static BOOL IsImplementedType(WORD type);
    CString GetParamDescription(int param) const;
    CString GetParamShortName(int param) const;
    void ClampRanges();
    void ClampMaxByUnit(int param);

    // Renders the effect into the track at the tempo (0: the track's own),
    // with its values held to the type's limits. 1 on success or when there
    // is nothing to do, 0 on failure; a value, minimum or maximum that is
    // not a finite number fails before anything is rendered.
    int Apply(CTrk* track, float tempo);
    BOOL HasFiniteNumbers() const;

    // Pictures of the FX Studio.
    void AttachGraphics(const CObArray& sprites, int first);
    CObject* GetTitleGraphic() const;
    CObject* GetParamGraphic(int param) const;

    WORD m_version = kVersion;
    CString m_name;
    CString m_secondName;
    CStringArray m_shortNames;
    CStringArray m_longNames;
    WORD m_type = 0;
    double m_values[kEffectParams] = {};
    double m_minimums[kEffectParams] = {};
    double m_maximums[kEffectParams] = {};
    short m_kinds[kEffectParams] = {};
    short m_units[kEffectParams] = {};
    CObArray m_titlePictures;
    CObArray m_paramPictures[kEffectParams];

private:
    void CopyFields(const CDSPEffect& other);
    void ClearPictures();
    void Store(CArchive& ar);
    void Load(CArchive& ar);
};
