#pragma once
// The bank of up to 12 SWEV presets behind the Remixing Studio's preset
// buttons: finds each preset's .rfx file through the settings, loads the
// presets into the mixer's preset tables, switches the current one on and
// off, turns XY-pad input into parameter changes, records and plays back
// the XY automation and stores itself inside the mix document.
#include "mfc/Archive.h"
#include "mfc/Arrays.h"
#include "mfc/Object.h"
#include "mixer/RealTimeDSPAutomation.h"
#include "mixer/RealTimeDSPMaster.h"

class CLockedDWordArray;

enum { kDSPPresetSlots = 12 };

// Where the bank takes its settings, processor clock and time from. The
// defaults read nothing (every setting takes its default), report an
// unknown clock and use a steady millisecond clock; the Windows build
// installs the registry, the CPU clock and GetTickCount with
// UseRegistryForDSPPresets.
struct DSPPresetEnvironment {
    CString (*readSetting)(LPCTSTR subkey, LPCTSTR valueName, LPCTSTR defaultValue);
    DWORD (*cpuMHz)();   // 0 when unknown
    DWORD (*nowMs)();
};
void SetDSPPresetEnvironment(const DSPPresetEnvironment& environment);
const DSPPresetEnvironment& GetDSPPresetEnvironment();
void UseRegistryForDSPPresets();  // Windows only
// Writes the twelve factory presets into folder and points the registry's
// "SWEV Prompt" "Directory" at it (Windows only); 1 on success.
int InstallFactoryPresets(LPCTSTR folder);

class CRealTimeDSPPresets : public CObject {
    DECLARE_SERIAL(CRealTimeDSPPresets)
public:
    CRealTimeDSPPresets();
    ~CRealTimeDSPPresets() override;
    CRealTimeDSPPresets(const CRealTimeDSPPresets&) = delete;
    CRealTimeDSPPresets& operator=(const CRealTimeDSPPresets&) = delete;

    // Bank
    void Reset();
    void AllocateRecording(int locked);
    void UnloadAll();
    void LoadSlots();
    int ReloadSlots();
    void LoadAllIntoMixer();
    void SelectPreset(int n);
    void ApplyCurrent();
    void SetTempo(float bpm);
    // Every preset's parameters back at the values it was loaded with (from
    // its file or the mix): the pad moves made since are undone, so a replay
    // of the recorded moves starts where the presets were stored.
    void ReturnToLoadedValues();
    int IsEffectOn() const;
    int IsCurrentSlotDisabled() const;
    void EffectsOn();
    void EffectsOff();
    void OnXY(WORD x, WORD y);
    void DisableCurrent();
    void DisableEmptySlots();
    void SetSlotPath(LPCTSTR path, int i);
    void SetSlotName(LPCTSTR path, int i);
    void RemoveSlowCpuPresets();
    // Replaces preset i with the .rfx file at path; the old preset stays
    // when the file cannot be read. 1 on success.
    int ReplacePreset(int i, LPCTSTR path);
    // Takes preset i out of the mixer and leaves an empty, disabled preset
    // in its place (its path is kept), so nothing reads its old state.
    void ClearSlot(int i);

    // Automation (times in ms)
    void ClearRecording();
    int HasRecording() const;
    void StartRecording(DWORD from, DWORD to);
    void StartPlayback(DWORD from);
    void PlaybackTick();
    void PlayXY(DWORD elapsed);
    void RecordXY(WORD x, WORD y);
    void RecordState();
    void ApplyTriple(DWORD position, DWORD flags);

    // Editing with the Editing Studio's clipboard
    void CopyRecording(DWORD first, DWORD last, CLockedDWordArray* dest);
    void CutRecording(DWORD first, DWORD last, CLockedDWordArray* dest);
    void DeleteRecording(DWORD first, DWORD last, CLockedDWordArray* dest);
    void ReplaceRecording(DWORD first, DWORD last, CLockedDWordArray* src);
    void MergeTake(DWORD first, DWORD last);
    void InsertRecording(DWORD first, DWORD last, CLockedDWordArray* src);

    // The bank record of the mix document.
    void Serialize(CArchive& ar) override;

    // Accessors
    int GetPresetCount() const { return m_presetCount; }
    int GetCurrentIndex() const { return m_currentIndex; }
    CRealTimeDSPMaster* GetCurrentMaster() const { return m_pCurrent; }
    CRealTimeDSPMaster* GetMaster(int i) const;
    CString GetSlotName(int i) const;
    CString GetSlotPath(int i) const;
    int IsSlotEmpty(int i) const;
    int IsSlotDisabled(int i) const;
    CLockedDWordArray& GetMainRecording() { return *m_pMain; }
    CLockedDWordArray& GetTake() { return *m_pTake; }
    int IsRecording() const { return m_recording; }
    int IsPlayingBack() const { return m_playingBack; }
    int IsSlowCpu() const { return m_slowCpu; }
    const CString& GetFolder() const { return m_folder; }

private:
    void ReadFolder();
    CRealTimeDSPMaster* LoadSlot(int number);
    void DeleteMasters();
    void SetPadPlaybackSource(bool automation);
    DWORD Now() const;
    bool ReadTriple(FxTriple& triple);
    void ReadNextTriple();
    void StoreBank(CArchive& ar);
    void LoadBank(CArchive& ar);

    int m_recording = 0;
    int m_playingBack = 0;
    CLockedDWordArray* m_pMain;
    CLockedDWordArray* m_pTake;
    DWORD m_startTime = 0;
    int m_readIndex = 0;
    int m_takeIndex = 0;
    int m_minimumInterval = 10;
    DWORD m_lastRecorded = 0;
    int m_firstPending = 1;
    int m_slowCpu = 0;
    DWORD m_windowFrom = 0;
    DWORD m_windowTo = 0;
    int m_presetCount = 0;
    int m_currentIndex = 0;
    CObArray m_masters;
    CRealTimeDSPMaster* m_pCurrent = nullptr;
    CDWordArray m_sizes;
    int m_total = 0;
    CStringArray m_slotNames;
    FxTriple m_currentTriple = {0, 0, 0};
    CStringArray m_slotPaths;
    int m_empty[kDSPPresetSlots] = {};
    // A slot whose file failed to load, or that was disabled: it ignores XY
    // input and on/off requests whatever it is named.
    int m_disabled[kDSPPresetSlots] = {};
    int m_slowPresetsRemoved = 0;
    CString m_folder;
};

extern CRealTimeDSPPresets* g_pDSPPresets;

// Automation lists to and from the mixer's DWORD arrays.
FxTripleList FxTriplesFrom(const CLockedDWordArray& array);
void FxTriplesTo(const FxTripleList& list, CLockedDWordArray& array);
