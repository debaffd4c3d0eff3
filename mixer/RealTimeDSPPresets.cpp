// CRealTimeDSPPresets: the preset bank, its slots and their files.
#include "mixer/RealTimeDSPPresets.h"

#include <cstdio>

#include "mixer/EffectChainState.h"
#include "mixer/LockedDWordArray.h"
#include "mixer/RealTimeDSPFactory.h"
#include "mixer/RealTimeDSPPool.h"
#include "mixer/Synth.h"
#include "render/SongUI.h"

// Keeps up to twelve effect presets in memory and in step with the mixer's preset tables. LoadSlot
// builds one preset from its file, LoadAllIntoMixer gives each preset its table, and SelectPreset
// makes one current and pushes its values; on/off requests and pad moves then reach that one
// through m_pCurrent. A preset's position in m_masters is also its index in the slot arrays and in
// the mixer. m_masters owns the presets and m_pCurrent only points at one of them, so deleting a
// preset means renewing or clearing that pointer too.
IMPLEMENT_SERIAL(CRealTimeDSPPresets, CObject, 1)

CRealTimeDSPPresets* g_pDSPPresets = nullptr;

namespace {

// Presets too heavy for a processor below 300 MHz.
const char* const kSlowCpuRemovals[] = {"\\BrickWall.rfx", "\\CutTail.rfx",     "\\Distorted.rfx", "\\DustCloud.rfx",
                                        "\\EmptyFull.rfx", "\\FairyDust.rfx",   "\\VoltFuzz.rfx",  "\\MetalBox.rfx",
                                        "\\MetalChamber.rfx", "\\QuadPitch.rfx", "\\Space.rfx",    "\\UltraFuzz.rfx",
                                        "\\Vision.rfx"};

const UINT kDisabledNameId = 689;

// The name a disabled slot shows: string 689, "Disabled".
CString DisabledSlotName() {
    // On Windows the string resource wins; a missing resource, or another platform, falls through
    // to the built-in word.
    CString name;
#ifdef _WIN32
    if (name.LoadString(kDisabledNameId)) return name;
#endif
    name = "Disabled";
    return name;
}
const DWORD kSlowCpuMHz = 300;

// Guards the fixed-size m_empty and m_disabled arrays: 0 to 11 pass, 12 does not.
bool ValidSlot(int i) { return i >= 0 && i < kDSPPresetSlots; }

// The bank can run without a synth or a song window, so this helper and the next do nothing when
// theirs is absent.
void ResetLoadStats() {
    if (g_pSynth) g_pSynth->ResetLoadStats();
}

void ShowPresetButton(short index) {
    if (g_pSongUI) g_pSongUI->SelectFxPreset(index);
}

}  // namespace

CRealTimeDSPPresets::CRealTimeDSPPresets() : m_pMain(new CLockedDWordArray), m_pTake(new CLockedDWordArray) {
    Reset();
}

CRealTimeDSPPresets::~CRealTimeDSPPresets() {
    DeleteMasters();
    delete m_pMain;
    delete m_pTake;
}

DWORD CRealTimeDSPPresets::Now() const { return GetDSPPresetEnvironment().nowMs(); }

// Leaves m_presetCount to the caller. Until that is set to 0, SelectPreset still copes, because it
// goes by the smaller of the count and the array size.
void CRealTimeDSPPresets::DeleteMasters() {
    for (int i = 0; i < m_masters.GetSize(); ++i) delete static_cast<CRealTimeDSPMaster*>(m_masters[i]);
    m_masters.RemoveAll();
    m_pCurrent = nullptr;
}

void CRealTimeDSPPresets::Reset() {
    m_recording = 0;
    m_playingBack = 0;
    m_presetCount = 0;
    DeleteMasters();
    m_sizes.RemoveAll();
    m_total = 0;
    // With the count and the array already empty, this only clears m_pCurrent and the index;
    // nothing is pushed to the mixer.
    SelectPreset(0);
    m_slotNames.SetSize(kDSPPresetSlots);
    m_slotPaths.SetSize(kDSPPresetSlots);
    m_currentTriple = FxTriple{0, 0, 0};
    m_minimumInterval = 10;
    // Only a measured clock below 300 MHz counts as slow; an unknown vendor
    // or a failed measurement reports 0 and is not slow.
    const DWORD mhz = GetDSPPresetEnvironment().cpuMHz();
    m_slowCpu = mhz > 0 && mhz < kSlowCpuMHz ? 1 : 0;
    if (m_slowCpu) RemoveSlowCpuPresets();
    m_slowPresetsRemoved = 0;
    for (int& disabled : m_disabled) disabled = 0;
}

void CRealTimeDSPPresets::AllocateRecording(int locked) {
    // 65536 words hold 21845 whole triples. The locked memory is taken at full size up front, then
    // both arrays go back to length 0 so that they start with nothing recorded.
    const int kRecordingDWords = 65536;
    if (locked) {
        m_pMain->AllocateLocked(kRecordingDWords);
        m_pTake->AllocateLocked(kRecordingDWords);
        m_pMain->SetSize(0, -1);
        m_pTake->SetSize(0, -1);
    } else {
        // Empty, growing in steps on the heap: a recording holds only what
        // was recorded, so a saved mix never carries unused words.
        m_pMain->SetSize(0, 16384);
        m_pTake->SetSize(0, 16384);
    }
}

void CRealTimeDSPPresets::UnloadAll() {
    // The whole pool goes below, so no mixer table may keep state from it,
    // whichever bank handed it over.
    for (short i = 0; i < kFxPresetCount; ++i) MixerInitPresetLocked(i);
    // m_pCurrent becomes null here while m_currentIndex keeps its value, so the caller has to load
    // and select again before effects respond.
    DeleteMasters();
    m_sizes.RemoveAll();
    m_presetCount = 0;
    for (int& disabled : m_disabled) disabled = 0;
    // Every slot's pool state goes with the pool, once no block is using it.
    FxWaitForBlockEnd();
    FxPoolRenew(&g_SWEVPool);
}

void CRealTimeDSPPresets::ReadFolder() {
    // The present folder is passed as the default, so it stays in force when the setting is
    // absent.
    m_folder = GetDSPPresetEnvironment().readSetting("SWEV Prompt", "Directory", m_folder);
}

// Loads slot number 1..12 from the file the settings name for it; the
// preset is made whether or not the file could be read. A slot whose file
// failed is named "Disabled".
CRealTimeDSPMaster* CRealTimeDSPPresets::LoadSlot(int number) {
    // Settings count slots from 1, the arrays from 0: "Slot #1" is index 0.
    const int i = number - 1;
    char valueName[32];
    std::snprintf(valueName, sizeof valueName, "Slot #%i", number);
    const CString fileName = GetDSPPresetEnvironment().readSetting("Effects", valueName, FactoryPresetFileName(i));
    SetSlotName(fileName, i);
    // Joined with no separator, so the folder's end or the start of the file name has to supply
    // it.
    SetSlotPath(m_folder + fileName, i);
    m_empty[i] = fileName.Find("Empty") >= 0 ? 1 : 0;
    CRealTimeDSPMaster* master = new CRealTimeDSPMaster;
    m_disabled[i] = LoadRfxFile(m_slotPaths[i], master) ? 0 : 1;
    if (m_disabled[i]) m_slotNames[i] = DisabledSlotName();
    // Added even after a failed load: leaving it out would shift each later preset away from its
    // own name, path and flags.
    m_masters.Add(master);
    return master;
}

void CRealTimeDSPPresets::LoadSlots() {
    ReadFolder();
    m_slotNames.SetSize(kDSPPresetSlots);
    m_slotPaths.SetSize(kDSPPresetSlots);
    // Reads just the slots beyond those already held: a bank of 5 presets loads numbers 6 to 12.
    // LoadSlot appends, so m_presetCount has to equal the array size on entry.
    for (int n = m_presetCount + 1; n <= kDSPPresetSlots; ++n) LoadSlot(n);
    m_presetCount = m_masters.GetSize();
    LoadAllIntoMixer();
}

int CRealTimeDSPPresets::ReloadSlots() {
    ReadFolder();
    UnloadAll();
    m_slotNames.SetSize(kDSPPresetSlots);
    m_slotPaths.SetSize(kDSPPresetSlots);
    int allLoaded = 1;
    int firstLoaded = -1;
    for (int n = 1; n <= kDSPPresetSlots; ++n) {
        LoadSlot(n);
        if (m_disabled[n - 1]) allLoaded = 0;
        else if (firstLoaded < 0) firstLoaded = n - 1;
    }
    // The count is set before SelectPreset, which clamps to it and would select nothing at 0. If
    // files 1 and 2 fail and 3 loads, index 2 is selected; if none loads, index 0.
    // LoadAllIntoMixer then comes back to that index.
    m_presetCount = kDSPPresetSlots;
    SelectPreset(firstLoaded < 0 ? 0 : firstLoaded);
    LoadAllIntoMixer();
    return allLoaded;
}

void CRealTimeDSPPresets::LoadAllIntoMixer() {
    // Loading moves the selection through the presets, so the index is kept and selected again at
    // the end. That last call also brings an index read from a stored mix into range.
    const int remembered = m_currentIndex;
    m_sizes.RemoveAll();
    m_total = 0;
    const int count = m_presetCount < kDSPPresetSlots ? m_presetCount : kDSPPresetSlots;
    for (int i = 0; i < count; ++i) {
        SelectPreset(i);
        if (!m_pCurrent) break;
        const LONG bytes = m_pCurrent->LoadIntoMixer(static_cast<short>(i));
        m_sizes.Add(static_cast<DWORD>(bytes));
        m_total += bytes;
    }
    SelectPreset(remembered);
}

// Numbers out of range are clamped, not refused: with 12 presets, 15 selects index 11 and -1
// selects 0. An empty bank leaves m_pCurrent null, which is why the methods using it test it
// first.
void CRealTimeDSPPresets::SelectPreset(int n) {
    const int count = m_presetCount < m_masters.GetSize() ? m_presetCount : m_masters.GetSize();
    if (count <= 0) {
        m_pCurrent = nullptr;
        m_currentIndex = 0;
        return;
    }
    if (n < 0) n = 0;
    m_currentIndex = n < count ? n : count - 1;
    m_pCurrent = static_cast<CRealTimeDSPMaster*>(m_masters[m_currentIndex]);
    if (!m_pCurrent) return;
    // The preset table first: a slot effect pushed then finds (or gets) its
    // state in the table of the preset it belongs to, not the previous one.
    MixerSetPreset(static_cast<short>(m_currentIndex));
    m_pCurrent->ApplyToMixer();
    ResetLoadStats();
}

void CRealTimeDSPPresets::ApplyCurrent() {
    if (m_pCurrent) m_pCurrent->ApplyToMixer();
}

// Goes to every preset and not just the current one, so a preset selected later already has the
// tempo.
void CRealTimeDSPPresets::SetTempo(float bpm) {
    for (int i = 0; i < m_masters.GetSize(); ++i)
        if (auto* master = static_cast<CRealTimeDSPMaster*>(m_masters[i])) master->SetTempo(bpm);
}

void CRealTimeDSPPresets::ReturnToLoadedValues() {
    for (int i = 0; i < m_masters.GetSize(); ++i)
        if (auto* master = static_cast<CRealTimeDSPMaster*>(m_masters[i])) master->ReturnToLoadedValues();
}

int CRealTimeDSPPresets::IsEffectOn() const { return m_pCurrent ? m_pCurrent->m_on : 0; }

int CRealTimeDSPPresets::IsCurrentSlotDisabled() const {
    return IsSlotDisabled(m_currentIndex);
}

void CRealTimeDSPPresets::EffectsOn() {
    if (IsCurrentSlotDisabled() || !m_pCurrent) return;
    ResetLoadStats();
    // The switch comes before RecordState, so the recorded triple carries the new on flag.
    // EffectsOff keeps the same order. A disabled slot has returned by now and leaves no triple.
    m_pCurrent->EffectsOn();
    RecordState();
}

void CRealTimeDSPPresets::EffectsOff() {
    if (IsCurrentSlotDisabled() || !m_pCurrent) return;
    ResetLoadStats();
    m_pCurrent->EffectsOff();
    RecordState();
}

void CRealTimeDSPPresets::OnXY(WORD x, WORD y) {
    // During playback the recording drives the parameters, so live moves are dropped. Replayed
    // moves reach the preset through ApplyTriple and do not pass this test.
    if (IsCurrentSlotDisabled() || m_playingBack || !m_pCurrent) return;
    if (m_recording) RecordXY(x, y);
    m_pCurrent->ApplyXYAtTempo(x, y);
}

void CRealTimeDSPPresets::DisableCurrent() {
    if (!m_pCurrent) return;
    m_pCurrent->ResetAll();
    m_pCurrent->ApplyToMixer();
    // In the preset only: the mixer keeps the send gain just pushed.
    m_pCurrent->m_value[0] = 0.7f;
    if (ValidSlot(m_currentIndex)) {
        m_disabled[m_currentIndex] = 1;
        m_slotNames.SetAtGrow(m_currentIndex, DisabledSlotName());
    }
    ShowPresetButton(static_cast<short>(m_currentIndex));
}

// Only slots the bank holds: selecting a missing one would land on the last
// preset and disable that instead.
void CRealTimeDSPPresets::DisableEmptySlots() {
    const int count = m_presetCount < m_masters.GetSize() ? m_presetCount : m_masters.GetSize();
    for (int i = 0; i < kDSPPresetSlots && i < count; ++i) {
        if (!m_empty[i]) continue;
        SelectPreset(i);
        DisableCurrent();
    }
    // The loop moved the selection, so the bank ends on the first preset whatever was current
    // before.
    SelectPreset(0);
}

void CRealTimeDSPPresets::SetSlotPath(LPCTSTR path, int i) {
    if (ValidSlot(i)) m_slotPaths.SetAtGrow(i, path);
}

void CRealTimeDSPPresets::SetSlotName(LPCTSTR path, int i) {
    if (!ValidSlot(i)) return;
    // The folder goes first, so that a dot in a folder name is not taken for the extension:
    // "C:\fx.old\Space.rfx" becomes "Space.rfx", then "Space". A name with neither backslash nor
    // dot is kept whole.
    CString name(path);
    const int slash = name.ReverseFind('\\');
    if (slash >= 0) name = name.Mid(slash + 1);
    const int dot = name.ReverseFind('.');
    if (dot >= 0) name = name.Left(dot);
    m_slotNames.SetAtGrow(i, name);
}

void CRealTimeDSPPresets::RemoveSlowCpuPresets() {
    if (m_slowPresetsRemoved) return;
    for (const char* name : kSlowCpuRemovals) {
        const CString folder = GetDSPPresetEnvironment().readSetting("SWEV Prompt", "Directory", m_folder);
        std::remove(folder + name);  // a missing file is fine
    }
    m_slowPresetsRemoved = 1;
}

int CRealTimeDSPPresets::ReplacePreset(int i, LPCTSTR path) {
    if (!ValidSlot(i) || i >= m_masters.GetSize()) return 0;
    CRealTimeDSPMaster* master = new CRealTimeDSPMaster;
    // The file is read into a new preset before slot i is touched, so a failed read costs only the
    // new object.
    if (!LoadRfxFile(path, master)) {
        delete master;
        return 0;
    }
    MixerInitPresetLocked(static_cast<short>(i));
    delete static_cast<CRealTimeDSPMaster*>(m_masters[i]);
    if (m_pCurrent == m_masters[i]) m_pCurrent = nullptr;
    master->LoadIntoMixer(static_cast<short>(i));
    m_masters[i] = master;
    m_disabled[i] = 0;
    SetSlotPath(path, i);
    SetSlotName(path, i);
    // Has to follow the store into m_masters, since SelectPreset takes m_pCurrent from there.
    SelectPreset(i);
    ShowPresetButton(static_cast<short>(i));
    return 1;
}

void CRealTimeDSPPresets::ClearSlot(int i) {
    if (!ValidSlot(i) || i >= m_masters.GetSize()) return;
    // The mixer table is reset and the running block waited for before the preset is deleted, so
    // no block is still working with it.
    MixerInitPresetLocked(static_cast<short>(i));
    FxWaitForBlockEnd();
    delete static_cast<CRealTimeDSPMaster*>(m_masters[i]);
    auto* empty = new CRealTimeDSPMaster;
    m_masters[i] = empty;
    // The current pointer would otherwise still refer to the deleted preset.
    if (m_currentIndex == i) m_pCurrent = empty;
    m_disabled[i] = 1;
    m_slotNames.SetAtGrow(i, DisabledSlotName());
}

CRealTimeDSPMaster* CRealTimeDSPPresets::GetMaster(int i) const {
    return i >= 0 && i < m_masters.GetSize() ? static_cast<CRealTimeDSPMaster*>(m_masters[i]) : nullptr;
}

CString CRealTimeDSPPresets::GetSlotName(int i) const {
    return i >= 0 && i < m_slotNames.GetSize() ? m_slotNames[i] : CString();
}

CString CRealTimeDSPPresets::GetSlotPath(int i) const {
    return i >= 0 && i < m_slotPaths.GetSize() ? m_slotPaths[i] : CString();
}

int CRealTimeDSPPresets::IsSlotEmpty(int i) const { return ValidSlot(i) ? m_empty[i] : 0; }

// An index out of range reports 0, the same as an enabled slot, so callers also test m_pCurrent.
int CRealTimeDSPPresets::IsSlotDisabled(int i) const { return ValidSlot(i) ? m_disabled[i] : 0; }
