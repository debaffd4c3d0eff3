#pragma once
// One loaded track: the object behind a .trk file and behind every deck of
// the song. It owns a trigger part, an accompaniment, a phrase player for
// preview, its key-mapped samples and its playback settings, the options it
// was loaded with, and a store of the offline effects rendered into it. A
// track may own a pool of its own: its parts and samples then live there,
// and it makes that pool current while it loads, clones, splits or builds
// itself.
#include <atomic>
#include <functional>

#include "mfc/Arrays.h"
#include "mfc/Object.h"
#include "mfc/String.h"
#include "model/DirectionTrack.h"
#include "model/Track.h"
#include "model/TrackPool.h"

class CArchive;
class CSample;
class CSynth;
class CVGlobal;

// One offline effect as the track stores it: a type and six parameters,
// each with value, unit, minimum, maximum and control kind.
struct TrackEffectSlot {
    WORD type = 0;
    CString name;
    double values[6] = {};
    double units[6] = {};
    double minimums[6] = {};
    double maximums[6] = {};
    double kinds[6] = {};
};

// Renders one stored effect into a track at a tempo; false when it failed.
// The offline effects install it (they own the effect objects).
using TrackEffectRenderer = std::function<bool(const TrackEffectSlot& effect, class CTrk& track, float tempo)>;
void SetTrackEffectRenderer(TrackEffectRenderer renderer);
const TrackEffectRenderer& GetTrackEffectRenderer();
// Saves a track at its path (the shell's save-track command); the effect
// store calls it after rendering a slot into a numbered file.
using TrackSaver = std::function<void(class CTrk& track)>;
void SetTrackSaver(TrackSaver saver);

class CTrk : public CObject {
    DECLARE_SERIAL(CTrk)
public:
    DECLARE_POOL_BLOCK_OPERATORS()

    static constexpr WORD kFileVersion = 8;
    static constexpr int kEffectValues = 256;
    static constexpr int kEffectTypes = 25;
    static constexpr int kEffectSlots = 8;
    static constexpr int kEffectSlotValues = 30;
    static constexpr int kEffectNames = 23;

    CTrk();
    ~CTrk() override;
    CTrk(const CTrk&) = delete;
    CTrk& operator=(const CTrk&) = delete;

    // Construction and memory.
    void SetDefaults();
    void DeleteContents();
    void SetPool(CVGlobal* pool) { m_pPool = pool; }
    CVGlobal* GetPool() const { return m_pPool; }
    void ReplacePool(CVGlobal* pool);
    void UseSharedPool() { m_ownsPool = 0; }
    BOOL OwnsPool() const { return m_ownsPool; }
    CTrk* Clone();
    int CreateEmpty(DWORD poolBytes);
    DWORD GetPoolSize(double scale) const;
    DWORD GetPoolSizeFor(const CTrk& other) const;

    // The .trk record.
    void Serialize(CArchive& ar) override;
    void SerializeWithSamples(CArchive& ar, CTrk& other);
    WORD GetFileVersion() const { return m_fileVersion; }
    void SetFileVersion(WORD version) { m_fileVersion = version; }
    DWORD GetStoredPoolBytes() const { return m_poolBytes; }

    // Deck state (on the trigger part's state word; its loaded bit is the
    // one record of whether the track holds content).
    void Trigger();
    void Resume();
    void Stop();
    void PressKey();
    void ReleaseKey();
    void Latch();
    void Unlatch();
    void Suspend();
    void EndSuspend();
    void MarkTransposed();
    void ResetState();
    void SetLoaded();
    void ClearLoaded();
    void Select();
    void Deselect();
    WORD GetStateWord();
    BOOL IsPlaying() const;
    BOOL IsLatched() const;
    BOOL IsSuspended() const;
    BOOL IsTransposed() const;
    BOOL IsLoaded() const;
    BOOL IsSelected() const;
    BOOL IsKeyHeld() const;
    BOOL IsEmpty() const { return !IsLoaded(); }
    void SetLatch();

    // Settings.
    void SetDeck(int deck);
    WORD GetDeck() const { return m_deck; }
    void SetMidiChannel(int channel);
    void SetLevel(BYTE level);
    void SetTrackVolume(BYTE volume);
    void SetVolume(BYTE volume);
    BYTE GetVolume() const { return m_volume; }
    BYTE GetLevel() const { return m_level; }
    void SetPan(BYTE pan);
    BYTE GetPan() const { return m_pan; }
    void SetAutoPanStep(int step);
    int GetAutoPanStep() const { return m_autoPanStep; }
    void StepAutoPan();
    void SetRandomPitchRange(int low, int high);
    int GetRandomPitchLow() const { return m_randomPitchLow; }
    int GetRandomPitchHigh() const { return m_randomPitchHigh; }
    void PickRandomPitch();
    void SetTranspose(SHORT semitones) { m_transpose = semitones; }
    SHORT GetTranspose() const { return m_transpose; }
    void SetSwing(WORD swing);
    WORD GetSwing() const { return m_swing; }
    void SetTimeOffset(LONG ticks);
    LONG GetTimeOffset() const { return m_timeOffset; }
    void SetTempo(float bpm);
    float GetTempo() const { return m_tempo; }
    float GetTicksPerMillisecond() const { return m_ticksPerMs; }
    LONG GetTicksPerMillisecond88() const { return m_ticksPerMs88; }
    void UpdateSampleLengths();
    void SetBeatSync(BOOL on, float tempo);
    double GetPitchSemitones() const { return RatioToSemitones(m_appliedPitchRatio); }
    static double RatioToSemitones(double ratio);
    void ScaleSamples(double factor);
    void Unmute() { m_audible = 1; }
    void Mute() { m_audible = 0; }
    BOOL IsAudible() const { return m_audible; }
    void SetSoloMode() { m_soloMode = 1; }
    void ClearSoloMode() { m_soloMode = 0; }
    BOOL IsSoloMode() const { return m_soloMode; }
    void SetSolo() { m_soloed = 1; }
    void ClearSolo() { m_soloed = 0; }
    BOOL IsSolo() const { return m_soloed; }
    void SetSynth(CSynth* synth) { m_pSynth = synth; }
    // The synthesizer the track plays through: its own, else the studio's.
    CSynth* Synth() const;

    // Names and lists.
    void SetPathName(const CString& path);
    void SetTitle(const CString& title);
    const CString& GetPathName() const { return m_path; }
    const CString& GetTitle() const { return m_title; }
    const CString& GetFileName() const { return m_fileName; }
    const CString& GetFolder() const { return m_folder; }
    void AddSamplesToList(CObArray& list) const;
    void RemoveSamplesFromList(CObArray& list) const;

    // Effect store.
    void ClearEffects();
    BOOL HasEffects() const;
    int AddEffect(const TrackEffectSlot& effect);
    int GetEffect(int slot, TrackEffectSlot& effect);
    int ApplyEffects(float tempo, const CString& folder, int start);
    void CopyEffectsTo(CTrk& other) const;
    double GetEffectValue(int i) const { return m_effectValues[i]; }
    void SetEffectValue(int i, double value) { m_effectValues[i] = value; }
    WORD GetEffectType(int i) const { return m_effectTypes[i]; }
    void SetEffectType(int i, WORD type) { m_effectTypes[i] = type; }
    int GetEffectCount() const { return m_effectCount; }
    CStringArray& GetEffectNames() { return m_effectNames; }

    // Built from a WAV file.
    int CreateFromWave(const char* path, WORD beats, BOOL showErrors);
    int CreateFromWaveAtTempo(const char* path, float tempo, BOOL showErrors);
    static int SplitStereoFile(const char* input, const char* left, const char* right);
    int MakeSamplePattern();

    // Pattern edits, key remapping, splitting.
    short GetLoopBeats() const;
    void SetLoopBeats(WORD beats);
    BYTE RemapSampleKeys(BYTE firstKey);
    int SplitNotesIntoSamples(DWORD endTick);
    // Each note has its own sample (after a split, or one stored so).
    BOOL AreNotesSplit() const { return m_split; }
    // A render that rewrites the patterns unties the notes from their samples.
    void SetNotesSplit(BOOL split) { m_split = split; }
    DWORD EstimateSplitBytes(CTrack* part, DWORD endTick);
    CMemMidiFile* BuildSplitPattern(CMemMidiFile* source, DWORD endTick, CObArray& samples, int firstKey);
    int SaveSampleAsWave(const char* path, int index);

    // Preview playback (Windows: it drives the output).
    void BeginPreview(float tempo);
    int PreviewTick();
    void StopPreview() { m_previewRunning = 0; }
    DWORD GetClockTick() const;
    void PlayTriggerPart(DWORD tick);
    void PlayPhrasePart(DWORD tick);
    void SendToSynth(const BYTE* buffer, short length, DWORD tick);
    void SetPreviewFill(LONG blocksPerFill, LONG leadBlocks) { m_previewFill[0] = blocksPerFill; m_previewFill[1] = leadBlocks; }
    LONG GetPreviewFill(int i) const { return m_previewFill[i & 1]; }

    // Parts and samples.
    // Takes over a trigger part and an accompaniment made in the current
    // pool (the track's own parts go); an old mix's decks become tracks so.
    void TakeParts(CDirectionTrack* trigger, CTrack* accompaniment);
    CTrack* GetAccompaniment() const { return m_pAccompaniment; }
    CDirectionTrack* GetTriggerPart() const { return m_pTrigger; }
    CObArray& GetSamples() { return m_samples; }
    // Every path that frees samples of this track calls this first: the
    // synthesizer's key map and voices let go of them.
    void ForgetSamples(const CObArray& samples) const;
    CSample* GetSample(int i) const;
    int GetSampleCount() const { return m_samples.GetSize(); }
    const CString& GetInformation() const { return m_information; }
    void SetInformation(const CString& text) { m_information = text; }
    void SetScrambleOnStore(BOOL on) { m_scrambleOnStore = on; }
    CString& GetImportLog() { return m_importLog; }
    BOOL IsMadeFromWave() const { return m_madeFromWave; }
    double GetVelocityFactor() const { return m_velocityFactor; }

    // Load options (option 3: pitch factor, option 4: time factor), 0-based.
    static constexpr int kLoadOptions = 4;
    double GetLoadOption(int i) const { return m_loadOptions[i]; }
    void SetLoadOption(int i, double value) { m_loadOptions[i] = value; }
    // Load flags: 1 beat sync, 2 stored only, 3 auto pitch, 4 auto time (0-based).
    int GetLoadFlag(int i) const { return m_loadFlags[i]; }
    void SetLoadFlag(int i, int value) { m_loadFlags[i] = value; }
    // The pitch and time ratios rendered into the samples when it was loaded.
    double GetAppliedPitchRatio() const { return m_appliedPitchRatio; }
    double GetAppliedTimeRatio() const { return m_appliedTimeRatio; }
    void SetAppliedRatios(double pitch, double time)
    {
        m_appliedPitchRatio = pitch;
        m_appliedTimeRatio = time;
    }
    // The file it was loaded from, kept when it is saved under another name.
    const CString& GetOriginalPath() const { return m_originalPath; }
    void SetOriginalPath(const CString& path) { m_originalPath = path; }
    // The sample format the track was built at.
    WORD GetSampleRate() const { return m_sampleRate; }
    WORD GetSampleBits() const { return m_sampleBits; }
    void SetSampleFormat(WORD bits, WORD rate)
    {
        m_sampleBits = bits;
        m_sampleRate = rate;
    }
    WORD GetKey() const { return m_key; }
    void SetKey(WORD key) { m_key = key; }

private:
    // Load options (option 3: pitch factor, option 4: time factor).
    double m_loadOptions[4] = {0.0, 1.0, 1.0, 1.0};
    int m_loadFlags[4] = {0, 0, 1, 0};  // flag 1 beat sync, 2 stored only, 3 auto pitch, 4 auto time
    double m_appliedPitchRatio = 1.0;
    double m_appliedTimeRatio = 1.0;
    // The file the track was loaded from (kept when it is saved under another name).
    CString m_originalPath;
    float m_buildTempo = 120.0f;
    float m_sampleTempo = 120.0f;
    WORD m_key = 0;
    WORD m_sampleRate = 44100;
    WORD m_sampleBits = 16;
    WORD m_reserved = 0;
    WORD m_informationPresent = 2;
    BOOL m_effectsApplied = 0;

    void SerializeRecord(CArchive& ar, CObArray& samples);
    void SerializeHeader(CArchive& ar);
    void SerializeSamples(CArchive& ar, CObArray& samples);
    void SerializeInfo(CArchive& ar);
    void StoreHeader(CArchive& ar);
    void LoadHeader(CArchive& ar);
    void CopySettingsTo(CTrk& other) const;
    void InstallEmptyParts();
    void FinishNewTrack();
    // The trigger part while the track is loaded, else none.
    CDirectionTrack* LoadedTrigger() const;
    void DeleteSamples();
    // A track from a sound file: the beats it lasts, or the tempo it plays at.
    struct WaveRequest {
        WORD beats;
        float tempo;
        BOOL atTempo;
        BOOL showErrors;
    };
    // The keys and base pan a side of a stereo file plays on.
    struct WaveSide {
        BYTE key;
        BYTE basePan;
    };
    int BuildFromWave(const char* path, const WaveRequest& request);
    int ProbeWaveFile(const char* path, BOOL showErrors, DWORD* bytes, bool* stereo);
    int MakeWavePool(DWORD bytes, BOOL showErrors);
    int LoadWaveSamples(const char* path, bool stereo, DWORD bytes, const WaveRequest& request);
    int AddWaveSample(const char* file, class CVGlobal& scratch, const WaveRequest& request, const WaveSide* side);
    int InstallWavePattern(const WaveRequest& request);
    void ReportWave(BOOL showErrors, UINT id);
    CVGlobal* NewSplitPool(DWORD endTick);
    bool BuildSplitParts(CVGlobal* pool, DWORD endTick, int triggerNotes, CObArray& made, CDirectionTrack*& trigger,
                         CTrack*& accompaniment);
    static void AbandonSplit(CVGlobal* pool, CTrack* trigger, CTrack* accompaniment, CObArray& made);
    void InstallSplit(CDirectionTrack* trigger, CTrack* accompaniment, CObArray& samples, CVGlobal* pool);

    CVGlobal* m_pPool = nullptr;
    DWORD m_poolBytes = 0;
    BOOL m_ownsPool = 1;
    DWORD m_previewStart = 0;
    float m_ticksPerMs = 0.0f;
    LONG m_ticksPerMs88 = 0;
    CString m_importLog;
    WORD m_fileVersion = kFileVersion;
    LONG m_blocksPlayed = 0;
    float m_tempo = 120.0f;
    DWORD m_ticksPerBeat = 480;
    BYTE m_volume = 75;
    BYTE m_pan = 64;
    CTrack* m_pAccompaniment = nullptr;
    CDirectionTrack* m_pTrigger = nullptr;
    CTrack m_previewPhrase;
    CObArray m_samples;
    CString m_title = "noname";
    CString m_fileName = "unnamed.trk";
    CString m_folder;
    CString m_path;
    CSynth* m_pSynth = nullptr;
    // Written by the thread that stops a preview, read by the preview thread.
    std::atomic<BOOL> m_previewRunning{0};
    SHORT m_transpose = 0;
    WORD m_swing = 50;
    LONG m_timeOffset = 0;
    double m_effectValues[kEffectValues] = {};
    WORD m_effectTypes[kEffectTypes] = {};
    int m_effectCursor = 0;
    int m_effectCount = 0;
    CStringArray m_effectNames;
    BOOL m_madeFromWave = 0;
    int m_autoPanStep = 0;
    int m_randomPitchLow = 0;
    int m_randomPitchHigh = 0;
    CString m_information;
    BOOL m_split = 0;
    DWORD m_splitEndTick = 0;
    BOOL m_soloMode = 0;
    BOOL m_soloed = 0;
    BOOL m_audible = 1;
    double m_volumeGain = 0.75;
    double m_levelGain = 0.75;
    BYTE m_level = 75;
    double m_velocityFactor = 1.0;
    LONG m_previewFill[2] = {32, 64};
    WORD m_deck = 0;
    BOOL m_scrambleOnStore = 0;
};
