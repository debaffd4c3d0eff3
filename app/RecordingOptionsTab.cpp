// The Recording page: gain adjustment, silence trimming and the default
// overdub effect, kept in the performance settings and the preferences.
#include "app/EffectPresets.h"
#include "app/OptionsPages.h"
#include "app/OptionsResources.h"
#include "app/StudioGlobals.h"
#include "common/PathNames.h"
#include "model/Preferences.h"

#include <commctrl.h>

#include <iterator>

namespace {

// The controls whose commands OnCommand hands to MarkModifiedOn; a new box or edit on the page has
// to be listed here as well.
const int kRecordingBoxes[] = {IDC_ADJUST_GAIN, IDC_TRIM_SILENCE};
const int kRecordingEdits[] = {IDC_GAIN_TARGET, IDC_SILENCE_THRESHOLD, IDC_SILENCE_PRE, IDC_SILENCE_POST};

// Seconds to whole milliseconds, cut toward zero; out of range is 0.
UINT Milliseconds(double seconds) {
    const double ms = seconds * 1000.0;
    // The range is tested before the cast because converting a double that UINT cannot hold is
    // undefined; a NaN fails the comparison and gives 0 too. 0.0019 s becomes 1.9 and is cut to 1.
    return ms >= 0.0 && ms < 4294967295.0 ? (UINT)ms : 0;
}

// A level in dB cut toward zero; out of int range is 0.
int WholeDecibels(double level) { return level > -2147483648.0 && level < 2147483647.0 ? (int)level : 0; }

CString DefaultOverdubPath() { return CString(g_szSwevFolder) + "Reverb.rfx"; }

}  // namespace

CRecordingOptionsTab::CRecordingOptionsTab() : COptionsPage(IDD_RECORDING_OPTIONS, "Recording") {
    // The page edits m_fields, a copy, so the settings stay as they are until StoreSettings. The
    // copy holds whole numbers: a level of -12.7 dB is shown as -12.
    const CPerformance& settings = *g_pPerformance;
    m_fields.adjustGain = settings.m_adjustGain;
    m_fields.gainTarget = WholeDecibels(settings.m_gainTargetLevel);
    m_fields.trimSilence = settings.m_trimSilence;
    m_fields.threshold = WholeDecibels(settings.m_silenceThresholdLevel);
    m_fields.preTime = Milliseconds(settings.m_silencePreTime);
    m_fields.postTime = Milliseconds(settings.m_silencePostTime);
    m_fields.overdubPath = g_pPreferences->m_realTimeEffectsFile;
    m_fields.overdubName = GetPathFileName(m_fields.overdubPath);
}

void CRecordingOptionsTab::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_ADJUST_GAIN, m_fields.adjustGain);
    DDX_Text(pDX, IDC_GAIN_TARGET, m_fields.gainTarget);
    // Each DDV check directly follows the DDX of its own edit, because a failed check returns the
    // focus to the control exchanged last.
    DDV_MinMaxInt(pDX, m_fields.gainTarget, -90, 0);
    DDX_Check(pDX, IDC_TRIM_SILENCE, m_fields.trimSilence);
    DDX_Text(pDX, IDC_SILENCE_THRESHOLD, m_fields.threshold);
    DDV_MinMaxInt(pDX, m_fields.threshold, -130, 0);
    DDX_Text(pDX, IDC_SILENCE_PRE, m_fields.preTime);
    DDV_MinMaxUInt(pDX, m_fields.preTime, 0, 10000);
    DDX_Text(pDX, IDC_SILENCE_POST, m_fields.postTime);
    DDV_MinMaxUInt(pDX, m_fields.postTime, 0, 10000);
    // Only the name passes through the control. StoreSettings saves overdubPath, so the two must
    // change together.
    DDX_Text(pDX, IDC_OVERDUB_NAME, m_fields.overdubName);
}

// UDM_SETRANGE32 takes the lower limit in wParam and the upper in lParam; they match the -90 to 0
// that DoDataExchange accepts.
BOOL CRecordingOptionsTab::OnInitDialog() {
    ::SendDlgItemMessageA(m_hWnd, IDC_GAIN_SPIN, UDM_SETRANGE32, (WPARAM)-90, 0);
    FillControls();
    return TRUE;
}

BOOL CRecordingOptionsTab::OnCommand(WPARAM wParam, LPARAM) {
    if (LOWORD(wParam) == IDC_BROWSE && HIWORD(wParam) == BN_CLICKED) {
        if (BrowseOverdubEffect(m_fields.overdubPath)) m_fields.overdubName = GetPathFileName(m_fields.overdubPath);
        SetModified(TRUE);
        FillControls();
        return TRUE;
    }
    return MarkModifiedOn(wParam, kRecordingBoxes, (int)std::size(kRecordingBoxes), kRecordingEdits,
                          (int)std::size(kRecordingEdits));
}

void CRecordingOptionsTab::StoreSettings() {
    CPerformance& settings = *g_pPerformance;
    settings.m_trimSilence = m_fields.trimSilence;
    settings.m_adjustGain = m_fields.adjustGain;
    settings.m_silenceThresholdLevel = m_fields.threshold;
    // Dividing by 1000.0 keeps the fraction: 250 ms is stored as 0.25 s, where an integer division
    // would give 0.
    settings.m_silencePreTime = m_fields.preTime / 1000.0;
    settings.m_silencePostTime = m_fields.postTime / 1000.0;
    settings.m_gainTargetLevel = m_fields.gainTarget;
    g_pPreferences->m_realTimeEffectsFile = m_fields.overdubPath;
    // Comes last so that the engine is given the complete new set of values.
    settings.ApplyToEngine();
}

void CRecordingOptionsTab::SetDefaults() {
    // Resets the page's copy alone; the settings change when StoreSettings runs. The overdub path
    // is filled in after the reset, which would otherwise overwrite it.
    m_fields = RecordingOptions();
    m_fields.overdubPath = DefaultOverdubPath();
    m_fields.overdubName = GetPathFileName(m_fields.overdubPath);
}
