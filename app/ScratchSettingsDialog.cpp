/*
 * Edits the scratch controller's settings through a copy held by the dialog. The copy is taken
 * from the controller before the dialog runs and again after a load or a factory reset. OK and
 * Save read the controls into the copy, check it and hand it to the controller. Load and the
 * factory reset change the controller at once, so cancelling the dialog does not undo them.
 */
#include "app/ScratchSettingsDialog.h"

#include "app/EffectSettingsFiles.h"
#include "app/OptionsResources.h"
#include "app/StudioGlobals.h"
#include "mfc/BoxSeam.h"
#include "mixer/ScratchController.h"
#include "model/Song.h"

namespace {

constexpr int kSave = 1075, kLoad = 1034, kFactory = 1376;

// A check box over a LONG setting.
void DDX_CheckSetting(CDataExchange* pDX, int id, LONG& setting) {
    // DDX_Check works on an int, so the LONG goes through a local. Any nonzero setting shows as
    // checked and is read back as 1.
    int value = setting ? 1 : 0;
    DDX_Check(pDX, id, value);
    if (pDX->m_bSaveAndValidate) setting = value;
}

}  // namespace

CScratchSettingsDialog::CScratchSettingsDialog() : CDialog(IDD_SCRATCH_SETTINGS, (CWnd*)nullptr) {}

// Has to be called before DoModal, since the constructor does not fetch the settings.
void CScratchSettingsDialog::LoadFromController() { m_fields = g_ScratchController.GetSettings(); }

void CScratchSettingsDialog::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, 1471, m_fields.minimumPitch);
    DDX_Text(pDX, 1004, m_fields.maximumPitch);
    DDX_Text(pDX, 1010, m_fields.filterRate);
    DDX_Text(pDX, 1007, m_fields.bufferTicks);
    DDX_Text(pDX, 1008, m_fields.bufferAgeTicks);
    DDX_Text(pDX, 1475, m_fields.startMode);
    DDX_Text(pDX, 1480, m_fields.pitchQuantum);
    DDX_Text(pDX, 1474, m_fields.latencyOffset);
    DDX_Text(pDX, 1477, m_fields.pauseTimeoutMs);
    DDX_Text(pDX, 1479, m_fields.stopTimeoutMs);
    DDX_Text(pDX, 1481, m_fields.startUpRate);
    DDX_Text(pDX, 1494, m_fields.pulsesPerBuffer);
    DDX_CheckSetting(pDX, 1473, m_fields.loopPlayback);
    DDX_CheckSetting(pDX, 1478, m_fields.monoOutput);
    DDX_CheckSetting(pDX, 1491, m_fields.alwaysDefaultSounds);
    DDX_CheckSetting(pDX, 1492, m_fields.useTrackSample);
    DDX_CheckSetting(pDX, 1493, m_fields.muteTracksOnScratch);
    DDX_CheckSetting(pDX, 1502, m_fields.forwardStartAlways);
    DDX_Text(pDX, 1496, m_fields.description);
    // Shown, never kept.
    DDX_Check(pDX, 1490, m_recordScreenSounds);
}

BOOL CScratchSettingsDialog::StoreToController() {
    if (!m_fields.IsUsable()) return FALSE;
    g_ScratchController.SetSettings(m_fields);
    // AllocateBuffers is given only the tempo, so the new settings must already be in the
    // controller. Without a song, 120 serves as the tempo.
    g_ScratchController.AllocateBuffers(g_bHaveSong && g_pSong ? g_pSong->GetTempo() : 120.0f);
    LoadDefaultScratchSamples();
    return TRUE;
}

BOOL CScratchSettingsDialog::ReadAndStore() {
    // A failed exchange returns without the message below, which is meant for values that were
    // read but that IsUsable refused. In both cases FALSE keeps the dialog open.
    if (!UpdateData(TRUE)) return FALSE;
    if (StoreToController()) return TRUE;
    ShowMessageBox(m_hWnd,
                   "The scratch controller cannot work with these settings.\n\nThe buffer size must be 1 to 7680 "
                   "ticks, the buffer age 0 to 7680 ticks and the start position 0 to 4.",
                   "Scratch Settings", MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

void CScratchSettingsDialog::OnOK() {
    if (ReadAndStore()) EndDialog(IDOK);
}

BOOL CScratchSettingsDialog::OnCommand(WPARAM wParam, LPARAM) {
    if (HIWORD(wParam) != BN_CLICKED) return FALSE;
    switch (LOWORD(wParam)) {
    case kLoad:
        if (OpenScratchSettings()) {
            LoadFromController();
            UpdateData(FALSE);
        }
        return TRUE;
    case kSave:
        // SaveScratchSettingsAs is passed no fields, so the edits must reach the controller first.
        if (ReadAndStore()) SaveScratchSettingsAs();
        return TRUE;
    case kFactory:
        g_ScratchController.SetFactoryDefaults();
        LoadFromController();
        UpdateData(FALSE);
        return TRUE;
    default:
        return FALSE;
    }
}
