// The .fx effect record: read from an archive as the effect-file command
// does; a record that loads is attached to a sprite array, clamped, named,
// stored again, and the stored bytes must load. It is also applied, as read,
// to a short track through the offline renderer: whatever the file holds,
// the render ends soon (its values held to the type's limits, its cost to
// its pool estimate).
#include <cmath>
#include <cstdint>
#include <vector>

#include "../ArchiveBytes.h"
#include "fxoffline/DSPEffect.h"
#include "fxoffline/DSPRenderer.h"
#include "mixer/VGlobal.h"
#include "model/MemMidiFile.h"
#include "model/Sample.h"
#include "model/SampleTables.h"
#include "model/Trk.h"
#include "model/TrkCurrentPool.h"

namespace {
struct Sprite : CObject {};

// Two mono samples of a thousand values under one note, in a pool of the
// track's own.
void ApplyToShortTrack(const CDSPEffect& record)
{
    static const bool ready = [] {
        BuildSampleTables();
        InstallDSPRenderer();
        return true;
    }();
    (void)ready;
    CVGlobal shared;
    if (!shared.ReserveMemoryPool(8 << 20))
        return;
    shared.SetQuiet(1);
    {
        CTrkCurrentPool use(&shared);
        CTrk track;
        if (track.CreateEmpty(1 << 18) == 0) {
            track.SetTempo(120.0f);
            {
                CTrkCurrentPool inTrack(track.GetPool());
                CMemMidiFile* pattern = track.GetTriggerPart()->GetPattern();
                pattern->Reset(0, 1, TICKS_PER_BEAT);
                const BYTE on[3] = {0x90, 60, 100}, off[3] = {0x80, 60, 0};
                pattern->WriteEvent(0, on);
                pattern->WriteEvent(479, off);
                pattern->FinishTrack();
                std::vector<SHORT> tone(1000);
                for (size_t i = 0; i < tone.size(); ++i)
                    tone[i] = static_cast<SHORT>(3000.0 * std::sin(0.05 * static_cast<double>(i)));
                for (int n = 0; n < 2; ++n) {
                    auto* sample = new CSample;
                    sample->SetPcm16(tone.data(), static_cast<DWORD>(tone.size()), 44100);
                    sample->SetKeyRange(0, 127);
                    track.GetSamples().Add(sample);
                }
            }
            track.SetLoaded();
            CDSPEffect effect;
            effect.Copy(record);
            effect.Apply(&track, 0.0f);
        }
        track.DeleteContents();
    }
    shared.FreeMemoryPool();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CDSPEffect effect;
    const auto load = [](CDSPEffect& target) { return [&target](CArchive& ar) { target.Serialize(ar); }; };
    if (fxtest::LoadCause(fxtest::Bytes(data, data + size), load(effect)) != -1)
        return 0;
    ApplyToShortTrack(effect);
    static Sprite sprites[12];
    CObArray array;
    for (Sprite& sprite : sprites)
        array.Add(&sprite);
    effect.AttachGraphics(array, 1);
    for (int p = -1; p <= 6; ++p) {
        (void)effect.GetParamDescription(p);
        (void)effect.GetParamShortName(p);
        (void)effect.GetParamGraphic(p);
    }
    effect.ClampRanges();
    const fxtest::Bytes stored = fxtest::Stored([&](CArchive& ar) { effect.Serialize(ar); });
    CDSPEffect again;
    if (fxtest::LoadCause(stored, load(again)) != -1)
        __builtin_trap();
    return 0;
}
