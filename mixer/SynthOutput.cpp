// The synthesizer drives the output: open, close, test and pump the sound
// card through the mixer's output dispatch (Windows only).
#include <windows.h>

#include "mixer/EffectChain.h"
#include "mixer/MixerApi.h"
#include "mixer/RealTimeDSPPresets.h"
#include "mixer/Synth.h"
#include "model/PerformanceSwitches.h"
#include "model/Song.h"
#include "model/TrkMessages.h"

namespace {

const PerformanceSwitches& Settings() { return g_PerformanceSwitches; }

}  // namespace

// Uses m_bufferBlocks, so SetFillParams has to run first, as both callers here do.
void CSynth::SetOutputType(MixerType type)
{
    SetMixerType(type);
    // Both flags drop first, so a type that is neither waveOut nor ASIO leaves Pump on the
    // DirectSound path.
    m_waveMode = m_timedPump = 0;
    if (type == MIXER_TYPE_WAVEOUT) {
        WAVE_SetMixerParams(Settings().outputDevice, m_bufferBlocks, m_bufferBlocks, 0);
        m_waveMode = 1;
    } else if (type == MIXER_TYPE_ASIO) {
        ASIO_SetMixerParams(Settings().outputDevice, m_bufferBlocks, 0, 0);
        m_timedPump = 1;
    }
}

void CSynth::ReopenMixer()
{
    MixerClose();
    ResetLoadStats();
    MixerOpen(Settings().maxVoices, Settings().highSampleRate ? 44100 : 22050);
    if (MixerError() > 256)
        ShowTrackMessage(437);
    if (Settings().useMmx)
        MixerEnableMMX();
    else
        MixerDisableMMX();
}

int CSynth::OpenSoundCard()
{
    // The setting fillMin lands in m_maxBlocks, fillNormal in m_leadBlocks and fillMax in
    // m_bufferBlocks.
    SetFillParams(Settings().fillMin, Settings().fillNormal, Settings().fillMax);
    SetOutputType(static_cast<MixerType>(Settings().outputType));
    // -1 means no pump yet: PumpAsio then asks for m_leadBlocks instead of measuring a time.
    m_lastPumpTime = -1;
    m_fillLog.clear();
    ResetLoadStats();

    MixerInitRealTimeDSP();
    if (g_pDSPPresets) {
        g_pDSPPresets->SelectPreset(g_pDSPPresets->GetCurrentIndex());
        g_pDSPPresets->SetTempo(g_pSong ? g_pSong->CSong::GetTempo() : 120.0f);
        g_pDSPPresets->ApplyCurrent();
    }

    m_cardOpen = 1;
    MixerOpenDS(m_window);
    Sleep(10);
    const LONG error = MixerError();
    // Codes up to 256 do not count as failures; CloseSoundCard also takes back the m_cardOpen set
    // above.
    if (error >= 257) {
        ReportMixerError(error);
        CloseSoundCard();
        return 0;
    }
    MixerFillDS(20, 20);
    return 1;
}

// Leaves m_cardOpen alone, but the fill parameters and output type it sets stay in force. The
// error is read before closing, so it tells of the open.
BOOL CSynth::TestSoundCard()
{
    SetFillParams(Settings().fillMin, Settings().fillNormal, Settings().fillMax);
    SetOutputType(static_cast<MixerType>(Settings().outputType));
    MixerOpenDS(m_window);
    const LONG error = MixerError();
    MixerCloseDS();
    return error < 257;
}

void CSynth::CloseSoundCard()
{
    MixerCloseDS();
    m_cardOpen = 0;
}

// An error closes the card, so later calls return 0 at the first test until it is opened again.
LONG CSynth::Fill(LONG maxBlocks, LONG leadBlocks)
{
    if (m_waveMode || !m_cardOpen)
        return 0;
    const LONG blocks = MixerFillDS(maxBlocks, leadBlocks);
    const LONG error = MixerError();
    if (error > 256) {
        ReportMixerError(error);
        CloseSoundCard();
    }
    return blocks;
}

LONG CSynth::PumpDirectSound() { return Fill(m_maxBlocks, m_leadBlocks); }

LONG CSynth::FillBuffer() { return Fill(m_bufferBlocks, m_bufferBlocks); }

void CSynth::PumpAsio()
{
    if (!m_timedPump)
        return;
    const DWORD now = SynthMilliseconds();
    DWORD elapsed, interval;
    if (m_lastPumpTime == -1) {
        elapsed = m_leadBlocks;
        interval = 0;
    } else {
        // The unsigned subtraction stays right when the millisecond counter wraps. The result then
        // serves as the number of blocks to ask for.
        elapsed = interval = static_cast<WORD>(now - static_cast<DWORD>(m_lastPumpTime));
    }
    // Returning before the time stamp is stored lets short waits add up: with m_maxBlocks at 20,
    // calls 8 ms apart return at 8 and 16 and fill at 24.
    if (elapsed < m_maxBlocks || !m_cardOpen)
        return;
    const LONG blocks = MixerFillDS(static_cast<LONG>(elapsed), m_bufferBlocks);
    // Packs interval, elapsed and blocks from bits 0, 8 and 16: 20, 20 and 20 give 1315860. The
    // constructor reserved kFillLogSize entries, so this does not reallocate.
    if (m_fillLog.size() < kFillLogSize)
        m_fillLog.push_back(interval + elapsed * 256 + static_cast<DWORD>(blocks) * 65536);
    m_lastPumpTime = static_cast<LONG>(now);
    const LONG error = MixerError();
    if (error > 256) {
        ReportMixerError(error);
        CloseSoundCard();
    }
}

void CSynth::Pump()
{
    if (m_waveMode)
        return;
    if (m_timedPump)
        PumpAsio();
    else
        PumpDirectSound();
}

// Differs from Pump only for DirectSound, where it asks for m_bufferBlocks; the timed path is the
// same.
void CSynth::PumpFull()
{
    if (m_waveMode)
        return;
    if (m_timedPump)
        PumpAsio();
    else
        FillBuffer();
}

void CSynth::ReportMixerError(LONG code)
{
    if (code == MIXER_DS_SETUP_FAILED)
        ShowTrackMessage(726);
    else
        ShowTrackMessageArg(391, static_cast<int>(code));
}
