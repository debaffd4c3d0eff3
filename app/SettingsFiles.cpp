// The preferences (drivers\Default.prf) and the performance settings (the
// .pfm file the preferences name), and the probe every loader uses before
// it opens a file. Loading the preferences re-creates the effect bank and
// re-opens the mixer.
#include <direct.h>

#include <cstdio>

#include "app/EffectPresets.h"
#include "app/OptionsSettings.h"
#include "app/ShellDocuments.h"
#include "app/StoreBeside.h"
#include "app/StudioGlobals.h"
#include "app/WaitCursor.h"
#include "mfc/Archive.h"
#include "mfc/Exceptions.h"
#include "mfc/File.h"
#include "mixer/MixerApi.h"
#include "mixer/Synth.h"
#include "model/Performance.h"
#include "model/PerformanceSwitches.h"
#include "model/Preferences.h"
#include "util/MessageBoxes.h"

namespace {

constexpr int kSettingsBuffer = 4096;

void BackToProgramFolder()
{
    _chdrive(g_nStartDrive);
    ::SetCurrentDirectoryA(g_szStartFolder);
}

// Reads object from path; false on a damaged file (the object may be partly read).
bool ReadSettings(CFile& file, CObject& object)
{
    WaitCursor wait;
    CArchive ar(&file, CArchive::load, kSettingsBuffer);
    try {
        object.Serialize(ar);
        ar.Close();
        return true;
    } catch (CException* error) {
        error->Delete();
        ar.Abort();
        return false;
    }
}

// Stores object at path; a file that cannot be opened is left alone
// without a word, a failed write is reported and keeps the old file.
void StoreSettings(const char* path, CObject& object)
{
    StoreResult result;
    {
        WaitCursor wait;
        result = StoreBeside(path, [&object](CArchive& ar) { object.Serialize(ar); }, kSettingsBuffer);
    }
    if (result.outcome == StoreOutcome::WriteFailed) MessageBoxById(result.failureText);
}

void ReadPerformanceFile()
{
    std::snprintf(g_szPerformancePath, sizeof g_szPerformancePath, "%sdrivers\\%s", g_szStartFolder,
                  g_pPreferences->m_performanceFile.GetString());
    LoadPerformanceSettings(g_szPerformancePath, g_pPerformance);
    g_pPerformance->ApplyToEngine();
    g_pPreferences->ApplyPlaybackOptions();
}

void OpenMixer()
{
    MixerClose();
    const int swev = g_pPreferences->m_enableRealTimeEffects;
    if (g_pSynth) {
        if (swev)
            g_pSynth->DSPEnable();
        else
            g_pSynth->DSPDisable();
    }
    CreateDSPPresets(swev);
    if (g_pSynth) g_pSynth->SetOutputType(static_cast<MixerType>(g_PerformanceSwitches.outputType));
    MixerOpen(g_PerformanceSwitches.maxVoices, g_PerformanceSwitches.highSampleRate ? 44100 : 22050);
    if (MixerError() > 256) MessageBoxById(437);
    if (g_PerformanceSwitches.useMmx)
        MixerEnableMMX();
    else
        MixerDisableMMX();
}

}  // namespace

int FileExistsOnDrive(const char* path)
{
    CString upper(path ? path : "");
    upper.MakeUpper();
    const int drive = _getdrive();
    if (upper.GetLength() > 1 && upper[1] == ':' && _chdrive(upper[0] - 'A' + 1) != 0) {
        BackToProgramFolder();
        return 0;
    }
    CFile file;
    const BOOL opened = file.Open(path, CFile::modeRead | CFile::shareDenyNone);
    if (opened) file.Abort();
    _chdrive(drive);
    BackToProgramFolder();
    return opened ? 1 : 0;
}

void LoadPreferences()
{
    CFile file;
    if (!FileExistsOnDrive(g_szPrefsPath)) {
        RestoreFactorySettings();
        g_pPreferences->ApplyPlaybackOptions();
    } else if (!file.Open(g_szPrefsPath, CFile::modeRead | CFile::shareDenyWrite)) {
        ReadPerformanceFile();
    } else if (!ReadSettings(file, *g_pPreferences)) {
        MessageBoxById(35);
        g_pPreferences->SetDefaults();
    } else {
        ReadPerformanceFile();
    }
    OpenMixer();
}

void SavePreferences()
{
    if (!g_bHaveSong || !g_pPreferences) return;
    // The file keeps the user's choice; the value in force stays in force.
    const int inForce = g_pPreferences->m_loopMixes;
    g_pPreferences->m_loopMixes = g_pPreferences->m_userLoopMixes;
    StoreSettings(g_szPrefsPath, *g_pPreferences);
    g_pPreferences->m_loopMixes = inForce;
}

void LoadPerformanceSettings(const char* path, CPerformance* settings)
{
    if (!settings || !FileExistsOnDrive(path)) return;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return;
    if (ReadSettings(file, *settings)) return;
    MessageBoxById(36);
    *settings = CPerformance();
}

void SavePerformanceSettings(const char* path, CPerformance* settings)
{
    if (settings) StoreSettings(path, *settings);
}
