#pragma once
// The synthesizer's output calls the song makes. The host build has no
// sound card: there the calls do nothing (opening succeeds) and the offline
// mixer renders what the song plays.
class CSynth;

namespace songoutput {
void Pump(CSynth* synth);
void PumpFull(CSynth* synth);
void PumpAsio(CSynth* synth);
void ReopenMixer(CSynth* synth);
// 1 when the sound card is open.
int OpenSoundCard(CSynth* synth);
void CloseSoundCard(CSynth* synth);
void FillBuffer(CSynth* synth);
bool IsCardOpen(CSynth* synth);
}
