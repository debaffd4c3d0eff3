#pragma once
// The pages of the options sheet. Each page copies the settings into its
// fields when it is constructed, shows them when first shown, and on Apply
// stores them (StoreSettings) and saves both settings files. SetDefaults
// puts the factory values into the fields only.
#include "mfc/PropertySheet.h"
#include "mfc/String.h"
#include "model/Performance.h"

class COptionsPage : public CPropertyPage {
public:
    COptionsPage(UINT templateId, const char* title) : CPropertyPage(templateId, title) {}
    virtual void StoreSettings() = 0;
    virtual void SetDefaults() = 0;
    // StoreSettings, both files saved, the modified mark cleared.
    BOOL OnApply() override;
    // The controls show the fields again (after SetDefaults).
    void Refill() { InitDialogAgain(); }

protected:
    // A click on one of buttons or a change in one of edits marks the page
    // modified; TRUE when the command was one of them.
    BOOL MarkModifiedOn(WPARAM wParam, const int* buttons, int buttonCount, const int* edits, int editCount);
    // Loads the controls without the edits' changes marking the page.
    void FillControls();

private:
    bool m_filling = false;
};

struct AudioOptions {
    int autoPanning = 0;
    int longRelease = 1;
    int loopMixes = 0;
    int realTimePitchChanges = 0;
    int tempoChangesWavePitch = 0;
    int enableSwev = 1;
};

class CAudioOptionsTab : public COptionsPage {
public:
    CAudioOptionsTab();
    AudioOptions& Fields() { return m_fields; }
    void StoreSettings() override;
    void SetDefaults() override { m_fields = AudioOptions(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM) override;

private:
    AudioOptions m_fields;
    int m_loopMixesAtStart;
};

struct DisplayOptions {
    int showTips = 1;
    int soundCpuPriority = 1;
    int showTrackNames = 1;
    int useDisplayCardRam = 0;
    int classicStyle = 0;
    int toggleNumLock = 1;
};

class CDisplayOptionsTab : public COptionsPage {
public:
    CDisplayOptionsTab();
    DisplayOptions& Fields() { return m_fields; }
    void StoreSettings() override;
    // Clears only the display-card memory and the older Load Track dialog.
    void SetDefaults() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM) override;

private:
    DisplayOptions m_fields;
};

struct RecordingOptions {
    int gainTarget = -55;
    int adjustGain = 1;
    int trimSilence = 1;
    UINT postTime = 250;
    UINT preTime = 50;
    int threshold = -95;
    CString overdubName;
    CString overdubPath;
};

class CRecordingOptionsTab : public COptionsPage {
public:
    CRecordingOptionsTab();
    RecordingOptions& Fields() { return m_fields; }
    void StoreSettings() override;
    void SetDefaults() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM) override;

private:
    RecordingOptions m_fields;
};

struct DirectoryOptions {
    int target = 16;
    CString folders[19];
    CString wavFolder;
};

class CDirectoriesTab : public COptionsPage {
public:
    CDirectoriesTab();
    DirectoryOptions& Fields() { return m_fields; }
    void StoreSettings() override;
    void SetDefaults() override;
    // The selected target's folder becomes folder (every deck's too for
    // "All Tracks"); an empty folder changes nothing. TRUE when set.
    BOOL ChooseFolder(const CString& folder);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM) override;

private:
    void Refresh();
    void Browse();
    DirectoryOptions m_fields;
};

// Factory latencies by output type (0 DirectSound, 1 waveform output,
// 2 ASIO); the dialog's minimum differs on a hardware DirectSound driver.
struct LatencyTriple {
    int minimum, normal, maximum;
};
LatencyTriple FactoryLatency(int outputType, bool softwareEmulation, bool forDialog);
// Whether DirectSound runs in software emulation now (main window's mixer).
bool DirectSoundIsEmulated();

struct SoundCardOptions {
    int outputType = -1;
    UINT editorFill = 0;
    UINT maxVoices = 0;
    UINT maxLatency = 0;
    UINT minLatency = 0;
    UINT normalLatency = 0;
};

class CSoundCardOptionsTab : public COptionsPage {
public:
    CSoundCardOptionsTab();
    SoundCardOptions& Fields() { return m_fields; }
    void StoreSettings() override;
    void SetDefaults() override;
    BOOL OnApply() override;
    // The driver list's selection (-1: none); kept for tests without a window.
    void SelectDriver(int index) { m_driverIndex = index; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM) override;

private:
    void ReadFieldsFrom(const CPerformance& settings);
    SoundCardOptions m_fields;
    int m_driverIndex = -1;
};
// The page's own settings object (lives for the program run).
CPerformance& SoundCardPageSettings();
// Copies what the engine switches hold from source into g_pPerformance,
// keeping its other fields.
void CopyEngineSettings(const CPerformance& source);

// The three outside programs.
struct ApplicationOptions {
    CString volumeControl;
    CString soundEditor;
    CString cdPlayer;
};

class CApplicationsTab : public COptionsPage {
public:
    CApplicationsTab();
    ApplicationOptions& Fields() { return m_fields; }
    void StoreSettings() override;
    void SetDefaults() override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM) override;
    INT_PTR OnPageMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void Refresh();
    void Browse(CString& program);
    void Run(const CString& program);
    ApplicationOptions m_fields;
};

// The scratch modes: the .scratch files of folder by name without the
// extension (names without a dot left out), into a sorted list box.
void FillScratchModes(HWND comboBox, const char* folder);

class CScratchingOptionsTab : public COptionsPage {
public:
    CScratchingOptionsTab();
    void StoreSettings() override {}
    void SetDefaults() override;
    // Records the mode and the volume (as typed) in the preferences, the
    // volume in the controller, and saves both files.
    BOOL OnApply() override;
    SHORT Volume() const { return m_volume; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM) override;

private:
    void SelectEntryStarting(const char* prefix);
    void ModeChosen();
    int m_selected = -1;
    CString m_mode;
    CString m_description;
    short m_volume = 0;
};
