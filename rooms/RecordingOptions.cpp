// The take pass's option dialogs, "Trim Silence Options" and "Gain Options":
// they edit the performance settings; Save stores them without closing.
#include <cstdio>
#include <string>

#include "app/MainWindow.h"
#include "app/ShellDocuments.h"
#include "app/StudioGlobals.h"
#include "model/Performance.h"
#include "model/Preferences.h"
#include "rooms/Recorder.h"

namespace {

// Runs two modal dialogs over the performance settings that TrimRecordedFile reads when it builds
// its pass. On WM_INITDIALOG each procedure copies the settings into a static working value and
// shows it; the defaults and step buttons change just that value and the edit fields. OK and Save
// read the fields back into the settings through the callable handed to OnClosingButton, and Save
// then writes the settings to disk as well. Cancel undoes nothing, so values stored by an earlier
// Save stay. g_pPerformance must be set before either dialog opens.
enum : int {
    kTrimDialog = 1572,
    kGainDialog = 1573,
    kSaveButton = 1075,
    kTrimCheck = 1052,
    kTrimDefaults = 1307,
    kThresholdEdit = 1313,
    kPreEdit = 1176,
    kPostEdit = 1177,
    kGainCheck = 1304,
    kGainDefaults = 1308,
    kGainEdit = 1314,
    kSofter = 1351,
    kLouder = 1352,
};

// Limits for the two step buttons: a louder step from 0 stays at 0, a softer one from -130 stays
// at -130.
constexpr float kSoftest = -130.0f;
constexpr float kLoudest = 0.0f;

void ShowValue(HWND dialog, int edit, float value)
{
    char text[64];
    // Rounds to a whole number: -55.4 shows as -55, and -55 is what ReadValue then takes back.
    std::snprintf(text, sizeof text, "%1.0f", value);
    SetDlgItemTextA(dialog, edit, text);
}

// A text that is no number leaves the value as it was.
void ReadValue(HWND dialog, int edit, float& value)
{
    char text[64] = "";
    GetDlgItemTextA(dialog, edit, text, sizeof text);
    float read;
    // A leading number is enough, so "40 ms" reads as 40.
    if (std::sscanf(text, "%f", &read) == 1) value = read;
}

void StorePerformanceSettings()
{
    // No separator is added after the start folder, so it must already end in a backslash.
    const std::string path = std::string(g_szStartFolder) + "drivers\\" + g_pPreferences->m_performanceFile.GetString();
    SavePerformanceSettings(path.c_str(), g_pPerformance);
}

// OK, Save and Cancel, the same in both dialogs: take stores the dialog's
// values in the settings. False for any other button.
template <typename Take>
bool OnClosingButton(HWND dialog, int id, Take take)
{
    switch (id) {
    case IDOK:
        take();
        EndDialog(dialog, IDOK);
        return true;
    case kSaveButton:
        // The fields must reach the settings first, because the file is written from the settings.
        take();
        StorePerformanceSettings();
        return true;
    case IDCANCEL: EndDialog(dialog, 0); return true;
    default: return false;
    }
}

// pre and post are a thousand times the settings' figures: 0.05 there is 50 here.
struct TrimValues {
    float threshold, pre, post;
};

void ShowTrimValues(HWND dialog, const TrimValues& values)
{
    ShowValue(dialog, kThresholdEdit, values.threshold);
    ShowValue(dialog, kPreEdit, values.pre);
    ShowValue(dialog, kPostEdit, values.post);
}

void TakeTrimValues(HWND dialog, TrimValues& values)
{
    ReadValue(dialog, kThresholdEdit, values.threshold);
    ReadValue(dialog, kPreEdit, values.pre);
    ReadValue(dialog, kPostEdit, values.post);
    CPerformance& settings = *g_pPerformance;
    settings.m_silenceThresholdLevel = values.threshold;
    settings.m_silencePreTime = values.pre / 1000.0;
    settings.m_silencePostTime = values.post / 1000.0;
    settings.m_trimSilence = IsDlgButtonChecked(dialog, kTrimCheck) == BST_CHECKED;
}

INT_PTR CALLBACK TrimSilenceDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    // Static, so the values last from one message to the next and the lambda below can use them
    // without a capture; each WM_INITDIALOG fills them afresh.
    static TrimValues values;
    if (message == WM_INITDIALOG) {
        const CPerformance& settings = *g_pPerformance;
        values = {static_cast<float>(settings.m_silenceThresholdLevel),
                  static_cast<float>(settings.m_silencePreTime * 1000.0),
                  static_cast<float>(settings.m_silencePostTime * 1000.0)};
        ShowTrimValues(dialog, values);
        CheckDlgButton(dialog, kTrimCheck, settings.m_trimSilence ? BST_CHECKED : BST_UNCHECKED);
        CenterWindowOnScreen(dialog);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
    case kTrimDefaults:
        values = {-95.0f, 50.0f, 250.0f};
        ShowTrimValues(dialog, values);
        return TRUE;
    default: return OnClosingButton(dialog, LOWORD(wParam), [dialog] { TakeTrimValues(dialog, values); });
    }
}

void TakeGainValue(HWND dialog, float& value)
{
    ReadValue(dialog, kGainEdit, value);
    g_pPerformance->m_gainTargetLevel = value;
    g_pPerformance->m_adjustGain = IsDlgButtonChecked(dialog, kGainCheck) == BST_CHECKED;
}

INT_PTR CALLBACK GainDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    static float value;
    if (message == WM_INITDIALOG) {
        value = static_cast<float>(g_pPerformance->m_gainTargetLevel);
        ShowValue(dialog, kGainEdit, value);
        CheckDlgButton(dialog, kGainCheck, g_pPerformance->m_adjustGain ? BST_CHECKED : BST_UNCHECKED);
        CenterWindowOnScreen(dialog);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
    case kSofter:
        value -= 1.0f;
        // The negated test also catches a NaN, which sscanf can read from the text "nan", and
        // sends it to the lower limit.
        if (!(value >= kSoftest)) value = kSoftest;
        ShowValue(dialog, kGainEdit, value);
        return TRUE;
    case kLouder:
        value += 1.0f;
        if (value > kLoudest) value = kLoudest;
        ShowValue(dialog, kGainEdit, value);
        return TRUE;
    case kGainDefaults:
        value = -55.0f;
        ShowValue(dialog, kGainEdit, value);
        return TRUE;
    default: return OnClosingButton(dialog, LOWORD(wParam), [dialog] { TakeGainValue(dialog, value); });
    }
}

int RunOptionsDialog(int id, DLGPROC procedure)
{
    const INT_PTR result = DialogBoxParamA(g_hInstance ? g_hInstance : GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), g_hMainWnd, procedure, 0);
    // DialogBoxParamA returns -1 when the dialog cannot be created; that and Cancel both become 0,
    // so IDOK means the values were stored.
    return result == IDOK ? IDOK : 0;
}

}  // namespace

int ShowTrimSilenceOptions() { return RunOptionsDialog(kTrimDialog, TrimSilenceDlgProc); }
int ShowGainOptions() { return RunOptionsDialog(kGainDialog, GainDlgProc); }
