/*
 * Runs a modal dialog on a settings object of its own, which is filled from the engine each time
 * the dialog opens. Two registered messages carry values between that object and the controls: one
 * shows them, the other reads the edits and corrects them. OK reads, applies to the engine, copies
 * to the global settings and saves the file, in that order; Cancel does none of this. When the
 * dialog has closed, the options sheet opens.
 */
#include "app/SoundCardSettings.h"

#include "app/MainWindow.h"
#include "app/OptionsPages.h"
#include "app/OptionsResources.h"
#include "app/OptionsSettings.h"
#include "app/ShellDocuments.h"
#include "mfc/BoxSeam.h"
#include "mfc/WinApp.h"
#include "mixer/MixerApi.h"
#include "model/Performance.h"
#include "model/Preferences.h"
#include "util/USBController.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Both ids are 0 until WM_INITDIALOG registers them.
UINT g_updatePerformance = 0;
UINT g_updateDisplay = 0;

// The dialog's own settings object, made on first use.
CPerformance& DialogSettings() {
    static CPerformance settings;
    return settings;
}

// Works in long long so that an oversized typed number is cut to its range before it is narrowed.
long long Clamp(long long value, long long low, long long high) { return std::max(low, std::min(value, high)); }

// An empty or non-numeric edit gives 0 and a number too long for 64 bits gives the nearest limit;
// the correction then brings either into range.
long long ReadNumber(HWND dialog, int id) {
    char text[64] = "";
    ::GetDlgItemTextA(dialog, id, text, sizeof text);
    return std::strtoll(text, nullptr, 10);
}

void ShowNumber(HWND dialog, int id, long long value) {
    char text[32];
    wsprintfA(text, "%d", (int)value);
    ::SetDlgItemTextA(dialog, id, text);
}

void ReadEdits(HWND dialog) {
    // The values are matched by position to the struct's order: minimum, normal, maximum, editor
    // fill, voices. All are long long, so a swap would compile unnoticed.
    TypedSoundCardValues typed{ReadNumber(dialog, IDC_DLG_MIN_LATENCY), ReadNumber(dialog, IDC_DLG_NORMAL_LATENCY),
                               ReadNumber(dialog, IDC_DLG_MAX_LATENCY), ReadNumber(dialog, IDC_EDITOR_FILL),
                               ReadNumber(dialog, IDC_DLG_MAX_VOICES)};
    StoreCorrectedSoundCardValues(typed, DialogSettings());
}

void ShowSettings(HWND dialog) {
    const CPerformance& settings = DialogSettings();
    if (settings.m_outputType >= 0 && settings.m_outputType <= 2)
        ::CheckRadioButton(dialog, IDC_DIRECTSOUND, IDC_ASIO, IDC_DIRECTSOUND + settings.m_outputType);
    ShowNumber(dialog, IDC_DLG_MIN_LATENCY, settings.m_fillMin);
    ShowNumber(dialog, IDC_EDITOR_FILL, settings.m_editorFill);
    ShowNumber(dialog, IDC_DLG_NORMAL_LATENCY, settings.m_fillNormal);
    ShowNumber(dialog, IDC_DLG_MAX_VOICES, settings.m_maxVoices);
    ShowNumber(dialog, IDC_DLG_MAX_LATENCY, settings.m_fillMax);
}

// Fills the dialog's object only; the caller has to send the display message to show the values,
// and Cancel leaves the engine without them.
void PutFactoryValues() {
    CPerformance& settings = DialogSettings();
    const LatencyTriple latency = FactoryLatency(GetMixerType(), DirectSoundIsEmulated(), true);
    settings.m_editorFill = 20;
    settings.m_maxVoices = 48;
    settings.m_fillMin = latency.minimum;
    settings.m_fillNormal = latency.normal;
    settings.m_fillMax = latency.maximum;
}

void StoreAndSave() {
    CPerformance& settings = DialogSettings();
    settings.ApplyToEngine();
    // Must come before the save, because the file is written from g_pPerformance and not from the
    // dialog's object.
    CopyEngineSettings(settings);
    const CString name = g_pPreferences ? g_pPreferences->m_performanceFile : CString("Default.pfm");
    SavePerformanceSettings(PerformanceSettingsPath("Drivers", name), g_pPerformance);
}

}  // namespace

// Corrected from the top down, as each result is the upper bound of the next. Typed 10, 8, 6
// (minimum, normal, maximum) gives 6, 6, 6; typed 50, 80, 100 gives 50, 64, 64.
void StoreCorrectedSoundCardValues(const TypedSoundCardValues& typed, CPerformance& settings) {
    const long long maximum = Clamp(typed.maximum, 1, 64);
    const long long normal = Clamp(typed.normal, 1, maximum);
    const long long minimum = Clamp(typed.minimum, 1, normal);
    settings.m_fillMax = (int)maximum;
    settings.m_fillNormal = (int)normal;
    settings.m_fillMin = (int)minimum;
    // The engine keeps the editor fill in 16 bits; more would wrap, to 0 at 65536.
    settings.m_editorFill = (int)Clamp(typed.editorFill, 1, 0xFFFF);
    // Clamped before the cast: 300 becomes 128, where the bare cast to a byte would give 44.
    settings.m_maxVoices = (BYTE)Clamp(typed.voices, 1, 128);
}

INT_PTR CALLBACK SoundCardSettingsDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) {
        DialogSettings().ReadFromEngine();
        const MixerType type = GetMixerType();
        // ShowSettings, run by the display message below, checks a button again from the settings'
        // output type when that lies in 0 to 2.
        if (type >= 0 && type <= 2) ::CheckRadioButton(dialog, IDC_DIRECTSOUND, IDC_ASIO, IDC_DIRECTSOUND + type);
        g_updatePerformance = ::RegisterWindowMessageA("UpdatePerformance");
        g_updateDisplay = ::RegisterWindowMessageA("UpdateDisplay");
        ::SendMessageA(dialog, g_updateDisplay, 0, 0);
        CenterWindowOnScreen(dialog);
        NotifyDialogDriver(IDD_SOUND_CARD_SETTINGS, dialog);
        return TRUE;
    }
    // Messages can arrive before WM_INITDIALOG, while the id is still 0; the test against 0 keeps
    // a WM_NULL from matching it.
    if (msg != 0 && msg == g_updatePerformance) {
        ReadEdits(dialog);
        return TRUE;
    }
    if (msg != 0 && msg == g_updateDisplay) {
        ShowSettings(dialog);
        return TRUE;
    }
    if (msg != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
    case IDC_SETTINGS_DEFAULTS:
        PutFactoryValues();
        ::SendMessageA(dialog, g_updateDisplay, 0, 0);
        return TRUE;
    // SendMessage returns only after ReadEdits has run, so StoreAndSave finds the corrected values
    // in place.
    case IDOK:
        ::SendMessageA(dialog, g_updatePerformance, 0, 0);
        StoreAndSave();
        ::EndDialog(dialog, 0);
        return TRUE;
    case IDCANCEL:
        ::EndDialog(dialog, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

void ShowSoundCardSettings() {
    // Controller messaging stays suspended for as long as the modal dialog runs and resumes before
    // the options sheet opens.
    g_USBController.SuspendMessaging(1);
    ::DialogBoxParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDD_SOUND_CARD_SETTINGS), g_hMainWnd,
                      &SoundCardSettingsDlgProc, 0);
    g_USBController.SuspendMessaging(0);
    ShowOptions();
}
