// The .rfx preset file: read by path as the studio does, the pool bytes it
// asks for, and the loaded preset played through the effect chain.
//
// Input: the file. A preset that loads whole is played with the pad at a
// position taken from the file's last four bytes.
#include <cstdint>

#include "FuzzMixerSetup.h"
#include "mfc/Afx.h"
#include "mixer/RealTimeDSPMaster.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzMixerStart();
    const char* path = FuzzScratchFile(data, size);
    if (!path) return 0;
    {
        CRealTimeDSPMaster master;
        if (LoadRfxFile(path, &master)) {
            const uint16_t x = size >= 4 ? static_cast<uint16_t>(data[size - 4] | data[size - 3] << 8) : 0;
            const uint16_t y = size >= 4 ? static_cast<uint16_t>(data[size - 2] | data[size - 1] << 8) : 0;
            FuzzPlayPreset(master, x, y);
        }
    }
    try {
        CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
        CArchive ar(&file, CArchive::load, 512);
        CRealTimeDSPMaster master;
        (void)master.ReadBufferNeeds(ar);
    } catch (CException* e) {
        e->Delete();
    }
    return 0;
}
