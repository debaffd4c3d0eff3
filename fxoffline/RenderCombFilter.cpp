// Comb Filter: a bank of band passes, each a low pass followed by a high
// pass around its frequency, summed at full level.
#include "engine/OfflineFilters.h"
#include "fxoffline/DelayRenders.h"
#include "fxoffline/RenderPlans.h"

// Band i writes its low pass to extra output i and its finished band to count + i, so the list
// must hold 2 * count outputs. With count 3, band 1 uses outputs 1 and 4.
WORD CombFilterSample(CDSPRenderer& renderer, CSample* sample, CSample** made, int count,
                      const double* frequencies, double width, double resonance, double gain)
{
    return RenderVoices(renderer, sample, made, count, 2, gain, 1.0f, [&](int i, AudioObject* source) -> AudioError {
        // Below 10 Hz a band has a cut-off of 0: it is silent.
        const double frequency = frequencies[i] < 10.0 ? 0.0 : frequencies[i];
        // The band reaches half the width to either side: 1000 Hz with width 200 gives a low pass
        // at 1100 and a high pass at 900. At 50 Hz the lower edge would be -50, so the high pass
        // is held at 0.
        const double lowPass = frequency == 0.0 ? 0.0 : frequency + width / 2.0;
        const double highPass = frequency - width / 2.0 > 0.0 ? frequency - width / 2.0 : 0.0;
        AudioObject* lowPassed = static_cast<AudioObject*>(PtrListGet(renderer.ExtraOutputs(), i));
        AudioObject* bandPassed = static_cast<AudioObject*>(PtrListGet(renderer.ExtraOutputs(), count + i));
        AudioError status = TwoPoleFilterProcess(source, lowPassed, 0, static_cast<float>(lowPass),
                                                 static_cast<float>(resonance), static_cast<float>(gain));
        // The low-passed object was opened for writing; the alias opens the same buffer for
        // reading, so the second filter can take it as its source.
        AudioObject* view = nullptr;
        if (status == AudioOk)
            status = AudioObjectAlias(lowPassed, &view);
        if (status == AudioOk)
            status = TwoPoleFilterProcess(view, bandPassed, 2, static_cast<float>(highPass),
                                          static_cast<float>(resonance), static_cast<float>(gain));
        AudioObjectClose(view);
        if (status == AudioOk)
            status = FeedOutputToInput(renderer, count + i, i);
        return status;
    });
}

WORD CDSPRenderer::CombFilter(CTrk* track, int count, const double* frequencies, double width, double resonance,
                              double gain)
{
    // Tested before RenderTrack, so a bad call shows no cursor or status and leaves the track
    // alone.
    if (!frequencies || count < 1)
        return kRenderFailed;
    return RenderTrack(track, SameSizePlan(track, 741), [&](CSample* sample, CSample** made) {
        return CombFilterSample(*this, sample, made, count, frequencies, width, resonance, gain);
    });
}
