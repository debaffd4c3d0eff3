#pragma once
// The mixer's flat API. The studio exports these functions by their plain
// names (mixer/Mixer.def); only the studio itself calls them. On Windows they
// use the stdcall convention.
#include "mixer/MixerTypes.h"

#ifdef _WIN32
#define MIXERAPI __stdcall
#else
#define MIXERAPI
#endif

extern "C" {

// Voice mixer (mixer/VoiceMixer.cpp).
LONG MIXERAPI MixerError();
LONG MIXERAPI MixerActiveVoices();
void MIXERAPI MixerOpen(LONG voices, LONG rate);
void MIXERAPI MixerClose();
void MIXERAPI MixerEnableMMX();
void MIXERAPI MixerDisableMMX();
LONG MIXERAPI MixerLeftPeak();
LONG MIXERAPI MixerRightPeak();
void MIXERAPI MixerForceSetPeaks(LONG left, LONG right);
MixerVoiceHandle MIXERAPI MixerPlaySample(const MixerPlayDescriptor* descriptor, LONG track);
LONG MIXERAPI MixerStopSample(LONG handle, LONG track);
LONG MIXERAPI MixerKillSample(LONG handle, LONG track);
LONG MIXERAPI MixerGetSamplePosition(LONG handle, LONG track);
void MIXERAPI MixerUpdateSamplePitch(LONG handle, LONG track, DWORD step);
void MIXERAPI MixerUpdateSampleGainExt(LONG handle, LONG track, LONG gain);
void MIXERAPI MixerUpdateChannelGainExt(LONG handle, LONG track, LONG gain);
void MIXERAPI MixerUpdateGainExtRatio(LONG handle, LONG track, double ratio);
void MIXERAPI MixerUpdateSamplePanExt(LONG handle, LONG track, LONG pan);
void MIXERAPI MixerSetMasterGain(double gain);

// Two-bus block render (mixer/BlockRender.cpp).
void MIXERAPI MixerForceSetFader(double gainA, double gainB);
void MIXERAPI MixerSetLeftFader(double gain);
void MIXERAPI MixerSetRightFader(double gain);

// Scratch pitch control (mixer/ScratchPitch.cpp). Deck 0 plays on track 17,
// deck 1 on track 18.
void MIXERAPI MixerGetScratchMinMax(LONG* minimum, LONG* maximum);
void MIXERAPI MixerSetScratchMinMax(LONG minimum, LONG maximum);
void MIXERAPI MixerSetScratchPitchIncrement(LONG step, SHORT deck);
LONG MIXERAPI MixerGetScratchPitch(SHORT deck);
void MIXERAPI MixerSetScratchPitch(LONG pitch, SHORT deck);
void MIXERAPI MixerSetScratchPitchTarget(LONG pitch, SHORT deck);
void MIXERAPI MixerIncrementPitch();

// Offline rendering without an output (mixer/BlockRender.cpp,
// mixer/SynthesisLoops.cpp).
void MIXERAPI MixerSynthesizeBlock(SHORT* block);
void MIXERAPI MixerSynthesize16Tracks(SHORT* buffer, LONG samplesPerTrack);

// Output type dispatch and the outputs (DirectSound, waveOut, ASIO).
MixerType MIXERAPI GetMixerType();
void MIXERAPI SetMixerType(LONG type);
LONG MIXERAPI MixerCPUUsage();
void MIXERAPI MixerOpenDS(MixerWindow window);
void MIXERAPI MixerCloseDS();
LONG MIXERAPI MixerFillDS(LONG maxBlocks, LONG leadBlocks);
void MIXERAPI DS_MixerOpenDSSecondary(MixerWindow window);
void MIXERAPI DS_MixerOpenDS(MixerWindow window);
void MIXERAPI DS_MixerCloseDS();
LONG MIXERAPI MixerIsDSSoftwareEmulation(MixerWindow window);
LONG MIXERAPI DS_MixerFillDSSecondary(LONG maxBlocks, LONG leadBlocks);
LONG MIXERAPI DS_MixerFillDS(LONG maxBlocks, LONG leadBlocks);
void MIXERAPI WAVE_SetMixerParams(LONG device, LONG blocks, LONG refillBlocks, LONG spare);
void MIXERAPI WAVE_MixerOpenDS(MixerWindow window);
void MIXERAPI WAVE_MixerCloseDS();
LONG MIXERAPI WAVE_MixerFillDS(LONG blocks, LONG ignored);
LONG MIXERAPI GetBogusBufferCount();
void MIXERAPI ASIO_SetMixerParams(LONG driver, LONG blocks, LONG refillBlocks, LONG circular);
void MIXERAPI ASIO_MixerOpenDS(MixerWindow window);
void MIXERAPI ASIO_MixerCloseDS();
LONG MIXERAPI ASIO_MixerFillDS(LONG ignored1, LONG ignored2);
LONG MIXERAPI ASIO_MixerFillCircular(LONG blocks, LONG ignored);

}  // extern "C"
