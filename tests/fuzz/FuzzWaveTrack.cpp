// A WAV file turned into a track (CTrk::CreateFromWave, as a sound file
// loaded on a deck), then stored, and played on a deck of a song for a
// bounded stretch of song time.
//
// Input: the whole sound file; its first byte (mod 17) is the number of beats.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "FuzzPlay.h"
#include "FuzzScratch.h"
#include "FuzzStudioClasses.h"
#include "mfc/Afx.h"
#include "mixer/VGlobal.h"
#include "model/Sample.h"
#include "model/Song.h"
#include "model/Trk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool pool = [] {
        // The converted copy goes to a file of this process's own.
        static const std::string converted = FuzzScratchPath("converted") + ".wav";
        CSample::SetConversionPath(converted.c_str());
        return PrepareStudioPool(16 << 20);
    }();
    static const std::string path = FuzzScratchPath("wave") + ".wav";
    if (!pool || size < 1) return 0;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    const bool written = std::fwrite(data + 1, 1, size - 1, f) == size - 1;
    std::fclose(f);
    if (!written) return 0;
    g_MainPool.ResetPool();
    PrepareFuzzPlay();
    CVGlobal* previous = g_pCurrentPool;
    g_pCurrentPool = &g_MainPool;
    {
        std::unique_ptr<CTrk> track(new CTrk);
        if (track && track->CreateFromWave(path.c_str(), static_cast<WORD>(data[0] % 17), FALSE) == 0) {
            try {
                CMemFile out;
                CArchive ar(&out, CArchive::store);
                track->Serialize(ar);
                ar.Close();
            } catch (CException* e) {
                e->Delete();
            }
            std::unique_ptr<CSong> song(new CSong);
            if (song->LoadTrackOnDeck(track.get(), 0, 1) == 0) {
                track.release();
                PlayFuzzSong(*song, 200);
            }
        }
    }
    g_pCurrentPool = previous;
    std::remove(path.c_str());
    return 0;
}
