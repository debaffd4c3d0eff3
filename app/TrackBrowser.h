#pragma once
// The track browser: the system's open-file dialog with a panel of its own
// that previews the highlighted track and shows the information stored in
// it (title, picture, author, usage and an artist link), read on a worker
// thread so that browsing never waits for the disk.
#include <windows.h>

#include <functional>
#include <memory>

#include "app/TrackInfoWorker.h"
#include "mfc/String.h"

class CTrk;
class CTrackInfo;

class CTrackOpenDialog {
public:
    CTrackOpenDialog();
    ~CTrackOpenDialog();
    CTrackOpenDialog(const CTrackOpenDialog&) = delete;
    CTrackOpenDialog& operator=(const CTrackOpenDialog&) = delete;

    // 1 when the dialog closed with a track, else 0.
    int DoModal();

    int m_deck = -1;
    float m_songTempo = 0.0f;
    int m_openSettingsAtStart = 0;
    int m_resultOverride = -1;
    CString m_initialPath;
    CString m_loadedPath;
    CTrk* m_loadedTrack = nullptr;
    int m_handedOver = 0;

private:
    static UINT_PTR CALLBACK HookProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK FileNameBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam);

    UINT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    UINT_PTR OnNotify(const OFNOTIFYA& notify);
    void OnInitDone();
    void OnCommand(int id);
    void OnFileNameSet(const char* text);
    void OnListKey(WPARAM key);
    void OnNewInfo(CTrackInfo* info);

    CString CurrentFilePath() const;
    void FocusList();
    void SelectFocusedItem();
    void ShowPlayIcon(int icon);
    void DeleteLoadedTrack();
    int PrepareSelectedTrack();
    int LoadSelectedTrack();
    int LoadSelected(int withEffects, float tempo);
    void StartPreview();
    void StopPreview();
    int OpenTrackSettings();
    void RequestTrackInfo();
    int LinkAt(POINT point) const;
    void OpenLink();
    void Paint();
    void CreateFonts();
    void DeleteFonts();
    void EndWith(int command);

    HWND m_panel = nullptr;
    HWND m_list = nullptr;
    WNDPROC m_listProc = nullptr;
    WNDPROC m_fileNameProc = nullptr;
    UINT m_newInfoMessage = 0;
    std::unique_ptr<CTrackInfoWorker> m_worker;
    int m_pendingDoubleClick = 0;
    int m_firstNameSet = 0;
    CTrk* m_originalTrack = nullptr;
    CString m_selectedPath;
    int m_atSongTempo = 0;
    CTrackInfo* m_info = nullptr;
    RECT m_picture = {}, m_usageIcon = {}, m_title = {}, m_authorLabel = {}, m_author = {}, m_usageText = {};
    HFONT m_normalFont = nullptr, m_boldFont = nullptr, m_linkFont = nullptr;
    HCURSOR m_hand = nullptr;
    int m_playing = 0;
};

// The Load Track command: the browser (or the classic dialog) for the
// selected deck. doNotPlace non-zero only loads the track into
// g_pCurrentTrack. 1 a track was chosen, 4 the Recording Studio was asked
// for, 0 otherwise.
int LoadTrackCommand(int doNotPlace);

// The Copyrights dialog for a track's information.
void ShowTrackCopyrights(HWND owner, const CTrackInfo& info);

// Opens a link (tests record it instead).
void SetLinkOpener(std::function<void(const char* link)> opener);
