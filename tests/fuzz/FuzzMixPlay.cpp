// A mix document read into a song as the studio reads one: every track it
// names loads (a small generated track stands in for the file), embedded
// and legacy tracks load from the document, stored effects are rendered,
// and the song then plays for a bounded stretch of song time with the
// stored settings.
//
// Input: the bytes of a .mix file.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzPlay.h"
#include "FuzzStudioClasses.h"
#include "mfc/Afx.h"
#include "mixer/VGlobal.h"
#include "model/DirectionTrack.h"
#include "model/MemMidiFile.h"
#include "model/Sample.h"
#include "model/Song.h"
#include "tests/support/ArchiveLoad.h"
#include "model/Trk.h"

namespace {

// What a named track file would load as: one sample on key 60 and a
// one-note trigger pattern.
CTrk* StandInTrack(float tempo)
{
    std::unique_ptr<CTrk> track(new CTrk);
    if (!track || track->CreateEmpty(1 << 18) != 0) return nullptr;
    CVGlobal* previous = g_pCurrentPool;
    g_pCurrentPool = track->GetPool();
    CMemMidiFile* pattern = track->GetTriggerPart()->GetPattern();
    pattern->Reset(0, 1, TICKS_PER_BEAT);
    const BYTE on[3] = {0x90, 60, 127}, off[3] = {0x80, 60, 0x80};
    pattern->WriteEvent(0, on);
    pattern->WriteEvent(479, off);
    pattern->FinishTrack();
    track->GetTriggerPart()->SetLoopLengthFromPattern();
    std::vector<SHORT> pcm(1000);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<SHORT>(std::lround(8000 * std::sin(i * 0.05)));
    CSample* sample = new CSample;
    if (sample) {
        sample->SetPcm16(pcm.data(), static_cast<DWORD>(pcm.size()), 44100);
        sample->SetKeyRange(60, 60);
        track->GetSamples().Add(sample);
    }
    g_pCurrentPool = previous;
    track->SetTempo(tempo > 0.0f && tempo < 1000.0f ? tempo : 120.0f);
    return track.release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool pool = PrepareStudioPool(32 << 20);
    if (!pool) return 0;
    g_MainPool.ResetPool();
    CVGlobal* previous = g_pCurrentPool;
    g_pCurrentPool = &g_MainPool;
    {
        g_SongServices = SongServices();
        PrepareFuzzPlay();
        g_SongServices.findMissingTrack = [](const CString& path, CString& found) {
            found = path;
            return 1;
        };
        g_SongServices.loadTrackEx = [](const CString&, int, double, double, int, int, float tempo, float) {
            return StandInTrack(tempo);
        };
        g_SongServices.loadTrack = [](const CString&) { return StandInTrack(120.0f); };
        std::unique_ptr<CSong> song(new CSong);
        const bool read = testsupport::LoadCause(std::vector<BYTE>(data, data + size),
                                                 [&](CArchive& ar) { song->Serialize(ar); }) == -1;
        if (read) PlayFuzzSong(*song, 400);
        g_SongServices = SongServices();
    }
    g_pCurrentPool = previous;
    return 0;
}
