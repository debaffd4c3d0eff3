// The Options command: the options sheet, or with Shift held the classic
// options dialog and the follow-up it asks for.
#include "app/ClassicOptions.h"
#include "app/MainWindow.h"
#include "app/OptionsResources.h"
#include "app/OptionsSettings.h"
#include "app/OptionsSheet.h"
#include "app/ShellDocuments.h"
#include "app/SoundCardSettings.h"
#include "model/Preferences.h"
#include "util/MessageBoxes.h"
#include "util/USBController.h"

#include <cstdio>

namespace {

void ShowOptionsSheet() {
    char caption[300];
    std::snprintf(caption, sizeof caption, "%s Options", g_szAppCaption);
    // This CWnd only borrows the foreground window's handle to serve as the sheet's parent. Detach
    // gives the handle up before the object goes out of scope, so its destructor has no window to
    // act on.
    CWnd foreground;
    foreground.Attach(::GetForegroundWindow());
    COptionsTabbedDialog sheet(caption, &foreground, 0);
    g_USBController.SuspendMessaging(1);
    sheet.DoModal();
    g_USBController.SuspendMessaging(0);
    foreground.Detach();
}

}  // namespace

void RunClassicFollowUp(INT_PTR result) {
    switch (result) {
    case kRunVolumeControl: {
        CString program;
        program.LoadString(IDS_VOLUME_PROGRAM);
        // WinExec reports success with a value above 31, so 31 and below means the program did not
        // start.
        if (::WinExec(program, SW_SHOW) < 32) MessageBoxById(IDS_NO_VOLUME_PROGRAM);
        break;
    }
    case kShowSoundCardSettings:
        ShowSoundCardSettings();
        break;
    case kRunCdPlayer:
        LaunchProgram(g_pPreferences->m_cdPlayer);
        break;
    case kRunSoundEditor:
        LaunchProgram(g_pPreferences->m_soundEditor);
        break;
    default:
        break;
    }
}

void ShowOptions() {
    // The high bit of GetKeyState says the key is down; the low bit is only its toggle state,
    // hence the mask.
    if (!(::GetKeyState(VK_SHIFT) & 0x8000)) {
        ShowOptionsSheet();
        return;
    }
    g_USBController.SuspendMessaging(1);
    const INT_PTR result = RunClassicOptionsDialog();
    g_USBController.SuspendMessaging(0);
    // The follow-up waits until the dialog has closed and controller messaging has been resumed.
    RunClassicFollowUp(result);
}
