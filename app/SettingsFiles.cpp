// The preferences and the performance settings as start-up needs them:
// the preferences start from their factory values (their file, the effect
// bank and the options come with the documents of the shell); the
// performance settings file is read and written for real, so a change of
// output made at start-up is kept.
#include <cstdio>

#include "app/ShellDocuments.h"
#include "app/StudioGlobals.h"
#include "mfc/Archive.h"
#include "mfc/Exceptions.h"
#include "mfc/File.h"
#include "mixer/MixerApi.h"
#include "mixer/Synth.h"
#include "model/Performance.h"
#include "model/PerformanceSwitches.h"
#include "model/Preferences.h"
#include "util/Files.h"
#include "util/MessageBoxes.h"

namespace {

constexpr int kSettingsBuffer = 4096;

// Message of a store that failed, by the file exception's cause.
UINT StoreFailureText(const CException* error)
{
    const auto* file = dynamic_cast<const CFileException*>(error);
    if (file && file->m_cause == CFileException::directoryFull) return 29;
    if (file && file->m_cause == CFileException::diskFull) return 28;
    return 30;
}

void OpenMixer()
{
    MixerClose();
    if (g_pSynth) {
        g_pSynth->DSPDisable();  // no effect bank yet
        g_pSynth->SetOutputType(static_cast<MixerType>(g_PerformanceSwitches.outputType));
    }
    MixerOpen(g_PerformanceSwitches.maxVoices, g_PerformanceSwitches.highSampleRate ? 44100 : 22050);
    if (MixerError() > 256) MessageBoxById(437);
    if (g_PerformanceSwitches.useMmx)
        MixerEnableMMX();
    else
        MixerDisableMMX();
}

}  // namespace

void LoadPreferences()
{
    g_pPreferences->SetDefaults();
    std::snprintf(g_szPerformancePath, sizeof g_szPerformancePath, "%sdrivers\\%s", g_szStartFolder,
                  g_pPreferences->m_performanceFile.GetString());
    LoadPerformanceSettings(g_szPerformancePath, g_pPerformance);
    g_pPerformance->ApplyToEngine();
    g_pPreferences->ApplyPlaybackOptions();
    OpenMixer();
}

void LoadPerformanceSettings(const char* path, CPerformance* settings)
{
    if (!settings || !FileExists(path)) return;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return;
    CArchive ar(&file, CArchive::load, kSettingsBuffer);
    try {
        settings->Serialize(ar);
        ar.Close();
    } catch (CException* error) {
        error->Delete();
        ar.Abort();
        MessageBoxById(36);
        *settings = CPerformance();
    }
}

// The settings are written beside the file first and put in its place only
// when the whole record was written, so a failed store keeps the old file.
void SavePerformanceSettings(const char* path, CPerformance* settings)
{
    if (!settings) return;
    const CString written = CString(path) + ".new";
    CFile file;
    if (!file.Open(written, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive)) return;
    bool stored = false;
    {
        CArchive ar(&file, CArchive::store, kSettingsBuffer);
        try {
            settings->Serialize(ar);
            ar.Close();
            file.Close();
            stored = true;
        } catch (CException* error) {
            const UINT text = StoreFailureText(error);
            error->Delete();
            ar.Abort();
            file.Abort();
            MessageBoxById(text);
        }
    }
    if (!stored || !::MoveFileExA(written, path, MOVEFILE_REPLACE_EXISTING)) ::DeleteFileA(written);
}
