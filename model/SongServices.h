#pragma once
// What the song needs from the application shell and the system, as
// replaceable calls: the millisecond clock, track loading and saving, the
// Windows-key watchdog and the boxes. Start-up installs the shell's; tests
// install recording fakes. Unset calls do nothing (a load gives no track).
#include <functional>
#include <memory>

#include "mfc/String.h"
#include "mfc/WinTypes.h"

class CTrk;

// The "Save Tracks with Mix File" progress dialog, open while the deck
// tracks are copied beside a mix; it closes when the view goes.
class SaveTracksProgressView {
public:
    virtual ~SaveTracksProgressView() = default;
    // False once the user has closed it (Cancel only hides it).
    virtual bool IsShown() = 0;
    // The bar, 0..100.
    virtual void SetPosition(int percent) = 0;
    // The file being copied.
    virtual void ShowFileName(const CString& name) = 0;
};

struct SongServices {
    // Milliseconds of the system clock (timeGetTime); unset: the synthesizer's clock.
    std::function<DWORD()> now;
    // Opens the sound card, 1 when open; unset: the synthesizer's own
    // (which the host build has not: there it always opens).
    std::function<int()> openSoundCard;
    // A track file loaded with the options a deck keeps (path, load flag,
    // option 3, option 4, flag 3, flag 4, tempo, ratio); null on failure.
    std::function<CTrk*(const CString& path, int loadFlag, double option3, double option4, int flag3, int flag4,
                        float tempo, float ratio)>
        loadTrackEx;
    // A plain track load (the extra track of a document).
    std::function<CTrk*(const CString& path)> loadTrack;
    // 1 when the track was found; found holds where.
    std::function<int(const CString& path, CString& found)> findMissingTrack;
    std::function<void(const CString& path)> reportTrackLoadFailure;
    // 0 on success.
    std::function<int(CTrk& track, const CString& path, float tempo, BOOL neutral)> saveTrackFileAs;
    // 1: try again.
    std::function<int(const CString& path)> showMissingTrackPrompt;
    // A message box of a string id with its formatted text.
    std::function<void(UINT id, const CString& text)> messageBox;
    std::function<void()> lockWindowsKey;
    std::function<void()> armWindowsKeyTimer;
    // The hardware controller's crossfader (-127..128) when it reports one.
    std::function<bool(int& position)> hardwareCrossfader;
    std::function<void()> lightsOff;
    // Ends the status-line animation a mix load began.
    std::function<void()> endStatusAnimation;
    // Creates a folder (an existing one is fine); 0 on success.
    std::function<int(const CString& path)> makeFolder;
    // Copies a file (overwrite); 0 on success, else the system error code.
    std::function<DWORD(const CString& from, const CString& to)> copyFile;
    // Whether two paths name one file (the shell asks the file system);
    // unset: the paths compared as Windows compares names.
    std::function<bool(const CString& a, const CString& b)> sameFile;
    // Opens the "Save Tracks with Mix File" progress dialog (null when it
    // cannot be shown). Unset: the copy runs without one.
    std::function<std::unique_ptr<SaveTracksProgressView>()> openSaveTracksProgress;

    // The folder of the mix being opened (with a trailing backslash), the
    // track-memory limit and whether its warning was shown since New Mix.
    CString mixFolder;
    WORD trackMemoryLimitMB = 0xFFFF;
    BOOL trackMemoryWarned = 0;
};

extern SongServices g_SongServices;

// The song's millisecond clock: the installed one, else the synthesizer's.
DWORD SongNow();
