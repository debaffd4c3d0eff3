#pragma once
// Real-time effect chain of the mixer (the SWEV effects), the data fork and
// the scratch rings. Every rendered block of 128 interleaved 16-bit samples
// goes through MixerProcessBuffer; the effect classes (CRealTimeDSP and
// friends) drive the chain through the setters below. All functions are
// exported by name and return their error codes directly (none of them sets
// the mixer's last error).
#include "mfc/WinTypes.h"

#ifndef MIXERAPI
#ifdef _WIN32
#define MIXERAPI __stdcall
#else
#define MIXERAPI
#endif
#endif

// Effect ids a slot can run.
enum EffectType : short {
    kEffectNone = 0,
    kEffectFlange = 3,
    kEffectDelay = 4,
    kEffectReverb = 5,
    kEffectLowPass = 11,
    kEffectHighPass = 12,
    kEffectBandPass = 13,
    kEffectDistortion = 17,
};

enum {
    kFxPresetCount = 12,     // preset tables of the chain
    kFxSlotCount = 5,        // effect slots per preset
    kFxBlockSamples = 128,   // samples of one block (64 stereo frames)
    kFxBlockBytes = 256,
    kFxParamCount = 6,
};

enum {
    kFxErrorNoMemory = 261,
    kFxErrorAudioObjects = 288,
    kFxErrorProcessor = 289,
};

// One effect slot of the chain: the effect id and its six parameters.
struct RealTimeDSPSlot {
    short algorithm;
    float p[kFxParamCount];
};

// Processor state of one slot of one preset; null until allocated (by the
// processor itself on its first call, or handed in from the SWEV pool).
struct FilterElement;
struct ModDelayState;
struct MultiTapState;
struct EchoState;
struct MixerPresetSlots {
    FilterElement* filter;     // ids 11, 12, 13
    ModDelayState* flange;     // id 3
    MultiTapState* multiTap;   // id 5
    EchoState* echo;           // id 4
};

typedef void (*MixerDataForkCallback)(LONG blocks, void* user, void* buffer);

extern "C" {

// Chain
int MIXERAPI MixerProcessBuffer(short* block);
int MIXERAPI ProcessOneEffect(short slot, short* block);
int MIXERAPI PrepareAudioObjects(void);
void MIXERAPI DestroyAudioObjects(void);
void MIXERAPI MixerDestroyAllLocked(void);
void MIXERAPI MixerDestroyAll(void);

// Presets and slots
void MIXERAPI MixerInitPresetLocked(short preset);
void MIXERAPI MixerSetBufferLocked(short preset, short slot, short kind, void* state);
LONG MIXERAPI MixerInitPreset(short preset);
void MIXERAPI MixerSetPreset(short preset);
void MIXERAPI MixerInitRealTimeDSP(void);
// Every preset's effects start again from silence, as if they had never
// run: delay lines, filter and damping memories, the flange LFOs. Served by
// the next block, before any slot runs (an export begins with it).
void MIXERAPI MixerRestartEffects(void);
void MIXERAPI MixerSetRealTimeDSPAlgorithm(short slot, short algorithm);
void MIXERAPI MixerSetRealTimeDSP(short slot, float p1, float p2, float p3, float p4, float p5, float p6);

// On/off, gains and routing
void MIXERAPI MixerDSPDisable(void);
void MIXERAPI MixerDSPEnable(void);
int MIXERAPI MixerDSPEnabled(void);
void MIXERAPI MixerSetDSPOn(void);
void MIXERAPI MixerSetDSPOff(void);
void MIXERAPI MixerForceSetDSPOff(void);
void MIXERAPI MixerSetFXGain(float gain);
float MIXERAPI MixerGetFXGain(void);
void MIXERAPI MixerSetFXMix(float mix);
float MIXERAPI MixerGetFXMix(void);
void MIXERAPI MixerSetProcessingGeometry(short geometry);
short MIXERAPI MixerGetProcessingGeometry(void);
void MIXERAPI MixerSetPeak(short* block);

// Data fork
short MIXERAPI MixerEngageDataFork(LONG blocks, void* user, MixerDataForkCallback callback);
void MIXERAPI MixerDisEngageDataFork(void);
void MIXERAPI MixerCopyToDataFork(unsigned char* block);

// Scratch rings
short MIXERAPI MixerEnableScratchBuffer(short blocks);
void MIXERAPI MixerDisableScratchBuffer(void);
void MIXERAPI MixerEngageScratchBuffer(void);
void MIXERAPI MixerDisengageScratchBuffer(void);
void MIXERAPI MixerCopyToLeftScratchBuffer(short* block);
void MIXERAPI MixerCopyToRightScratchBuffer(short* block);
LONG MIXERAPI MixerGetLeftScratchBuffer(short* dst, LONG count);
LONG MIXERAPI MixerGetRightScratchBuffer(short* dst, LONG count);

// SWEV track-mode flags (kept for the export table only)
void MIXERAPI MixerSetSWEVAllTracks(void);
void MIXERAPI MixerSetSWEVIndividualTracks(void);
void MIXERAPI MixerSetSWEVUserTracks(void);
void MIXERAPI MixerSetSWEVLastTrack(void);
void MIXERAPI MixerSetSWEVLastTrackMask(int track);
void MIXERAPI MixerSetSWEVUserTrackMask(int mask);
int MIXERAPI MixerIsSWEVAllTracks(void);
int MIXERAPI MixerIsSWEVLastTrack(void);

}  // extern "C"
