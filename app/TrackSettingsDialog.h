#pragma once
// The Track Settings dialog: how a track loaded in the track browser will
// play (pitch and time changes, time shift, loop length, minimum spacing,
// long release and a sound file's tempo and loop options), with a preview.
// Changes baked into the samples rebuild the track from its file.
#include <windows.h>

#include "app/TrackSettingsRules.h"
#include "mfc/String.h"

class CTrk;

// What the dialog works on: the owner's track, which it replaces on every
// rebuild and which is the studio's current track meanwhile.
struct TrackSettingsOwner {
    HWND window = nullptr;           // the dialog's owner window
    CTrk** track = nullptr;          // the owner's track (replaced, or null after a failed reload)
    const CTrk* reference = nullptr; // the track the owner started from, whose effects a rebuild keeps
    float tempo = 0.0f;              // the song tempo the owner previews at
};

class CTrackSettingsDialog {
public:
    CTrackSettingsDialog(const TrackSettingsOwner& owner, int deck);
    CTrackSettingsDialog(const CTrackSettingsDialog&) = delete;
    CTrackSettingsDialog& operator=(const CTrackSettingsDialog&) = delete;

    // 1 "Load Track" with a track, else 0.
    int DoModal();

private:
    static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK PlayButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam);

    BOOL OnInit();
    void OnCommand(int id);
    void OnOption(TrackOption option);
    void OnPlay();
    void OnStop();
    void OnAccept();
    CTrk* Track() const;
    bool IsSoundFileTrack() const;
    void ShowFromTrack();
    void ReadUserBoxes();
    void ApplyToTrack();
    void ReadEditedBoxes();
    int Reload(bool firstLoad);
    void StopPreview();
    void ShowPlayIcon(int icon);
    void ShowWaveControls();
    void ShowLoopLength(int beats);
    long ReadBeats(int id, long previous);
    void SetText(int id, const char* text);
    void SetNumber(int id, const char* format, double value);
    CString Text(int id) const;
    void Enable(int id, bool on);
    void Check(int id, int on);
    float SongTempo() const;

    HWND m_dialog = nullptr;
    WNDPROC m_playProc = nullptr;
    int m_deck;
    int m_playing = 0;
    TrackSettingsOwner m_owner;
    CString m_path;
    float m_previewTempo;
    double m_pitchRatio = 1.0;
    double m_timeRatio = 1.0;
    int m_reloadNeeded = 0;
    float m_trackTempo = 120.0f;
    long m_timeShift = 0;
    long m_loopLength = 4;
    long m_minimumSpacing = 0;
    TrackOptionFlags m_flags;
    float m_wavTempo = 120.0f;
    int m_wavLoopBeats = 4;
};
