// The Audio and Display pages: check boxes over the preferences, the
// engine's playback switches and the display-card memory flag.
#include "app/EffectPresets.h"
#include "app/OptionsPages.h"
#include "app/OptionsResources.h"
#include "app/OptionsSettings.h"
#include "mixer/Synth.h"
#include "model/Preferences.h"

#include <iterator>

namespace {

// Ids whose clicks OnCommand passes to MarkModifiedOn. A new box has to be added here as well as
// in DoDataExchange, since neither list is built from the other.
const int kAudioBoxes[] = {IDC_AUTO_PANNING, IDC_LONG_RELEASE, IDC_REAL_TIME_PITCH,
                           IDC_TEMPO_WAVE_PITCH, IDC_LOOP_MIXES, IDC_ENABLE_SWEV};
const int kDisplayBoxes[] = {IDC_SHOW_TIPS, IDC_SOUND_PRIORITY, IDC_SHOW_TRACK_NAMES,
                             IDC_USE_CARD_RAM, IDC_CLASSIC_STYLE, IDC_TOGGLE_NUM_LOCK};

}  // namespace

CAudioOptionsTab::CAudioOptionsTab() : COptionsPage(IDD_AUDIO_OPTIONS, "Audio") {
    const CPreferences& prefs = *g_pPreferences;
    m_fields.autoPanning = prefs.m_autoPanning;
    // The box is the inverse of the preference: 0 gives a checked box and any other value an empty
    // one. StoreSettings turns it back, so a stored value is 0 or 1.
    m_fields.longRelease = prefs.m_cutSamplesOnStop == 0 ? 1 : 0;
    m_fields.loopMixes = prefs.m_loopMixes;
    m_fields.realTimePitchChanges = prefs.m_realTimePitchChanges;
    // Read from the engine's global and not from the preferences; StoreSettings writes it back to
    // that global alone.
    m_fields.tempoChangesWavePitch = g_bTempoChangesWavePitch;
    m_fields.enableSwev = prefs.m_enableRealTimeEffects;
    // Remembered so that StoreSettings can tell a changed box from one that merely shows what a
    // mix has set.
    m_loopMixesAtStart = m_fields.loopMixes;
}

// DDX_Check copies in the direction pDX asks for, fields to boxes or boxes to fields, so one list
// serves both.
void CAudioOptionsTab::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_AUTO_PANNING, m_fields.autoPanning);
    DDX_Check(pDX, IDC_LONG_RELEASE, m_fields.longRelease);
    DDX_Check(pDX, IDC_LOOP_MIXES, m_fields.loopMixes);
    DDX_Check(pDX, IDC_REAL_TIME_PITCH, m_fields.realTimePitchChanges);
    DDX_Check(pDX, IDC_TEMPO_WAVE_PITCH, m_fields.tempoChangesWavePitch);
    DDX_Check(pDX, IDC_ENABLE_SWEV, m_fields.enableSwev);
}

BOOL CAudioOptionsTab::OnCommand(WPARAM wParam, LPARAM) {
    return MarkModifiedOn(wParam, kAudioBoxes, (int)std::size(kAudioBoxes), nullptr, 0);
}

void CAudioOptionsTab::StoreSettings() {
    CPreferences& prefs = *g_pPreferences;
    prefs.m_autoPanning = m_fields.autoPanning;
    prefs.m_cutSamplesOnStop = m_fields.longRelease ? 0 : 1;
    prefs.m_loopMixes = m_fields.loopMixes;
    // Only a choice made here is the user's own; a mix may force the option.
    if (m_fields.loopMixes != m_loopMixesAtStart) prefs.m_userLoopMixes = m_fields.loopMixes;
    prefs.m_enableRealTimeEffects = m_fields.enableSwev;
    // The effect presets are made with or without a synth; the engine switch alone needs g_pSynth.
    // The argument follows the box, 1 for on and 0 for off.
    if (m_fields.enableSwev) {
        if (g_pSynth) g_pSynth->DSPEnable();
        CreateDSPPresets(1);
    } else {
        if (g_pSynth) g_pSynth->DSPDisable();
        CreateDSPPresets(0);
    }
    // This setting lives twice, in the engine's global and in the preferences, and both have to
    // change together.
    g_bRealTimePitchChanges = m_fields.realTimePitchChanges;
    g_bTempoChangesWavePitch = m_fields.tempoChangesWavePitch;
    prefs.m_realTimePitchChanges = m_fields.realTimePitchChanges;
    CopyPreferencesToSong();
}

CDisplayOptionsTab::CDisplayOptionsTab() : COptionsPage(IDD_DISPLAY_OPTIONS, "Display") {
    // Without preferences these fields are not assigned here.
    if (const CPreferences* prefs = g_pPreferences) {
        m_fields.showTips = prefs->m_showTips;
        m_fields.soundCpuPriority = prefs->m_soundCpuPriority;
        m_fields.showTrackNames = prefs->m_showTrackNames;
        m_fields.classicStyle = prefs->m_classicStyle;
        m_fields.toggleNumLock = prefs->m_toggleNumLock;
    }
    // The card memory flag belongs to the performance and not to the preferences, so it has its
    // own null test here and in StoreSettings.
    if (g_pPerformance) m_fields.useDisplayCardRam = g_pPerformance->m_useDisplayCardRam;
}

void CDisplayOptionsTab::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_SHOW_TIPS, m_fields.showTips);
    DDX_Check(pDX, IDC_SOUND_PRIORITY, m_fields.soundCpuPriority);
    DDX_Check(pDX, IDC_SHOW_TRACK_NAMES, m_fields.showTrackNames);
    DDX_Check(pDX, IDC_USE_CARD_RAM, m_fields.useDisplayCardRam);
    DDX_Check(pDX, IDC_CLASSIC_STYLE, m_fields.classicStyle);
    DDX_Check(pDX, IDC_TOGGLE_NUM_LOCK, m_fields.toggleNumLock);
}

BOOL CDisplayOptionsTab::OnCommand(WPARAM wParam, LPARAM) {
    return MarkModifiedOn(wParam, kDisplayBoxes, (int)std::size(kDisplayBoxes), nullptr, 0);
}

// Sets the fields alone; the preferences and the performance keep their values until StoreSettings
// runs.
void CDisplayOptionsTab::SetDefaults() {
    m_fields.showTips = m_fields.soundCpuPriority = m_fields.showTrackNames = 1;
    m_fields.useDisplayCardRam = m_fields.classicStyle = 0;
    m_fields.toggleNumLock = 1;
}

void CDisplayOptionsTab::StoreSettings() {
    CPreferences& prefs = *g_pPreferences;
    prefs.m_showTips = m_fields.showTips;
    prefs.m_soundCpuPriority = m_fields.soundCpuPriority;
    prefs.m_showTrackNames = m_fields.showTrackNames;
    prefs.m_classicStyle = m_fields.classicStyle;
    prefs.m_toggleNumLock = m_fields.toggleNumLock;
    if (g_pPerformance) g_pPerformance->m_useDisplayCardRam = m_fields.useDisplayCardRam;
    CopyPreferencesToSong();
}
