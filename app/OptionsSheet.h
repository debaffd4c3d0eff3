#pragma once
// The options sheet: seven pages and a Factory Defaults button that resets
// the page in front. It opens on the page that was in front when it last
// closed (for the program run).
#include "app/OptionsPages.h"
#include "mfc/PropertySheet.h"
#include "mfc/WndControls.h"

extern int g_nLastOptionsPage;

class COptionsTabbedDialog : public CPropertySheet {
public:
    COptionsTabbedDialog(const char* caption, CWnd* parent, UINT selectPage = 0);

    // The page in front gets its factory values (not marked modified).
    void RestorePageDefaults();
    // Where the Factory Defaults button goes, given the sheet's width, the
    // Apply button and the tab control's left edge (-1 when none), all in
    // the sheet's client coordinates.
    static RECT FactoryButtonRect(int sheetWidth, const RECT& apply, int tabLeft);

    CAudioOptionsTab& AudioPage() { return m_audio; }
    CSoundCardOptionsTab& SoundCardPage() { return m_soundCard; }
    CDirectoriesTab& DirectoriesPage() { return m_directories; }
    CScratchingOptionsTab& ScratchingPage() { return m_scratching; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;

private:
    COptionsPage* ActivePage();
    CAudioOptionsTab m_audio;
    CDisplayOptionsTab m_display;
    CSoundCardOptionsTab m_soundCard;
    CApplicationsTab m_applications;
    CDirectoriesTab m_directories;
    CRecordingOptionsTab m_recording;
    CScratchingOptionsTab m_scratching;
    CButton m_factoryButton;
};
