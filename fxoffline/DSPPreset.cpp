// The .mfx stream: version 1, the name, and the five effects as objects of
// the archive (a class record before the first, class references before the
// others), each followed by its .fx stream.
#include "fxoffline/DSPPreset.h"

#include <memory>
#include <vector>

#include "fxoffline/DSPEffect.h"
#include "mfc/Archive.h"

IMPLEMENT_SERIAL(CDSPPreset, CObject, CDSPPreset::kVersion)

CDSPPreset::CDSPPreset()
{
    for (int i = 0; i < kSlots; ++i) {
        auto* effect = new CDSPEffect;
        effect->SetType(0);
        m_effects.Add(effect);
    }
}

CDSPPreset::~CDSPPreset()
{
    for (int i = 0; i < m_effects.GetSize(); ++i)
        delete m_effects[i];
}

CDSPEffect* CDSPPreset::Slot(int slot) const { return static_cast<CDSPEffect*>(m_effects[slot]); }

int CDSPPreset::SetEffect(int slot, const CDSPEffect& effect)
{
    if (slot < 0 || slot >= kSlots)
        return 0;
    Slot(slot)->Copy(effect);
    return 1;
}

int CDSPPreset::GetEffect(int slot, CDSPEffect& effect) const
{
    if (slot < 0 || slot >= kSlots)
        return 0;
    effect.Copy(*Slot(slot));
    return 1;
}

void CDSPPreset::Serialize(CArchive& ar)
{
    if (ar.IsLoading()) {
        Load(ar);
        return;
    }
    m_version = kVersion;
    ar << m_version << m_name;
    ar.WriteCount(kSlots);
    for (int i = 0; i < kSlots; ++i)
        ar.WriteObject(Slot(i));
}

// Every user of a chain reads slots 0 to 4, so a stored chain must hold five
// distinct effects; anything else is refused and the chain stays as it was.
void CDSPPreset::Load(CArchive& ar)
{
    WORD version;
    CString name;
    ar >> version >> name;
    if (ar.ReadCount() != kSlots)
        AfxThrowArchiveException(CArchiveException::generic, ar.m_strFileName);
    std::vector<std::unique_ptr<CDSPEffect>> read;
    for (int i = 0; i < kSlots; ++i) {
        auto* effect = static_cast<CDSPEffect*>(ar.ReadObject(RUNTIME_CLASS(CDSPEffect)));
        for (const auto& earlier : read)
            if (earlier.get() == effect)  // a reference back to an effect already read
                effect = nullptr;
        if (!effect)
            AfxThrowArchiveException(CArchiveException::generic, ar.m_strFileName);
        read.emplace_back(effect);
    }

    m_version = version;
    m_name = name;
    for (int i = 0; i < kSlots; ++i) {
        delete m_effects[i];
        m_effects[i] = read[i].release();
    }
}
