// A mix document read into a new song (no track file is found, so only
// embedded tracks of version 100 load), then written again.
//
// Input: the bytes of a .mix file.
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzStudioClasses.h"
#include "mfc/Afx.h"
#include "mixer/VGlobal.h"
#include "model/Song.h"
#include "tests/support/ArchiveLoad.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool pool = PrepareStudioPool(32 << 20);
    if (!pool) return 0;
    g_MainPool.ResetPool();
    CVGlobal* previous = g_pCurrentPool;
    g_pCurrentPool = &g_MainPool;
    {
        g_SongServices = SongServices();
        g_SongServices.now = [] { return DWORD(1000); };
        std::unique_ptr<CSong> song(new CSong);
        const bool read = testsupport::LoadCause(std::vector<BYTE>(data, data + size),
                                                 [&](CArchive& ar) { song->Serialize(ar); }) == -1;
        if (read) {
            try {
                CMemFile out;
                CArchive ar(&out, CArchive::store);
                song->Serialize(ar);
                ar.Close();
            } catch (CException* e) {
                e->Delete();
            }
        }
    }
    g_pCurrentPool = previous;
    return 0;
}
