/*
 * Sets up and tears down the global state that song code works through: current pool, track
 * message hook, song services, mixer, synthesizer pointer and preset bank. The constructor
 * installs them in turn; the destructor unloads the bank while the mixer is still open and frees
 * the pool last. Clock and bank folder are file-level variables, so all instances share them.
 */
#include "OfflineStudio.h"

#include "DemoSounds.h"
#include "mixer/MixerApi.h"
#include "mixer/RealTimeDSPPool.h"
#include "mixer/RealTimeDSPPresets.h"
#include "model/SampleTables.h"
#include "model/SongServices.h"
#include "model/TrkMessages.h"

namespace content {

namespace {

constexpr DWORD kSongPoolBytes = 16 << 20;
constexpr DWORD kSwevPoolBytes = 0x500000;

DWORD g_clockMs = 1000;
std::string g_swevFolder;

CString ReadBankSetting(LPCTSTR subkey, LPCTSTR value, LPCTSTR fallback)
{
    // Only this one query is answered from g_swevFolder; any other setting gets the caller's
    // fallback.
    const bool folder = std::string(subkey) == "SWEV Prompt" && std::string(value) == "Directory";
    return CString(folder ? g_swevFolder.c_str() : fallback);
}

// The factory bank from the SWEV Effects folder.
void OpenPresetBank(const std::string& root)
{
    g_swevFolder = root + "/SWEV Effects/";
    SetDSPPresetEnvironment(DSPPresetEnvironment{ReadBankSetting, nullptr, OfflineStudio::Now});
    g_SWEVPoolSize = kSwevPoolBytes;
    FxPoolRenew(&g_SWEVPool);
    g_pDSPPresets = new CRealTimeDSPPresets;
    g_pDSPPresets->ReloadSlots();
    g_pDSPPresets->SelectPreset(0);
}

}  // namespace

DWORD OfflineStudio::Now() { return g_clockMs; }
void OfflineStudio::Tick(DWORD ms) { g_clockMs += ms; }

OfflineStudio::OfflineStudio(const std::string& contentRoot)
{
    m_pool.SetQuiet(1);
    m_ready = m_pool.ReserveMemoryPool(kSongPoolBytes) != 0;
    m_previousPool = g_pCurrentPool;
    g_pCurrentPool = &m_pool;
    BuildSampleTables();
    SetTrackMessageHook([](UINT, const std::string&) {});
    g_SongServices = SongServices();
    // Restarts the clock for each instance, however far an earlier one was ticked.
    g_clockMs = 1000;
    g_SongServices.now = Now;
    g_pSynth = &m_synth;
    MixerClose();
    MixerOpen(32, kRate);
    MixerForceSetFader(1.0, 1.0);
    MixerSetMasterGain(1.0);
    OpenPresetBank(contentRoot);
}

OfflineStudio::~OfflineStudio()
{
    m_synth.StopAll();
    if (g_pDSPPresets) {
        g_pDSPPresets->UnloadAll();
        delete g_pDSPPresets;
        g_pDSPPresets = nullptr;
    }
    SetDSPPresetEnvironment(DSPPresetEnvironment{});
    MixerClose();
    g_pSynth = nullptr;
    g_SongServices = SongServices();
    SetTrackMessageHook(nullptr);
    // The global pointer leaves m_pool before its memory is freed.
    g_pCurrentPool = m_previousPool;
    m_pool.FreeMemoryPool();
}

}  // namespace content
