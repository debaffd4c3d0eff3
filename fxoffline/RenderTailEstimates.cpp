// The extra pool bytes of the renders whose samples ring on after their
// input: what the echo or the reverb of each sample will really produce.
#include <functional>

#include "engine/DelayBank.h"
#include "engine/OfflineEcho.h"
#include "fxoffline/DelayRenders.h"
#include "model/Sample.h"
#include "model/Trk.h"

namespace {

// Output values of one sample by the given count over its source; -1 when
// the source cannot be opened or the count fails.
using OutputCount = std::function<int32_t(AudioObject* source)>;

int32_t CountOutput(CDSPRenderer& renderer, CSample* sample, const OutputCount& count, int32_t* input = nullptr)
{
    int32_t values = -1;
    if (renderer.OpenSourceOnly(sample) == kRenderOk) {
        values = count(renderer.Source());
        if (input)
            *input = AudioObjectGetLength(renderer.Source());
    }
    renderer.CloseObjects();
    return values;
}

DWORD TailBytes(CDSPRenderer& renderer, CTrk* track, const OutputCount& count)
{
    if (!track)
        return 0;
    DWORD extra = 0;
    for (int i = 0; i < track->GetSampleCount(); ++i) {
        CSample* sample = track->GetSample(i);
        int32_t input = 0;
        const int32_t values = CountOutput(renderer, sample, count, &input);
        if (values < 0)
            return 0;
        // The new sample holds the output; the old one's whole frames are
        // what the estimate already counts (a value left over is dropped).
        const DWORD valueBytes = sample->GetBits() == 8 ? 1 : 2;
        if (values > input)
            extra += static_cast<DWORD>(values - input) * valueBytes;
    }
    return extra;
}

OutputCount EchoCount(double delay, double feedback, double tailSeconds)
{
    return [=](AudioObject* source) -> int32_t {
        EchoLine* line = EchoLineNew(source, static_cast<float>(delay));
        if (!line)
            return -1;
        const int32_t values = EchoTailLength(source, line, static_cast<float>(feedback), 1, kEchoThreshold,
                                              static_cast<float>(tailSeconds));
        EchoLineFree(line);
        return values;
    };
}

}  // namespace

int32_t EchoOutputValues(CDSPRenderer& renderer, CSample* sample, double delay, double feedback, double tailSeconds)
{
    return CountOutput(renderer, sample, EchoCount(delay, feedback, tailSeconds));
}

DWORD EchoTailBytes(CDSPRenderer& renderer, CTrk* track, double delay, double feedback, double tailSeconds)
{
    return TailBytes(renderer, track, EchoCount(delay, feedback, tailSeconds));
}

DWORD ReverbTailBytes(CDSPRenderer& renderer, CTrk* track, int count, double firstDelay, double delayRatio,
                      double lineGain, double gainRatio, double tailSeconds)
{
    return TailBytes(renderer, track, [=](AudioObject* source) -> int32_t {
        DelayBank* bank = DelayBankNewGeometric(source, count, static_cast<float>(firstDelay),
                                                static_cast<float>(delayRatio));
        if (!bank)
            return -1;
        const int32_t values =
            DelayBankTailLengthGeometric(source, bank, static_cast<float>(lineGain), static_cast<float>(gainRatio), 1,
                                         kReverbThreshold, static_cast<float>(tailSeconds));
        DelayBankFree(bank);
        return values;
    });
}
