// The transport: starting, stepping and stopping playback.
#include "mixer/RealTimeDSPPresets.h"
#include "mixer/ScratchController.h"
#include "mixer/Synth.h"
#include "model/DirectionTrack.h"
#include "model/MemMidiFile.h"
#include "model/PerformanceSwitches.h"
#include "model/Sample.h"
#include "model/SessionList.h"
#include "model/Song.h"
#include "model/SongOutput.h"
#include "model/Trk.h"
#include "render/SongUI.h"
#include "rooms/XYPad.h"

namespace {
// The largest positive signed 32-bit value, used as the end of a range that starts at 0.
constexpr DWORD kWholeRange = 0x7FFFFFFF;

// Recall codes come in two separate runs, eight and then four, which together cover twelve
// snapshots.
bool IsRecallCode(int code)
{
    return (code >= kInputRecallFirst && code < kInputRecallFirst + 8) ||
           (code >= kInputRecallHighFirst && code < kInputRecallHighFirst + 4);
}

// The code must have passed IsRecallCode, since nothing is checked here. The fourth code of the
// first run gives 3, and the third of the high run gives 8 + 2 = 10.
int RecallIndex(int code)
{
    return code >= kInputRecallHighFirst ? 8 + code - kInputRecallHighFirst : code - kInputRecallFirst;
}
}

void CSong::PrepareDecks()
{
    if (m_extraDirection) {
        m_extraDirection->SetPlayState(1);
        m_extraDirection->Restart(0);
        if (m_extraLoopBars)
            m_extraDirection->SetLoopBars(static_cast<short>(m_extraLoopBars), static_cast<short>(m_beatsPerBar));
    }
    for (int d = 0; d < kDecks; ++d) {
        // Remembers each deck's transposition as it stands before the start; a recall later in
        // Start may replace it.
        m_savedTranspose[d] = m_decks[d]->GetTranspose();
        PrepareDeck(d);
    }
}

// A deck's trigger part, accompaniment and phrase player set for a start
// (also for a track that replaces the deck's while the song plays).
void CSong::PrepareDeck(int d)
{
    CDirectionTrack* direction = m_deckDirections[d];
    if (!direction)
        return;
    // The trigger part is reset first because the accompaniment and the phrase player below copy
    // their channel and ringing settings from it.
    direction->GetState().ClearStateLowByte();
    direction->SetPlayState(4);
    direction->Restart(0);
    direction->SetLatchFlag(0);
    direction->SetRecapture(1);
    direction->SetWaiting(0);
    direction->SetReservedWord(0, static_cast<WORD>(d));
    if (CTrack* pattern = m_deckPatterns[d]) {
        pattern->Start(0);
        pattern->SetChannel(direction->GetChannel());
        pattern->SetReserved(direction->GetReserved());
        pattern->SetNoteOffsRing(direction->GetNoteOffsRing());
        pattern->SetStopLetsRing(direction->GetStopLetsRing());
        // The accompaniment starts in state 1 when the trigger part has a partner mode, otherwise
        // in state 4.
        pattern->SetPlayState(direction->GetPartnerMode() != 0 ? 1 : 4);
    }
    CTrack& phrase = m_deckPlayers[d];
    // In state 4 the phrase player is passed over by PlayDeckEvents until something changes its
    // state.
    phrase.SetPlayState(4);
    phrase.SetChannelOverride(direction->GetChannelOverride());
    phrase.SetChannel(direction->GetChannel());
    phrase.SetReserved(direction->GetReserved());
    phrase.SetNoteOffsRing(direction->GetNoteOffsRing());
    phrase.SetStopLetsRing(direction->GetStopLetsRing());
    const WORD mode = direction->GetDirectionMode();
    // The phrase loops in every direction mode except 7 and 8.
    phrase.SetLoop(mode != 7 && mode != 8);
    // The phrase's stream takes over the header of the trigger part's pattern, so both count ticks
    // with the same division.
    if (CMemMidiFile* stream = phrase.GetPattern(); stream && direction->GetPattern()) {
        stream->SetFormat(direction->GetPattern()->GetFormat());
        stream->SetTrackCount(direction->GetPattern()->GetTrackCount());
        stream->SetDivision(direction->GetPattern()->GetDivision());
    }
}

// Readies decks, samples, take and snapshot for a start, but neither opens the card nor sets
// m_playing; Play and StartPlayback do that afterwards. The order matters: the take is prepared
// before the wait is decided, and a recall comes before the state is captured.
int CSong::Start(int code)
{
    MakeCurrent();
    ResetBeatDisplay();
    m_currentTick = 0;
    m_startCode = code;
    PrepareDecks();
    SetTempo(m_tempo);
    for (int i = 0; i < m_samples.GetSize(); ++i)
        if (CSample* sample = static_cast<CSample*>(m_samples[i]))
            sample->SetTempo(m_tempo, m_ticksPerBeat, m_sampleLengthMode);
    for (SHORT& value : m_holdSnapshot.values)
        value = 0;
    ResetFlags();
    m_midiDelay.m_closingValue2 = 1;
    if (m_synth)
        m_synth->MapSamples(m_samples);
    for (int i = 0; i < m_samples.GetSize(); ++i)
        if (CSample* sample = static_cast<CSample*>(m_samples[i]))
            sample->SetPitchBend(0);
    m_stopRequested = 0;
    // A delay length below 1 is replaced by 32; a longer one is kept.
    if (m_midiDelay.m_length < 1.0f)
        m_midiDelay.m_length = 32.0f;
    // A blank performance has nothing to play back. Dropping the mode here also affects the cue
    // code below, which then waits for a trigger.
    if (m_sessions[0]->IsBlank())
        m_modeBits &= ~kModePlayBack;
    m_sessions[0]->SeekTick(m_startTick);
    if (m_modeBits & kModeRecord) {
        if (m_punchArmed)
            PreparePunchTake();
        else
            PrepareTake();
    }
    // Read after the take is prepared, because the preparation may have emptied or cut list 0.
    m_hadPerformance = m_sessions[0]->HasContent();
    ReadHardwareCrossfader();
    // The performance settings' switch silences the extra track, not the
    // decks: muting every sample would start a silent mix.
    if (g_PerformanceSwitches.muteExtraTrackAtStart && m_extraTrack)
        for (int i = 0; i < m_extraTrack->GetSampleCount(); ++i)
            if (CSample* sample = m_extraTrack->GetSample(i))
                sample->SetVolume(0);
    // A start-now or recall code runs at once. A cue code waits unless a performance plays back,
    // and every other code waits for the first trigger.
    if (code == kInputStartNow || IsRecallCode(code))
        m_waitForTrigger = 0;
    else if (code == kInputCueWait)
        m_waitForTrigger = (m_modeBits & kModePlayBack) ? 0 : 1;
    else
        m_waitForTrigger = 1;
    // The recall stops decks that the snapshot does not play, and the capture below then picks up
    // the result for the display and the recorder.
    if (IsRecallCode(code))
        RecallSnapshot(m_snapshots[RecallIndex(code)], 1, 0, kDecks - 1);
    CaptureState(m_currentState);
    m_endTailPending = m_endBarPending = 0;
    // Undoes the fade a previous end tail may have left; ApplyOutputGain follows the level change
    // here as it does in FadeEndTail.
    if (m_synth)
        m_synth->SetMasterLevel(1.0f);
    ApplyOutputGain();
    m_stopRequested = 0;
    m_inputTop = 0;
    return 0;
}

// The effect bank records its automation from the start, or plays what it
// recorded from a tick on (recording too while punch-in is armed).
void CSong::StartEffectAutomation(DWORD fromTick)
{
    if (!g_pDSPPresets)
        return;
    // With automation on and no punch-in, the bank records from the start and plays nothing back.
    if ((m_modeBits & kModeEffectAutomation) && !m_punchArmed) {
        g_pDSPPresets->StartRecording(0, kWholeRange);
        return;
    }
    // The bank is given milliseconds, so the tick is converted through the performance.
    g_pDSPPresets->StartPlayback(static_cast<DWORD>(m_sessions[0]->TickToMilliseconds(fromTick)));
    if (m_punchArmed && (m_modeBits & kModeEffectAutomation))
        g_pDSPPresets->StartRecording(0, kWholeRange);
}

// The start both transports share: the range and loop, the take prepared
// (with what undoes it) and the song started.
CSong::TakeUndo CSong::BeginStart(int code, DWORD startTick, DWORD endTick, BOOL loop)
{
    m_startTick = startTick;
    m_endTick = endTick;
    m_loopMix = loop;
    // The undo record must be taken before Start, which changes the mode bits and the modified
    // flag.
    const TakeUndo undo = BeginTake();
    Start(code);
    return undo;
}

// Opens the sound card; a card that cannot open undoes the take.
bool CSong::OpenOutput(const TakeUndo& undo)
{
    // A song without a synthesizer has nothing to open and counts as a success.
    if (!m_synth || songoutput::OpenSoundCard(m_synth))
        return true;
    UndoTake(undo);
    return false;
}

// The clock runs from the start tick unless the first trigger is awaited.
void CSong::RunClockFrom(DWORD startTick)
{
    // While the trigger is awaited the clock start stays unset; RestartClock sets it and ends the
    // wait.
    if (m_waitForTrigger)
        return;
    StartEffectAutomation(startTick);
    m_clockStart = SongNow();
    if (startTick)
        SetPosition(startTick);
    m_currentTick = GetCurrentTick();
}

// The interactive start: it draws the controls, seeks, reopens the mixer and opens the card before
// the song counts as playing. Returns 0, or -1 when the card does not open, in which case
// m_playing is not set.
int CSong::Play(int code, DWORD startTick, DWORD endTick)
{
    // The content test is evaluated before BeginStart runs, and so before a new take can clear
    // list 0.
    const TakeUndo undo = BeginStart(code, startTick, endTick, m_sessions[0]->HasContent() && m_prefs.m_loopMixes);
    m_currentTick = 0;
    m_savedLeftGain = m_leftGain;
    m_savedRightGain = m_rightGain;
    if (m_songUI) {
        m_songUI->DrawCrossfader();
        m_songUI->DrawRemixButtonDown(1);
    }
    SelectDeck(m_currentDeck);
    // Both platters fall back to an empty track before the seek, whose replayed events may choose
    // a platter track again.
    m_platterATrack = m_platterBTrack = m_emptyTracks[0];
    if (startTick) {
        SeekSession(startTick);
        m_currentTick = startTick;
    }
    if (m_synth)
        songoutput::ReopenMixer(m_synth);
    if (!OpenOutput(undo))
        return -1;
    m_playing = 1;
    if (m_songUI) {
        m_songUI->LoadSongDisplayState(m_currentState);
        m_songUI->RedrawAllTrackLights();
    }
    UpdateDisplay();
    RunClockFrom(startTick);
    return 0;
}

// The start without the drawing. With kInputNone it opens no card and runs no clock, and the
// caller steps the ticks itself, as RenderPerformanceToMidi does.
int CSong::StartPlayback(int code, DWORD startTick, DWORD endTick, BOOL loop)
{
    const TakeUndo undo = BeginStart(code, startTick, endTick, loop);
    if (startTick)
        SeekSession(startTick);
    m_currentTick = startTick;
    if (code == kInputNone) {
        m_playing = 1;
        return 0;
    }
    if (!OpenOutput(undo))
        return -1;
    m_playing = 1;
    RunClockFrom(startTick);
    return 0;
}

// What a start that fails puts back of the take it prepared: the
// performance itself is kept in list 1 by the preparation.
CSong::TakeUndo CSong::BeginTake() const
{
    // The last value tells UndoTake whether Start will have prepared a take, and so whether list 1
    // holds the performance to put back.
    return {m_modified, m_modeBits, (m_modeBits & kModeRecord) != 0};
}

void CSong::UndoTake(const TakeUndo& undo)
{
    // Without a take this start has not filled list 1, so list 0 must be left alone.
    if (undo.recording) {
        m_sessions[0]->Clear();
        m_sessions[0]->CopyFrom(*m_sessions[1]);
        m_sessions[2]->Clear();
        g_ScratchController.EndEventRecording();
    }
    m_modeBits = undo.modeBits;
    m_modified = undo.modified;
    m_sessions[0]->SeekTick(0);
}

// Brings the song to the state the performance has at a tick. Tempo and crossfader are looked up
// at m_startTick and the deck values at tick; both starts above pass the same value for the two.
void CSong::SeekSession(DWORD tick)
{
    CSessionList& list = *m_sessions[0];
    const bool blank = list.IsEmpty() != 0;
    float tempo = m_baseTempo;
    // These starting values, with volume 75, pan 64 and transposition 0 below, are what a blank
    // performance gets.
    SHORT crossfader = 100;
    if (!blank) {
        list.GetTempoAt(tempo, m_startTick);
        list.GetCrossfaderAt(crossfader, m_startTick);
    }
    SetTempo(tempo);
    SetCrossfaderPosition(crossfader);
    for (int d = 0; d < kDecks; ++d) {
        SHORT volume = 75, pan = 64, transpose = 0;
        if (!blank) {
            list.GetVolumeAt(d, volume, tick);
            list.GetPanAt(d, pan, tick);
            list.GetTransposeAt(d, transpose, tick);
        }
        WithDeckCurrent(d, [&] {
            SetVolume(volume, 0, d);
            SetPan(pan, 0, d);
            SetTranspose(transpose, 0, d);
        });
        if (!IsDeckTrackEmpty(d) && m_deckPatterns[d])
            m_deckPatterns[d]->SeekTick(tick);
    }
    if (blank)
        return;
    // The state up to the tick before is applied first, then the events due at the tick itself are
    // played: a seek to 960 applies 959 and plays 960. At 0 the subtraction would wrap to the
    // largest DWORD, hence the test.
    if (tick > 0)
        list.ApplyStateAt(*this, tick - 1);
    list.PlayUntil(*this, tick, 32767);
}

// Starts the song's time again at tick 0, with the effect automation from its beginning, and ends
// the wait so that Update follows the clock.
void CSong::RestartClock()
{
    StartEffectAutomation(0);
    m_currentTick = 0;
    UpdateDisplay();
    m_clockStart = SongNow();
    m_currentTick = GetCurrentTick();
    m_waitForTrigger = 0;
    MarkTakeStarted();
}

// One pass of live playback: pump the output, read the clock, handle the inputs, then play what is
// due. Inputs come before the tick is processed, so a key pressed now can sound in the same pass.
void CSong::Update()
{
    if (!m_playing || m_suspended || m_exporting)
        return;
    if (g_SongServices.lockWindowsKey)
        g_SongServices.lockWindowsKey();
    // During the wait the tick stands still, but inputs are still handled below, since one of them
    // may be the awaited trigger.
    if (!m_waitForTrigger) {
        if (m_synth)
            songoutput::Pump(m_synth);
        m_currentTick = GetCurrentTick();
    }
    if (m_inputTop) {
        // Inputs pop last in, first out; they are handled in the order they
        // came, so a press and a release of one key in the same pass end
        // with the key released.
        int codes[kInputStackSize], kinds[kInputStackSize];
        int count = 0;
        // The arrays have the stack's size, and the loop stops at that count or at the first empty
        // answer.
        for (int code = 0, kind = 0; count < kInputStackSize;) {
            DequeueInput(code, kind);
            if (code == kInputNone)
                break;
            codes[count] = code;
            kinds[count++] = kind;
        }
        // For a press followed by a release, the release is popped into index 0 and the press into
        // index 1; counting down handles the press first.
        while (count--)
            HandleEvent(codes[count], kinds[count], &m_currentTick);
    }
    // Tested again because an input just handled may have ended the wait.
    if (m_waitForTrigger) {
        UpdateDisplay();
        return;
    }
    if (m_synth)
        songoutput::Pump(m_synth);
    ProcessCurrentTick();
    UpdateDisplay();
    if (m_punchArmed && m_playing) {
        // The comparison is strict, so effects stay on through the punch-out tick itself.
        if (m_currentTick > m_punchOut && m_punchAutomation && g_pDSPPresets && g_pDSPPresets->IsEffectOn())
            g_pDSPPresets->EffectsOff();
        // The end tick stops playback here while punch-in is armed; Stop then merges the take and
        // disarms it.
        if (m_currentTick > m_endTick) {
            Stop();
            if (m_songUI && m_songUI->m_room == kRoomRemixingStudio) {
                m_songUI->ShowRemixRoom();
                SelectDeck(m_currentDeck);
            }
        }
    }
}

void CSong::ProcessCurrentTick()
{
    // An input handled earlier in the pass may have stopped the song.
    if (m_playing)
        ProcessTick(m_currentTick);
}

// Plays what a deck's trigger part (and its phrase player) have due at a tick.
void CSong::PlayDeckEvents(int deck, DWORD tick)
{
    BYTE buffer[128];
    short length = 0;
    CDirectionTrack* direction = m_deckDirections[deck];
    if (!direction)
        return;
    CTrack& phrase = m_deckPlayers[deck];
    // The part may write up to 125 of the buffer's 128 bytes. Answers 1 and 2 with a positive
    // length mean there is MIDI to play.
    const short answer = direction->GetEvents(tick, buffer, 125, length, m_deckPatterns[deck], &phrase);
    if ((answer == 1 || answer == 2) && length > 0)
        PlayMidiBytes(buffer, length, tick, m_decks[deck]);
    // Checked after the trigger part has run, because that call receives the phrase player and may
    // start it; its first events can then sound in the same tick.
    if (phrase.GetPlayState() != 4 && phrase.GetPattern()) {
        length = 0;
        const short phraseAnswer = phrase.GetEvents(tick, buffer, 125, length);
        if ((phraseAnswer == 1 || phraseAnswer == 2) && length > 0)
            PlayMidiBytes(buffer, length, tick, m_decks[deck]);
    }
}

// The work of one tick, shared by live playback and rendering. Recorded events are applied before
// the state is captured, so the recorder sees their effect, and the stop is tested last so that
// the final tick still plays.
void CSong::ProcessTick(DWORD tick)
{
    if (m_modeBits & kModePlayBack) {
        m_sessions[0]->PlayUntil(*this, tick, 32767);
        if (g_pDSPPresets)
            g_pDSPPresets->PlaybackTick();
    }
    CaptureState(m_currentState);
    if (m_modeBits & kModeRecord) {
        // A punch take collects its changes in list 2 until PunchIn merges them; a normal take
        // writes straight into list 0.
        CSessionList& list = m_punchArmed ? *m_sessions[2] : *m_sessions[0];
        m_recorder.RecordChanges(tick, *this, m_previousState, list);
        m_previousState.CopyFrom(m_recorder);
    }
    if (m_endTailPending)
        FadeEndTail(tick);
    for (int d = 0; d < kDecks; ++d)
        PlayDeckEvents(d, tick);
    if ((m_endTailPending && tick >= m_endTailEndTick) || (m_endBarPending && tick >= m_endBarTick))
        m_stopRequested = 1;
    if (!m_stopRequested)
        return;
    if (g_pDSPPresets && g_pDSPPresets->IsEffectOn())
        g_pDSPPresets->EffectsOff();
    if (m_songUI && m_songUI->m_pXYPad) {
        m_songUI->m_pXYPad->SetActive(0);
        m_songUI->m_pXYPad->Paint();
    }
    StopAndWait();
    m_modeBits = 0;
}

// "Fade-out at end": the synthesizer's level falls from full to nothing over
// the first fade ticks of the end tail.
void CSong::FadeEndTail(DWORD tick)
{
    // A MIDI render has no synthesizer level to lower, so mode 3 skips the fade.
    if (!m_synth || m_fadeTicks <= 0 || m_midiOutputMode == 3)
        return;
    const double gone = static_cast<double>(tick) - static_cast<double>(m_endTailStartTick);
    // With the tail starting at 1000 and 480 fade ticks, tick 1240 gives 1 - 240 / 480 = 0.5.
    m_synth->SetMasterLevel(static_cast<float>(1.0 - gone / m_fadeTicks));
    ApplyOutputGain();
}

// Picks how the song ends: fade-out first, then the downbeat wait, else an immediate stop request
// that ProcessTick carries out. The pending flags keep a second call from moving an end already
// set.
void CSong::OnSessionEnd(DWORD tick)
{
    if (m_prefs.m_fadeOutAtEnd == 1) {
        if (!m_endTailPending) {
            m_endTailStartTick = tick;
            m_endTailEndTick = tick + static_cast<DWORD>(m_prefs.m_endDelayTicks);
            m_endTailPending = 1;
        }
    } else if (m_prefs.m_waitForDownbeat == 1) {
        if (!m_endBarPending) {
            const DWORD beat = static_cast<DWORD>(m_ticksPerBeat);
            // Rounds down to the beat and adds one bar. With 4 beats of 480 ticks, an end at 1000
            // gives 1000 + 1920 - 40 = 2880. A beat length of 0 skips the remainder, which would
            // divide by zero.
            m_endBarTick = tick + m_beatsPerBar * beat - (beat ? tick % beat : 0);
            m_endBarPending = 1;
        }
    } else {
        m_stopRequested = 1;
    }
    EndOfPlaybackUpkeep();
}

void CSong::ReadHardwareCrossfader()
{
    int position = 0;
    // Maps -127..128 onto the song's scale in whole numbers: -127 gives 0, 0 gives 99 and 128
    // gives 199.
    if (g_SongServices.hardwareCrossfader && g_SongServices.hardwareCrossfader(position))
        SetCrossfader((position + 127) * 200 / 256);
}

// What every end of playback does: scratch recording ends, the Windows-key
// watchdog is armed, the pad lets go of recorded automation, an empty
// effect recording is cleared and the hardware crossfader is read back.
void CSong::EndOfPlaybackUpkeep()
{
    g_ScratchController.EndEventRecording();
    if (g_SongServices.armWindowsKeyTimer)
        g_SongServices.armWindowsKeyTimer();
    if (m_songUI && m_songUI->m_pXYPad)
        m_songUI->m_pXYPad->SetPlaybackSource(nullptr);
    if (g_pDSPPresets && !g_pDSPPresets->HasRecording())
        g_pDSPPresets->ClearRecording();
    ReadHardwareCrossfader();
}

// Silences the voices at once, gives an open card about a second to drain, then closes it and
// finishes the take. StopAndWait is the gentler way, which lets the voices ring out.
void CSong::Stop()
{
    if (m_synth) {
        m_synth->StopAll();
        // Unsigned subtraction keeps the elapsed time right when the millisecond clock wraps.
        const DWORD started = SongNow();
        // Only an open card drains; without one nothing would ever change.
        while (songoutput::IsCardOpen(m_synth) && m_synth->ActiveVoices() > 0 && SongNow() - started <= 1000)
            songoutput::FillBuffer(m_synth);
        songoutput::CloseSoundCard(m_synth);
    }
    m_playing = 0;
    m_stopRequested = 1;
    if (m_modeBits & kModeRecord) {
        // The last changes must be recorded before FinishTake merges the take and before
        // EndPlaying stops the decks.
        if (m_recordedTake) {
            m_recorder.RecordChanges(m_currentTick, *this, m_previousState,
                                     m_punchArmed ? *m_sessions[2] : *m_sessions[0]);
            m_previousState.CopyFrom(m_recorder);
        }
        FinishTake();
    }
    EndPlaying();
    EndOfPlaybackUpkeep();
}

// What every stop leaves: punch-in disarmed, every part stopped, no mode.
void CSong::EndPlaying()
{
    // FinishTake reads this flag to choose between merging and keeping a take, so both callers run
    // it before coming here.
    m_punchArmed = 0;
    if (m_extraDirection)
        m_extraDirection->Stop();
    for (CTrk* track : m_decks)
        track->Stop();
    ResetFlags();
    m_midiDelay.m_closingValue2 = 1;
    m_modeBits = 0;
    // Captured last, so the state shows the decks as stopped.
    CaptureState(m_currentState);
}

void CSong::StopAndWait()
{
    // A song still waiting for its trigger, or without an open card, has nothing to drain and goes
    // straight to StopNow.
    if (m_playing && !m_waitForTrigger && m_synth && songoutput::IsCardOpen(m_synth)) {
        if (m_prefs.m_cutSamplesOnStop == 1)
            m_synth->StopAll();
        songoutput::FillBuffer(m_synth);
        const DWORD started = SongNow();
        // Voices may ring for up to ten seconds, and the call blocks meanwhile; the buffer must be
        // refilled for them to reach their end.
        while (m_synth->ActiveVoices() > 0 && SongNow() - started < 10001)
            songoutput::FillBuffer(m_synth);
        songoutput::CloseSoundCard(m_synth);
    }
    StopNow();
}

void CSong::StopNow()
{
    m_playing = 0;
    // Unlike Stop, this makes no last recorder pass; the take ends with what ProcessTick has
    // already recorded.
    if (m_modeBits & kModeRecord)
        FinishTake();
    EndPlaying();
    m_suspended = 0;
    if (m_songUI && m_songUI->m_room == kRoomRemixingStudio) {
        m_songUI->ResetTransportDisplay();
        SelectDeck(m_currentDeck);
    }
}
