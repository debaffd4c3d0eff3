#pragma once
// One PCM sound of a track, mapped to a range of keys of one synthesizer
// channel. It owns a data block (a 300-byte header, then 16-bit PCM), keeps
// the voices it started, turns notes into mixer voices, re-tunes itself for
// a key, and stores itself inside track files. Samples and their blocks come
// from the current pool (g_pCurrentPool).
#include <vector>

#include "mfc/Object.h"
#include "mfc/String.h"
#include "mixer/MixerTypes.h"
#include "mixer/VGlobal.h"
#include "model/TrackPool.h"

class CArchive;

// The data block: byte offsets of its header fields.
namespace SampleBlock {
constexpr DWORD kPcmOffset = 0;     // where the PCM starts, counted from the block
constexpr DWORD kPcmBytes = 16;     // PCM length in bytes
constexpr DWORD kLevels = 48;       // two 16-bit levels
constexpr DWORD kRate = 56;         // playback rate in Hz
constexpr DWORD kBits = 60;
constexpr DWORD kChannels = 64;
constexpr DWORD kUnsigned = 68;     // 0x8000 for unsigned 8-bit data
constexpr DWORD kPanPosition = 72;  // 0..65535
constexpr DWORD kImage = 256;       // a whole-file read places the file here
constexpr DWORD kPcm = 300;         // the PCM of a canonical block
// Zeroed room after the PCM of every block the sample allocates: the mixer
// may look a little past a voice's end.
constexpr DWORD kRoom = 192;
}  // namespace SampleBlock

// The highest base rate a stored sample may name: far above any sound
// file's rate, and low enough that the pitch arithmetic over it stays within
// 32 bits. A stored base rate beyond it is damage.
constexpr DWORD kHighestSampleRate = 1000000;

class CSample : public CObject {
    DECLARE_SERIAL(CSample)
public:
    static constexpr int kVoiceSlots = 6;
    static constexpr BYTE kFreeSlot = 0x80;
    static constexpr WORD kMarker = 0xFFFF;

    CSample();
    ~CSample() override;
    CSample(const CSample&) = delete;
    CSample& operator=(const CSample&) = delete;
    DECLARE_POOL_BLOCK_OPERATORS()

    void Serialize(CArchive& ar) override;

    // Notes. Velocity and channel volume are 0..1.
    void Play(BYTE key, DWORD tick, LONG track, double velocity, double channelVolume);
    void Stop(BYTE key, BYTE flag, BYTE channel);
    void ResetVoices();

    // Pitch and time. The tables hold 2^(n/12) and 2^(-n/12).
    void SetPitch(BYTE key, int semitoneOffset, const float* up, const float* down);
    void SetPitchFactor(double factor) { m_pitchFactor = factor; }
    void SetPitchBend(double cents) { m_pitchFactor = 1.0 + cents * 0.00059463; }
    void SetTempo(float bpm, DWORD ticksPerBeat, int halve);
    double GetDuration() const;

    // Level and pan (0..127; a value with bit 7 set counts as 127).
    void SetVolume(BYTE value);
    void SetPan(BYTE value);
    void ApplyBasePan();
    BYTE GetBasePan() const;

    // Data.
    BOOL HasData() const { return m_hasData; }
    BYTE* GetData() const { return m_pPcm; }
    DWORD GetDataSize() const;
    DWORD GetSampleCount() const;
    DWORD GetBlockBytes() const { return m_blockBytes; }
    DWORD GetRate() const;
    DWORD GetBaseRate() const { return m_baseRate; }
    DWORD GetBits() const;
    DWORD GetChannels() const;
    BYTE GetKeyLow() const { return m_keyLow; }
    BYTE GetKeyHigh() const { return m_keyHigh; }
    void SetKeyRange(BYTE low, BYTE high) { m_keyLow = low; m_keyHigh = high; }
    BYTE GetMidiChannel() const { return m_midiChannel; }
    void SetMidiChannel(BYTE channel) { m_midiChannel = channel; }
    BYTE GetSynthChannel() const { return m_synthChannel; }
    void SetSynthChannel(BYTE channel) { m_synthChannel = channel; }

    // Edits.
    void ScaleSamples(double factor);
    void FadeOutTail(DWORD n);
    // A new sample from the current pool with this one's settings and the
    // given PCM (null: this one's). With adopt, the buffer becomes the new
    // block (its PCM at byte 300, size bytes long): a TakePoolBlock block of
    // at least 300 + size bytes plus the room.
    CSample* Clone(BYTE* data, DWORD size, BOOL adopt) const;
    // Writes the PCM as a RIFF WAVE file at the sample's rate and channel
    // count; 0, or -1 after the failing step was reported.
    int WriteWav(const char* path) const;
    // 0 loaded; -1 no room in the pool; -2 the file cannot be opened; -3 the
    // file holds no usable data or its conversion failed.
    int LoadWav(const char* path);
    // Where LoadWav writes files it has to convert first.
    static void SetConversionPath(const char* path);

    // Takes a block from the current pool (size bytes plus the zeroed room);
    // the PCM starts at PcmAt and is bytes long. False when the pool is full.
    BOOL AllocateBlock(DWORD size);
    // Gives the sample a block holding count 16-bit mono samples at rate,
    // with the settings of a freshly loaded WAV file.
    BOOL SetPcm16(const SHORT* samples, DWORD count, DWORD rate);
    void SetPcm(DWORD offset, DWORD bytes);
    BYTE* GetBlock() const { return m_pBlock; }
    DWORD GetHeaderDword(DWORD offset) const;
    void SetHeaderDword(DWORD offset, DWORD value);

    // Import log of a sample loaded from a sound file (the wave-built
    // class keeps it); the plain sample has none.
    virtual void AppendToLog(const char* text) { (void)text; }

    // One started voice. A note of a stereo sample takes a slot for its left
    // voice and, when one started and a slot was free, one for its right
    // voice: the left slot names it, so a stop ends one note's voices
    // together and never a voice of another note of the same key.
    static constexpr signed char kNoPartner = -1;
    static constexpr signed char kRightVoice = -2;
    struct VoiceSlot {
        BYTE key;
        MixerVoiceHandle handle;
        signed char partner = kNoPartner;  // the right voice's slot, or kRightVoice
    };

    // Settings (public like the record they mirror; the track and the
    // synthesizer read and write them directly).
    DWORD m_baseRate = 0;
    WORD m_activeVoices = 0;
    VoiceSlot m_slots[kVoiceSlots];
    WORD m_fineTune = 63;
    BYTE m_midiChannel = 0;
    BYTE m_synthChannel = 0;
    BYTE m_pan = 64;
    BYTE m_volume = 127;
    BYTE m_keyLow = 0;
    BYTE m_keyHigh = 127;
    BYTE m_reservedByte = 0;
    BYTE m_basePan = 99;
    DWORD m_reservedWord = 0;
    BYTE m_rootKey = 60;
    BYTE m_keyTracking = 0;
    char m_name[80] = {};
    char m_source[80] = {};
    DWORD m_playTicks = 0;
    DWORD m_basePlayTicks = 0;
    BYTE m_scramble = 0;
    WORD m_marker = kMarker;
    WORD m_reservedWords[2] = {0, 0};
    SHORT m_velocityGain = 0;
    SHORT m_channelGain = 0;
    SHORT m_panLevel = 0;
    BOOL m_beatSync = 0;
    DWORD m_loopTicks = 0;
    float m_tempo = 0.0f;
    double m_pitchFactor = 1.0;
    BOOL m_stereo = 0;
    CSample* m_pPartner = nullptr;  // not owned

protected:
    void FreeBlock();
    void SetWaveDefaults(const char* path);
    void CopySettingsTo(CSample& other) const;
    void StoreRecord(CArchive& ar);
    void LoadRecord(CArchive& ar);
    int UseImage(const std::vector<BYTE>& image, const char* path);

    BYTE* m_pBlock = nullptr;
    DWORD m_blockBytes = 0;
    BYTE* m_pPcm = nullptr;
    BOOL m_hasData = 0;

private:
    // The first free slot takes the voice (null when none is free).
    VoiceSlot* TakeSlot(BYTE key, MixerVoiceHandle handle, signed char partner);
    void FreeSlot(VoiceSlot& slot, BYTE flag, BYTE channel);
};

// Rotations of the scrambled sample store: byte i turns left by
// kSampleScramble[i % 4] bits on storing and back on loading.
constexpr int kSampleScramble[4] = {3, 5, 1, 6};
void ScrambleSampleBytes(BYTE* bytes, DWORD count);
void UnscrambleSampleBytes(BYTE* bytes, DWORD count);
