#pragma once
// Types shared by the mixer, its outputs, its effect chain and its callers.
#include <cstdint>

#include "mfc/WinTypes.h"

// One block: 64 stereo frames of signed 16-bit samples at 44,100 Hz,
// interleaved left then right.
constexpr int MIXER_BLOCK_FRAMES = 64;
constexpr int MIXER_BLOCK_SAMPLES = 128;
constexpr int MIXER_BLOCK_BYTES = 256;
typedef SHORT MixerBlock[MIXER_BLOCK_SAMPLES];

// Last error of the mixer. Values above 256 are failures.
enum MixerErrorCode : LONG {
    MIXER_OK = 0,
    MIXER_NO_VOICE_MATCHED = 1,
    MIXER_NO_MMX = 2,
    MIXER_DS_PROBE_FAILED = 256,
    MIXER_ALREADY_OPEN = 257,
    MIXER_NOT_OPEN = 258,
    MIXER_BAD_RATE = 259,
    MIXER_NO_VOICES = 260,
    MIXER_OUT_OF_MEMORY = 261,
    MIXER_ODD_SAMPLE_ADDRESS = 262,
    MIXER_OUTPUT_ALREADY_OPEN = 263,
    MIXER_OUTPUT_NOT_OPEN = 264,
    MIXER_DS_SETUP_FAILED = 265,
    MIXER_DS_LOCK_FAILED = 266,
    MIXER_DS_UNLOCK_FAILED = 267,
    MIXER_WAVE_RESET_FAILED = 268,
    MIXER_WAVE_UNPREPARE_FAILED = 269,
    MIXER_WAVE_CLOSE_FAILED = 270,
    MIXER_WAVE_OPEN_FAILED = 271,
    MIXER_WAVE_PREPARE_FAILED = 272,
    MIXER_WAVE_WRITE_FAILED = 273,
    MIXER_UNKNOWN_OUTPUT_TYPE = 274,
    MIXER_ASIO_CLOSE_FAILED = 276,
    MIXER_ASIO_LOAD_FAILED = 277,
    MIXER_ASIO_SAMPLE_TYPE = 278,
    MIXER_ASIO_RELOAD_FAILED = 279,
    MIXER_ASIO_INIT_FAILED = 280,
    MIXER_ASIO_START_FAILED = 287,
    MIXER_FX_OBJECTS_FAILED = 288,
    MIXER_FX_PROCESSOR_FAILED = 289,
};

// Output type.
typedef SHORT MixerType;
constexpr MixerType MIXER_TYPE_DIRECTSOUND = 0;
constexpr MixerType MIXER_TYPE_WAVEOUT = 1;
constexpr MixerType MIXER_TYPE_ASIO = 2;

// Voice handle, 1 to 65535 (0 is never given out).
typedef WORD MixerVoiceHandle;

// Window handle passed to the output opens.
#ifdef _WIN32
typedef HWND MixerWindow;
#else
typedef void* MixerWindow;
#endif

// Level units: signed 16-bit logarithmic values, 2048 per octave, 0 = unity,
// -32768 = silence. Voices keep them times 32 (65536 per octave).
constexpr LONG MIXER_LEVEL_SCALE = 32;
constexpr LONG MIXER_LEVEL_FLOOR = -32768 * MIXER_LEVEL_SCALE;  // -1,048,576

// Track numbers: deck d plays on track d + 1; the scratch decks on 17, 18.
constexpr WORD MIXER_SCRATCH_TRACK_0 = 17;
constexpr WORD MIXER_SCRATCH_TRACK_1 = 18;
// Bus selection: bus A takes tracks 9..16 and 17, bus B tracks 1..8 and 18.
constexpr DWORD MIXER_BUS_A_MASK = 0xFF00;
constexpr DWORD MIXER_BUS_B_MASK = 0x00FF;

// Sample kinds of a play descriptor.
constexpr LONG MIXER_SAMPLE_PCM16 = 1;

// Loop modes of a play descriptor (low 16 bits read).
constexpr LONG MIXER_LOOP_NONE = 0;     // one-shot: ends at `end`
constexpr LONG MIXER_LOOP_UNTIL_STOP = 1;  // loops until stopped, then plays to `end`
constexpr LONG MIXER_LOOP_FOREVER = 2;  // any other value: loops through the release too

// What MixerPlaySample is given. Positions count samples from `data`; the
// voice never reads data at or past `end`.
struct MixerPlayDescriptor {
    const void* data;      // first byte of the sample data (even for PCM16)
    LONG kind;             // MIXER_SAMPLE_PCM16
    LONG loopMode;
    LONG start;
    LONG loopStart;
    LONG loopEnd;
    LONG end;
    DWORD pitchStep;       // 16.16 at 44,100 Hz output, 65536 = one sample per frame
    SHORT channelGain;
    SHORT sampleGain;
    SHORT pan;             // positive lowers the right side, negative the left
    SHORT startLevel;
    WORD attackRate;       // envelope step per sub-block (voice scale)
    SHORT attackLevel;
    WORD decayRate;
    SHORT decayLevel;
    WORD releaseRate;
    SHORT releaseLevel;
};
