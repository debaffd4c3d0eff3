/*
 * Declares the object that ties the decks, the clock, the mixer controls and the recorded
 * performance together. Input from the rooms and events from a performance list both end in the
 * same control methods: the lists call them through the CSessionEventTarget overrides, and
 * CSessionState reads the results back through the getters of that interface to record them. A
 * deck slot without a loaded track holds a placeholder track, and much of the deck handling rests
 * on comparing m_decks with m_emptyTracks. Init builds the placeholders and lists, and FreeDecks
 * releases them.
 */
#pragma once
// The song: the mix document and the performance engine. It owns sixteen
// decks (each a track with its trigger part and accompaniment), the extra
// track, the clock and tempo, the per-deck controls, the input stack the
// rooms push into, the recorded performance with its punch-in and twelve
// snapshots, the crossfader and master gain, and the settings the .mix file
// keeps. Everything runs on the user-interface thread.
#include <array>
#include <functional>

#include "mfc/Arrays.h"
#include "mfc/Object.h"
#include "mfc/String.h"
#include "model/MidiDelay.h"
#include "model/MidiEvent.h"
#include "model/MidiFileWriter.h"
#include "model/Preferences.h"
#include "model/SessionEventTarget.h"
#include "model/SessionState.h"
#include "model/SongServices.h"
#include "model/SongSnapshot.h"
#include "model/Track.h"

class CArchive;
class CDirectionTrack;
class CMemMidiFile;
class CSessionList;
class CSongUI;
class CSynth;
class CTrk;

// Input codes of the song's dispatch (kind 25 press, anything else release).
enum SongInputCode : int {
    kInputLatch = 17,
    kInputHoldAll = 18,
    kInputTranspose = 19,
    kInputCueWait = 21,
    kInputEnd = 22,
    kInputRelease = 24,
    kInputPress = 25,
    kInputNone = 26,
    kInputRecallFirst = 34,   // 34-41: snapshots 1-8
    kInputStoreFirst = 42,    // 42-49: snapshots 1-8
    kInputExtraStop = 81,
    kInputExtraGo = 82,
    kInputArmNext = 92,
    kInputLatch2 = 102,
    kInputLatch3 = 103,
    kInputStartNow = 104,
    kInputRecallHighFirst = 113,  // 113-116: snapshots 9-12
    kInputStoreHighFirst = 117,   // 117-120: snapshots 9-12
    kInputTempoUp = 4147,
    kInputTempoDown = 4148,
};

// Mode bits of playback.
enum : SHORT { kModePlayBack = 0x1, kModeRecord = 0x2, kModeEffectAutomation = 0x4 };

class CSong : public CObject, public CSessionEventTarget {
    DECLARE_SERIAL(CSong)
public:
    static constexpr int kDecks = 16;
    static constexpr int kSnapshots = 12;
    static constexpr int kInputStackSize = 20;
    // Lies outside 0..15, so it cannot be mistaken for a deck. The one-argument SetPan and
    // SetTranspose pass it to mean the current track.
    static constexpr int kDeckMeansCurrent = 17;

    CSong();
    // Clears g_pSessionSong only if it still points to this song, so destroying an old song leaves
    // a newer current one in place.
    ~CSong() override;
    // The song deletes its tracks, lists and players through raw pointers; a copy would delete
    // them a second time.
    CSong(const CSong&) = delete;
    CSong& operator=(const CSong&) = delete;

    // ---- lifetime ----
    void Init();
    // Deletes a deck's track only where it differs from the placeholder, then the placeholder
    // itself, so an object that stands in both arrays is freed once. The pointers it deletes
    // through are set to null, which makes a second call harmless to them.
    void FreeDecks();
    void SetMainWindow(void* wnd, void* hwnd) { m_mainWnd = wnd; m_mainHwnd = hwnd; }
    // Also copies the MIDI delay settings into the new UI object; passing null only detaches the
    // UI.
    void SetSongUI(CSongUI* ui);
    void SetSynth(CSynth* synth) { m_synth = synth; }
    void SetTrackLoadFlag() { m_trackLoadFlag = 1; }
    WORD GetFileVersion() const { return m_fileVersion; }
    // Keeps everything up to and including the last backslash, so "C:\Mixes\a.mix" gives
    // "C:\Mixes\". A path without a backslash is stored whole.
    void SetFolderFromPath(const CString& path);
    // Adds up the pool sizes of the decks and the extra track and prints them in units of 1048576
    // bytes with one decimal: 3670016 bytes reads "3.5 Meg".
    CString GetTitleWithSize() const;
    // Compares pointers only: a loaded track without content still counts as a track here, while
    // IsDeckTrackEmpty reports its deck as empty.
    BOOL HasNoTracks() const;

    // ---- decks ----
    static int InputToDeck(int code) { return code; }
    static BOOL IsDeckAvailable(int) { return 1; }
    // Decks 0 to 7 belong to platter A and 8 to 15 to platter B. Neither test checks the range, so
    // the deck must be valid already.
    static BOOL IsPlatterADeck(int deck) { return deck < 8; }
    static BOOL IsPlatterBDeck(int deck) { return deck > 7; }
    void SelectDeck(int deck);
    // Changes m_currentDeck and m_currentTrack together; a number outside 0..15 leaves both as
    // they were.
    void SetCurrentDeck(int deck) override;
    // The song whose decks the performance lists look at.
    void MakeCurrent();
    // Returns -1 for a null track, a deck out of range or a track the song already holds
    // elsewhere, and 0 without any change if the track is already on this deck. With freeOld set
    // the song deletes the replaced track; otherwise the caller has to take care of it. The deck's
    // own placeholder is accepted, which is how a deck is emptied.
    int LoadTrackOnDeck(CTrk* track, int deck, BOOL freeOld);
    // Carries the transpose, volume and pan of the old track over to the new one. They are read
    // before the load, because the load may delete the old track.
    int ReplaceDeckTrack(CTrk* track, int deck, BOOL freeOld);
    void ClearSoloMode();
    void ClearAllSolos();
    CTrk* GetDeckTrack(int deck) const { return m_decks[deck]; }
    BOOL IsDeckTrackEmpty(int deck) const;
    CTrk* GetCurrentTrack() const { return m_currentTrack; }
    int GetCurrentDeck() const { return m_currentDeck; }
    CTrk* GetPlatterATrack() const { return m_platterATrack; }
    CTrk* GetPlatterBTrack() const { return m_platterBTrack; }
    CObArray& GetSamples() { return m_samples; }

    // ---- clock and tempo ----
    DWORD GetClockTicks() const;
    DWORD GetCurrentTick();
    void SetPosition(DWORD tick);
    void SnapPositionToBeat();
    void StartClock(const SongSnapshot* snapshot);
    void SetTempo(float bpm) override;
    // A tempo brought into the clock's range, 20..999 BPM (NaN gives 20).
    static float BoundedTempo(float bpm);
    void TempoUp(int step);
    void TempoDown(int step);
    float GetTempo() const override { return m_tempo; }
    float GetBaseTempo() const { return m_baseTempo; }
    float GetTicksPerMs() const { return m_ticksPerMs; }
    DWORD GetTicksPerMsFixed() const { return m_ticksPerMsFixed; }
    DWORD GetTick() const { return m_currentTick; }

    // ---- per-deck controls (on the current track) ----
    void SetPan(int value, BOOL draw, int deck);
    void PanRight();
    void PanLeft();
    void SetVolume(int value, BOOL draw, int deck);
    void VolumeUp(int step);
    void VolumeDown(int step);
    void SetTranspose(int semitones, BOOL draw, int deck);
    void AssignableControlUp(int step);
    void AssignableControlDown(int step);

    // ---- input dispatch and transport ----
    int QueueInput(int code, int kind);
    void DequeueInput(int& code, int& kind);
    int HandleEvent(int code, int kind, DWORD* tick);
    void Update();
    int Play(int code, DWORD startTick, DWORD endTick);
    int StartPlayback(int code, DWORD startTick, DWORD endTick, BOOL loop);
    int Start(int code);
    void RestartClock();
    void ProcessTick(DWORD tick);
    void ProcessCurrentTick();
    // Reached from two places in playback: a tempo event of 0, and the end of the list when
    // m_stopAtEnd is set. If the end marker is the last event, both happen with the same tick, so
    // a second call has to be harmless.
    void OnSessionEnd(DWORD tick) override;
    // CSessionState::RecordChanges asks this to decide whether to close the take with deck stops
    // and an end marker, so the flag must still be set when the last tick is recorded.
    BOOL IsStopRequested() const override { return m_stopRequested; }
    void Stop();
    void StopAndWait();
    void StopNow();
    // A song waiting for its trigger counts as playing but its clock does not run; IsPlaying is
    // true in both cases.
    BOOL IsClockRunning() const { return m_playing && !m_waitForTrigger; }
    BOOL IsPlaying() const { return m_playing; }
    // While an export renders the song offline, only the exporter steps it:
    // Update does nothing.
    void SetExporting(BOOL exporting) { m_exporting = exporting; }
    BOOL IsExporting() const { return m_exporting; }
    BOOL IsWaitingForTrigger() const { return m_waitForTrigger; }
    void SeekSession(DWORD tick);

    // ---- recording, punch-in, snapshots, MIDI rendering ----
    void CaptureState(SongSnapshot& s);
    void StoreSnapshot(SongSnapshot& s);
    // The snapshot keys recall the tempo in whole BPM; hold-all and a
    // scratch's mute give back the tempo exactly as it was.
    enum class SnapshotTempo { WholeBpm, Exact };
    void RecallSnapshot(const SongSnapshot& s, BOOL startClock, int first, int last,
                        SnapshotTempo tempo = SnapshotTempo::WholeBpm);
    void ResetSnapshot(SongSnapshot& s, BOOL zero);
    void StoreAllSnapshots();
    void PunchIn();
    // Leaves the punch range in place and only drops the armed flag.
    void DisarmPunch() { m_punchArmed = 0; }
    void ArmPunch(DWORD in, DWORD out) { m_punchArmed = 1; m_punchIn = in; m_punchOut = out; }
    int RenderPerformanceToMidi(CMemMidiFile* stream);
    void PlayMidiBytes(const BYTE* bytes, int count, DWORD tick, CTrk* track);
    // Valid for 0 to 3, and only between Init and FreeDecks: the pointer is dereferenced without a
    // test. LoadTrackOnDeck writes the start tempo into list 0.
    CSessionList& GetSession(int i) { return *m_sessions[i]; }

    // ---- crossfader, transformers, master gain, display ----
    // A position from the hand (mouse, joystick, controller): above the
    // centre it is stretched by 1.02 so the far end is reached.
    void SetCrossfader(int position);
    // Recorded crossfader events arrive here and not at SetCrossfader, which is meant for
    // positions from the hand.
    void SetCrossfaderPosition(int position) override;
    void ApplyCrossfaderNow() override;
    int GetCrossfader() const override { return m_crossfader; }
    void TransformerOn(int side) override;
    void TransformerOff(int side) override;
    void SetMasterGain(double gain) override;
    void ChangeMasterGain(double gain);
    void UpdateDisplay();
    double GetLeftGain() const { return m_leftGain; }
    double GetRightGain() const { return m_rightGain; }
    double GetMasterGain() const { return m_masterGain; }

    // ---- the mix document ----
    void Serialize(CArchive& ar) override;
    void SerializeBody(CArchive& ar);
    void SerializeLegacy(CArchive& ar);
    void ConvertLegacyTracks();
    static BOOL IsArchiveLoading(CArchive& ar);
    int SaveTracksWithMix();

    // ---- what the recorded performance sees (CSessionEventTarget) ----
    int GetLeftTransformer() const override { return m_leftTransformer; }
    int GetRightTransformer() const override { return m_rightTransformer; }
    int GetDeckPan(int deck) const override;
    int GetDeckVolume(int deck) const override;
    int GetDeckTranspose(int deck) const override;
    // Playback compares this word with the recorded one bit by bit, so it has to use the same
    // SessionEvents bits that the recorder stores.
    WORD GetDeckStateWord(int deck) override;
    int GetDeckAutoPanStep(int deck) const override;
    BOOL IsDeckPlaying(int deck) const override;
    BOOL IsDeckEmpty(int deck) const override { return IsDeckTrackEmpty(deck); }
    void TriggerDeck(int deck) override;
    void StopDeck(int deck) override;
    void LatchDeck(int deck) override;
    void UnlatchDeck(int deck) override;
    void PressDeckKey(int deck) override;
    void ReleaseDeckKey(int deck) override;
    void SuspendDeck(int deck) override;
    void EndDeckSuspend(int deck) override;
    void MarkDeckTransposed(int deck) override;
    void SetPlatterTrack(int deck) override;
    void SetPan(int pan) override { SetPan(pan, 1, kDeckMeansCurrent); }
    // The order of the arguments changes here: the interface names the deck first, the
    // three-argument form the value. SetVolume(3, 100) becomes SetVolume(100, 1, 3).
    void SetVolume(int deck, int volume) override { SetVolume(volume, 1, deck); }
    void SetTranspose(int semitones) override { SetTranspose(semitones, 1, kDeckMeansCurrent); }
    void StartScratch(int scratchDeck, DWORD tick, WORD start) override;
    void ReleaseScratch(int scratchDeck, DWORD tick) override;
    void GrabScratch(int scratchDeck, DWORD tick) override;
    void MoveScratch(int scratchDeck, DWORD tick, double speed) override;
    void ScratchCutOn(int scratchDeck, DWORD tick) override;
    void ScratchCutOff(int scratchDeck, DWORD tick) override;
    void SetScratchSetting(int id, LONG value) override;
    void SetScratchRealSetting(int id, double value) override;
    // While pumpWhileDispatching is on, this runs before another deck's info is shown; the
    // lighter-named PumpOutput runs before tempo, pan, volume and transpose events.
    void PumpOutputFull() override;
    void PumpOutput() override;
    void ShowDeckInfo(int deck) override;

    // ---- members (named as the document and the rooms know them) ----
    DWORD m_clockStart = 0;
    // Follows from the default tempo: 120 BPM is 2 beats a second, times 480 ticks per beat gives
    // 960 ticks a second, or 0.96 a millisecond.
    float m_ticksPerMs = 0.96f;
    // The same rate in 1/256 steps: 0.96 * 256 is 245.76, rounded to 246. Both must change
    // whenever the tempo does.
    DWORD m_ticksPerMsFixed = 246;
    // One byte for each of the 128 MIDI notes on each deck. It has no initializer; CreateDecks
    // fills it with 0x80.
    BYTE m_noteState[kDecks][128];
    void* m_mainWnd = nullptr;
    void* m_mainHwnd = nullptr;
    CMidiEvent m_midiEvent;
    CMidiFileWriter m_midiFileWriter;
    int m_midiOutputMode = 0;
    WORD m_fileVersion = 35;
    SHORT m_deckCount = kDecks;
    CString m_title;
    CString m_folder;
    CString m_associatedName;
    CString m_mixPath;
    // Each entry is either a loaded track or the placeholder from m_emptyTracks at the same index.
    CTrk* m_decks[kDecks] = {};
    // Points at the trigger part of the deck's track, as m_deckPatterns points at its
    // accompaniment. InstallParts sets all three arrays together, so none outlives a replaced
    // track.
    CDirectionTrack* m_deckDirections[kDecks] = {};
    CTrack* m_deckPatterns[kDecks] = {};
    // These stay allocated while a loaded track is on the deck, so there is something to fall back
    // on when that track is freed.
    CTrk* m_emptyTracks[kDecks] = {};
    CTrack m_deckPlayers[kDecks];
    CTrk* m_extraTrack = nullptr;
    CDirectionTrack* m_extraDirection = nullptr;
    CTrk* m_emptyExtraTrack = nullptr;
    CTrack* m_sparePlayers[2] = {};
    SHORT m_currentDeck = 0;
    // This and the two platter pointers own nothing. When LoadTrackOnDeck frees the track they
    // point to, it first turns them to the deck's placeholder.
    CTrk* m_currentTrack = nullptr;
    CTrk* m_platterATrack = nullptr;
    CTrk* m_platterBTrack = nullptr;
    // Collects the samples of the tracks on the decks. A track's samples are removed before the
    // track leaves, since the track owns their data.
    CObArray m_samples;
    CPreferences m_prefs;
    CMidiDelay m_midiDelay;
    BYTE m_sampleLengthMode = 1;
    CSongUI* m_songUI = nullptr;
    CSynth* m_synth = nullptr;
    float m_tempo = 120.0f;
    float m_baseTempo = 120.0f;
    int m_ticksPerBeat = 480;
    WORD m_beatsPerBar = 4;
    WORD m_extraLoopBars = 0;
    WORD m_ticksPerQuarter = 0;
    // Set by the first loaded track with a tempo above 0, which gives the mix its tempo. If the
    // first track has 98 BPM and the next 124, the mix stays at 98 and the second track is set to
    // it.
    int m_tempoFixed = 0;
    int m_tempoIsDefault = 1;
    // Works the same way for m_ticksPerQuarter: the first track whose pattern has a positive
    // division decides it.
    int m_divisionTaken = 0;
    int m_playing = 0;
    int m_exporting = 0;
    SHORT m_modeBits = 0;
    int m_waitForTrigger = 0;
    int m_modified = 0;
    int m_documentRead = 0;
    int m_reading = 0;
    DWORD m_currentTick = 0;
    int m_trackLoadFlag = 0;
    // Per-deck values of the track-effect dialogs: int, int, int, float, int.
    LONG m_perDeckDialogValues[5][17];
    // The last sound-file options were accepted without a deck.
    int m_soundFileOptionsWithoutDeck = 0;
    int m_saveTrackEffects = 1;

    // Input stack and transport.
    int m_inputCodes[kInputStackSize] = {};
    int m_inputKinds[kInputStackSize] = {};
    WORD m_inputTop = 0;
    DWORD m_startTick = 0;
    // The largest DWORD, so by default no tick lies beyond the end.
    DWORD m_endTick = 0xFFFFFFFF;
    int m_hadPerformance = 0;
    int m_startCode = 0;
    int m_loopMix = 0;
    int m_suspended = 0;
    int m_stopRequested = 0;
    int m_endTailPending = 0;
    DWORD m_endTailStartTick = 0, m_endTailEndTick = 0;
    int m_endBarPending = 0;
    DWORD m_endBarTick = 0;
    int m_fadeTicks = 1000;
    int m_latchKeyHeld = 0, m_latchKey2Held = 0, m_latchKey3Held = 0;
    int m_holdAllHeld = 0, m_holdAllLatched = 0;
    int m_transposeKeyHeld = 0, m_transposeEnabled = 1;
    int m_lockMode = 0, m_lockModeOn = 0;
    int m_savedTranspose[kDecks] = {};
    SongSnapshot m_holdSnapshot;
    int m_ignoreNextPress = 0;

    // Recording, punch-in, snapshots.
    CSessionState m_recorder;
    CSessionState m_previousState;
    SongSnapshot m_currentState;
    // Allocated by Init and owned by the song; FreeDecks clears each list before deleting it.
    CSessionList* m_sessions[4] = {};
    int m_recordedTake = 0;
    int m_punchArmed = 0;
    // The default range is one bar: 4 beats of 480 ticks are 1920.
    DWORD m_punchIn = 0, m_punchOut = 1920;
    // Has no initializer here; CreateDecks sets each entry to 1, so a punch-in takes in all the
    // decks unless some are switched off.
    int m_punchDecks[kDecks];
    int m_punchAutomation = 1, m_punchScratch = 1, m_punchCrossfader = 1;
    DWORD m_sessionEndTick = 0;
    DWORD m_punchStopTick = 0;
    SongSnapshot m_snapshots[kSnapshots];
    CMemMidiFile* m_renderStream = nullptr;

    // Crossfader and master gain.
    SHORT m_crossfader = 100;
    double m_leftGain = 1.0, m_rightGain = 1.0;
    double m_savedLeftGain = 1.0, m_savedRightGain = 1.0;
    int m_leftTransformer = 0, m_rightTransformer = 0;
    // Gains from a performance are clamped to 0..1 before they arrive.
    double m_masterGain = 1.0;
    int m_assignableController = 224;

    // Values only the document keeps.
    int m_relativePaths = 0;
    // Init copies this from m_prefs.m_loopMixes.
    int m_loopMixesValue = 0;
    WORD m_reservedWord = 0xFFFF;
    DWORD m_reservedDword1 = 0x01000001;
    DWORD m_reservedDword2 = 0xFFFFFFFF;
    BYTE m_reservedByte1 = 0, m_reservedByte2 = 0, m_reservedByte3 = 1;
    float m_reservedFloat = 0.0f;
    BYTE m_reservedByte4 = 80, m_reservedByte5 = 64;
    int m_hasPerformance = 0;
    int m_useSlotPresets = 1;
    WORD m_effectVersion = 1;
    CString m_overdubPath;
    CString m_legacyStrings[2];
    double m_legacyDoubles[4] = {1.0, 1.0, 1.0, 0.0};
    DWORD m_legacyDwords[2] = {0, 0};
    CString m_platterNames[4];

private:
    void CreateDecks();
    // Gives null if the track's parts cannot be created, after deleting the half-made track;
    // InstallParts accepts that null.
    CTrk* NewEmptyTrack(int deck);
    // Only sets pointers and deletes nothing, so the old track must be freed or handed over by the
    // caller. A null track clears all three entries.
    void InstallParts(int deck, CTrk* track);
    // Cuts the total to whole megabytes and adds one, so 63.2 MB counts as 64 and already warns at
    // a limit of 64. The trackMemoryWarned flag in g_SongServices holds back further warnings.
    void CheckTrackMemory();
    void EndDeckVoices(int deck);
    // Counts the placeholders too, so one deck's placeholder cannot be loaded on another deck.
    BOOL HoldsTrack(const CTrk* track) const;
    void PrepareDeck(int deck);
    std::array<CTrk*, kDecks + 1> SavedTracks() const;
    int CopyTracksBesideMix();
    void ApplyOutputGain();
    void FadeEndTail(DWORD tick);
    DWORD RenderLimit() const;
    struct TakeUndo {
        int modified;
        SHORT modeBits;
        bool recording;
    };
    TakeUndo BeginTake() const;
    void UndoTake(const TakeUndo& undo);
    TakeUndo BeginStart(int code, DWORD startTick, DWORD endTick, BOOL loop);
    bool OpenOutput(const TakeUndo& undo);
    void RunClockFrom(DWORD startTick);
    void EndPlaying();
    void PrepareDecks();
    void PrepareTake();
    void PreparePunchTake();
    void FinishTake();
    void ResetFlags();
    void EndOfPlaybackUpkeep();
    void ReadHardwareCrossfader();
    void HandleDeckInput(int deck, int kind, DWORD tick);
    void HandleLatchKey(int code, int kind);
    void HandleHoldAll(int kind);
    void HandleTransposeKey(int kind);
    void HandleRecall(int index, int kind);
    void RestoreHoldSnapshot();
    void ApplyTransposes(bool fromSaved);
    void PlayDeckEvents(int deck, DWORD tick);
    void StartEffectAutomation(DWORD fromTick);
    void MarkTakeStarted();
    void WithDeckCurrent(int deck, const std::function<void()>& action);
    void PlayNoteOn(const BYTE* message, int channel, int deck, DWORD tick, CTrk* track);
    void PlayNoteOff(const BYTE* message, int channel, int deck, DWORD tick);
    void WriteRenderMessage(BYTE status, BYTE data1, BYTE data2, DWORD tick);
    void UpdateTurntables();
    void UpdateBeatDisplay();
    void ResetBeatDisplay();
    void UpdateTrackInfo();
    void SerializeHeader(CArchive& ar, WORD version);
    void SerializeDeck(CArchive& ar, int deck, WORD version);
    void SerializeDeckEffects(CArchive& ar, CTrk* track, WORD version, DWORD extraValue);
    void SerializeSnapshots(CArchive& ar, WORD version);
    void SerializeTail(CArchive& ar, WORD version);
};

// The current song; null before the first New Mix and after shutdown.
extern CSong* g_pSong;
