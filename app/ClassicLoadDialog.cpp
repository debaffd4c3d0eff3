/*
 * Runs the modal dialog that browses folders, loads a track or sound file, previews it and hands
 * it over. One ClassicState, reached through g_classic, lasts for the run and is passed to the
 * handlers. A loaded file becomes both s.loaded and g_pCurrentTrack, and its settings fill the
 * boxes. The boxes are read back before a load or preview, and selectionChanged and
 * settingsChanged decide whether the file must be loaded again. Accepting gives the track to the
 * song or leaves it as the current track; cancelling deletes it.
 */
#include "app/ClassicLoadDialog.h"

#include <cctype>
#include <string>

#include "app/MainWindow.h"
#include "app/MissingTracks.h"
#include "app/StudioGlobals.h"
#include "app/TrackCustomising.h"
#include "app/TrackFiles.h"
#include "app/TrackLoadingResources.h"
#include "app/TrackPreview.h"
#include "app/TrackSettingsRules.h"
#include "app/WaitCursor.h"
#include "mixer/Synth.h"
#include "model/Song.h"
#include "model/Trk.h"
#include "rooms/FileLists.h"
#include "rooms/RemixRoom.h"
#include "rooms/ShellServices.h"
#include "util/MessageBoxes.h"
#include "util/ResStrings.h"

namespace {

const char kListTypes[] = {kTypeTrack, kTypeWave, kTypeFolder, 0};

// The dialog's state for one run (the dialog procedure is a plain one).
struct ClassicState {
    HWND dialog = nullptr;
    WNDPROC listProc = nullptr;
    // Nonzero makes OnAccept put the track on the deck; zero leaves it as g_pCurrentTrack.
    int place = 0;
    int deck = 0;  // the deck a track goes on, and whose default folder is used
    std::string folder;
    std::string lastLoaded;  // the entry loaded last
    CTrk* loaded = nullptr;  // the track this dialog loaded (the current track)
    // selectionChanged means the highlight has moved since the last load, settingsChanged that the
    // boxes no longer match the loaded track. ready is 1 after a successful load, and quiet
    // suppresses the load failure message. compact also takes part in choosing the kind of load.
    int compact = 1, selectionChanged = 0, settingsChanged = 0, ready = 0, quiet = 0;
    double pitchRatio = 1.0, timeRatio = 1.0;
    TrackOptionFlags flags;
    // timeShift has the opposite sign of the track's time offset; ApplyCustomising and
    // ShowNewTrack both negate it.
    long timeShift = 0, loopLength = 4, minimumSpacing = 0;
    float wavTempo = 120.0f;
    int wavLoopBeats = 4;
    RECT full = {}, small = {};
};

// Set for the length of RunClassicLoadDialog. The dialog procedure and ListProc have no other way
// to the state, and a non-null value bars a second run.
ClassicState* g_classic = nullptr;

CString Text(HWND dialog, int id)
{
    char text[MAX_PATH] = {};
    ::GetDlgItemTextA(dialog, id, text, sizeof text);
    return CString(text);
}

// The format has to be a floating-point one, because value is passed as a double; whole numbers
// therefore use "%.0f".
void SetNumber(HWND dialog, int id, const char* format, double value)
{
    CString text;
    text.Format(format, value);
    ::SetDlgItemTextA(dialog, id, text);
}

// A beat count box, limited to a loop length (shown again when limited).
long ReadBeats(HWND dialog, int id, long previous)
{
    const LimitedValue beats = LimitLoopBeats(ScanLong(Text(dialog, id), previous));
    if (beats.limited) SetNumber(dialog, id, "%.0f", beats.value);
    return static_cast<long>(beats.value);
}

void Enable(HWND dialog, int id, bool on) { ::EnableWindow(::GetDlgItem(dialog, id), on); }

void Check(HWND dialog, int id, int on) { ::CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }

CString KeyName(int key)
{
    static const char* const names[] = {"A", "Bb", "B", "C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab"};
    // Keys count from 1 while the table counts from 0: key 1 gives "A", key 4 gives "C" and key 12
    // "Ab". Key 0 is the text for no key, and a key outside the range gives "?".
    if (key == 0) return LoadResString(IDS_NOTE_NONE);
    return key >= 1 && key <= 12 ? CString(names[key - 1]) : CString("?");
}

bool IsSoundFileName(const std::string& name)
{
    // The last dot counts, and case does not: "take.one.wav" gives ".WAV" and is a sound file,
    // while a name without a dot is not.
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    CString extension(name.substr(dot).c_str());
    extension.MakeUpper();
    return extension == ".WAV";
}

// The song's tempo wins when it is set; otherwise the track keeps time with its own.
float SyncTempo(CTrk& track) { return SongTempoIfSet() > 0.0f ? SongTempoIfSet() : track.GetTempo(); }

void ApplyCustomising(ClassicState& s, CTrk& track)
{
    // A shift of 5 in the box is stored as an offset of -5.
    track.SetTimeOffset(-s.timeShift);
    track.SetLoopBeats(static_cast<WORD>(s.loopLength));
    SetTrackTriggerOptions(track, s.minimumSpacing, s.flags.longRelease);
    track.SetBeatSync(s.flags.syncStart, SyncTempo(track));
}

// The pitch and time boxes, limited, into the dialog's values.
void GetDsp(ClassicState& s)
{
    // These defaults stand for the automatic settings. With automatic pitch the box is reset and
    // zero half steps are used; with automatic time the ratio is 1.0 and the text in the box is
    // not read.
    double halfSteps = 0.0, ratio = 1.0;
    if (s.flags.autoPitch)
        ::SetDlgItemTextA(s.dialog, IDC_TS_HALF_STEPS, "0.0");
    else
        halfSteps = ScanDouble(Text(s.dialog, IDC_TS_HALF_STEPS), CTrk::RatioToSemitones(s.pitchRatio));
    if (!s.flags.autoTime) ratio = ScanDouble(Text(s.dialog, IDC_TS_RATIO), s.timeRatio);
    // A limited value is written back, so the box shows what the load will really use.
    const LimitedValue time = LimitTimeRatio(ratio);
    if (time.limited) ::SetDlgItemTextA(s.dialog, IDC_TS_RATIO, FormatTimeRatio(time.value));
    const LimitedValue steps = LimitHalfSteps(halfSteps);
    if (steps.limited) ::SetDlgItemTextA(s.dialog, IDC_TS_HALF_STEPS, FormatHalfSteps(steps.value));
    s.timeRatio = time.value;
    s.pitchRatio = PitchRatioFromHalfSteps(steps.value);
}

// The current track's pitch and time settings into the boxes.
void SetDsp(ClassicState& s)
{
    CTrk* track = g_pCurrentTrack;
    if (track) {
        // Option 2 is the pitch ratio and option 3 the time ratio; the flags with the same numbers
        // say whether each is automatic.
        s.pitchRatio = track->GetLoadOption(2);
        s.timeRatio = track->GetLoadOption(3);
        s.flags.autoPitch = track->GetLoadFlag(2);
        s.flags.autoTime = track->GetLoadFlag(3);
    }
    const double halfSteps = LimitHalfSteps(CTrk::RatioToSemitones(s.pitchRatio)).value;
    ::SetDlgItemTextA(s.dialog, IDC_TS_HALF_STEPS, FormatHalfSteps(halfSteps));
    ::SetDlgItemTextA(s.dialog, IDC_TS_RATIO, FormatTimeRatio(LimitTimeRatio(s.timeRatio).value));
    // Both ratios are read back from the text just written, so they carry the rounding of the
    // boxes. Without this, CompareBoxes could take a rounding difference for an edit and cause a
    // needless reload.
    s.pitchRatio = PitchRatioFromHalfSteps(ScanDouble(Text(s.dialog, IDC_TS_HALF_STEPS), halfSteps));
    s.timeRatio = LimitTimeRatio(ScanDouble(Text(s.dialog, IDC_TS_RATIO), s.timeRatio)).value;
    Check(s.dialog, IDC_TS_AUTO_PITCH, s.flags.autoPitch);
    Check(s.dialog, IDC_TS_AUTO_TIME, s.flags.autoTime);
    Enable(s.dialog, IDC_TS_HALF_STEPS, !s.flags.autoPitch);
    Enable(s.dialog, IDC_TS_RATIO, !s.flags.autoTime);
}

void GetUser(ClassicState& s)
{
    s.timeShift = ScanLong(Text(s.dialog, IDC_TS_TIME_SHIFT), s.timeShift);
    s.loopLength = ReadBeats(s.dialog, IDC_TS_LOOP_LENGTH, s.loopLength);
    s.minimumSpacing = ScanLong(Text(s.dialog, IDC_TS_MIN_SPACING), s.minimumSpacing);
    s.flags.longRelease = ::IsDlgButtonChecked(s.dialog, IDC_TS_LONG_RELEASE) == BST_CHECKED;
}

// Shift, loop length, spacing and long release can be set on a track already in memory, unlike the
// pitch and time ratios, which are arguments of the load.
void Update(ClassicState& s)
{
    GetUser(s);
    if (g_pCurrentTrack) ApplyCustomising(s, *g_pCurrentTrack);
}

// A newly loaded current track into the boxes.
void ShowNewTrack(ClassicState& s)
{
    CTrk* track = g_pCurrentTrack;
    if (!track || track->IsEmpty()) s.pitchRatio = s.timeRatio = 1.0;
    // The tempo, beat and sync controls for sound files make sense for a track made from a wave
    // and are disabled for others.
    const bool wave = track && track->IsMadeFromWave();
    for (int id : {IDC_TS_WAV_TEMPO_GIVEN, IDC_TS_WAV_LOOP_GIVEN, IDC_TS_COMPUTE_TEMPO, IDC_TS_SYNC_START,
                   IDC_TS_WAV_TEMPO, IDC_TS_WAV_BEATS})
        Enable(s.dialog, id, wave);
    for (int id : {IDC_TS_PLAY, IDC_TS_STOP, IDC_TS_AUTO_PITCH, IDC_TS_AUTO_TIME, IDC_TS_TIME_SHIFT,
                   IDC_TS_LOOP_LENGTH, IDC_TS_MIN_SPACING})
        Enable(s.dialog, id, true);
    if (track) {
        ::SetDlgItemTextA(s.dialog, IDC_CL_TRACK_KEY, KeyName(track->GetKey()));
        SetNumber(s.dialog, IDC_TS_TRACK_TEMPO, "%1.0f", track->GetTempo());
        // This flag decides which side wins. When set, the values in the dialog go to the track;
        // when clear, the track's own values replace those of the dialog. LoadHighlighted clears
        // it for a new selection, so a different file brings its own settings while a reload keeps
        // the user's.
        if (s.settingsChanged) {
            ApplyCustomising(s, *track);
        } else {
            s.flags.longRelease = TrackLongRelease(*track);
            s.flags.syncStart = track->GetLoadFlag(0);
            s.timeShift = -static_cast<long>(track->GetTimeOffset());
            s.loopLength = track->GetLoopBeats();
            s.minimumSpacing = TrackMinimumSpacing(*track);
            if (wave) {
                // The loaded tempo and loop length become the starting values of the sound file
                // boxes, which CompareBoxes later compares against.
                s.wavTempo = track->GetTempo();
                s.wavLoopBeats = static_cast<int>(s.loopLength);
            }
        }
    }
    SetNumber(s.dialog, IDC_TS_TIME_SHIFT, "%.0f", s.timeShift);
    SetNumber(s.dialog, IDC_TS_LOOP_LENGTH, "%.0f", s.loopLength);
    SetNumber(s.dialog, IDC_TS_MIN_SPACING, "%.0f", s.minimumSpacing);
    SetNumber(s.dialog, IDC_TS_WAV_TEMPO, "%5.1f", s.wavTempo);
    SetNumber(s.dialog, IDC_TS_WAV_BEATS, "%.0f", s.wavLoopBeats);
    Check(s.dialog, IDC_TS_LONG_RELEASE, s.flags.longRelease);
    Check(s.dialog, IDC_TS_WAV_TEMPO_GIVEN, s.flags.tempoGiven);
    Check(s.dialog, IDC_TS_WAV_LOOP_GIVEN, s.flags.loopGiven);
    Check(s.dialog, IDC_TS_COMPUTE_TEMPO, s.flags.computeTempo);
    Check(s.dialog, IDC_TS_SYNC_START, s.flags.syncStart);
}

void StopPreview() { StopTrackPreview(); }

// The track the current track falls back to: the song's on the deck.
void FallBackToDeckTrack(ClassicState& s)
{
    g_pCurrentTrack = g_pSong ? g_pSong->GetDeckTrack(s.deck) : nullptr;
}

void DeleteLoaded(ClassicState& s)
{
    if (!s.loaded) return;
    // The current track is moved away first, because it would otherwise point at deleted memory.
    if (g_pCurrentTrack == s.loaded) FallBackToDeckTrack(s);
    delete s.loaded;
    s.loaded = nullptr;
}

int ListFolder(ClassicState& s, const std::string& folder)
{
    return FillFileListBox(s.dialog, IDC_CL_LIST, folder.c_str(), kListTypes, 0, IDC_CL_FOLDER);
}

void ChooseDriveOf(ClassicState& s, const std::string& folder)
{
    if (folder.empty()) return;
    HWND drives = ::GetDlgItem(s.dialog, IDC_CL_DRIVES);
    const int count = static_cast<int>(::SendMessageA(drives, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[8] = {};
        ::SendMessageA(drives, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        // Drive letters are compared without regard to case. The casts are needed because toupper
        // is undefined for negative char values.
        if (std::toupper(static_cast<unsigned char>(text[0])) == std::toupper(static_cast<unsigned char>(folder[0])))
            ::SendMessageA(drives, CB_SETCURSEL, i, 0);
    }
}

void HighlightFirst(ClassicState& s)
{
    ::SendDlgItemMessageA(s.dialog, IDC_CL_LIST, LB_SETCURSEL, 0, 0);
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the change has to be noted by hand.
    s.selectionChanged = 1;
}

// A folder entry of the list: a drive, the parent or a folder inside.
void OpenFolderEntry(ClassicState& s, const std::string& entry)
{
    // Entering a folder ends the claim of the earlier load: nothing is ready to play until a file
    // has been loaded.
    s.settingsChanged = s.selectionChanged = s.ready = 0;
    const FolderStep step = StepIntoFolder(s.folder, entry);
    if (step.cannotChangeDrive) {
        MessageBoxById(IDS_CANT_CHANGE_DRIVES);
        return;
    }
    // s.folder changes after the new folder has been listed. On failure the old one is listed
    // again, so list and state stay in step.
    if (!ListFolder(s, step.folder)) {
        ListFolder(s, s.folder);
        return;
    }
    s.folder = step.folder;
    // The folder also becomes the deck's default, from which OnInit starts next time when the
    // current track has no file.
    if (g_pSong) g_pSong->m_prefs.m_folders[s.deck] = s.folder.c_str();
    HighlightFirst(s);
}

// Loads the highlighted entry (or opens it when it is a folder). compact
// chooses the plain load; accepting makes the load "Load Track" makes.
void LoadHighlighted(ClassicState& s, bool accepting = false)
{
    // The preview may be playing the very track that DeleteLoaded destroys below, so it has to
    // stop first.
    StopPreview();
    ::SetFocus(::GetDlgItem(s.dialog, IDC_CL_LIST));
    char entry[MAX_PATH] = {};
    const int isFolder = GetFileListSelection(s.dialog, entry, sizeof entry, IDC_CL_LIST);
    // Nothing is highlighted. The track in memory stays in use, and the message tells the user
    // whether there is one.
    if (!entry[0]) {
        if (!g_pCurrentTrack || g_pCurrentTrack->IsEmpty())
            MessageBoxById(IDS_NO_TRACK_TO_LOAD);
        else
            MessageBoxById(IDS_USING_IN_MEMORY_TRACK);
        return;
    }
    if (isFolder) return OpenFolderEntry(s, entry);
    // The previous track goes before the new one is read, so a failed load falls back to the
    // deck's track and not to the previous one.
    DeleteLoaded(s);
    // Plain joining relies on the folder ending in a backslash, which OnInit and OnDriveChosen add
    // where it is missing.
    const std::string path = s.folder + entry;
    const bool soundFile = IsSoundFileName(entry);
    // Worked out before lastLoaded is overwritten below. It separates a reload with edited boxes
    // from the first load of an entry.
    const bool sameAsLast = s.lastLoaded == entry;
    // The boxes have to be read before the load, since SetDsp and ShowNewTrack fill them from the
    // new track afterwards.
    GetDsp(s);
    GetUser(s);
    WaitCursor wait;
    const float tempo = SongTempoIfSet();
    const ClassicLoad how = accepting ? ChooseClassicAcceptLoad(s.compact, sameAsLast, soundFile)
                                        : ChooseClassicLoad(s.compact, sameAsLast, soundFile);
    CTrk* track = nullptr;
    if (how == ClassicLoad::Plain) {
        track = LoadTrack(path.c_str(), 0, nullptr);
    } else if (how == ClassicLoad::WithEffects) {
        track = LoadTrackWithEffects(path.c_str(), 0, nullptr, tempo);
    } else {
        FollowSoundFileTempo(s.flags);
        Check(s.dialog, IDC_TS_AUTO_PITCH, s.flags.autoPitch);
        if (s.flags.tempoGiven)
            s.wavTempo = static_cast<float>(ScanDouble(Text(s.dialog, IDC_TS_WAV_TEMPO), s.wavTempo));
        else
            s.wavTempo = tempo;
        // Read even when no loop length is given, because SoundFileTempoArgument receives the
        // beats in either case.
        const long beats = ReadBeats(s.dialog, IDC_TS_WAV_BEATS, s.wavLoopBeats);
        if (s.flags.loopGiven) s.loopLength = beats;
        const float soundFileTempo = SoundFileTempoArgument(s.flags, s.wavTempo, static_cast<int>(beats));
        track = LoadTrackEx(path.c_str(), 0, s.pitchRatio, s.timeRatio, s.flags.autoPitch, s.flags.autoTime, 1, 1,
                            nullptr, tempo, soundFileTempo);
        // The user's values are put on a track that is being reloaded. The first load of an entry
        // skips this and keeps the settings that came with the file.
        if (track && sameAsLast) {
            if (track->IsMadeFromWave()) {
                track->SetTempo(s.wavTempo);
                track->SetBeatSync(s.flags.syncStart, SyncTempo(*track));
                s.wavLoopBeats = track->GetLoopBeats();
            }
            ApplyCustomising(s, *track);
            if (track->IsMadeFromWave() && s.flags.loopGiven) track->SetLoopBeats(static_cast<WORD>(beats));
        }
    }
    // s.loaded is already null here through DeleteLoaded. Clearing the flags keeps a double click
    // from playing after the failure.
    if (!track) {
        if (!s.quiet) ReportTrackLoadFailure(path.c_str());
        FallBackToDeckTrack(s);
        s.settingsChanged = s.selectionChanged = s.ready = 0;
        return;
    }
    s.loaded = g_pCurrentTrack = track;
    s.lastLoaded = entry;
    // Has to come before ShowNewTrack, which would otherwise put the previous file's settings on
    // this track.
    if (s.selectionChanged) s.settingsChanged = 0;
    s.selectionChanged = 0;
    s.ready = 1;
    track->SetSynth(g_pSynth);
    SetDsp(s);
    ShowNewTrack(s);
}

// The boxes against the dialog's values: a change sets settings changed.
void CompareBoxes(ClassicState& s)
{
    const TrackBoxValues kept{s.pitchRatio, s.timeRatio, s.wavTempo, s.wavLoopBeats};
    TrackBoxValues shown = kept;
    shown.pitchRatio = PitchRatioFromHalfSteps(
        LimitHalfSteps(ScanDouble(Text(s.dialog, IDC_TS_HALF_STEPS), CTrk::RatioToSemitones(s.pitchRatio))).value);
    // Values pass through the same limits as in GetDsp, so an entry beyond the range is compared
    // as the value that a load would use.
    shown.timeRatio = LimitTimeRatio(ScanDouble(Text(s.dialog, IDC_TS_RATIO), s.timeRatio)).value;
    shown.wavTempo = static_cast<float>(ScanDouble(Text(s.dialog, IDC_TS_WAV_TEMPO), s.wavTempo));
    shown.wavLoopBeats = static_cast<int>(ReadBeats(s.dialog, IDC_TS_WAV_BEATS, s.wavLoopBeats));
    // The flag is set but not cleared here, so a change noted earlier by OnOption survives.
    if (BoxesNeedReload(kept, shown, true)) s.settingsChanged = 1;
}

void OnPreview(ClassicState& s)
{
    char entry[MAX_PATH] = {};
    GetFileListSelection(s.dialog, entry, sizeof entry, IDC_CL_LIST);
    // Play also works as a stop button: if the highlighted entry is the one loaded last, the press
    // just stops it. If the highlight has moved, the code goes on and previews the new entry.
    if (IsTrackPreviewRunning()) {
        StopPreview();
        if (s.lastLoaded == entry) return;
    }
    Enable(s.dialog, IDC_CL_RECORD, false);
    Enable(s.dialog, IDC_CL_DSP_SCREEN, true);
    CompareBoxes(s);
    Update(s);
    // LoadHighlighted may fail or open a folder, so the current track is fetched again and tested
    // below.
    if (s.selectionChanged || s.settingsChanged) LoadHighlighted(s);
    CTrk* track = g_pCurrentTrack;
    if (!track || track->IsEmpty()) return;
    ShowNewTrack(s);
    // Cleared after ShowNewTrack, which needs the flag to know that the dialog's values go to the
    // track.
    s.settingsChanged = 0;
    // The song's tempo is used when it is set and pitch or time is automatic. With a song at 120
    // and a track at 96, the preview runs at 120 with automatic time and at 96 with neither
    // option.
    const float tempo = SongTempoIfSet() > 0.0f && (s.flags.autoPitch || s.flags.autoTime) ? SongTempoIfSet()
                                                                                          : track->GetTempo();
    StartTrackPreview(track, tempo);
}

void End(ClassicState& s, int result)
{
    StopPreview();
    ::EndDialog(s.dialog, result);
}

void OnAccept(ClassicState& s)
{
    s.quiet = 0;
    StopPreview();
    char entry[MAX_PATH] = {};
    // Accepting a highlighted folder opens it and leaves the dialog running.
    if (GetFileListSelection(s.dialog, entry, sizeof entry, IDC_CL_LIST)) return LoadHighlighted(s);
    if (s.selectionChanged) LoadHighlighted(s);
    // The load above reports its failure; the possible reload below stays silent.
    s.quiet = 1;
    CTrk* track = g_pCurrentTrack;
    // Without a track loaded by this dialog there is nothing to hand over, and the result is 0 as
    // for Cancel.
    if (!s.loaded || track != s.loaded) return End(s, 0);
    const long loop = ReadBeats(s.dialog, IDC_TS_LOOP_LENGTH, s.loopLength);
    CompareBoxes(s);
    if (loop != s.loopLength) s.loopLength = loop;
    track->SetBeatSync(s.flags.syncStart, SyncTempo(*track));
    if (ClassicAcceptReloads(s.settingsChanged, s.selectionChanged, s.compact, track->IsMadeFromWave())) {
        const int compact = s.compact;
        LoadHighlighted(s, true);
        s.compact = compact;
    }
    Update(s);
    // The reload deletes the old track first, so a failure leaves s.loaded null.
    if (!s.loaded) return End(s, 0);
    if (s.place && g_pSong) {
        g_pSong->LoadTrackOnDeck(s.loaded, s.deck, 1);
        s.loaded = nullptr;  // the song owns it now
    }
    // Without a deck placement the track lives on as g_pCurrentTrack; the dialog gives up its
    // pointer without deleting it.
    s.loaded = nullptr;
    End(s, 1);
}

void OnCancel(ClassicState& s)
{
    StopPreview();
    DeleteLoaded(s);
    // DeleteLoaded changes the current track when it was the loaded one; this call makes it the
    // deck's track in the other cases too.
    FallBackToDeckTrack(s);
    End(s, 0);
}

void OnOption(ClassicState& s, TrackOption option)
{
    StopPreview();
    // Options for which ToggleTrackOption returns nonzero mark the settings as changed, so the
    // next preview compares as needing a load.
    if (ToggleTrackOption(s.flags, option)) s.settingsChanged = 1;
    switch (option) {
    case TrackOption::AutoPitch:
        ::SetDlgItemTextA(s.dialog, IDC_TS_HALF_STEPS, FormatHalfSteps(0.0));
        break;
    case TrackOption::AutoTime:
        s.timeRatio = 1.0;
        ::SetDlgItemTextA(s.dialog, IDC_TS_RATIO, FormatTimeRatio(1.0));
        break;
    case TrackOption::LongRelease:
        // Long release takes effect on the track in memory at once, without waiting for a reload.
        if (g_pCurrentTrack) SetTrackTriggerOptions(*g_pCurrentTrack, s.minimumSpacing, s.flags.longRelease);
        break;
    default:
        break;
    }
    // The check marks are redrawn from the flags, which are the record; the state of the buttons
    // follows them.
    Check(s.dialog, IDC_TS_AUTO_PITCH, s.flags.autoPitch);
    Check(s.dialog, IDC_TS_AUTO_TIME, s.flags.autoTime);
    Check(s.dialog, IDC_TS_LONG_RELEASE, s.flags.longRelease);
    Check(s.dialog, IDC_TS_WAV_TEMPO_GIVEN, s.flags.tempoGiven);
    Check(s.dialog, IDC_TS_WAV_LOOP_GIVEN, s.flags.loopGiven);
    Check(s.dialog, IDC_TS_COMPUTE_TEMPO, s.flags.computeTempo);
    Check(s.dialog, IDC_TS_SYNC_START, s.flags.syncStart);
    Enable(s.dialog, IDC_TS_HALF_STEPS, !s.flags.autoPitch);
    Enable(s.dialog, IDC_TS_RATIO, !s.flags.autoTime);
}

void ShowSize(ClassicState& s)
{
    const RECT& r = s.compact ? s.small : s.full;
    ::MoveWindow(s.dialog, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

void OnDriveChosen(ClassicState& s)
{
    StopPreview();
    HWND drives = ::GetDlgItem(s.dialog, IDC_CL_DRIVES);
    const int chosen = static_cast<int>(::SendMessageA(drives, CB_GETCURSEL, 0, 0));
    char text[8] = {};
    if (chosen < 0) return;
    ::SendMessageA(drives, CB_GETLBTEXT, chosen, reinterpret_cast<LPARAM>(text));
    // Two folders are tried: the one stored at index 16 moved to the chosen drive, then the
    // drive's root. With "C:\Tracks" stored and D: chosen, these are "D:\Tracks\" and "D:\".
    std::string tracks = g_pSong ? std::string(g_pSong->m_prefs.m_folders[16].GetString()) : std::string();
    if (!tracks.empty() && tracks.back() != '\\') tracks += '\\';
    if (tracks.size() > 1) tracks[0] = text[0];
    const std::string root = std::string(1, text[0]) + ":\\";
    for (const std::string& folder : {tracks, root}) {
        // The size test skips the first candidate when no folder is stored.
        if (folder.size() > 1 && ListFolder(s, folder)) {
            s.folder = folder;
            HighlightFirst(s);
            return;
        }
    }
    // Neither folder could be listed; s.folder is unchanged, so the list and the drive box go back
    // to it.
    MessageBoxById(IDS_CANT_OPEN_FOLDER);
    ListFolder(s, s.folder);
    ChooseDriveOf(s, s.folder);
}

LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam)
{
    ClassicState* s = g_classic;
    // The space bar acts as Play. The command is posted, so the key handler returns before the
    // load or preview begins.
    if (message == WM_KEYDOWN && wParam == VK_SPACE) {
        ::PostMessageA(s->dialog, WM_COMMAND, MAKEWPARAM(IDC_TS_PLAY, BN_CLICKED), 0);
        return 0;
    }
    return ::CallWindowProcA(s->listProc, list, message, wParam, lParam);
}

BOOL OnInit(ClassicState& s)
{
    if (!g_pCurrentTrack && g_pSong) g_pCurrentTrack = g_pSong->GetDeckTrack(0);
    // The list's own procedure is kept, because ListProc passes the other messages on to it and
    // WM_DESTROY puts it back.
    s.listProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(::GetDlgItem(s.dialog, IDC_CL_LIST), GWLP_WNDPROC,
                                                               reinterpret_cast<LONG_PTR>(ListProc)));
    for (int id : {IDC_TS_SONG_TEMPO, IDC_CL_SONG_KEY, IDC_TS_TRACK_TEMPO, IDC_CL_TRACK_KEY})
        Enable(s.dialog, id, false);
    Enable(s.dialog, IDC_CL_DSP_SCREEN, true);
    if (SongTempoIfSet() > 0.0f)
        SetNumber(s.dialog, IDC_TS_SONG_TEMPO, "%1.0f", SongTempoIfSet());
    else
        ::SetDlgItemTextA(s.dialog, IDC_TS_SONG_TEMPO, "---");
    ::SetDlgItemTextA(s.dialog, IDC_CL_SONG_KEY, KeyName(0));
    s.deck = CountSelectedTracks() == 1 ? GetSingleSelectedTrack() : 0;
    // Bounds the deck before it is used as an index into the song's folders; more than one
    // selected track, or none, also means deck 0.
    if (s.deck < 0 || s.deck >= CSong::kDecks) s.deck = 0;
    CTrk* track = g_pCurrentTrack;
    // A track without a file (a deck's empty track) has no folder of its own.
    const bool fromTrack = track && !track->GetPathName().IsEmpty();
    std::string folder = fromTrack ? track->GetFolder().GetString()
                                   : (g_pSong ? g_pSong->m_prefs.m_folders[s.deck].GetString() : "");
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    if (!ListFolder(s, folder)) {
        if (!fromTrack) {
            CheckDefaultTrackDirectory(s.deck);
        } else if (folder.size() > 2 && ::GetDriveTypeA((folder.substr(0, 3)).c_str()) == DRIVE_CDROM) {
            CString text;
            text.Format(LoadResString(IDS_INSERT_CD), folder.substr(0, 1).c_str());
            MessageBoxText(text);
        } else {
            ShowMissingTrackPrompt(folder.c_str());
        }
        ::EndDialog(s.dialog, 0);
        // EndDialog during WM_INITDIALOG marks the dialog to close once this returns, so the rest
        // of the set-up is skipped.
        return TRUE;
    }
    s.folder = folder;
    // Selecting the current track's file leaves selectionChanged at 0, so Play uses the track in
    // memory. HighlightFirst sets the flag, so there Play loads the entry first.
    if (fromTrack) {
        ::SendDlgItemMessageA(s.dialog, IDC_CL_LIST, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>(track->GetFileName().GetString()));
    } else {
        HighlightFirst(s);
    }
    char letters[32] = {};
    const int count = ListDriveLetters(letters);
    for (int i = 0; i < count && i < 26; ++i) {
        const char drive[3] = {letters[i], ':', 0};
        ::SendDlgItemMessageA(s.dialog, IDC_CL_DRIVES, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(drive));
    }
    ChooseDriveOf(s, s.folder);
    ShowNewTrack(s);
    SetDsp(s);
    ::SetFocus(::GetDlgItem(s.dialog, IDC_CL_LIST));
    // Centring comes before the measuring, so both sizes share the same top left corner.
    CenterWindowOnScreen(s.dialog);
    ::GetWindowRect(s.dialog, &s.full);
    RECT settings = {};
    ::GetWindowRect(::GetDlgItem(s.dialog, IDC_CL_SETTINGS), &settings);
    s.small = s.full;
    // The small window ends 15 pixels below the settings button: a button ending at 300 gives a
    // bottom edge of 315.
    s.small.bottom = settings.bottom + 15;
    s.compact = 1;
    ShowSize(s);
    // FALSE tells Windows that the focus has been set here; TRUE would let it move to the default
    // control.
    return FALSE;
}

void OnCommand(ClassicState& s, int id, int code)
{
    switch (id) {
    case IDC_CL_LOAD_ENTRY: return LoadHighlighted(s);
    case IDC_TS_PLAY: return OnPreview(s);
    case IDC_TS_STOP:
        StopPreview();
        Enable(s.dialog, IDC_CL_RECORD, true);
        Enable(s.dialog, IDC_CL_DSP_SCREEN, true);
        if (g_pCurrentTrack) g_pCurrentTrack->SetMidiChannel(s.deck);
        return;
    case IDOK: return OnAccept(s);
    case IDCANCEL: return OnCancel(s);
    case IDC_TS_AUTO_PITCH: return OnOption(s, TrackOption::AutoPitch);
    case IDC_TS_AUTO_TIME: return OnOption(s, TrackOption::AutoTime);
    case IDC_TS_LONG_RELEASE: return OnOption(s, TrackOption::LongRelease);
    case IDC_TS_WAV_TEMPO_GIVEN: return OnOption(s, TrackOption::WavTempo);
    case IDC_TS_WAV_LOOP_GIVEN: return OnOption(s, TrackOption::WavLoop);
    case IDC_TS_COMPUTE_TEMPO: return OnOption(s, TrackOption::ComputeTempo);
    case IDC_TS_SYNC_START: return OnOption(s, TrackOption::SyncStart);
    case IDC_CL_SETTINGS:
        // Besides the window size, this changes the kind of load that LoadHighlighted and OnAccept
        // choose.
        s.compact = !s.compact;
        return ShowSize(s);
    case IDC_CL_DRIVES:
        if (code == CBN_SELCHANGE) OnDriveChosen(s);
        return;
    case IDC_CL_LIST:
        if (code == LBN_SELCHANGE) s.selectionChanged = 1;
        if (code == LBN_DBLCLK) {
            LoadHighlighted(s);
            // ready is 0 after a folder was opened or a load failed, so a double click then plays
            // nothing.
            if (s.ready && g_pCurrentTrack) StartTrackPreview(g_pCurrentTrack, g_pCurrentTrack->GetTempo());
        }
        return;
    // Results 5 and 4 tell the caller which button closed the dialog; the loaded track is not
    // deleted and remains the current one.
    case IDC_CL_DSP_SCREEN: return End(s, 5);
    case IDC_CL_RECORD: return End(s, 4);
    }
}

}  // namespace

INT_PTR CALLBACK LoadTrackDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    ClassicState* s = g_classic;
    if (!s) return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        s->dialog = dialog;
        s->place = static_cast<int>(lParam);
        return OnInit(*s);
    case WM_COMMAND:
        OnCommand(*s, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_DESTROY:
        // The list still exists while its parent handles WM_DESTROY. Restoring its procedure now
        // keeps ListProc from running after g_classic has been cleared.
        if (s->listProc)
            ::SetWindowLongPtrA(::GetDlgItem(dialog, IDC_CL_LIST), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s->listProc));
        s->listProc = nullptr;
        return FALSE;
    }
    return FALSE;
}

// The state can live on the stack because DialogBoxParam returns after the dialog has closed. The
// result is 1 for an accepted track, 4 or 5 for the two buttons, and 0 for Cancel, a failed start
// or a call while the dialog is already open.
int RunClassicLoadDialog(int place)
{
    if (g_classic) return 0;
    ClassicState state;
    g_classic = &state;
    const INT_PTR result = ::DialogBoxParamA(g_hInstance, MAKEINTRESOURCEA(IDD_CLASSIC_LOAD_TRACK), g_hMainWnd,
                                             LoadTrackDialogProc, place);
    g_classic = nullptr;
    // DialogBoxParam gives -1 when the dialog cannot be created, which callers see as 0.
    return result < 0 ? 0 : static_cast<int>(result);
}
