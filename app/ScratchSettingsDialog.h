#pragma once
// The Scratch Settings dialog: every setting of the scratch controller,
// with Load, Save and Factory Defaults working on the controller directly.
#include "mfc/Dialog.h"
#include "mixer/ScratchSettings.h"

class CScratchSettingsDialog : public CDialog {
public:
    CScratchSettingsDialog();
    void LoadFromController();
    // The fields into the controller, when it can work with them (else
    // FALSE and the controller is unchanged); buffers and the default
    // scratch sounds are made again.
    BOOL StoreToController();
    ScratchSettings& Fields() { return m_fields; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM) override;

private:
    BOOL ReadAndStore();
    ScratchSettings m_fields;
    int m_recordScreenSounds = 0;
};
