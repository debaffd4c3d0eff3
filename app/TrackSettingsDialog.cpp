/*
 * Runs a modal dialog that edits how the owner's track plays and lets the user hear it. Toggles
 * and edited boxes go into member values; those that can be set on the loaded track are applied
 * directly, while the others raise m_reloadNeeded. Play and OK then read the boxes and, if that
 * mark is set, delete the track and load it again from its path with the new settings. Because a
 * rebuild replaces the track, the code reaches it through the owner's pointer, and a preview has
 * to end before the track is deleted. The static window procedures find the object through a
 * single global pointer.
 */
#include "app/TrackSettingsDialog.h"

#include "app/ButtonIcons.h"
#include "app/MainWindow.h"
#include "app/StudioGlobals.h"
#include "app/TrackCustomising.h"
#include "app/TrackFiles.h"
#include "app/TrackLoadingResources.h"
#include "app/TrackPreview.h"
#include "app/WaitCursor.h"
#include "mixer/Synth.h"
#include "model/Song.h"
#include "model/Trk.h"
#include "rooms/ShellServices.h"
#include "util/MessageBoxes.h"

namespace {

// The dialog that is open, for the dialog and Play button procedures.
CTrackSettingsDialog* g_openSettings = nullptr;

}  // namespace

CTrackSettingsDialog::CTrackSettingsDialog(const TrackSettingsOwner& owner, int deck)
    : m_deck(deck), m_owner(owner), m_previewTempo(owner.tempo)
{
}

int CTrackSettingsDialog::DoModal()
{
    // The window procedures know one open dialog at a time, so a second one is refused. This tests
    // the owner's pointer variable; a null track behind it gets through and is reported by OnInit.
    if (g_openSettings || !m_owner.track) return 0;
    // Set before the dialog is created, because WM_INITDIALOG arrives while DialogBoxParamA is
    // still running and needs it.
    g_openSettings = this;
    const INT_PTR result = ::DialogBoxParamA(g_hInstance, MAKEINTRESOURCEA(IDD_TRACK_SETTINGS),
                                             m_owner.window ? ::GetParent(m_owner.window) : g_hMainWnd, DialogProc, 0);
    g_openSettings = nullptr;
    // A result of 1 counts if the owner still holds a track.
    return result == 1 && Track() ? 1 : 0;
}

INT_PTR CALLBACK CTrackSettingsDialog::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    CTrackSettingsDialog* self = g_openSettings;
    if (!self) return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        self->m_dialog = dialog;
        return self->OnInit();
    case WM_COMMAND:
        // BN_CLICKED is zero, so IDOK and IDCANCEL sent for Enter and Escape pass this test too.
        // Edit notifications such as EN_CHANGE do not, so typing has no effect until a command
        // reads the boxes.
        if (HIWORD(wParam) == BN_CLICKED) self->OnCommand(LOWORD(wParam));
        return TRUE;
    case WM_DESTROY:
        // The preview ends while the Play button still exists, since StopPreview also resets its
        // icon.
        self->StopPreview();
        if (self->m_playProc)
            ::SetWindowLongPtrA(::GetDlgItem(dialog, IDC_TS_PLAY), GWLP_WNDPROC,
                                reinterpret_cast<LONG_PTR>(self->m_playProc));
        self->m_playProc = nullptr;
        return FALSE;
    }
    return FALSE;
}

// Enter on Play accepts the dialog rather than pressing Play.
LRESULT CALLBACK CTrackSettingsDialog::PlayButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam)
{
    CTrackSettingsDialog* self = g_openSettings;
    if (message == WM_GETDLGCODE) {
        // Enter reaches the button instead of the dialog's default button;
        // Tab and the other keys keep their dialog meaning.
        const LRESULT code = ::CallWindowProcA(self->m_playProc, button, message, wParam, lParam);
        // Windows may send WM_GETDLGCODE without a message attached, so lParam can be null here.
        const MSG* key = reinterpret_cast<const MSG*>(lParam);
        return key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN ? code | DLGC_WANTALLKEYS : code;
    }
    // The acceptance is posted rather than called, so the dialog can close after this button
    // procedure has returned.
    if (message == WM_KEYDOWN && wParam == VK_RETURN) {
        ::PostMessageA(::GetParent(button), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return 0;
    }
    // The character message that follows the Enter key is swallowed too, so the button does not
    // react to it.
    if (message == WM_CHAR && wParam == '\r') return 0;
    return ::CallWindowProcA(self->m_playProc, button, message, wParam, lParam);
}

// Reads through the owner's pointer on each call, because Reload deletes the track and puts
// another in its place. A CTrk pointer fetched before a Reload must not be used after it.
CTrk* CTrackSettingsDialog::Track() const { return *m_owner.track; }

bool CTrackSettingsDialog::IsSoundFileTrack() const { return Track() && Track()->IsMadeFromWave(); }

float CTrackSettingsDialog::SongTempo() const { return SongTempoIfSet(); }

BOOL CTrackSettingsDialog::OnInit()
{
    CTrk* track = Track();
    if (!track) {
        ::MessageBoxA(m_dialog, "No track loaded!", nullptr, MB_OK | MB_ICONINFORMATION);
        ::EndDialog(m_dialog, 0);
        return TRUE;
    }
    // The dialog works on the owner's track: it is the current track while open.
    g_pCurrentTrack = track;
    HWND play = ::GetDlgItem(m_dialog, IDC_TS_PLAY);
    m_playProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(play, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PlayButtonProc)));
    // Any deck number out of range becomes the "no deck" slot, which the option lookup below
    // accepts as an index.
    if (m_deck < 0 || m_deck > kNoDeckSlot) m_deck = kNoDeckSlot;
    ShowPlayIcon(IDI_PREVIEW_PLAY);
    SetButtonIcon(m_dialog, IDC_TS_STOP, IDI_PREVIEW_STOP);
    m_path = track->GetPathName();
    SetText(IDC_TS_NAME, m_path.Mid(m_path.ReverseFind('\\') + 1));
    m_reloadNeeded = 0;

    m_flags.longRelease = TrackLongRelease(*track);
    m_flags.syncStart = track->GetLoadFlag(0);
    m_loopLength = track->GetLoopBeats();
    // The box shows the shift with the opposite sign of the track's offset: an offset of -10
    // appears as 10, and ApplyToTrack and Reload negate it again.
    m_timeShift = -static_cast<long>(track->GetTimeOffset());
    m_minimumSpacing = TrackMinimumSpacing(*track);
    // Without a song the sound file options keep their member defaults.
    if (g_pSong) {
        const DeckSoundFileOptions options = ReadDeckSoundFileOptions(g_pSong->m_perDeckDialogValues, m_deck);
        m_flags.computeTempo = options.computeTempo;
        m_flags.loopGiven = options.loopGiven;
        m_flags.tempoGiven = options.tempoGiven;
        m_wavTempo = options.tempo;
        m_wavLoopBeats = options.loopBeats;
    }
    // For a sound file the beats stored with the deck's options replace the loop length read from
    // the track above.
    if (IsSoundFileTrack()) m_loopLength = m_wavLoopBeats;

    // With a reference the owner's track is shown as it is. Without one it is first rebuilt from
    // its file, with firstLoad set so that the boxes, not yet filled, are not read. When that
    // fails the dialog has already ended.
    if (m_owner.reference) {
        ShowFromTrack();
    } else if (!Reload(true)) {
        return TRUE;
    }
    // Reload may have deleted the track held in the local variable, so it is fetched again from
    // here on.
    m_trackTempo = IsSoundFileTrack() ? m_wavTempo : Track()->GetTempo();
    SetNumber(IDC_TS_TRACK_TEMPO, "%1.0f", m_trackTempo);
    if (SongTempo() > 0.0f)
        SetNumber(IDC_TS_SONG_TEMPO, "%1.0f", SongTempo());
    else
        SetText(IDC_TS_SONG_TEMPO, "---");
    Check(IDC_TS_LONG_RELEASE, m_flags.longRelease);
    SetNumber(IDC_TS_TIME_SHIFT, "%.0f", m_timeShift);
    SetNumber(IDC_TS_LOOP_LENGTH, "%.0f", m_loopLength);
    SetNumber(IDC_TS_MIN_SPACING, "%.0f", m_minimumSpacing);
    ShowWaveControls();
    CenterWindowOnScreen(m_dialog);
    ::SetFocus(::GetDlgItem(m_dialog, IDC_TS_PLAY));
    // FALSE keeps the focus just set on Play; TRUE would let Windows move it to the default
    // control.
    return FALSE;
}

void CTrackSettingsDialog::ShowWaveControls()
{
    const bool wave = IsSoundFileTrack();
    SetNumber(IDC_TS_WAV_TEMPO, "%5.1f", m_wavTempo);
    SetNumber(IDC_TS_WAV_BEATS, "%.0f", m_wavLoopBeats);
    Check(IDC_TS_WAV_TEMPO_GIVEN, m_flags.tempoGiven);
    Check(IDC_TS_WAV_LOOP_GIVEN, m_flags.loopGiven);
    Check(IDC_TS_COMPUTE_TEMPO, m_flags.computeTempo);
    Check(IDC_TS_SYNC_START, m_flags.syncStart);
    for (int id : {IDC_TS_WAV_TEMPO_GIVEN, IDC_TS_WAV_LOOP_GIVEN, IDC_TS_COMPUTE_TEMPO, IDC_TS_SYNC_START})
        Enable(id, wave);
    // The tempo and beats boxes accept typing just when their "given" option is on and the track
    // came from a sound file.
    Enable(IDC_TS_WAV_TEMPO, wave && m_flags.tempoGiven);
    Enable(IDC_TS_WAV_BEATS, wave && m_flags.loopGiven);
}

// The pitch and time boxes from the track's stored settings.
void CTrackSettingsDialog::ShowFromTrack()
{
    CTrk* track = Track();
    if (!track) return;
    // Load options 2 and 3 hold the pitch and time ratios, and the load flags of the same numbers
    // tell whether each is automatic.
    m_pitchRatio = track->GetLoadOption(2);
    m_timeRatio = track->GetLoadOption(3);
    m_flags.autoPitch = track->GetLoadFlag(2);
    m_flags.autoTime = track->GetLoadFlag(3);
    m_trackTempo = track->GetTempo();
    SetNumber(IDC_TS_TRACK_TEMPO, "%1.0f", m_trackTempo);
    const double halfSteps = LimitHalfSteps(CTrk::RatioToSemitones(m_pitchRatio)).value;
    SetText(IDC_TS_HALF_STEPS, FormatHalfSteps(halfSteps));
    SetText(IDC_TS_RATIO, FormatTimeRatio(LimitTimeRatio(m_timeRatio).value));
    // The shown half-steps are what the track is rebuilt with.
    m_pitchRatio = PitchRatioFromHalfSteps(ScanDouble(Text(IDC_TS_HALF_STEPS), halfSteps));
    // The limit is needed again after rounding: the lowest ratio, 1/256 or 0.00390625, shows as
    // "0.0039", which scans just below the limit and is raised to it.
    m_timeRatio = LimitTimeRatio(ScanDouble(Text(IDC_TS_RATIO), m_timeRatio)).value;
    Check(IDC_TS_AUTO_PITCH, m_flags.autoPitch);
    Check(IDC_TS_AUTO_TIME, m_flags.autoTime);
    Enable(IDC_TS_HALF_STEPS, !m_flags.autoPitch);
    Enable(IDC_TS_RATIO, !m_flags.autoTime);
}

// The pitch, time and customise boxes into the dialog's values.
void CTrackSettingsDialog::ReadUserBoxes()
{
    double halfSteps = 0.0;
    // An automatic pitch or time ignores what its box holds and goes into the load as no change, 0
    // half-steps or ratio 1.0.
    if (m_flags.autoPitch)
        SetText(IDC_TS_HALF_STEPS, "0.0");
    else
        halfSteps = ScanDouble(Text(IDC_TS_HALF_STEPS), CTrk::RatioToSemitones(m_pitchRatio));
    double ratio = 1.0;
    if (m_flags.autoTime)
        SetText(IDC_TS_RATIO, FormatTimeRatio(1.0));
    else
        ratio = ScanDouble(Text(IDC_TS_RATIO), m_timeRatio);
    const LimitedValue steps = LimitHalfSteps(halfSteps);
    // A value pulled back to the limit is written to the box, so that the display and the rebuild
    // agree: 120 half-steps become 96.
    if (steps.limited) SetText(IDC_TS_HALF_STEPS, FormatHalfSteps(steps.value));
    const LimitedValue time = LimitTimeRatio(ratio);
    if (time.limited) SetText(IDC_TS_RATIO, FormatTimeRatio(time.value));
    m_pitchRatio = PitchRatioFromHalfSteps(steps.value);
    m_timeRatio = time.value;
    m_timeShift = ScanLong(Text(IDC_TS_TIME_SHIFT), m_timeShift);
    m_loopLength = ReadBeats(IDC_TS_LOOP_LENGTH, m_loopLength);
    m_minimumSpacing = ScanLong(Text(IDC_TS_MIN_SPACING), m_minimumSpacing);
    m_flags.longRelease = ::IsDlgButtonChecked(m_dialog, IDC_TS_LONG_RELEASE) == BST_CHECKED;
}

// The customise boxes into the track, without rebuilding it.
void CTrackSettingsDialog::ApplyToTrack()
{
    m_timeShift = ScanLong(Text(IDC_TS_TIME_SHIFT), m_timeShift);
    m_loopLength = ReadBeats(IDC_TS_LOOP_LENGTH, m_loopLength);
    m_minimumSpacing = ScanLong(Text(IDC_TS_MIN_SPACING), m_minimumSpacing);
    m_flags.longRelease = ::IsDlgButtonChecked(m_dialog, IDC_TS_LONG_RELEASE) == BST_CHECKED;
    CTrk* track = Track();
    if (!track) return;
    // These setters act on the loaded track, so a changed shift, spacing or release needs no
    // rebuild.
    track->SetTimeOffset(-m_timeShift);
    track->SetLoopBeats(static_cast<WORD>(m_loopLength));
    SetTrackTriggerOptions(*track, m_minimumSpacing, m_flags.longRelease);
    // Beat sync follows the song's tempo when one is set, and otherwise the track's own.
    track->SetBeatSync(m_flags.syncStart, SongTempo() > 0.0f ? SongTempo() : track->GetTempo());
}

// Rebuilds the track from its file with the dialog's settings. 0 when the
// rebuild failed: the plain track is loaded and the dialog has ended.
int CTrackSettingsDialog::Reload(bool firstLoad)
{
    // The preview thread plays the track that is deleted below, so it has to be finished first;
    // StopTrackPreview returns once it has ended.
    StopPreview();
    if (!firstLoad) ReadUserBoxes();
    WaitCursor wait;
    const float songTempo = SongTempo();
    float soundFileTempo = 0.0f;
    if (IsSoundFileTrack()) {
        // Runs before the load because it may switch automatic pitch on, and LoadTrackEx takes
        // that flag.
        FollowSoundFileTempo(m_flags);
        Check(IDC_TS_AUTO_PITCH, m_flags.autoPitch);
        Enable(IDC_TS_HALF_STEPS, !m_flags.autoPitch);
        if (!firstLoad && m_flags.tempoGiven) m_wavTempo = static_cast<float>(ScanDouble(Text(IDC_TS_WAV_TEMPO), m_wavTempo));
        // Without a given tempo the sound file's tempo starts from the song's, and is replaced
        // after the load by the one the track reports.
        if (!m_flags.tempoGiven) m_wavTempo = songTempo;
        // The beats box counts when it sets the loop or is the basis for computing the tempo;
        // otherwise the loaded track supplies the number.
        if (!firstLoad && (m_flags.loopGiven || m_flags.computeTempo))
            m_wavLoopBeats = static_cast<int>(ReadBeats(IDC_TS_WAV_BEATS, m_wavLoopBeats));
        if (m_flags.loopGiven) m_loopLength = m_wavLoopBeats;
        soundFileTempo = SoundFileTempoArgument(m_flags, m_wavTempo, m_wavLoopBeats);
    }
    // The old track goes before the new one is loaded, and both pointers to it are cleared so that
    // neither dangles during the load. The file is still known from m_path, saved when the dialog
    // opened.
    delete Track();
    *m_owner.track = nullptr;
    g_pCurrentTrack = nullptr;
    CTrk* track = LoadTrackEx(m_path, 0, m_pitchRatio, m_timeRatio, m_flags.autoPitch, m_flags.autoTime, 1, 1, nullptr,
                              songTempo, soundFileTempo);
    if (!track) {
        // The fallback load leaves out the dialog's settings and may leave the owner without a
        // track. EndDialog has been called with 0 by the time this returns, so callers must stop
        // at once.
        ReportTrackLoadFailure(m_path);
        *m_owner.track = g_pCurrentTrack = LoadTrackFile(m_path);
        ::EndDialog(m_dialog, 0);
        return 0;
    }
    *m_owner.track = g_pCurrentTrack = track;
    // The new track comes straight from the file, so effects held by the reference have to be
    // copied over and applied again.
    if (m_owner.reference && m_owner.reference->HasEffects()) {
        m_owner.reference->CopyEffectsTo(*track);
        track->ApplyEffects(0.0f, CString(), -1);
    }
    m_reloadNeeded = 0;
    // Takes the ratios and automatic flags back from the new track, so the boxes show what the
    // load stored in it.
    ShowFromTrack();
    track->SetSynth(g_pSynth);
    if (track->IsMadeFromWave()) {
        // A given loop length goes into the track; otherwise the length found in the loaded track
        // is taken over into the dialog.
        if (m_flags.loopGiven)
            track->SetLoopBeats(static_cast<WORD>(m_wavLoopBeats));
        else
            m_wavLoopBeats = track->GetLoopBeats();
        m_loopLength = m_wavLoopBeats;
        ShowLoopLength(m_wavLoopBeats);
        // Read before SetTempo below, which replaces the track's own tempo with the preview tempo.
        m_wavTempo = track->GetTempo();
        SetNumber(IDC_TS_TRACK_TEMPO, "%5.1f", m_wavTempo);
        SetNumber(IDC_TS_WAV_TEMPO, "%5.1f", m_wavTempo);
    }
    // With a song tempo the preview plays at the owner's tempo, otherwise at the tempo of the
    // track itself.
    m_previewTempo = songTempo > 0.0f ? m_owner.tempo : track->GetTempo();
    track->SetTempo(m_previewTempo);
    SetTrackTriggerOptions(*track, m_minimumSpacing, m_flags.longRelease);
    // The new track knows nothing of the customise boxes, so spacing, release, loop, shift and
    // sync are all set again after each rebuild.
    track->SetLoopBeats(static_cast<WORD>(m_loopLength));
    track->SetTimeOffset(-m_timeShift);
    track->SetBeatSync(m_flags.syncStart, songTempo > 0.0f ? songTempo : track->GetTempo());
    return 1;
}

// A beat count box, limited to a loop length (shown again when limited).
long CTrackSettingsDialog::ReadBeats(int id, long previous)
{
    // An empty or unreadable box keeps the previous count. Typing 0 gives 1 and 20000 gives 16384,
    // and the box is rewritten to show it.
    const LimitedValue beats = LimitLoopBeats(ScanLong(Text(id), previous));
    if (beats.limited) SetNumber(id, "%.0f", beats.value);
    return static_cast<long>(beats.value);
}

void CTrackSettingsDialog::ShowLoopLength(int beats)
{
    SetNumber(IDC_TS_LOOP_LENGTH, "%.0f", beats);
    SetNumber(IDC_TS_WAV_BEATS, "%.0f", beats);
}

void CTrackSettingsDialog::OnCommand(int id)
{
    switch (id) {
    case IDC_TS_AUTO_PITCH: return OnOption(TrackOption::AutoPitch);
    case IDC_TS_AUTO_TIME: return OnOption(TrackOption::AutoTime);
    case IDC_TS_LONG_RELEASE: return OnOption(TrackOption::LongRelease);
    case IDC_TS_WAV_TEMPO_GIVEN: return OnOption(TrackOption::WavTempo);
    case IDC_TS_WAV_LOOP_GIVEN: return OnOption(TrackOption::WavLoop);
    case IDC_TS_COMPUTE_TEMPO: return OnOption(TrackOption::ComputeTempo);
    case IDC_TS_SYNC_START: return OnOption(TrackOption::SyncStart);
    case IDC_TS_PLAY: return OnPlay();
    case IDC_TS_STOP: return OnStop();
    case IDOK: return OnAccept();
    case IDCANCEL:
        // Cancel undoes nothing in the track: a rebuild made for Play has already replaced the
        // owner's track, and the owner learns of the cancel from the result 0.
        StopPreview();
        ::EndDialog(m_dialog, 0);
        return;
    }
}

void CTrackSettingsDialog::OnOption(TrackOption option)
{
    StopPreview();
    // Kept from before the toggle, so the block below can tell the loop option being switched on
    // from it being switched off.
    const int wasLoopGiven = m_flags.loopGiven;
    // The toggle only marks the need for a rebuild; the load waits for Play or OK, so several
    // options can be changed at the cost of one.
    if (ToggleTrackOption(m_flags, option)) m_reloadNeeded = 1;
    // The box returns to "no change" whether the automatic option went on or off, so a value typed
    // earlier does not come back.
    if (option == TrackOption::AutoPitch) {
        SetText(IDC_TS_HALF_STEPS, FormatHalfSteps(0.0));
        Enable(IDC_TS_HALF_STEPS, !m_flags.autoPitch);
    } else if (option == TrackOption::AutoTime) {
        SetText(IDC_TS_RATIO, FormatTimeRatio(1.0));
        Enable(IDC_TS_RATIO, !m_flags.autoTime);
    } else if (option == TrackOption::LongRelease && Track()) {
        SetTrackTriggerOptions(*Track(), m_minimumSpacing, m_flags.longRelease);
    }
    // Switching the loop option on makes the sound file's beats the loop length at once, in the
    // track and in the other box.
    if (option == TrackOption::WavLoop && !wasLoopGiven) {
        m_wavLoopBeats = static_cast<int>(ReadBeats(IDC_TS_WAV_BEATS, m_wavLoopBeats));
        m_loopLength = m_wavLoopBeats;
        if (Track()) Track()->SetLoopBeats(static_cast<WORD>(m_wavLoopBeats));
        SetNumber(IDC_TS_LOOP_LENGTH, "%.0f", m_loopLength);
    }
    // One toggle can change other flags, so the check boxes are all refreshed: computing the
    // tempo, for example, clears the given tempo, turns the given loop on and may turn automatic
    // pitch on.
    Check(IDC_TS_AUTO_PITCH, m_flags.autoPitch);
    Check(IDC_TS_AUTO_TIME, m_flags.autoTime);
    Check(IDC_TS_LONG_RELEASE, m_flags.longRelease);
    Check(IDC_TS_SYNC_START, m_flags.syncStart);
    Enable(IDC_TS_HALF_STEPS, !m_flags.autoPitch);
    Check(IDC_TS_WAV_TEMPO_GIVEN, m_flags.tempoGiven);
    Check(IDC_TS_WAV_LOOP_GIVEN, m_flags.loopGiven);
    Check(IDC_TS_COMPUTE_TEMPO, m_flags.computeTempo);
    const bool wave = IsSoundFileTrack();
    Enable(IDC_TS_WAV_TEMPO, wave && m_flags.tempoGiven);
    Enable(IDC_TS_WAV_BEATS, wave && m_flags.loopGiven);
}

// The edited boxes against the dialog's values: what needs a rebuild sets
// reload needed, a loop length goes into the track at once.
void CTrackSettingsDialog::ReadEditedBoxes()
{
    const bool wave = IsSoundFileTrack();
    // The values before and after the edit are compared to decide on a rebuild. The new pitch and
    // time ratios are not stored here, because Reload reads those two boxes again.
    TrackBoxValues kept{m_pitchRatio, m_timeRatio, m_wavTempo, m_wavLoopBeats};
    TrackBoxValues shown = kept;
    const LimitedValue steps = LimitHalfSteps(ScanDouble(Text(IDC_TS_HALF_STEPS), CTrk::RatioToSemitones(m_pitchRatio)));
    if (steps.limited) SetText(IDC_TS_HALF_STEPS, FormatHalfSteps(steps.value));
    const LimitedValue time = LimitTimeRatio(ScanDouble(Text(IDC_TS_RATIO), m_timeRatio));
    if (time.limited) SetText(IDC_TS_RATIO, FormatTimeRatio(time.value));
    shown.pitchRatio = PitchRatioFromHalfSteps(steps.value);
    shown.timeRatio = time.value;
    if (wave) {
        shown.wavTempo = static_cast<float>(ScanDouble(Text(IDC_TS_WAV_TEMPO), m_wavTempo));
        shown.wavLoopBeats = static_cast<int>(ReadBeats(IDC_TS_WAV_BEATS, m_wavLoopBeats));
    }
    if (BoxesNeedReload(kept, shown, wave)) m_reloadNeeded = 1;
    m_wavTempo = shown.wavTempo;
    // The sound file's beats come first and rewrite the loop box. If beats go from 4 to 8, the
    // loop box reads 8 and the comparison below finds no change; when both boxes were edited, this
    // one wins.
    if (shown.wavLoopBeats != m_wavLoopBeats) {
        m_wavLoopBeats = shown.wavLoopBeats;
        m_loopLength = m_wavLoopBeats;
        if (Track()) Track()->SetLoopBeats(static_cast<WORD>(m_loopLength));
        SetNumber(IDC_TS_LOOP_LENGTH, "%.0f", m_loopLength);
    }
    const long loop = ReadBeats(IDC_TS_LOOP_LENGTH, m_loopLength);
    if (loop != m_loopLength) {
        m_loopLength = loop;
        if (Track()) Track()->SetLoopBeats(static_cast<WORD>(loop));
        // For a sound file the two beat counts are kept equal, whichever box was edited.
        if (wave) {
            m_wavLoopBeats = static_cast<int>(loop);
            SetNumber(IDC_TS_WAV_BEATS, "%.0f", loop);
        }
    }
    // Comes last, when the loop box already holds the agreed length, since ApplyToTrack reads that
    // box again.
    ApplyToTrack();
}

void CTrackSettingsDialog::OnPlay()
{
    ReadEditedBoxes();
    // A rebuild stops the preview and clears m_playing. Pressing Play during a preview therefore
    // starts the rebuilt track if a setting needed one, and otherwise just stops it.
    if (m_reloadNeeded && !Reload(false)) return;
    CTrk* track = Track();
    if (track && !track->IsEmpty()) {
        if (m_playing) {
            StopPreview();
        } else if (StartTrackPreview(track, m_previewTempo)) {
            ShowPlayIcon(IDI_PREVIEW_PLAYING);
            m_playing = 1;
        }
    }
    ::SetFocus(::GetDlgItem(m_dialog, IDC_TS_PLAY));
}

void CTrackSettingsDialog::OnStop()
{
    StopPreview();
    // The preview's channel goes back to the deck the track is meant for.
    if (Track()) Track()->SetMidiChannel(m_deck < kNoDeckSlot ? m_deck : 0);
    ::SetFocus(::GetDlgItem(m_dialog, IDC_TS_PLAY));
}

void CTrackSettingsDialog::OnAccept()
{
    // The preview ends first, so the track is not changed or handed over while its thread is still
    // playing it.
    StopPreview();
    ReadEditedBoxes();
    // Remembered here because Reload clears m_reloadNeeded.
    const bool reloaded = m_reloadNeeded != 0;
    if (reloaded && !Reload(false)) return;
    CTrk* track = Track();
    if (!track) {
        // Nothing to hand the owner: the dialog ends as cancelled.
        ::EndDialog(m_dialog, 0);
        return;
    }
    // Reload has rewritten the loop box, so it is read once more to make the track, the loop
    // length and the beats stored below agree.
    if (reloaded && track->IsMadeFromWave()) {
        track->SetBeatSync(m_flags.syncStart, SongTempo() > 0.0f ? SongTempo() : track->GetTempo());
        m_loopLength = ReadBeats(IDC_TS_LOOP_LENGTH, m_loopLength);
        track->SetLoopBeats(static_cast<WORD>(m_loopLength));
        m_wavLoopBeats = static_cast<int>(m_loopLength);
    }
    // The song keeps these options per deck, and OnInit reads them back the next time the dialog
    // opens for that deck.
    if (g_pSong)
        StoreDeckSoundFileOptions(g_pSong->m_perDeckDialogValues, g_pSong->m_soundFileOptionsWithoutDeck, m_deck,
                                  {m_flags.tempoGiven, m_flags.loopGiven, m_flags.computeTempo, m_wavTempo,
                                   m_wavLoopBeats});
    ::EndDialog(m_dialog, 1);
}

void CTrackSettingsDialog::StopPreview()
{
    // Only a preview this dialog started is stopped; the icon is left alone while there is no
    // window yet.
    if (m_playing) StopTrackPreview();
    m_playing = 0;
    if (m_dialog) ShowPlayIcon(IDI_PREVIEW_PLAY);
}

void CTrackSettingsDialog::ShowPlayIcon(int icon) { SetButtonIcon(m_dialog, IDC_TS_PLAY, icon); }

void CTrackSettingsDialog::SetText(int id, const char* text) { ::SetDlgItemTextA(m_dialog, id, text); }

void CTrackSettingsDialog::SetNumber(int id, const char* format, double value)
{
    CString text;
    text.Format(format, value);
    SetText(id, text);
}

CString CTrackSettingsDialog::Text(int id) const
{
    // Holds up to 63 characters and cuts longer text. A failed read leaves it empty, which the
    // scan functions answer with the previous value.
    char text[64] = {};
    ::GetDlgItemTextA(m_dialog, id, text, sizeof text);
    return CString(text);
}

void CTrackSettingsDialog::Enable(int id, bool on) { ::EnableWindow(::GetDlgItem(m_dialog, id), on); }

void CTrackSettingsDialog::Check(int id, int on) { ::CheckDlgButton(m_dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }
