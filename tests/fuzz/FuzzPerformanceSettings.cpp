// A performance settings file (.pfm) read into settings, handed to the live
// switches and stored again.
//
// Input: the whole .pfm file.
#include <cstdint>

#include "mfc/Afx.h"
#include "model/Performance.h"
#include "model/PerformanceSwitches.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const PerformanceSwitches saved = g_PerformanceSwitches;
    CPerformance settings;
    try {
        CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
        CArchive ar(&file, CArchive::load, 512);
        settings.Serialize(ar);
    } catch (CException* e) {
        e->Delete();
    }
    settings.ApplyToEngine();
    CPerformance copy;
    copy.m_version = settings.m_version;
    copy.CopyFrom(settings);
    copy.ReadFromEngine();
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        copy.Serialize(ar);
        ar.Close();
    }
    g_PerformanceSwitches = saved;
    return 0;
}
