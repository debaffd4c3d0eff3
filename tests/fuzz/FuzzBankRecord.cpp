// The effect bank record inside a mix, read into a new bank, then used: each preset selected, switched on, moved on the pad
// and played, and the recorded automation played back.
//
// Input: the record as it stands in the mix archive.
#include <cstdint>

#include "FuzzMixerSetup.h"
#include "mfc/Afx.h"
#include "mixer/RealTimeDSPPresets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzMixerStart();
    FuzzSetClock(0);
    FuzzChainReset();
    auto* bank = new CRealTimeDSPPresets;
    try {
        CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
        CArchive ar(&file, CArchive::load, 512);
        bank->Serialize(ar);
    } catch (CException* e) {
        e->Delete();
    }
    for (int i = 0; i < bank->GetPresetCount() && i < kDSPPresetSlots; ++i) {
        bank->SelectPreset(i);
        bank->EffectsOn();
        bank->OnXY(static_cast<WORD>(i * 97), static_cast<WORD>(1023 - i * 61));
        FuzzProcessBlocks(2);
        bank->EffectsOff();
    }
    bank->StartPlayback(0);
    for (int t = 1; t <= 8; ++t) {
        FuzzSetClock(static_cast<uint32_t>(t) * 60);
        bank->PlaybackTick();
        FuzzProcessBlocks(1);
    }
    bank->UnloadAll();
    delete bank;
    for (short p = 0; p < kDSPPresetSlots; ++p) MixerInitPresetLocked(p);
    FuzzChainReset();
    return 0;
}
