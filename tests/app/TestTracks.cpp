/*
 * Builds a small playable track in memory: a pattern with one note, and a sine sample that answers
 * to that note.
 */
#include "tests/app/TestTracks.h"

#include <cmath>
#include <vector>

#include "mixer/VGlobal.h"
#include "model/DirectionTrack.h"
#include "model/MemMidiFile.h"
#include "model/Sample.h"
#include "model/Trk.h"

CTrk* MakeTestTrack(float tempo, const char* name)
{
    CTrk* track = new CTrk;
    if (track->CreateEmpty(1 << 20) != 0) return nullptr;
    // Pattern and sample are made while the track's own pool is current; the caller's pool is put
    // back afterwards.
    CVGlobal* previous = g_pCurrentPool;
    g_pCurrentPool = track->GetPool();
    CMemMidiFile* pattern = track->GetTriggerPart()->GetPattern();
    pattern->Reset(0, 1, TICKS_PER_BEAT);
    // Note 60 goes on at tick 0 and off at tick 479.
    const BYTE on[3] = {0x90, 60, 127}, off[3] = {0x80, 60, 0x80};
    pattern->WriteEvent(0, on);
    pattern->WriteEvent(479, off);
    pattern->FinishTrack();
    track->GetTriggerPart()->SetLoopLengthFromPattern();
    std::vector<SHORT> pcm(2000);
    // A step of 0.05 radians at 44100 samples a second gives about 351 Hz.
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<SHORT>(std::lround(8000 * std::sin(i * 0.05)));
    CSample* sample = new CSample;
    sample->SetPcm16(pcm.data(), static_cast<DWORD>(pcm.size()), 44100);
    sample->SetKeyRange(60, 60);
    track->GetSamples().Add(sample);
    g_pCurrentPool = previous;
    track->SetTempo(tempo);
    track->SetTitle(name);
    track->SetPathName(CString("C:\\Tracks\\") + name);
    return track;
}
