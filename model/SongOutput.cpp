/*
 * Passes the song's output calls on to the synthesizer on Windows, where a null synthesizer turns
 * a call into nothing. Elsewhere the same calls are empty and the card reports closed. Opening is
 * the one call that an installed service can replace.
 */
#include "model/SongOutput.h"

#include "mixer/Synth.h"
#include "model/SongServices.h"

namespace songoutput {
#ifdef _WIN32
void Pump(CSynth* synth) { if (synth) synth->Pump(); }
void PumpFull(CSynth* synth) { if (synth) synth->PumpFull(); }
void PumpAsio(CSynth* synth) { if (synth) synth->PumpAsio(); }
void ReopenMixer(CSynth* synth) { if (synth) synth->ReopenMixer(); }
static int OpenSynthCard(CSynth* synth) { return synth ? synth->OpenSoundCard() : 1; }
void CloseSoundCard(CSynth* synth) { if (synth) synth->CloseSoundCard(); }
void FillBuffer(CSynth* synth) { if (synth) synth->FillBuffer(); }
bool IsCardOpen(CSynth* synth) { return synth && synth->IsCardOpen(); }
#else
void Pump(CSynth*) {}
void PumpFull(CSynth*) {}
void PumpAsio(CSynth*) {}
void ReopenMixer(CSynth*) {}
static int OpenSynthCard(CSynth*) { return 1; }
void CloseSoundCard(CSynth*) {}
void FillBuffer(CSynth*) {}
bool IsCardOpen(CSynth*) { return false; }
#endif

int OpenSoundCard(CSynth* synth)
{
    // An installed opener decides alone, and its result goes back unchanged.
    if (g_SongServices.openSoundCard)
        return g_SongServices.openSoundCard();
    return OpenSynthCard(synth);
}
}
