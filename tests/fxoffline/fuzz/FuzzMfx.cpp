// The .mfx effect chain: read from an archive as the chain-file command
// does; a chain that loads hands out its five effects, takes them back
// clamped and is stored again, and the stored bytes must load.
#include <cstdint>

#include "../ArchiveBytes.h"
#include "fxoffline/DSPEffect.h"
#include "fxoffline/DSPPreset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CDSPPreset chain;
    const auto load = [](CDSPPreset& target) { return [&target](CArchive& ar) { target.Serialize(ar); }; };
    if (fxtest::LoadCause(fxtest::Bytes(data, data + size), load(chain)) != -1)
        return 0;
    CDSPEffect effect;
    for (int slot = 0; slot < CDSPPreset::kSlots; ++slot) {
        chain.GetEffect(slot, effect);
        effect.ClampRanges();
        chain.SetEffect(slot, effect);
    }
    const fxtest::Bytes stored = fxtest::Stored([&](CArchive& ar) { chain.Serialize(ar); });
    CDSPPreset again;
    if (fxtest::LoadCause(stored, load(again)) != -1)
        __builtin_trap();
    return 0;
}
