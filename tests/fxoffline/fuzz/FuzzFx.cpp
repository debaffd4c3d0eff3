// The .fx effect record: read from an archive as the effect-file command
// does; a record that loads is attached to a sprite array, clamped, named,
// stored again, and the stored bytes must load.
#include <cstdint>

#include "../ArchiveBytes.h"
#include "fxoffline/DSPEffect.h"

namespace {
struct Sprite : CObject {};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CDSPEffect effect;
    const auto load = [](CDSPEffect& target) { return [&target](CArchive& ar) { target.Serialize(ar); }; };
    if (fxtest::LoadCause(fxtest::Bytes(data, data + size), load(effect)) != -1)
        return 0;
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
