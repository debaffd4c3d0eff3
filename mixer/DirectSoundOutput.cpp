// DirectSound output: the mixer writes straight into the looping primary
// buffer (or, in the secondary mode nothing selects, a looping secondary
// buffer of 8 chunks), refilled by polling from the user-interface thread.
// Each fill reads the play cursor and renders just enough whole blocks to
// keep the wanted lead ahead of it.
#include <cstring>

#include "mixer/DirectSoundOutput.h"

#include "mixer/DirectSoundDevice.h"
#include "mixer/MixerApi.h"
#include "mixer/MixerState.h"
#include "mixer/OutputState.h"
#include "mixer/WriteRange.h"

DsOutput g_ds;

namespace {

constexpr LONG kChunkBlocks = 24;   // secondary mode: blocks per chunk
constexpr LONG kChunksPerBuffer = 8;


// The play cursor; a lost buffer is restored and asked again.
bool ReadPlayCursor(LONG* play) {
    DWORD p = 0, w = 0;
    HRESULT hr = g_ds.buffer->GetCurrentPosition(&p, &w);
    if (hr == DSERR_BUFFERLOST) {
        g_ds.buffer->Restore();
        hr = g_ds.buffer->GetCurrentPosition(&p, &w);
    }
    if (FAILED(hr)) return false;
    *play = static_cast<LONG>(p);
    return true;
}

HRESULT LockRange(LONG at, LONG bytes, void** p1, DWORD* n1, void** p2, DWORD* n2) {
    HRESULT hr = g_ds.buffer->Lock(static_cast<DWORD>(at), static_cast<DWORD>(bytes), p1, n1, p2, n2, 0);
    if (hr == DSERR_BUFFERLOST) {
        g_ds.buffer->Restore();
        hr = g_ds.buffer->Lock(static_cast<DWORD>(at), static_cast<DWORD>(bytes), p1, n1, p2, n2, 0);
    }
    return hr;
}

bool ReadBufferBytes() {
    DSBCAPS caps{};
    caps.dwSize = sizeof caps;
    if (FAILED(g_ds.buffer->GetCaps(&caps)) || caps.dwBufferBytes == 0) return false;
    g_ds.bufferBytes = static_cast<LONG>(caps.dwBufferBytes);
    return true;
}

// Zeroes the whole buffer: error 266 when the lock fails, 267 when the unlock does.
LONG ClearBuffer() {
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    if (FAILED(LockRange(0, g_ds.bufferBytes, &p1, &n1, &p2, &n2))) return MIXER_DS_LOCK_FAILED;
    if (p1) std::memset(p1, 0, n1);
    if (p2) std::memset(p2, 0, n2);
    if (FAILED(g_ds.buffer->Unlock(p1, n1, p2, n2))) return MIXER_DS_UNLOCK_FAILED;
    return MIXER_OK;
}

void DropDevice() {
    if (g_ds.buffer && g_ds.buffer != g_ds.device.primary) g_ds.buffer->Release();
    g_ds.buffer = nullptr;
    DsRelease(&g_ds.device);
}

// Common end of both opens: clear, play looping, mark open.
void StartPlaying(bool secondary) {
    g_ds.writePos = 0;
    LONG cleared = ClearBuffer();
    if (cleared != MIXER_OK) {
        DropDevice();
        MixerSetError(cleared);
        return;
    }
    g_ds.buffer->Play(0, 0, DSBPLAY_LOOPING);
    g_ds.secondary = secondary;
    g_Output.firstFill.store(1, std::memory_order_relaxed);
    OutputMarkOpen(MIXER_TYPE_DIRECTSOUND);
    MixerSetError(MIXER_OK);
}

bool CheckCanOpen() {
    if (!OutputCanOpen()) return false;
    MixerSetError(MIXER_DS_SETUP_FAILED);
    return true;
}

// Renders the blocks of one locked range; returns the blocks written and
// the bytes used of each part.
DsBlockLayout RenderRange(BYTE* p1, DWORD n1, BYTE* p2, DWORD n2) {
    const LONG blockBytes = g_MixerState.blockBytes;
    DsLockParts parts{static_cast<LONG>(n1), static_cast<LONG>(p2 ? n2 : 0)};
    DsBlockLayout layout{0, 0, 0};
    DsBlockPlace place;
    while (DsNextBlock(parts, blockBytes, &layout, &place)) {
        bool whole = place.tail == 0 && blockBytes == MIXER_BLOCK_BYTES;
        SHORT* target = whole ? reinterpret_cast<SHORT*>(p1 + place.offset) : g_ds.scratch;
        OutputRenderBusBlock(target);
        if (!whole) {
            const BYTE* from = reinterpret_cast<const BYTE*>(g_ds.scratch);
            std::memcpy(p1 + place.offset, from, static_cast<size_t>(place.head));
            if (place.tail) std::memcpy(p2 + place.tailOffset, from + place.head, static_cast<size_t>(place.tail));
        }
    }
    return layout;
}

// Locks `bytes` at W, renders whole blocks into them, advances W and sets the
// load figure; returns the blocks written (0 with error 266/267 on failure).
LONG WriteBlocks(LONG play, LONG bytes) {
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    if (FAILED(LockRange(g_ds.writePos, bytes, &p1, &n1, &p2, &n2))) {
        MixerSetError(MIXER_DS_LOCK_FAILED);
        return 0;
    }
    DsBlockLayout layout = RenderRange(static_cast<BYTE*>(p1), n1, static_cast<BYTE*>(p2), n2);
    g_ds.writePos = DsAdvance(g_ds.writePos, layout.blocks, g_MixerState.blockBytes, g_ds.bufferBytes);
    MixerSetError(MIXER_DS_UNLOCK_FAILED);
    if (FAILED(g_ds.buffer->Unlock(p1, static_cast<DWORD>(layout.firstUsed), p2,
                                   static_cast<DWORD>(layout.secondUsed))))
        return 0;
    LONG after = play;
    if (layout.blocks > 0 && ReadPlayCursor(&after)) {
        long long elapsed = DsElapsed(play, after, g_ds.bufferBytes);
        g_Output.loadFigure.store(
            static_cast<LONG>(elapsed * 100 / (static_cast<long long>(layout.blocks) * g_MixerState.blockBytes)),
            std::memory_order_relaxed);
    }
    MixerSetError(MIXER_OK);
    return layout.blocks;
}

// Fill steps 1 to 3 shared by both modes: open check, play cursor, restart.
bool BeginFill(LONG* play) {
    MixerSetError(MIXER_OUTPUT_NOT_OPEN);
    if (!g_Output.open.load(std::memory_order_acquire) || !g_ds.buffer) return false;
    if (!ReadPlayCursor(play)) {
        MixerSetError(MIXER_DS_LOCK_FAILED);
        return false;
    }
    g_ds.lastPlay = *play;
    DWORD status = 0;
    if (SUCCEEDED(g_ds.buffer->GetStatus(&status)) && !(status & DSBSTATUS_PLAYING))
        g_ds.buffer->Play(0, 0, DSBPLAY_LOOPING);
    return true;
}

}  // namespace


void MIXERAPI DS_MixerOpenDS(MixerWindow window) {
    if (!CheckCanOpen()) return;
    if (DsOpenPrimary(window, DSSCL_WRITEPRIMARY, true, &g_ds.device) != DS_SETUP_OK) return;
    g_ds.buffer = g_ds.device.primary;
    if (!ReadBufferBytes()) {
        DropDevice();
        return;
    }
    StartPlaying(false);
}

void MIXERAPI DS_MixerOpenDSSecondary(MixerWindow window) {
    if (!CheckCanOpen()) return;
    // The primary buffer only sets the format; the secondary one is played.
    if (DsOpenPrimary(window, DSSCL_PRIORITY, false, &g_ds.device) != DS_SETUP_OK) return;
    WAVEFORMATEX format = OutputWaveFormat(g_MixerState.sampleRate);
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS;
    desc.dwBufferBytes = static_cast<DWORD>(kChunkBlocks * kChunksPerBuffer * g_MixerState.blockBytes);
    desc.lpwfxFormat = &format;
    if (FAILED(g_ds.device.ds->CreateSoundBuffer(&desc, &g_ds.buffer, nullptr)) || !g_ds.buffer ||
        !ReadBufferBytes()) {
        DropDevice();
        return;
    }
    StartPlaying(true);
}

void MIXERAPI DS_MixerCloseDS() {
    if (!g_Output.open.load(std::memory_order_acquire) || !g_ds.buffer) return;
    g_ds.buffer->Stop();
    DropDevice();
    OutputMarkClosed();
}

LONG MIXERAPI DS_MixerFillDS(LONG maxBlocks, LONG leadBlocks) {
    LONG play = 0;
    if (!BeginFill(&play)) return 0;
    const LONG blockBytes = g_MixerState.blockBytes;
    const LONG lead = DsLeadBytes(leadBlocks, blockBytes, g_ds.bufferBytes);
    if (g_Output.firstFill.exchange(0, std::memory_order_relaxed))
        g_ds.writePos = DsFirstWritePosition(play, lead, g_ds.bufferBytes, blockBytes);
    long long most = static_cast<long long>(maxBlocks > 0 ? maxBlocks : 0) * blockBytes;
    LONG bytes = DsBytesToWrite(g_ds.writePos, play, lead, g_ds.bufferBytes, blockBytes,
                                static_cast<LONG>(most < g_ds.bufferBytes ? most : g_ds.bufferBytes));
    MixerSetError(MIXER_OK);
    if (bytes < blockBytes) return 0;
    return WriteBlocks(play, bytes);
}

LONG MIXERAPI DS_MixerFillDSSecondary(LONG, LONG) {
    LONG play = 0;
    if (!BeginFill(&play)) return 0;
    const LONG chunk = kChunkBlocks * g_MixerState.blockBytes;
    if (g_Output.firstFill.exchange(0, std::memory_order_relaxed)) {
        g_ds.writePos = play < chunk ? (kChunksPerBuffer - 1) * chunk : (play / chunk - 1) * chunk;
    } else if (DsElapsed(g_ds.writePos, play, g_ds.bufferBytes) < chunk) {
        MixerSetError(MIXER_OK);
        return 0;  // the play cursor is not yet a chunk past W
    }
    return WriteBlocks(play, chunk);
}
