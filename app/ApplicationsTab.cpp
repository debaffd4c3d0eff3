// The Applications page: the volume control, CD player and sound file
// editor programs the Recording Studio starts, with their icons.
#include "app/FileDialogs.h"
#include "app/OptionsPages.h"
#include "app/OptionsResources.h"
#include "app/OptionsSettings.h"
#include "app/ProgramLookup.h"
#include "common/PathNames.h"
#include "model/Preferences.h"
#include "util/Files.h"
#include "util/FolderPicker.h"

#include <shellapi.h>

namespace {

// Ties one setting to the four controls that show, start and change it. The pointer to member is
// applied to m_fields, so Refresh, OnCommand and the clean-up share one table.
struct ProgramRow {
    CString ApplicationOptions::*program;
    int icon, name, run, browse;
};

const ProgramRow kRows[] = {
    {&ApplicationOptions::cdPlayer, IDC_CD_ICON, IDC_CD_NAME, IDC_CD_RUN, IDC_CD_BROWSE},
    {&ApplicationOptions::soundEditor, IDC_EDITOR_ICON, IDC_EDITOR_NAME, IDC_EDITOR_RUN, IDC_EDITOR_BROWSE},
    {&ApplicationOptions::volumeControl, IDC_VOLUME_ICON, IDC_VOLUME_NAME, IDC_VOLUME_RUN, IDC_VOLUME_BROWSE},
};

// The program file's first icon, the question mark when it has none.
HICON ProgramIcon(const CString& program) {
    HICON icon = ::ExtractIconA(::GetModuleHandleA(nullptr), program, 0);
    // ExtractIcon gives null for a file without icons and 1 for a file of the wrong kind; 1 is no
    // handle and must not reach the control or DestroyIcon.
    if (icon == nullptr || icon == (HICON)1) icon = ::LoadIconA(nullptr, IDI_QUESTION);
    return icon;
}

}  // namespace

CApplicationsTab::CApplicationsTab() : COptionsPage(IDD_APPLICATIONS_OPTIONS, "Applications") {
    m_fields.volumeControl = g_pPreferences->m_volumeControl;
    m_fields.soundEditor = g_pPreferences->m_soundEditor;
    m_fields.cdPlayer = g_pPreferences->m_cdPlayer;
}

BOOL CApplicationsTab::OnInitDialog() {
    Refresh();
    return TRUE;
}

void CApplicationsTab::Refresh() {
    for (const ProgramRow& row : kRows) {
        const CString& program = m_fields.*row.program;
        FitPathToControl(PathFileName(FindFileFullPath(program)), GetDlgItem(row.name));
        HICON old = (HICON)::SendDlgItemMessageA(m_hWnd, row.icon, STM_SETICON, (WPARAM)ProgramIcon(program), 0);
        // STM_SETICON hands back the icon it replaces. An extracted icon belongs to the page and
        // is destroyed here; the question mark is a shared system icon and must not be.
        if (old && old != ::LoadIconA(nullptr, IDI_QUESTION)) ::DestroyIcon(old);
    }
}

void CApplicationsTab::Browse(CString& program) {
    const CString before = program;
    FileDialogRequest request;
    request.owner = m_hWnd;
    request.filter.LoadString(IDS_APPLICATIONS_FILTER);
    request.defaultExt = "exe";
    request.initialName = FindFileFullPath(program);
    request.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    FileDialogChoice choice;
    // A cancelled dialog leaves the full path from the look-up, so a bare file name can turn into
    // a path and count as a change.
    program = RunFileDialog(request, choice) ? choice.path : request.initialName;
    if (program != before) SetModified(TRUE);
    Refresh();
}

void CApplicationsTab::Run(const CString& program) {
    LaunchProgram(program);
    // Applied before closing, because the Cancel command posted next would drop this page's
    // choice.
    OnApply();
    // The sheet closes the way Cancel closes it: other pages are not applied.
    ::PostMessageA(::GetParent(m_hWnd), WM_COMMAND, IDCANCEL, 0);
}

BOOL CApplicationsTab::OnCommand(WPARAM wParam, LPARAM) {
    if (HIWORD(wParam) != BN_CLICKED) return FALSE;
    for (const ProgramRow& row : kRows) {
        if (LOWORD(wParam) == row.browse) {
            Browse(m_fields.*row.program);
            return TRUE;
        }
        if (LOWORD(wParam) == row.run) {
            Run(m_fields.*row.program);
            return TRUE;
        }
    }
    return FALSE;
}

INT_PTR CApplicationsTab::OnPageMessage(UINT msg, WPARAM, LPARAM) {
    // The child controls still exist during the parent's WM_DESTROY, so the last icons can be
    // fetched and freed here; Refresh frees the earlier ones.
    if (msg == WM_DESTROY)
        for (const ProgramRow& row : kRows) {
            HICON icon = (HICON)::SendDlgItemMessageA(m_hWnd, row.icon, STM_GETICON, 0, 0);
            if (icon && icon != ::LoadIconA(nullptr, IDI_QUESTION)) ::DestroyIcon(icon);
        }
    return FALSE;
}

void CApplicationsTab::StoreSettings() {
    g_pPreferences->m_volumeControl = m_fields.volumeControl;
    g_pPreferences->m_soundEditor = m_fields.soundEditor;
    g_pPreferences->m_cdPlayer = m_fields.cdPlayer;
    // Last, so that the copy sees the three new values.
    CopyPreferencesToSong();
}

void CApplicationsTab::SetDefaults() {
    m_fields.cdPlayer = GetDefaultCdPlayer();
    // A bare name; Refresh and Browse resolve it with FindFileFullPath. SetDefaults changes
    // m_fields alone, and StoreSettings writes the preferences.
    m_fields.volumeControl = "Sndvol32.exe";
    m_fields.soundEditor = GetShellOpenProgram("wav");
}
