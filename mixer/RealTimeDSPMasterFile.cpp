// Reading and writing .rfx files: the archive holds exactly the preset's
// Serialize output, with no header and no class tag.
#include "mixer/RealTimeDSPMaster.h"

#include <cstdio>

#include "mfc/File.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Moves the finished temporary file over the target in one step.
bool ReplaceFile(const CString& from, LPCTSTR to) {
#ifdef _WIN32
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    return std::rename(from, to) == 0;
#endif
}

}  // namespace

int LoadRfxFile(LPCTSTR path, CRealTimeDSPMaster* master) {
    if (!path || !master) return 0;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return 0;
    try {
        CArchive ar(&file, CArchive::load, 4096);
        master->Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
    return master->LoadedWhole() ? 1 : 0;
}

int SaveRfxFile(LPCTSTR path, CRealTimeDSPMaster* master) {
    if (!path || !master) return 0;
    const CString temporary = CString(path) + ".tmp";
    CFile file;
    if (!file.Open(temporary, CFile::modeCreate | CFile::modeWrite)) return 0;
    bool written = false;
    try {
        CArchive ar(&file, CArchive::store, 4096);
        master->Serialize(ar);
        ar.Close();
        file.Close();
        written = true;
    } catch (CException* e) {
        e->Delete();
        file.Abort();
    }
    if (!written || !ReplaceFile(temporary, path)) {
        std::remove(temporary);
        return 0;
    }
    return 1;
}
