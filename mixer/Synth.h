#pragma once
// The studio's one synthesizer: keys of 16 channels (one per deck) mapped to
// samples, note on and off turned into mixer voices, whole channels re-tuned
// and re-levelled, and the output opened, closed and pumped from the
// user-interface thread (and from the track preview thread for notes and
// fills).
//
// The state half (tables, levels, load statistics, fill parameters) is part
// of the mixer library, which the effect bank calls; the halves that play
// samples (SynthNotes.cpp) and drive the output (SynthOutput.cpp) form the
// `synth` library above the track model.
#include <vector>

#include "mfc/Object.h"
#include "mixer/MixerTypes.h"

class CSample;
class CObArray;

class CSynth : public CObject {
    DECLARE_SERIAL(CSynth)
public:
    static constexpr int kChannels = 16;
    static constexpr int kKeys = 128;

    CSynth();

    // Keys and notes.
    void MapSamples(const CObArray& samples);
    // Maps these samples too, on keys no sample holds yet.
    void AddSamples(const CObArray& samples);
    void ResetSampleVoices(const CObArray& samples);
    // Takes these samples out of the key map and ends the voices they
    // started (before they are freed).
    void ForgetSamples(const CObArray& samples);
    // Ends every voice that reads these samples' data and waits out the
    // synthesis pass: what must happen before they are freed, with or
    // without a synthesizer to play them.
    static void EndVoicesReading(const CObArray& samples);
    CSample* GetSample(int channel, int key) const;
    void NoteOn(int channel, BYTE key, double velocity, double channelVolume, int semitoneOffset, DWORD tick);
    void NoteOff(int channel, BYTE key, BYTE flag);
    void StopAll();
    LONG ActiveVoices();

    // Channel controls (track = mixer track number).
    void SetChannelVolume(LONG track, double volume);
    void SetChannelTranspose(LONG track, int semitones, DWORD baseRate, double cents);
    void SetChannelPitchRatio(LONG track, double ratio, DWORD baseRate, double cents);
    void SetMasterLevel(float level);
    float GetMasterLevel() const { return m_masterLevel; }
    LONG GetMasterLevelValue() const { return m_masterLevelValue; }

    // The processor clock in MHz, measured when the synthesizer is made
    // (the normalised clock of the CPU detection); 0 when it cannot be
    // measured.
    DWORD GetProcessorClock() const { return m_processorClock; }
    static DWORD MeasureProcessorClock();

    // Effects.
    BOOL DSPEnabled();
    void DSPEnable();
    void DSPDisable();

    // Output.
    void SetFillParams(WORD maxBlocks, WORD leadBlocks, WORD bufferBlocks);
    WORD GetMaxBlocks() const { return m_maxBlocks; }
    WORD GetLeadBlocks() const { return m_leadBlocks; }
    WORD GetBufferBlocks() const { return m_bufferBlocks; }
    void SetOutputType(MixerType type);
    void ReopenMixer();
    int OpenSoundCard();
    BOOL TestSoundCard();
    void CloseSoundCard();
    LONG Fill(LONG maxBlocks, LONG leadBlocks);
    LONG PumpDirectSound();
    LONG FillBuffer();
    void PumpAsio();
    void Pump();
    void PumpFull();
    void ReportMixerError(LONG code);
    BOOL IsCardOpen() const { return m_cardOpen; }
    BOOL IsWaveMode() const { return m_waveMode; }
    BOOL IsTimedPump() const { return m_timedPump; }

    // Load statistics (no caller switches the overload check on).
    void ResetLoadStats();
    DWORD GetLoadStartTime() const { return m_loadStartTime; }
    // True while an offline export renders through the mixer.
    BOOL IsExporting() const { return m_exporting; }
    void SetExporting(BOOL exporting) { m_exporting = exporting; }

    // The main window the output opens with (the output type, device,
    // fill sizes, voices, rate and MMX come from the performance switches;
    // the latched decks and the effects' tempo from the loaded mix).
    void SetOutputWindow(MixerWindow window) { m_window = window; }

    const float* UpTable() const { return m_up; }
    const float* DownTable() const { return m_down; }
    // Fill log records: interval + elapsed x 256 + blocks x 65536.
    static constexpr int kFillLogSize = 1000;
    const std::vector<DWORD>& GetFillLog() const { return m_fillLog; }

private:
    DWORD PitchStep(DWORD rate, double cents, DWORD baseRate) const;

    CSample* m_keyMap[kChannels][kKeys] = {};
    float m_up[kKeys];
    float m_down[kKeys];
    float m_masterLevel = 1.0f;
    LONG m_masterLevelValue = 256;
    BOOL m_cardOpen = 0;
    BOOL m_waveMode = 0;
    BOOL m_timedPump = 0;
    LONG m_lastPumpTime = -1;
    WORD m_maxBlocks = 0, m_leadBlocks = 0, m_bufferBlocks = 0;
    DWORD m_processorClock = 0;
    DWORD m_loadStamps[6] = {};
    DWORD m_loadCount = 0;
    DWORD m_overloadCount = 0;
    DWORD m_loadStartTime = 0;
    DWORD m_overloadLimit = 10;
    BOOL m_exporting = 0;
    MixerWindow m_window = nullptr;
    std::vector<DWORD> m_fillLog;  // capacity kFillLogSize, taken up front
};

// Milliseconds of the system clock the synthesizer times its fills with.
DWORD SynthMilliseconds();

extern CSynth* g_pSynth;
