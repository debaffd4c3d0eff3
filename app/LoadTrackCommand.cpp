// The Load Track command: the track browser for the selected deck, the
// chosen track put on the deck through the song.
#include "app/ClassicLoadDialog.h"
#include "app/TrackBrowser.h"

#include "model/Song.h"
#include "model/Trk.h"
#include "rooms/RemixRoom.h"
#include "rooms/ShellServices.h"
#include "util/USBController.h"

// Returns 1 after a confirmed choice and 0 on Cancel or when no deck qualifies, unless the browser
// sets its own result. A nonzero doNotPlace skips the deck check and only makes the track current.
int LoadTrackCommand(int doNotPlace)
{
    const bool place = doNotPlace == 0;
    if ((g_pSong && g_pSong->m_prefs.m_classicStyle) || ::GetKeyState(VK_MENU) < 0) return RunClassicLoadDialog(place);
    const bool shift = ::GetKeyState(VK_SHIFT) < 0;
    CTrackOpenDialog browser;
    if (place) {
        browser.m_deck = GetSingleSelectedTrack();
        if (browser.m_deck == -1) return 0;
    }
    browser.m_songTempo = g_pSong ? g_pSong->GetTempo() : 0.0f;
    browser.m_openSettingsAtStart = shift;
    g_USBController.SuspendMessaging(1);
    const int chosen = browser.DoModal();
    g_USBController.SuspendMessaging(0);
    int result = 0;
    if (chosen == 1) {
        if (browser.m_loadedTrack) {
            g_pCurrentTrack = browser.m_loadedTrack;
            if (place && g_pSong) {
                // The selection is read again after the dialog; a negative deck leaves the track
                // current but unplaced, and the result is still 1.
                const int deck = GetSingleSelectedTrack();
                // An empty loaded path counts as the same file, so the deck's track is replaced
                // rather than loaded anew.
                const bool sameFile =
                    browser.m_loadedPath.IsEmpty() || browser.m_loadedPath == browser.m_initialPath;
                if (deck >= 0) {
                    if (sameFile)
                        g_pSong->ReplaceDeckTrack(browser.m_loadedTrack, deck, 1);
                    else
                        g_pSong->LoadTrackOnDeck(browser.m_loadedTrack, deck, 1);
                }
            }
        }
        result = 1;
    }
    // -1 means no override; another value wins even over the 0 of a Cancel.
    if (browser.m_resultOverride != -1) result = browser.m_resultOverride;
    return result;
}
