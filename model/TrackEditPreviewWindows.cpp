// One step of preview playback: it drives the output (Windows).
#include <windows.h>

#include "mixer/MixerApi.h"
#include "mixer/Synth.h"
#include "model/Trk.h"

int CTrk::PreviewTick()
{
    CSynth* synth = Synth();
    if (!synth)
        return 0;
    if (!m_previewRunning) {
        // Let the released voices fade out, but never wait on an output
        // that renders nothing (waveOut, a closed card) for long.
        synth->StopAll();
        const DWORD start = GetTickCount();
        while (synth->ActiveVoices() != 0 && GetTickCount() - start < 2000) {
            if (synth->Fill(m_previewFill[0], m_previewFill[1]) == 0)
                Sleep(1);
        }
        synth->CloseSoundCard();
        return 0;
    }
    // DirectSound advances by the blocks written; the other outputs follow
    // the clock.
    const MixerType type = GetMixerType();
    const DWORD tick = type == MIXER_TYPE_DIRECTSOUND
                           ? static_cast<DWORD>(static_cast<unsigned long long>(m_blocksPlayed) * 64000 / 44100 *
                                                m_ticksPerMs88 / 256)
                           : GetClockTick();
    PlayTriggerPart(tick);
    PlayPhrasePart(tick);
    if (type == MIXER_TYPE_DIRECTSOUND)
        m_blocksPlayed += synth->Fill(m_previewFill[0], m_previewFill[1]);
    else if (type == MIXER_TYPE_ASIO)
        synth->Fill(m_previewFill[1], m_previewFill[1]);
    return 1;
}
