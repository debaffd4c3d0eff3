// A track file read into a track with a pool of its own, as the studio
// loads one, its stored effects rendered into it, then played on a deck of
// a song for a bounded stretch of song time with its stored settings.
//
// Input: the bytes of a .trk file.
#include <cstdint>
#include <memory>

#include "FuzzPlay.h"
#include "FuzzStudioClasses.h"
#include "mfc/Afx.h"
#include "mixer/VGlobal.h"
#include "model/Song.h"
#include "model/Trk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool pool = PrepareStudioPool(16 << 20);
    if (!pool) return 0;
    g_MainPool.ResetPool();
    PrepareFuzzPlay();
    CVGlobal* previous = g_pCurrentPool;
    g_pCurrentPool = &g_MainPool;
    {
        std::unique_ptr<CTrk> track(new CTrk);
        bool read = track != nullptr;
        try {
            CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
            CArchive ar(&file, CArchive::load, 512);
            if (read) track->Serialize(ar);
        } catch (CException* e) {
            e->Delete();
            read = false;
        }
        if (read) {
            track->ApplyEffects(track->GetTempo(), "", -1);
            std::unique_ptr<CSong> song(new CSong);
            if (song->LoadTrackOnDeck(track.get(), 0, 1) == 0) {
                track.release();
                PlayFuzzSong(*song, 400);
            }
        }
    }
    g_pCurrentPool = previous;
    return 0;
}
