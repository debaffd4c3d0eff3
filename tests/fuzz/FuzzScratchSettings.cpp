// A .scratch settings file read into the scratch controller; settings that
// load are stored again and played: buffers at a tempo taken from the
// input, a scratch of the side's ring forwards and backwards, and a release,
// through the offline mixer.
//
// Input: the whole .scratch file.
#include <cstdint>
#include <vector>

#include "mfc/Afx.h"
#include "mixer/EffectChain.h"
#include "mixer/MixerApi.h"
#include "mixer/ScratchController.h"
#include "model/SampleTables.h"
#include "model/TrkMessages.h"

namespace {

void PlayScratch(CScratchController& c, float bpm) {
    if (c.AllocateBuffers(bpm) != 0) return;
    std::vector<short> block(MIXER_BLOCK_SAMPLES);
    for (int b = 0; b < 64; ++b) {
        for (int k = 0; k < MIXER_BLOCK_SAMPLES; ++k) block[k] = static_cast<short>((b * 131 + k * 977) % 30000 - 15000);
        MixerCopyToLeftScratchBuffer(block.data());
    }
    c.StartScratch(nullptr, 0, 2400, -1);
    const double moves[] = {0.3, 0.3, 0.9, -0.2, -0.25, 0.1};
    DWORD tick = 2400;
    for (double v : moves) {
        tick += 7;
        c.Move(0, tick, v);
        for (int b = 0; b < 3; ++b) MixerSynthesizeBlock(block.data());
    }
    c.Grab(0, tick + 1);
    c.Move(0, tick + 2, 0.5);
    c.Release(0, tick + 3);
    for (int b = 0; b < 4; ++b) MixerSynthesizeBlock(block.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        BuildSampleTables();
        SetTrackMessageHook([](UINT, const std::string&) {});
        MixerOpen(32, 44100);
        return true;
    }();
    (void)ready;
    CScratchController controller;
    try {
        CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
        CArchive ar(&file, CArchive::load, 512);
        controller.Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        controller.Serialize(ar);
        ar.Close();
    }
    // The file's last byte picks a tempo of 20 to 275 BPM.
    PlayScratch(controller, 20.0f + (size ? data[size - 1] : 0));
    MixerDisableScratchBuffer();
    return 0;
}
