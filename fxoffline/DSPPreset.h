#pragma once
// An effect chain: a name and the five offline effects of the FX Studio's
// slots, as a .mfx file holds them. The chain owns its five effects.
#include "mfc/Arrays.h"
#include "mfc/Object.h"
#include "mfc/String.h"

class CArchive;
class CDSPEffect;

class CDSPPreset : public CObject {
    DECLARE_SERIAL(CDSPPreset)
public:
    static constexpr WORD kVersion = 1;
    static constexpr int kSlots = 5;

    CDSPPreset();
    ~CDSPPreset() override;
    CDSPPreset(const CDSPPreset&) = delete;
    CDSPPreset& operator=(const CDSPPreset&) = delete;

    // Slot 0 to 4 becomes a copy of effect; 0 (and no change) for another slot.
    int SetEffect(int slot, const CDSPEffect& effect);
    // effect becomes a copy of slot 0 to 4; 0 for another slot.
    int GetEffect(int slot, CDSPEffect& effect) const;
    // The .mfx stream, with no object header in front.
    void Serialize(CArchive& ar) override;

    WORD m_version = kVersion;
    CString m_name;

private:
    CDSPEffect* Slot(int slot) const;
    void Load(CArchive& ar);

    CObArray m_effects;
};
