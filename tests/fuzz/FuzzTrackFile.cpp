// A track file read into a new track (in the shared pool, so the stored
// pool size is not reserved), then stored again, cloned, mapped on a
// synthesizer and its keys remapped.
//
// Input: the bytes of a .trk file.
#include <cstdint>
#include <memory>

#include "FuzzStudioClasses.h"
#include "mfc/Afx.h"
#include "mixer/Synth.h"
#include "mixer/VGlobal.h"
#include "model/Trk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool pool = PrepareStudioPool(32 << 20);
    if (!pool) return 0;
    g_MainPool.ResetPool();
    std::unique_ptr<CTrk> track(new CTrk);
    if (!track) return 0;
    track->UseSharedPool();
    try {
        CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
        CArchive ar(&file, CArchive::load, 512);
        track->Serialize(ar);
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
    try {
        CMemFile out;
        CArchive ar(&out, CArchive::store);
        track->Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
    }
    std::unique_ptr<CTrk> clone(track->Clone());
    CSynth synth;
    synth.MapSamples(track->GetSamples());
    track->RemapSampleKeys(0);
    track->SetLoopBeats(2);
    return 0;
}
