/*
 * Runs a song over the offline mixer on a clock that only Run moves, so song time does not depend
 * on machine speed; PrepareFuzzPlay has to install that clock first.
 */
#include "FuzzPlay.h"

#include <vector>

#include "fxoffline/TrackEffectRendering.h"
#include "mixer/MixerApi.h"
#include "mixer/Synth.h"
#include "model/SampleTables.h"
#include "model/Song.h"
#include "model/SongServices.h"
#include "model/TrkMessages.h"

namespace {

DWORD g_nowMs = 1000;

void RenderBlock()
{
    static std::vector<short> block(MIXER_BLOCK_SAMPLES);
    MixerSynthesizeBlock(block.data());
}

void Run(CSong& song, unsigned ms)
{
    // One update per millisecond and one block every eighth, starting at once: 20 ms gives 20
    // updates and blocks at i = 0, 8 and 16.
    for (unsigned i = 0; i < ms; ++i) {
        ++g_nowMs;
        song.Update();
        if (i % 8 == 0)
            RenderBlock();
    }
}

}  // namespace

void PrepareFuzzPlay()
{
    static const bool ready = [] {
        BuildSampleTables();
        SetTrackMessageHook([](UINT, const std::string&) {});
        MixerOpen(32, 44100);
        InstallTrackEffectRendering();
        return true;
    }();
    (void)ready;
    g_SongServices.now = [] { return g_nowMs; };
}

void PlayFuzzSong(CSong& song, unsigned ms)
{
    CSynth synth;
    song.SetSynth(&synth);
    if (song.StartPlayback(kInputNone, 0, 0xFFFFFFFF, 0) == 0) {
        for (int code = 1; code <= 16; ++code)
            song.QueueInput(code, kInputPress);
        Run(song, ms / 2);
        song.QueueInput(kInputLatch, kInputPress);
        for (int code = 1; code <= 16; code += 2)
            song.QueueInput(code, kInputRelease);
        Run(song, ms - ms / 2);
        song.StopNow();
    }
    synth.StopAll();
    // The synth is a local of this function, so the song must let go of it before returning.
    song.SetSynth(nullptr);
    for (int i = 0; i < 4; ++i)
        RenderBlock();
}
