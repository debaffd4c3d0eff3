// The .fx stream of an offline effect: version, type, the two names, the
// short and long parameter names, six parameter blocks and seven picture-list
// counts (always 0: pictures belong to the FX Studio and are never stored).
#include <cmath>

#include "fxoffline/DSPEffect.h"
#include "mfc/Archive.h"

namespace {
constexpr int kPictureLists = kEffectParams + 1;

void StoreNames(CArchive& ar, const CStringArray& names)
{
    ar.WriteCount(kEffectParams);
    for (int i = 0; i < kEffectParams; ++i)
        ar << (i < names.GetSize() ? names[i] : CString());
}

// A name array holds exactly one entry per parameter; anything else is not
// an effect record.
void LoadNames(CArchive& ar, CStringArray& names)
{
    if (ar.ReadCount() != kEffectParams)
        AfxThrowArchiveException(CArchiveException::generic, ar.m_strFileName);
    for (int i = 0; i < kEffectParams; ++i)
        ar >> names[i];
}

// A stored picture list must be empty: file data never creates sprites.
void LoadEmptyPictureList(CArchive& ar)
{
    if (ar.ReadCount() != 0)
        AfxThrowArchiveException(CArchiveException::generic, ar.m_strFileName);
}

double LoadFinite(CArchive& ar)
{
    double value;
    ar >> value;
    if (!std::isfinite(value))
        AfxThrowArchiveException(CArchiveException::generic, ar.m_strFileName);
    return value;
}
}  // namespace

void CDSPEffect::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        Store(ar);
    else
        Load(ar);
}

void CDSPEffect::Store(CArchive& ar)
{
    m_version = kVersion;
    ar << m_version << m_type << m_name << m_secondName;
    StoreNames(ar, m_shortNames);
    StoreNames(ar, m_longNames);
    for (int i = 0; i < kEffectParams; ++i)
        ar << m_minimums[i] << m_maximums[i] << m_values[i] << m_kinds[i] << m_units[i];
    for (int i = 0; i < kPictureLists; ++i)
        ar.WriteCount(0);
}

// Reads into a scratch record first, so a refused stream leaves this one as
// it was.
void CDSPEffect::Load(CArchive& ar)
{
    CDSPEffect read;
    WORD version;
    ar >> version >> read.m_type >> read.m_name >> read.m_secondName;
    LoadNames(ar, read.m_shortNames);
    if (version < 2)
        read.m_longNames.Copy(read.m_shortNames);
    else
        LoadNames(ar, read.m_longNames);
    for (int i = 0; i < kEffectParams; ++i) {
        read.m_minimums[i] = LoadFinite(ar);
        read.m_maximums[i] = LoadFinite(ar);
        read.m_values[i] = LoadFinite(ar);
        ar >> read.m_kinds[i] >> read.m_units[i];
    }
    if (version > 2)
        for (int i = 0; i < kEffectParams; ++i)
            LoadEmptyPictureList(ar);
    if (version > 3)
        LoadEmptyPictureList(ar);

    CopyFields(read);
    m_version = version;
    if (version > 2)
        for (CObArray& list : m_paramPictures)
            list.RemoveAll();
    if (version > 3)
        m_titlePictures.RemoveAll();
}
