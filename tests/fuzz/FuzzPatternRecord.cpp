// The trigger part's stored record (its pattern stream, the player's
// settings and the trigger settings) read into a new part, then played: the
// key pressed, latched, released and stopped against a partner and a phrase
// player, the pattern seeked and cut, and the stream searched.
//
// Input: the record as it stands in a track file.
#include <cstdint>
#include <memory>

#include "mfc/Afx.h"
#include "mixer/VGlobal.h"
#include "model/DirectionTrack.h"

namespace {

void PlayFor(CDirectionTrack& track, CTrack& partner, CTrack& phrase, DWORD from, DWORD to)
{
    BYTE buffer[kMessageBufferBytes];
    for (DWORD tick = from; tick < to; tick += 37) {
        short length = 0;
        track.GetEvents(tick, buffer, kMessageLimit, length, &partner, &phrase);
        phrase.GetEvents(tick, buffer, kMessageLimit, length);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool pool = [] {
        g_MainPool.SetQuiet(TRUE);
        return g_MainPool.ReserveMemoryPool(16 * 1024 * 1024) != 0;
    }();
    if (!pool) return 0;
    g_MainPool.ResetPool();
    std::unique_ptr<CDirectionTrack> track(new CDirectionTrack);
    std::unique_ptr<CTrack> partner(new CTrack);
    std::unique_ptr<CTrack> phrase(new CTrack);
    if (!track || !partner || !phrase) return 0;
    try {
        CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
        CArchive ar(&file, CArchive::load, 512);
        track->Serialize(ar);
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
    try {
        partner->CopyPattern(*track);
        partner->SetLoopLengthFromPattern();
        partner->Start(0);
        track->Restart(0);
        track->PressKey();
        PlayFor(*track, *partner, *phrase, 0, 1000);
        track->Latch();
        track->SetRecapture(TRUE);
        PlayFor(*track, *partner, *phrase, 1000, 2000);
        track->Suspend();
        track->EndSuspend();
        track->ReleaseKey();
        track->Stop();
        PlayFor(*track, *partner, *phrase, 2000, 2500);
        track->SeekTick(5000);
        std::unique_ptr<CMemMidiFile> cut(track->CopyPatternUpTo(track->GetLoopLength() / 2 + 1));
        CMemMidiFile* pattern = track->GetPattern();
        CDWordArray ticks;
        pattern->GetNoteOnTimes(ticks, 0);
        pattern->GetVelocityGain();
        track->GetPatternBeats();
    } catch (CException* e) {
        e->Delete();  // a pool buffer that cannot grow
    }
    return 0;
}
