// The rooms' mouse buttons: which control lies under a press, how it is
// drawn while held, and the room command its release gives. Remixing
// Studio (with the credits screen shown inside it), Control Room and
// Recording Studio; the slider drags of the Remixing Studio.
#include "render/SongUI.h"

#include "mixer/RealTimeDSPPresets.h"
#include "mixer/Synth.h"
#include "model/SessionList.h"
#include "model/Song.h"
#include "model/Trk.h"
#include "render/GraphicDD.h"
#include "render/SongUICrossfader.h"
#include "render/SongUIRoomCommands.h"
#include "render/SongUISliderDrag.h"
#include "util/ResStrings.h"

#include <cstring>

namespace {

using namespace roomcommand;

// An item without a sprite cannot be hit.
bool Hit(const CSongUI& ui, int item, int x, int y)
{
    const CGraphicDD* sprite = ui.Sprite(item);
    return sprite && sprite->HitTest(x, y);
}

// Punch-in is on and the play position lies outside its range, or the
// punch does not take `option` (effect automation, the crossfader).
bool PunchRefuses(CSong& song, int option)
{
    if (!song.m_punchArmed)
        return false;
    const DWORD tick = song.GetCurrentTick();
    // Both ends belong to the range: with punch-in at 100 and punch-out at 200, tick 200 is
    // accepted if the option is on, and tick 201 is refused.
    return tick < song.m_punchIn || tick > song.m_punchOut || !option;
}

// The transformers act while nothing is recorded yet, the crossfader is
// punched, or the song records.
bool TransformersUsable(CSong& song)
{
    return song.GetSession(0).IsBlank() || (song.m_punchArmed && song.m_punchCrossfader) ||
           (song.m_modeBits & kModeRecord);
}

void SetExitPage(CSongUI& ui, UINT stringId)
{
    const CString page = LoadResString(stringId);
    std::strncpy(ui.m_exitPage, page, sizeof ui.m_exitPage - 1);
    // strncpy writes no terminator when the page name fills the space it is given, so the last
    // byte is set by hand.
    ui.m_exitPage[sizeof ui.m_exitPage - 1] = '\0';
    ui.m_bQuitting = 1;
    ui.m_bLeaveAfterCredits = 1;
}

}  // namespace

// Finds the control under a press by testing groups in a fixed order, so the earlier group wins
// where areas overlap. What the release should do is noted in m_pendingControl,
// m_pressedTrackButton or the drag fields. Track lights, transformers, macros and turntables also
// return a command at once; the others wait for OnRemixLButtonUp.
int CSongUI::OnRemixLButtonDown(int x, int y, CSong* song)
{
    // Play, quit and the presets stay pending after their release, so the old value has to be
    // dropped before a new press is judged.
    m_pendingControl = -1;
    if (m_room == kRoomCredits)
        return OnCreditsLButtonDown(x, y);
    if (!song)
        return kCommandNone;
    // OnSliderDrag measures its distance from this point.
    m_dragAnchorX = x;
    m_dragAnchorY = y;
    const bool playing = song->IsPlaying();

    // Function buttons; an ignored hit lets the search go on.
    const int button = HitTestGroup(kItemRemixButtonsUp, 16, x, y);
    if (button != kCommandNone) {
        bool ignored = false;
        switch (button) {
        case kButtonStop:
            // Stop has no effect unless the song plays, but the press is used up either way.
            if (playing) {
                DrawRemixButtonDown(kButtonStop);
                m_pendingControl = kButtonStop;
            }
            break;
        case kButtonPlay:
            // Pending even while the song plays, so the release returns the play command again;
            // just the drawing is left out.
            m_pendingControl = kButtonPlay;
            if (!playing)
                DrawRemixButtonDown(kButtonPlay);
            break;
        case kButtonRecord:
            if (!playing) {
                DrawRemixButtonDown(kButtonRecord);
                // Recording also plays, so both buttons go down. The release of stop raises them
                // together.
                DrawRemixButtonDown(kButtonPlay);
                m_pendingControl = kButtonRecord;
            }
            break;
        case kButtonSaveMix:
        case kButtonBack:
            if (!playing) {
                DrawRemixButtonDown(button);
                m_pendingControl = static_cast<SHORT>(button);
            }
            break;
        default:  // open mix and 6 to 15: not while playing
            // While playing, a hit on these buttons counts as no hit, and the controls tested
            // further down still get a chance at the point.
            ignored = playing;
            if (!playing) {
                DrawRemixButtonDown(button);
                m_pendingControl = static_cast<SHORT>(button);
            }
            break;
        }
        if (!ignored)
            return kCommandNone;
    }

    const int track = HitTestGroup(kItemLightsState1, kTrackLights, x, y);
    if (track != kCommandNone) {
        // Remembered so that the release returns the same key as the press, wherever the pointer
        // is by then.
        m_pressedTrackButton = static_cast<SHORT>(track);
        return kTrackKeys[track];
    }

    for (int mode = 0; mode < songui::kSliderModes; ++mode) {
        // A slider is reached through its area or through its mode button.
        if (!::PtInRect(&m_sliderRects[mode], POINT{x, y}) && !Hit(*this, kItemSliderModeLit + mode, x, y))
            continue;
        // Pressing the tempo mode button selects the tempo slider without starting a drag. The
        // other mode buttons, and the slider areas away from that button, start one.
        if (!Hit(*this, kItemSliderModeLit + kSliderTempo, x, y))
            m_sliderDragMode = static_cast<SHORT>(mode);
        if (const CTrk* current = song->GetCurrentTrack()) {
            // Start values for the whole drag: OnSliderDrag adds the full distance to them on each
            // move instead of building on the value before.
            m_dragStartPan = current->GetPan();
            m_dragStartVolume = current->GetLevel();
            m_dragStartPitch = current->GetTranspose();
        }
        m_dragStartTempo = song->GetTempo();
        m_tempoDrag.Begin(m_dragStartTempo, x);
        SelectSliderMode(mode);
        return kCommandNone;
    }

    const int preset = HitTestFxPresets(x, y);
    if (preset != kCommandNone) {
        if (PunchRefuses(*song, song->m_punchAutomation))
            return kCommandNone;
        const bool recording = song->m_modeBits & kModeRecord;
        const bool holdsXY = g_pDSPPresets && g_pDSPPresets->HasRecording();
        const bool automating = song->m_modeBits & kModeEffectAutomation;
        // A stopped song always lets the preset through. A playing one refuses it when it records,
        // or when the presets hold a recording, unless effect automation is on.
        if (!playing || !(recording || holdsXY) || automating) {
            SelectFxPreset(static_cast<short>(preset));
            m_pendingControl = static_cast<SHORT>(kPresetFirst + preset);
        }
        return kCommandNone;
    }

    const int transformer = HitTestGroup(kItemTransformersLit, 2, x, y);
    // If the transformers cannot be used now, the hit is passed over and the search goes on.
    if (transformer != kCommandNone && TransformersUsable(*song)) {
        DrawTransformerOn(transformer);
        m_pendingControl = static_cast<SHORT>(kTransformerFirst + transformer);
        return kTransformerPressFirst + transformer;
    }

    const int macro = HitTestGroup(kItemMacrosUp, 12, x, y);
    if (macro != kCommandNone) {
        // An armed punch-in uses up the press without playing the macro.
        if (song->m_punchArmed)
            return kCommandNone;
        DrawMacroButtonDown(macro);
        // OnRemixLButtonUp turns this code back into the macro's index with MacroFromPending, then
        // returns the code itself as the command.
        m_pendingControl = static_cast<SHORT>(MacroPending(macro));
        return kMacroPressFirst + macro;
    }

    if (Hit(*this, kItemHelpLit, x, y)) {
        if (!playing) {
            DrawHelpQuitButton(0);
            m_pendingControl = kPendingHelp;
        }
        return kCommandNone;
    }
    if (Hit(*this, kItemQuitUp, x, y)) {
        if (!playing) {
            DrawHelpQuitButtonAlt(1);
            m_pendingControl = kPendingQuit;
        }
        return kCommandNone;
    }

    // Returns the scratch command with nothing pending, since the turntables have no button
    // picture to restore.
    if (Hit(*this, kItemTurntable0, x, y) || Hit(*this, kItemTurntable1, x, y))
        return kCommandScratch;

    if (CrossfaderGrooveHit(*this, x, y) && !PressCrossfader(*this, *song))
        return kCommandNone;

    // The rest of the screen belongs to the XY pad while the effects run.
    if (song->IsClockRunning() && g_pSynth && g_pSynth->DSPEnabled() && PunchRefuses(*song, song->m_punchAutomation))
        return kCommandNone;
    return kCommandNone;
}

// Decides from what the press noted, not from where the pointer is: outside the credits screen x
// and y are not looked at, so a release away from the button still carries out its command.
int CSongUI::OnRemixLButtonUp(int x, int y, CSong* song)
{
    if (m_room == kRoomCredits)
        return OnCreditsLButtonUp(x, y);
    const bool playing = song && song->IsPlaying();
    const int pending = m_pendingControl;

    if (pending == kButtonStop) {
        DrawRemixButtonUp(kButtonPlay);
        DrawRemixButtonUp(kButtonRecord);
        DrawRemixButtonUp(kButtonStop);
        m_pendingControl = -1;
        return kCommandStop;
    }
    if (pending == kButtonPlay) {
        // The mode bit is set before the room receives the play command.
        if (song)
            song->m_modeBits |= kModePlayBack;
        return kCommandPlay;  // play stays pressed and pending
    }
    // Record and play are left drawn down; they come up again with the release of stop.
    if (pending == kButtonRecord) {
        m_pendingControl = -1;
        return kCommandRecord;
    }
    if (pending == kButtonOpenMix || pending == kButtonSaveMix) {
        DrawRemixButtonUp(pending);
        m_pendingControl = -1;
        return pending == kButtonOpenMix ? kCommandOpenMix : kCommandSaveMix;
    }
    if (pending == kButtonBack) {
        m_pendingControl = -1;
        // The press makes back pending just while the song is stopped, so this case needs a song
        // that started in between. The release then stops it instead of leaving the room.
        if (playing) {
            DrawRemixButtonUp(kButtonPlay);
            DrawRemixButtonUp(kButtonRecord);
            DrawRemixButtonUp(kButtonBack);
            return kCommandStop;
        }
        DrawRemixButtonUp(kButtonBack);
        return kCommandBack;
    }
    // For function buttons 6 to 15 the index is also the command: button 7 returns 7.
    if (pending >= 6 && pending <= 15) {
        DrawRemixButtonUp(pending);
        m_pendingControl = -1;
        return pending;
    }
    const int macro = MacroFromPending(pending);
    if (macro >= 0) {
        DrawMacroButtonUp(macro);
        m_pendingControl = -1;
        return pending;
    }
    if (pending == kPendingHelp) {
        m_pendingControl = -1;
        return kCommandHelp;
    }
    if (pending == kPendingQuit && !playing)
        return kCommandQuit;  // stays pending
    if (pending == kTransformerFirst || pending == kTransformerFirst + 1) {
        DrawTransformerOff(pending - kTransformerFirst);
        m_pendingControl = -1;
        return kTransformerReleaseFirst + pending - kTransformerFirst;
    }
    if (pending >= kPresetFirst && pending < kPresetFirst + 12)
        return kCommandNone;  // stays pending

    m_pendingControl = -1;
    // A press on a track light or a slider leaves m_pendingControl at -1, so its release passes
    // the tests above and is settled here.
    if (m_pressedTrackButton != kNoTrackButton) {
        const int track = m_pressedTrackButton;
        m_pressedTrackButton = kNoTrackButton;
        return kTrackKeys[track];
    }
    if (m_sliderDragMode != kNoSliderDrag) {
        m_sliderDragMode = kNoSliderDrag;
    } else if (m_crossfaderDrag) {
        // Both flags are cleared before the redraw, so DrawCrossfader runs with the drag and its
        // highlight already over.
        m_crossfaderDrag = 0;
        m_crossfaderHighlight = 0;
        DrawCrossfader();
    }
    return kCommandNone;
}

// Windows sends a double click in place of the second press, so controls that must answer fast
// repeated clicks are handled here as well.
int CSongUI::OnRemixLButtonDblClk(int x, int y, CSong* song)
{
    const int transformer = HitTestGroup(kItemTransformersLit, 2, x, y);
    if (transformer != kCommandNone && song && TransformersUsable(*song)) {
        DrawTransformerOn(transformer);
        // Set as in a normal press, so the following release switches the transformer off again.
        m_pendingControl = static_cast<SHORT>(kTransformerFirst + transformer);
        return kTransformerPressFirst + transformer;
    }
    if (m_room == kRoomCredits)
        return OnCreditsLButtonDown(x, y);
    // Reached with nothing pending; a preset that stays pending after its release therefore keeps
    // the track lights and the crossfader from answering here.
    if (m_pendingControl == -1) {
        const int track = HitTestGroup(kItemLightsState1, kTrackLights, x, y);
        // m_pressedTrackButton is not set, so the release that follows a double click does not
        // return the key again.
        if (track != kCommandNone)
            return kTrackKeys[track];
        if (song)
            DoubleClickCrossfader(*this, x, y, *song);
        return kCommandNone;
    }
    // Play is still pending from the first click. Dropping it keeps the second release from
    // returning the play command once more.
    if (m_pendingControl == kButtonPlay)
        m_pendingControl = -1;
    return kCommandNone;
}

int CSongUI::OnRemixMouseMove(int, int, CSong*) { return kCommandNone; }

int CSongUI::OnSliderDrag(int x, int y, CSong* song)
{
    (void)y;
    if (m_room == kRoomCredits || !song)
        return kCommandNone;
    // Signed distance from the press: an anchor at 320 and a pointer at 330 give 10, and a pointer
    // at 310 gives -10.
    const int offset = x - m_dragAnchorX;
    const CTrk* current = song->GetCurrentTrack();
    switch (m_sliderDragMode) {
    case kSliderPan: {
        const int pan = PanAfterDrag(m_dragStartPan, offset);
        // The song is called just when the value really changes, since many small moves can give
        // the same pan.
        if (current && pan != current->GetPan())
            song->SetPan(pan, 1, CSong::kDeckMeansCurrent);
        break;
    }
    case kSliderTempo: {
        const int tempo = m_tempoDrag.Move(x);
        // The song's tempo is cut to a whole number for the comparison, so at 120.5 a drag result
        // of 120 changes nothing and the fraction survives.
        if (tempo != static_cast<int>(song->GetTempo()))
            song->SetTempo(static_cast<float>(tempo));
        break;
    }
    case kSliderVolume: {
        const int volume = VolumeAfterDrag(m_dragStartVolume, offset);
        if (current && volume != current->GetLevel())
            song->SetVolume(volume, 1, CSong::kDeckMeansCurrent);
        break;
    }
    case kSliderPitch: {
        const int transpose = TransposeAfterDrag(m_dragStartPitch, offset);
        if (current && transpose != current->GetTranspose())
            song->SetTranspose(transpose, 1, CSong::kDeckMeansCurrent);
        break;
    }
    default:
        break;
    }
    // Kept apart from the slider switch because the crossfader has its own drag flag.
    if (m_crossfaderDrag)
        MoveCrossfader(CrossfaderDragDelta(offset), song);
    return kCommandNone;
}

void CSongUI::SelectSliderMode(int mode)
{
    // All four buttons are raised first, so just the chosen one ends up pressed.
    for (int i = 0; i < songui::kSliderModes; ++i)
        DrawSliderModeButtonUp(i);
    DrawSliderModeButtonDown(mode);
    m_sliderMode = static_cast<SHORT>(mode);
    // The knobs are repainted with their own last drawn values, so changing the slider mode does
    // not alter the song.
    DrawPanKnob(m_trackPan);
    DrawVolumeKnob(m_trackVolume);
    DrawTempo(m_trackTempo);
    DrawPitchKnob(m_trackPitch);
}

int CSongUI::GetCurrentTrackPan()
{
    const CTrk* current = g_pSong ? g_pSong->GetCurrentTrack() : nullptr;
    // Callers get 64 when there is no song or no current track.
    return current ? current->GetPan() : 64;
}

void CSongUI::ShowQuitScreen()
{
    // Set first, so ShowCreditsScreen already runs with the quitting flag on.
    m_bQuitting = 1;
    ShowCreditsScreen();
}

int CSongUI::OnCreditsLButtonDown(int x, int y)
{
    const int button = HitTestGroup(kItemCreditsButtonsUp, 3, x, y);
    if (button != kCommandNone) {
        DrawCreditsButtonDown(button);
        // Buttons 0, 1 and 2 become the help, return and web link codes, so those three constants
        // must follow one another in this order.
        m_pendingControl = static_cast<SHORT>(kPendingHelp + button);
    }
    return kCommandNone;
}

int CSongUI::OnCreditsLButtonUp(int, int)
{
    switch (m_pendingControl) {
    case kPendingHelp:
        DrawCreditsButtonUp(0);
        m_pendingControl = -1;
        return kCommandHelp;
    case kPendingReturn:
        m_pendingControl = -1;
        return kCommandLeaveCredits;
    case kPendingWebLink:
        DrawCreditsButtonUp(2);
        SetExitPage(*this, kStringMakerWebPage);
        return kCommandEndStudio;  // the link stays pending
    // A click beside the three buttons ends up here, because OnRemixLButtonDown has reset the
    // pending control to -1. It closes the studio with the local page as exit page.
    default:
        m_pendingControl = -1;
        SetExitPage(*this, kStringLocalPage);
        return kCommandEndStudio;
    }
}

int CSongUI::OnControlRoomLButtonDown(int x, int y)
{
    const int button = HitTestGroup(kItemControlButtonsUp, 9, x, y);
    if (button != kCommandNone) {
        DrawControlRoomButtonDown(button);
        m_pendingControl = static_cast<SHORT>(kControlFirst + button);
    } else if (Hit(*this, kItemHelpLit, x, y)) {
        DrawHelpQuitButton(0);
        m_pendingControl = kPendingHelp;
    } else if (Hit(*this, kItemQuitUp, x, y)) {
        DrawHelpQuitButtonAlt(1);
        m_pendingControl = kPendingQuit;
    }
    return kCommandNone;
}

int CSongUI::OnControlRoomLButtonUp()
{
    const int pending = m_pendingControl;
    // Cleared before anything is decided, so no Control Room button stays pending after a release.
    m_pendingControl = -1;
    if (pending >= kControlFirst && pending < kControlFirst + 9) {
        DrawControlRoomButtonUp(pending - kControlFirst);
        // The table must list its commands in the order of the button sprites, because the
        // button's index selects the entry.
        return kControlRoomCommands[pending - kControlFirst];
    }
    if (pending == kPendingHelp)
        return kCommandHelp;
    if (pending == kPendingQuit) {
        DrawHelpQuitButton(1);
        return kCommandQuit;
    }
    return kCommandNone;
}

int CSongUI::OnRecordingLButtonDown(int x, int y, BOOL recording)
{
    const int button = HitTestGroup(kItemRecordingButtonsUp, 12, x, y);
    // During recording just button 0, stop, can be pressed; a hit on another one ends at the test
    // below.
    if (button != kCommandNone && (!recording || button == 0)) {
        DrawRecordingButtonDown(button);
        m_pendingControl = static_cast<SHORT>(kRecordingFirst + button);
        return kCommandNone;
    }
    if (recording)
        return kCommandNone;
    if (Hit(*this, kItemHelpLit, x, y)) {
        DrawHelpQuitButton(0);
        m_pendingControl = kPendingHelp;
    } else if (Hit(*this, kItemQuitUp, x, y)) {
        DrawHelpQuitButtonAlt(1);
        m_pendingControl = kPendingQuit;
    }
    return kCommandNone;
}

int CSongUI::OnRecordingLButtonUp(BOOL recording)
{
    const int pending = m_pendingControl;
    // Covers a recording that began between press and release. The control stays pending, because
    // the clearing at the end is not reached.
    if (recording && pending >= kRecordingFirst + 1 && pending <= kPendingHelp)
        return kCommandNone;  // only stop answers while recording
    const int button = pending - kRecordingFirst;
    int command = kCommandNone;
    switch (pending) {
    case kRecordingFirst:  // stop
        // Stop raises itself together with play and record, which stay down after their own
        // release.
        DrawRecordingButtonUp(0);
        DrawRecordingButtonUp(1);
        DrawRecordingButtonUp(2);
        command = kRecordingStop;
        break;
    case kRecordingFirst + 1:  // play
    case kRecordingFirst + 2:  // record
        // Record also shows play as pressed; the record button itself was already drawn down by
        // the press.
        DrawRecordingButtonDown(1);
        command = pending == kRecordingFirst + 1 ? kRecordingPlay : kRecordingRecord;
        break;
    case kRecordingFirst + 6:  // metronome: the room draws its state
        command = pending;
        break;
    case kPendingHelp:
        command = kCommandHelp;
        break;
    case kPendingQuit:
        command = kCommandQuit;
        break;
    case kPendingRemixOptions:
        // No press in this room sets it; the options command is kept as it was.
        command = kCommandOptions;
        break;
    default:
        // Buttons 3 to 5 take their command from the table, so button 4 gives entry 1. Above 5 the
        // pending code itself is the command, so button 8 returns kRecordingFirst + 8.
        if (button >= 3 && button <= 11) {
            DrawRecordingButtonUp(button);
            command = button <= 5 ? kRecordingCommands[button - 3] : pending;
        }
        break;
    }
    // A release that gives no command leaves the pending control as it was.
    if (command != kCommandNone)
        m_pendingControl = -1;
    return command;
}
