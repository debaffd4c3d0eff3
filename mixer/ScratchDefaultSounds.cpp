// The default scratch sounds the preferences name, loaded into the scratch
// controller (at start-up, after a settings file and after a tempo change).
#include "mixer/ScratchController.h"
#include "model/Preferences.h"

int LoadDefaultScratchSamples()
{
    if (!g_pPreferences)
        return 0;
    const auto load = [](SHORT deck, const CString& path) {
        return path.IsEmpty() ? 0 : g_ScratchController.LoadScratchSound(deck, path, 120.0f);
    };
    load(0, g_pPreferences->m_leftScratchSample);
    return load(1, g_pPreferences->m_rightScratchSample);
}
