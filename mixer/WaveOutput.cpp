// waveOut output: two headers, both kept queued so the device always has the
// next buffer. The device's callback thread gets each finished header back,
// copies the full staging buffer into it and queues it again, then renders
// the next buffer into the staging area. A header whose successor is not
// ready in time goes out again as it was and counts as late.
#include "mixer/WaveOutput.h"

#include <windows.h>
#include <mmsystem.h>

#include <cstring>
#include <new>

#include "mixer/MixerApi.h"
#include "mixer/MixerState.h"
#include "mixer/OutputState.h"
#include "mixer/OutputWaveFormat.h"

WaveOutput g_wave;

namespace {

constexpr LONG kMaxBufferBlocks = 1024;


void FreeBuffers() {
    for (BYTE*& d : g_wave.data) {
        delete[] d;
        d = nullptr;
    }
    delete[] g_wave.staging;
    g_wave.staging = nullptr;
}

// The staging area holds a whole MIXER_BLOCK_SAMPLES block past the buffer,
// as the effect chain always processes that many samples.
bool AllocateBuffers() {
    FreeBuffers();
    size_t bytes = static_cast<size_t>(g_wave.bufferBytes);
    g_wave.staging = new (std::nothrow) BYTE[bytes + MIXER_BLOCK_BYTES]();
    for (BYTE*& d : g_wave.data) d = new (std::nothrow) BYTE[bytes]();
    return g_wave.staging && g_wave.data[0] && g_wave.data[1];
}

// The fill state hands the staging buffer over: "full" (release) from the
// fill, "empty" (release) from here once it is copied.
void CALLBACK WaveCallback(HWAVEOUT handle, UINT message, DWORD_PTR, DWORD_PTR param1, DWORD_PTR) {
    if (message != WOM_DONE || !g_wave.isOpen.load(std::memory_order_acquire)) return;
    WAVEHDR* header = reinterpret_cast<WAVEHDR*>(param1);
    if (g_Output.fillState.load(std::memory_order_acquire) == OUTPUT_FULL) {
        std::memcpy(header->lpData, g_wave.staging, static_cast<size_t>(g_wave.bufferBytes));
        g_Output.fillState.store(OUTPUT_EMPTY, std::memory_order_release);
    } else {
        g_Output.lateBuffers.fetch_add(1, std::memory_order_relaxed);
    }
    if (waveOutWrite(handle, header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR)
        MixerSetError(MIXER_WAVE_WRITE_FAILED);
    if (g_wave.refillBlocks > 0) WAVE_MixerFillDS(g_wave.refillBlocks, g_wave.refillBlocks);
}

}  // namespace

void MIXERAPI WAVE_SetMixerParams(LONG device, LONG blocks, LONG refillBlocks, LONG spare) {
    g_wave.device = static_cast<SHORT>(device);
    g_wave.bufferBlocks = blocks > kMaxBufferBlocks ? kMaxBufferBlocks : blocks;
    g_wave.refillBlocks = refillBlocks;
    g_wave.spare = spare;
}


LONG MIXERAPI GetBogusBufferCount() { return g_Output.lateBuffers.load(std::memory_order_relaxed); }

void MIXERAPI WAVE_MixerOpenDS(MixerWindow) {
    if (!OutputCanOpen()) return;
    g_Output.lateBuffers.store(0, std::memory_order_relaxed);
    g_wave.bufferBytes = (g_wave.bufferBlocks > 0 ? g_wave.bufferBlocks : 1) * g_MixerState.blockBytes;
    if (!AllocateBuffers()) {
        MixerSetError(MIXER_OUT_OF_MEMORY);
        return;
    }
    // The device runs at the mixer's rate, so a 22,050 Hz mixer is not
    // played twice as fast.
    WAVEFORMATEX format = OutputWaveFormat(g_MixerState.sampleRate);
    UINT device = g_wave.device < 0 ? WAVE_MAPPER : static_cast<UINT>(g_wave.device);
    if (waveOutOpen(&g_wave.handle, device, &format, reinterpret_cast<DWORD_PTR>(&WaveCallback), 0,
                    CALLBACK_FUNCTION) != MMSYSERR_NOERROR) {
        g_wave.handle = nullptr;
        FreeBuffers();
        MixerSetError(MIXER_WAVE_OPEN_FAILED);
        return;
    }
    for (int i = 0; i < 2; ++i) {
        WAVEHDR& h = g_wave.headers[i];
        h = WAVEHDR{};
        h.lpData = reinterpret_cast<LPSTR>(g_wave.data[i]);
        h.dwBufferLength = static_cast<DWORD>(g_wave.bufferBytes);
        h.dwUser = static_cast<DWORD_PTR>(i);
        if (waveOutPrepareHeader(g_wave.handle, &h, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
            if (i == 1) waveOutUnprepareHeader(g_wave.handle, &g_wave.headers[0], sizeof(WAVEHDR));
            waveOutClose(g_wave.handle);
            g_wave.handle = nullptr;
            FreeBuffers();
            MixerSetError(MIXER_WAVE_PREPARE_FAILED);
            return;
        }
    }
    g_Output.fillState.store(OUTPUT_EMPTY, std::memory_order_relaxed);
    g_Output.busy.store(0, std::memory_order_relaxed);
    g_Output.firstFill.store(1, std::memory_order_relaxed);
    g_wave.fillPos = 0;
    g_wave.isOpen.store(true, std::memory_order_release);
    OutputMarkOpen(MIXER_TYPE_WAVEOUT);
    MixerSetError(MIXER_OK);
    for (WAVEHDR& h : g_wave.headers)  // silence until the first buffer is rendered
        if (waveOutWrite(g_wave.handle, &h, sizeof(WAVEHDR)) != MMSYSERR_NOERROR)
            MixerSetError(MIXER_WAVE_WRITE_FAILED);
}

void MIXERAPI WAVE_MixerCloseDS() {
    if (!g_wave.isOpen) return;
    g_wave.isOpen.store(false, std::memory_order_release);
    OutputMarkClosed();
    MixerSetError(MIXER_OK);
    if (waveOutReset(g_wave.handle) != MMSYSERR_NOERROR) MixerSetError(MIXER_WAVE_RESET_FAILED);
    for (WAVEHDR& h : g_wave.headers)
        if (waveOutUnprepareHeader(g_wave.handle, &h, sizeof(WAVEHDR)) != MMSYSERR_NOERROR)
            MixerSetError(MIXER_WAVE_UNPREPARE_FAILED);
    if (waveOutClose(g_wave.handle) != MMSYSERR_NOERROR) MixerSetError(MIXER_WAVE_CLOSE_FAILED);
    g_wave.handle = nullptr;
    // A fill still running on the callback thread holds the busy flag.
    while (!OutputTryBusy()) Sleep(1);
    FreeBuffers();
    OutputEndBusy();
}

LONG MIXERAPI WAVE_MixerFillDS(LONG blocks, LONG) {
    if (!g_Output.open.load(std::memory_order_acquire) || !g_wave.isOpen) {
        MixerSetError(MIXER_OUTPUT_NOT_OPEN);
        return 0;
    }
    MixerSetError(MIXER_OK);
    if (g_Output.fillState.load(std::memory_order_acquire) == OUTPUT_FULL) return 0;
    // A second caller (the prefill against the callback) leaves it alone.
    if (!OutputTryBusy()) return 0;
    if (!g_wave.isOpen.load(std::memory_order_acquire)) {  // closed meanwhile
        OutputEndBusy();
        return 0;
    }
    if (g_Output.fillState.load(std::memory_order_acquire) == OUTPUT_EMPTY) {
        g_wave.fillPos = 0;
        g_Output.fillState.store(OUTPUT_FILLING, std::memory_order_relaxed);
    }
    LONG count = 0;
    const LONG blockBytes = g_MixerState.blockBytes;
    while (count < blocks && g_Output.fillState.load(std::memory_order_relaxed) == OUTPUT_FILLING) {
        OutputRenderVoiceBlock(reinterpret_cast<SHORT*>(g_wave.staging + g_wave.fillPos));
        g_wave.fillPos += blockBytes;
        ++count;
        if (g_wave.fillPos >= g_wave.bufferBytes)
            g_Output.fillState.store(OUTPUT_FULL, std::memory_order_release);
    }
    if (count > 0) g_Output.loadFigure.store(count, std::memory_order_relaxed);
    MixerSetError(MIXER_OK);
    OutputEndBusy();
    return count;
}
