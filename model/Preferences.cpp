/*
 * Builds, copies, stores and loads the user's preferences. The constructor fills an object from
 * g_PreferenceDefaults through SetDefaults, so an object built before those texts are set gets
 * paths without a root. Both store paths begin with SerializeHead, while the load reads into a
 * copy, with each block behind a version test, and assigns it at the end. Full stores and
 * successful loads finish in RestoreEmptyDefaults, which also passes the scratch volume on; the
 * playback switches change only when ApplyPlaybackOptions is called.
 */
#include "model/Preferences.h"

#include "mfc/Archive.h"
#include "model/PreferencesDefaults.h"
#include "model/SessionEventType.h"
#include "render/DisplaySwitches.h"

#include <algorithm>
#include <climits>

IMPLEMENT_SERIAL(CPreferences, CObject, 9)

CPreferences* g_pPreferences = nullptr;
void (*g_pfnSetScratchVolume)(int volume) = nullptr;

namespace {

const BYTE kTurntablePans[8] = {64, 76, 95, 76, 64, 50, 31, 50};

// Looks the text up at each call, so a changed g_PreferenceDefaults shows at once. The index is
// not checked: it must stay below kExtraFolders, and the table needs one entry for each.
CString ExtraFolderDefault(int i) {
    const PreferenceDefaults& d = g_PreferenceDefaults;
    const CString* folders[CPreferences::kExtraFolders] = {&d.mySamplesFolder, &d.myTracksFolder, &d.tracksFolder,
                                                           &d.mySamplesFolder, &d.tmxFolder};
    return *folders[i];
}

}  // namespace

void CPreferences::SetDefaults() {
    const PreferenceDefaults& d = g_PreferenceDefaults;
    const CString& root = d.contentRoot;
    SetEndDelayBeats(8);
    m_version = 16;
    m_fadeOutAtEnd = m_cutSamplesOnStop = m_waitForDownbeat = 0;
    const CString tracks = d.cdTracksFolder.IsEmpty() ? root + "Tracks" : d.cdTracksFolder;
    for (int i = 0; i < kFolderCount; ++i) {
        // Entries 0 to 16 get the tracks folder, 17 gets Mixes and 18 gets Export. The pan table
        // covers only 0 to 15 and repeats after eight, so entry 9 takes kTurntablePans[1], which
        // is 76, and entries 16 to 18 take 64.
        m_folders[i] = i <= kTurntableFolders ? tracks : i == 17 ? root + "Mixes" : root + "Export";
        m_folderDrives[i] = d.currentDrive;
        m_folderPans[i] = i < kTurntableFolders ? kTurntablePans[i % 8] : 64;
    }
    m_saveTracksWithMix = 0;
    m_reservedWord = 0xFFFF;
    m_showTrackNames = 1;
    m_reservedInt1 = m_autoPanning = m_reservedInt2 = 0;
    m_showTips = 1;
    m_performanceFile = "Default.pfm";
    m_soundEditor = d.soundEditor;
    m_volumeControl = "Sndvol32.exe";
    m_cdPlayer = d.cdPlayer;
    m_loopMixes = 0;
    m_enableRealTimeEffects = 1;
    m_soundCpuPriority = 1;
    m_realTimePitchChanges = m_tempoChangesWavePitch = m_spritesInVideoMemory = 0;
    m_userLoopMixes = m_loopMixes;
    m_classicStyle = 0;
    m_toggleNumLock = 1;
    m_samplesFolder = root + "Tracks\\Wav\\My Samples";
    m_scratchSettingsFile = root + "Scratch\\Default.scratch";
    m_leftScratchSample = root + "Scratch\\LeftDefaultScratch.wav";
    m_rightScratchSample = root + "Scratch\\RightDefaultScratch.wav";
    m_reservedInt3 = m_reservedInt4 = 0;
    m_reservedCount = 8;
    for (CString& folder : m_sampleFolders) folder = d.mySamplesFolder;
    for (int i = 0; i < kExtraFolders; ++i) m_extraFolders[i] = ExtraFolderDefault(i);
    m_realTimeEffectsFile = d.swevFolder + "Reverb.rfx";
    m_scratchVolume = 95;
}

void CPreferences::SetEndDelayBeats(int beats) {
    // Kept small enough for the delay in ticks to stay a whole int.
    m_endDelayBeats = std::clamp(beats, 0, INT_MAX / TICKS_PER_BEAT);
    // With 480 ticks per beat, 8 beats give 3840 ticks; the highest count kept is 4473924, which
    // gives 2147483520, just under INT_MAX.
    m_endDelayTicks = m_endDelayBeats * TICKS_PER_BEAT;
}

// The whole object is assigned, so the three fields to keep are saved first and put back after.
// m_loopMixes does come from other, and RestoreLoopMixes can then bring back this object's own
// setting. The ticks are worked out again from the beats instead of being copied, so the two
// agree.
void CPreferences::CopyFrom(const CPreferences& other) {
    const WORD version = m_version;
    const int userLoopMixes = m_userLoopMixes;
    const SHORT scratchVolume = m_scratchVolume;
    *this = other;
    m_version = version;
    m_userLoopMixes = userLoopMixes;
    m_scratchVolume = scratchVolume;
    SetEndDelayBeats(other.m_endDelayBeats);
}

void CPreferences::ApplyPlaybackOptions() const {
    g_bRealTimePitchChanges = m_realTimePitchChanges;
    g_bTempoChangesWavePitch = m_tempoChangesWavePitch;
    g_bSpritesInVideoMemory = m_spritesInVideoMemory;
}

void CPreferences::RestoreEmptyDefaults() {
    for (int i = 0; i < kExtraFolders; ++i)
        if (m_extraFolders[i].IsEmpty()) m_extraFolders[i] = ExtraFolderDefault(i);
    if (m_realTimeEffectsFile.IsEmpty()) m_realTimeEffectsFile = g_PreferenceDefaults.swevFolder + "Reverb.rfx";
    // Only the value handed on is clamped: with m_scratchVolume at 200 the setter gets 127 and the
    // field stays 200.
    if (g_pfnSetScratchVolume) g_pfnSetScratchVolume(std::clamp<int>(m_scratchVolume, 0, 127));
}

// Writes m_version as it stands, so the caller sets it first. These are exactly the fields a
// version 6 load reads; one added here would break both records.
void CPreferences::SerializeHead(CArchive& ar) {
    ar << m_version << m_fadeOutAtEnd << m_cutSamplesOnStop << m_waitForDownbeat;
    ar << m_endDelayBeats << DWORD(m_endDelayTicks);
    ar << m_reservedWord << m_showTrackNames << m_reservedInt1 << m_autoPanning << m_reservedInt2 << m_showTips;
    for (int i = 0; i < kFolderCount; ++i) ar << m_folders[i] << m_folderPans[i];
    ar << m_saveTracksWithMix;
    ar << m_performanceFile << m_soundEditor << m_volumeControl << m_cdPlayer;
}

// m_version stays 6 afterwards, until a full store sets it to 16 or a load replaces it.
void CPreferences::SerializeV6(CArchive& ar) {
    m_version = 6;
    SerializeHead(ar);
}

void CPreferences::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        m_version = 16;
        SerializeHead(ar);
        ar << m_loopMixes << m_enableRealTimeEffects << m_soundCpuPriority << m_realTimePitchChanges
           << m_tempoChangesWavePitch << m_spritesInVideoMemory << m_classicStyle << m_toggleNumLock;
        ar << m_samplesFolder << m_scratchSettingsFile << m_leftScratchSample << m_rightScratchSample;
        ar << m_reservedInt3 << m_reservedInt4 << m_reservedCount;
        for (const CString& folder : m_sampleFolders) ar << folder;
        for (const CString& folder : m_extraFolders) ar << folder;
        ar << m_realTimeEffectsFile << m_scratchVolume;
        // Runs after the writing, so an empty folder text goes into the record empty and is filled
        // in when that record is loaded.
        RestoreEmptyDefaults();
        return;
    }
    // Read into a copy: a bad or cut-short record leaves this object as it was.
    CPreferences in(*this);
    // A reference into the copy: the tests below follow the record's version, and this object
    // takes that version only with the final assignment.
    WORD& v = in.m_version;
    ar >> v;
    if (v < 2) AfxThrowArchiveException(CArchiveException::badSchema);
    ar >> in.m_fadeOutAtEnd >> in.m_cutSamplesOnStop >> in.m_waitForDownbeat;
    ar >> in.m_endDelayBeats >> in.m_endDelayTicks;
    ar >> in.m_reservedWord >> in.m_showTrackNames >> in.m_reservedInt1 >> in.m_autoPanning >> in.m_reservedInt2 >>
        in.m_showTips;
    // Records of versions 2 and 3 hold 18 folders, so entry 18 keeps its present value; version 2
    // has no pans either.
    const int entries = v < 4 ? kFolderCount - 1 : kFolderCount;
    for (int i = 0; i < entries; ++i) {
        ar >> in.m_folders[i];
        if (v >= 3) ar >> in.m_folderPans[i];
    }
    ar >> in.m_saveTracksWithMix;
    // Fields a record is too old to hold keep what this object had before the load, because the
    // copy started from it.
    if (v >= 5) ar >> in.m_performanceFile;
    if (v >= 6) ar >> in.m_soundEditor >> in.m_volumeControl >> in.m_cdPlayer;
    if (v >= 7) {
        ar >> in.m_loopMixes;
        in.m_userLoopMixes = in.m_loopMixes;
    }
    if (v >= 8) ar >> in.m_enableRealTimeEffects >> in.m_soundCpuPriority;
    if (v >= 9) ar >> in.m_realTimePitchChanges >> in.m_tempoChangesWavePitch >> in.m_spritesInVideoMemory;
    if (v >= 10) ar >> in.m_classicStyle;
    if (v >= 11) ar >> in.m_toggleNumLock >> in.m_samplesFolder;
    if (v >= 12) ar >> in.m_scratchSettingsFile >> in.m_leftScratchSample >> in.m_rightScratchSample;
    if (v >= 13) ar >> in.m_reservedInt3 >> in.m_reservedInt4 >> in.m_reservedCount;
    if (v >= 14) {
        for (CString& folder : in.m_sampleFolders) ar >> folder;
        for (CString& folder : in.m_extraFolders) ar >> folder;
    }
    if (v >= 15) ar >> in.m_realTimeEffectsFile;
    if (v >= 16) ar >> in.m_scratchVolume;
    *this = in;
    // Comes after the assignment, so a load that throws never reaches the scratch volume setter.
    RestoreEmptyDefaults();
}
