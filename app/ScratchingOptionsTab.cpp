// The Scratching page: the scratch mode (a .scratch file of the Scratch
// folder) and the default scratch sounds' volume; its hidden button opens
// the Scratch Settings dialog.
#include "app/EffectSettingsFiles.h"
#include "app/OptionsPages.h"
#include "app/OptionsResources.h"
#include "app/OptionsSettings.h"
#include "app/ScratchSettingsDialog.h"
#include "app/StudioGlobals.h"
#include "common/PathNames.h"
#include "mixer/ScratchController.h"
#include "model/Preferences.h"

#include <direct.h>

#include <cstring>

namespace {

constexpr int kModeList = 1500, kDescription = 1501, kVolume = 1568, kSettingsButton = 1054;

// The folder must end in a separator, as the name is appended directly: mode "Fast" gives the
// folder followed by "Fast.scratch".
CString ModePath(const CString& mode) { return CString(g_szScratchFolder) + mode + ".scratch"; }

}  // namespace

void FillScratchModes(HWND comboBox, const char* folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA(CString(folder) + "*.scratch", &found);
    // The list is emptied only after a first match, so a folder without modes leaves the old
    // entries standing.
    if (search == INVALID_HANDLE_VALUE) return;
    ::SendMessageA(comboBox, CB_RESETCONTENT, 0, 0);
    do {
        CString name = found.cFileName;
        if (name.Find('.') < 0) continue;
        ::SendMessageA(comboBox, CB_ADDSTRING, 0, (LPARAM)StripExtension(name).GetString());
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
    _chdrive(g_nStartDrive);
    ::SetCurrentDirectoryA(g_szStartFolder);
}

CScratchingOptionsTab::CScratchingOptionsTab() : COptionsPage(IDD_SCRATCHING_OPTIONS, "Scratching") {}

void CScratchingOptionsTab::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, kDescription, m_description);
    DDX_Text(pDX, kVolume, m_volume);
}

// Selects the first entry that begins with prefix, ignoring case, so "def" finds "Default". With
// no match it falls back to m_selected, then to the first entry, and to no selection in an empty
// list. CB_SETCURSEL sends no CBN_SELCHANGE, so ModeChosen does not run.
void CScratchingOptionsTab::SelectEntryStarting(const char* prefix) {
    HWND list = GetDlgItem(kModeList);
    const int count = (int)::SendMessageA(list, CB_GETCOUNT, 0, 0);
    const size_t length = std::strlen(prefix);
    for (int i = 0; i < count; ++i) {
        char text[MAX_PATH] = "";
        // The reported length leaves out the terminating null, so 259 characters is the longest
        // text that fits the buffer.
        if (::SendMessageA(list, CB_GETLBTEXTLEN, i, 0) >= MAX_PATH) continue;
        ::SendMessageA(list, CB_GETLBTEXT, i, (LPARAM)text);
        // Only as much of the entry as prefix is long is compared; a shorter entry is compared
        // whole and does not match.
        if (::CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, text, (int)std::min(length, std::strlen(text)),
                             prefix, (int)length) == CSTR_EQUAL) {
            ::SendMessageA(list, CB_SETCURSEL, i, 0);
            return;
        }
    }
    ::SendMessageA(list, CB_SETCURSEL, m_selected >= 0 ? m_selected : (count > 0 ? 0 : -1), 0);
}

BOOL CScratchingOptionsTab::OnInitDialog() {
    CString file = GetPathFileName(g_pPreferences->m_scratchSettingsFile);
    m_mode = StripExtension(file);
    FillScratchModes(GetDlgItem(kModeList), g_szScratchFolder);
    m_volume = g_ScratchController.GetScratchVolume();
    // The list must be filled by now. A page that has had no choice yet looks up the mode named in
    // the preferences, while one opened again returns to its remembered index.
    if (m_selected < 0)
        SelectEntryStarting(m_mode);
    else
        ::SendDlgItemMessageA(m_hWnd, kModeList, CB_SETCURSEL, m_selected, 0);
    m_description = g_ScratchController.GetSettings().description;
    FillControls();
    return TRUE;
}

void CScratchingOptionsTab::ModeChosen() {
    m_selected = (int)::SendDlgItemMessageA(m_hWnd, kModeList, CB_GETCURSEL, 0, 0);
    if (m_selected >= 0) {
        char text[MAX_PATH] = "";
        if (::SendDlgItemMessageA(m_hWnd, kModeList, CB_GETLBTEXTLEN, m_selected, 0) < MAX_PATH) {
            ::SendDlgItemMessageA(m_hWnd, kModeList, CB_GETLBTEXT, m_selected, (LPARAM)text);
            m_mode = text;
        }
    }
    // The mode takes effect in the controller as soon as it is chosen; OnApply only records its
    // path. If loading fails, the old description stays.
    if (LoadScratchSettings(ModePath(m_mode))) {
        m_description = g_ScratchController.GetSettings().description;
        FillControls();
    }
}

BOOL CScratchingOptionsTab::OnCommand(WPARAM wParam, LPARAM) {
    if (LOWORD(wParam) == kModeList && HIWORD(wParam) == CBN_SELCHANGE) {
        ModeChosen();
        return TRUE;
    }
    if (LOWORD(wParam) == kSettingsButton && HIWORD(wParam) == BN_CLICKED) {
        CScratchSettingsDialog dialog;
        dialog.LoadFromController();
        dialog.DoModal();
        // Read again whatever DoModal returned, because Load and Factory Defaults in that dialog
        // change the controller even when it is then cancelled.
        m_description = g_ScratchController.GetSettings().description;
        FillControls();
        return TRUE;
    }
    return FALSE;
}

BOOL CScratchingOptionsTab::OnApply() {
    g_pPreferences->m_scratchSettingsFile = ModePath(m_mode);
    // A page without a window has no controls to read, so its fields are used as they stand.
    if (m_hWnd && !UpdateData(TRUE)) return FALSE;
    g_ScratchController.SetScratchVolume(m_volume);
    // The volume goes to the controller for use now and to the preferences for keeping, before
    // SaveOptionSettings runs.
    g_pPreferences->m_scratchVolume = m_volume;
    SaveOptionSettings();
    SetModified(FALSE);
    return TRUE;
}

void CScratchingOptionsTab::SetDefaults() {
    // The controller is reset at once, without waiting for OnApply; the volume waits in m_volume.
    g_ScratchController.SetFactoryDefaults();
    m_description = g_ScratchController.GetSettings().description;
    m_volume = 127;
    if (!m_hWnd) return;
    FillControls();
    // Forgetting the old choice makes SelectEntryStarting fall back to the first entry, not the
    // previous one, when no mode begins with "Default".
    m_selected = -1;
    SelectEntryStarting("Default");
}
