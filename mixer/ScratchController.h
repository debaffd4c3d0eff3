#pragma once
// The two scratch decks (turntables). Deck 0 is the left side (bus A, the
// decks of tracks 9-16), deck 1 the right side (bus B, tracks 1-8). A
// scratch plays a slice of the side's recent sound (or a sound of the track
// under the deck, or a default scratch sound) forwards or backwards as
// mixer voices on the deck's own track (17, 18), whose pitch follows the hand.
//
// Everything here runs on the user-interface thread; the voices and pitches
// it sets are rendered by the mixer on its own thread.
#include "mfc/Object.h"
#include "mixer/MixerTypes.h"
#include "mixer/ScratchSettings.h"
#include "model/SongSnapshot.h"

class CArchive;
class CSample;
class CSessionList;
class CTrk;

class CScratchController : public CObject {
    DECLARE_SERIAL(CScratchController)
public:
    static constexpr int kDecks = 2;
    // Extra bytes after every buffer: the mixer may look a little past a
    // voice's end.
    static constexpr LONG kBufferRoom = 2048;

    CScratchController();
    ~CScratchController() override;
    CScratchController(const CScratchController&) = delete;
    CScratchController& operator=(const CScratchController&) = delete;

    // ---- settings ----
    void SetFactoryDefaults();
    const ScratchSettings& GetSettings() const { return m_settings; }
    // Replaces the settings (the settings dialog); the caller re-allocates.
    void SetSettings(const ScratchSettings& settings) { m_settings = settings; }
    // A setting event's setting; an unknown id or a value the controller
    // cannot work with changes nothing.
    void SetSetting(int id, LONG value) { m_settings.SetById(id, value); }
    void SetRealSetting(int id, double value) { m_settings.SetRealById(id, value); }
    void SetScratchVolume(SHORT volume);
    SHORT GetScratchVolume() const { return m_settings.scratchVolume; }
    // The .scratch file.
    void Serialize(CArchive& ar) override;

    // ---- buffers ----
    // Re-made when the tempo changes (0 when unchanged, else AllocateBuffers'),
    // then the default scratch sounds are reloaded.
    SHORT SetTempo(float bpm);
    // 0, or -1 after message 1026 (every gesture then does nothing).
    SHORT AllocateBuffers(float bpm);
    BOOL AreBuffersReady() const { return m_ready; }
    LONG GetBufferSamples() const { return m_samples; }
    float GetTempo() const { return m_tempo; }
    // A sound file as the deck's default scratch sound; 1 when loaded.
    int LoadScratchSound(SHORT deck, const char* path, float tempo);
    // Puts a sample into the deck's capture set (FillFromSample) or its
    // default-sound set (FillSoundBuffers); 0 without a sample, else 1.
    int FillFromSample(int deck, const CSample* sample);
    int FillSoundBuffers(int deck, const CSample* sample);
    void CaptureLeftRing() { CaptureRing(0); }
    void CaptureRightRing() { CaptureRing(1); }
    // Writes each deck's forward left buffer as raw 16-bit samples to
    // folder + "LTLeft.pcm" and folder + "RTLeft.pcm".
    void DumpBuffers(const char* folder) const;

    // ---- scratch motion ----
    // Begins scratching; the platter position (0..1), 0.0 when nothing started.
    double StartScratch(CTrk* track, SHORT deck, DWORD time, SHORT direction);
    // position: platter position 0..1 of the buffer, negative moving backwards.
    void Move(SHORT deck, DWORD time, double position);
    void Grab(SHORT deck, DWORD time);
    void Release(SHORT deck, DWORD time);
    void CutOn(SHORT deck, DWORD time);
    void CutOff(SHORT deck, DWORD time);
    // The deck's pitch as a percentage of the maximum pitch: 0 when not
    // scratching, else at least 1, negative while moving backwards.
    SHORT GetScratchSpeed(SHORT deck) const;
    BOOL IsScratching(int deck) const { return m_decks[DeckIndex(deck)].scratching; }
    // Whether the deck's next scratch plays its default scratch sound (the
    // rooms choose it when the track under the deck is not playing).
    void SetUseDefaultSound(int deck, BOOL use) { m_decks[DeckIndex(deck)].usesDefaultSound = use; }

    // ---- setting and gesture events ----
    // Puts setting events of ids 0-8 at the time into the list, then records
    // every gesture into it until EndEventRecording.
    void BeginEventRecording(CSessionList* list, DWORD time);
    void EndEventRecording();
    CSessionList* GetRecordingList() const { return m_recording; }

    // ---- what the screens and tests read ----
    struct DeckState {
        double platter = 0.0;       // 0..1 over the buffer being played
        LONG pitchTarget = 65536;
        LONG pitchIncrement = 65;
        LONG pitchStart = 16384;
        DWORD lastTime = 0;
        LONG lastTarget = 0;
        SHORT voiceDirection = 0;   // 1 forward voices, -1 reversed voices, 0 none
        SHORT startDirection = 1;
        BOOL movingBackwards = 0;
        BOOL scratching = 0;
        BOOL grabbed = 0;
        BOOL forcedForward = 0;
        BOOL usesDefaultSound = 0;
    };
    const DeckState& GetDeckState(int deck) const { return m_decks[DeckIndex(deck)]; }
    const MixerPlayDescriptor& GetDescriptor(int deck, int voice) const { return m_descriptors[DeckIndex(deck)][voice & 3]; }
    // Buffer b of a deck's capture set (0 forward left, 1 forward right, 2
    // reversed left, 3 reversed right) or, with defaults, its default-sound set.
    const SHORT* GetBuffer(int deck, int b, bool defaults = false) const;
    LONG GetLastStartPosition() const { return m_lastStart; }
    LONG GetLastPosition() const { return m_lastPosition; }
    LONG GetLastPitch() const { return m_lastPitch; }
    LONG GetLoudestIndex() const { return m_loudest; }
    BOOL IsCutOn() const { return m_cut; }

private:
    enum Voice { kForwardLeft = 0, kForwardRight = 1, kReversedLeft = 2, kReversedRight = 3 };
    static int DeckIndex(int deck) { return deck < 0 ? 1 : (deck > 1 ? 0 : deck); }
    LONG Track(int deck) const { return m_settings.baseTrack + deck; }
    double SamplesPerTick() const { return 44100.0 / (8.0 * m_tempo); }

    // Buffers.
    void ReleaseBuffers();
    // Ends the deck's voices at once (released ones too) and returns once no
    // pass renders them: its buffers may then be rewritten or freed.
    void KillDeckVoices(int deck);
    void BuildDescriptors(int deck, LONG position);
    SHORT* Buffer(int deck, int b, bool defaults) const { return m_buffers[deck][defaults ? 1 : 0][b]; }
    void ReverseInto(int deck, bool defaults);
    void CaptureRing(int deck);
    int FillSet(int deck, bool defaults, const CSample* sample);

    // Motion.
    const CSample* PickSample(CTrk& track, DWORD time) const;
    double StartVoices(int deck, DWORD time, SHORT direction);
    LONG StartIndex(int deck, DWORD time, bool backwards);
    void MuteSide(int deck);
    void RecallSide(int deck);
    void PlayVoices(int deck, bool reversed);
    void RestartVoices(int deck, int direction, LONG index, double platter);
    void FollowHand(int deck, double platter, DWORD time);
    void Record(WORD type, int deck, DWORD time, WORD word, double value = 0.0);

    ScratchSettings m_settings;
    float m_tempo = 0.0f;
    BOOL m_ready = 0;
    LONG m_samples = 0;          // N: samples per buffer and channel
    LONG m_bytes = 0;
    // [deck][0 capture, 1 default sound][voice], each m_bytes + kBufferRoom.
    SHORT* m_buffers[kDecks][2][4] = {};
    SHORT* m_staging[kDecks] = {};  // interleaved ring reads, 2 x m_bytes
    MixerPlayDescriptor m_descriptors[kDecks][4] = {};
    DeckState m_decks[kDecks];
    LONG m_loudest = 0;
    LONG m_lastStart = 0;
    LONG m_lastPosition = 0;
    LONG m_lastPitch = 0;
    BOOL m_cut = 0;
    CSessionList* m_recording = nullptr;
    SongSnapshot m_snapshots[kDecks];
};

extern CScratchController g_ScratchController;

// Loads the default scratch sounds the preferences name into sides 0 (left)
// and 1 (right) at 120 BPM; an empty name leaves its side as it is. Returns
// the right side's result.
int LoadDefaultScratchSamples();
// What SetTempo calls after the buffers are re-made: LoadDefaultScratchSamples
// once start-up has connected it (it reaches the song's decks, which a
// program of the controller alone does not link). Unset: nothing.
extern int (*g_pfnLoadDefaultScratchSamples)();
