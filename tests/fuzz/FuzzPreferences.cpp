// A preferences file (.prf) read into preferences, copied, and stored again
// in both its file and its mix-file form.
//
// Input: the whole .prf file.
#include <cstdint>

#include "mfc/Afx.h"
#include "model/Preferences.h"
#include "model/PreferencesDefaults.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (g_PreferenceDefaults.contentRoot.IsEmpty()) g_PreferenceDefaults.SetContentRoot("C:\\Korvel");
    CPreferences prefs;
    try {
        CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
        CArchive ar(&file, CArchive::load, 512);
        prefs.Serialize(ar);
    } catch (CException* e) {
        e->Delete();
    }
    CPreferences copy;
    copy.CopyFrom(prefs);
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        copy.Serialize(ar);
        copy.SerializeV6(ar);
        ar.Close();
    }
    return 0;
}
