// Polled playback through waveOut: up to 16 buffers, refilled by the owner.
#include <cstring>

#include "engine/AudioPosition.h"
#include "engine/DeviceSamples.h"
#include "engine/WaveDevice.h"

namespace {

// Plays a stretch of an AudioObject through waveOut without callbacks from the device. PlayRange
// sets the stretch and seeks the source, then StartPlaying fills the buffers, or Refill adds to a
// player that is already running; after that the owner keeps calling Refill. The fields queued and
// toPlay count samples over all channels and decide when ended is set, while the header flags tell
// which buffers the device has finished. The end callback runs inside the owner's own calls. The
// source is borrowed and must outlive its use here.
bool IsPrepared(const WAVEHDR* header) { return (header->dwFlags & WHDR_PREPARED) != 0; }
bool IsDone(const WAVEHDR* header) { return (header->dwFlags & WHDR_DONE) != 0; }

int SampleBytes(const WaveOutPlayer* player) { return player->waveFormat.wBitsPerSample / 8; }

// Reads the next stretch of the source (no more than is left to play) into
// buffer i. Returns the samples read; 0 when the source has nothing more.
AudioError FillBuffer(WaveOutPlayer* player, int i, int* count) {
    *count = 0;
    int want = player->samplesPerBuffer;
    // Keeps the last buffer from running past the stretch: with 132300 samples to play and 129024
    // queued, 3276 are read instead of 6144.
    if (want > player->toPlay - player->queued) want = player->toPlay - player->queued;
    if (want <= 0 || !player->source) return AudioOk;
    std::memset(player->conversion, 0, sizeof(int32_t) * player->samplesPerBuffer);
    if (AudioObjectRead(player->source, player->conversion, want, count) != AudioOk) return AudioFileError;
    if (*count == 0) return AudioOk;
    std::memset(player->data[i], 0, WaveOutBufferBytes);
    SampleToDevice(player->source, player->conversion, player->data[i], *count);
    return AudioOk;
}

AudioError PrepareBuffer(WaveOutPlayer* player, int i, int count) {
    WAVEHDR* header = player->headers[i];
    header->dwFlags = 0;
    // Only the samples really read are played, so a short last buffer adds no silence: 3276
    // two-byte samples make 6552 bytes.
    header->dwBufferLength = static_cast<DWORD>(SampleBytes(player) * count);
    return waveOutPrepareHeader(player->device, header, sizeof(WAVEHDR)) == MMSYSERR_NOERROR ? AudioOk : AudioFileError;
}

void WriteBuffer(WaveOutPlayer* player, int i) {
    WAVEHDR* header = player->headers[i];
    if (waveOutWrite(player->device, header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
        // Without this a refused buffer would stay prepared but not done, and StillSounding would
        // wait for it.
        waveOutUnprepareHeader(player->device, header, sizeof(WAVEHDR));
    }
}

void TellEnded(WaveOutPlayer* player) {
    if (player->endCallback) player->endCallback(player, AudioEndOfFile, player->user);
}

// Buffers from the second on that the device still holds.
bool StillSounding(const WaveOutPlayer* player) {
    for (int i = 1; i < player->prepared; ++i) {
        if (IsPrepared(player->headers[i]) && !IsDone(player->headers[i])) return true;
    }
    return false;
}

// Takes every buffer back from the device; the next start counts its
// buffers from the first again.
void UnprepareAll(WaveOutPlayer* player) {
    for (int i = 0; i < WaveDeviceBuffers; ++i) {
        WAVEHDR* header = player->headers[i];
        if (header && IsPrepared(header)) waveOutUnprepareHeader(player->device, header, sizeof(WAVEHDR));
    }
    player->prepared = 0;
}

// Expects an idle player. All buffers are filled before the first is written, so a failed read
// returns with nothing sounding and the device starts with a full queue.
AudioError StartPlaying(WaveOutPlayer* player, int* queued) {
    UnprepareAll(player);
    int filled = 0;
    for (int i = 0; i < WaveDeviceBuffers; ++i) {
        int count = 0;
        if (FillBuffer(player, i, &count) != AudioOk) return AudioFileError;
        if (count == 0) {
            player->ended = 1;
            break;
        }
        *queued += count;
        // A read can deliver samples and still leave the source in an internal error, so its
        // status is tested as well.
        if (player->source->status == AudioInternalError) return AudioFileError;
        if (PrepareBuffer(player, i, count) != AudioOk) return AudioFileError;
        player->queued += count;
        ++player->prepared;
        ++filled;
        // Sets ended as soon as the last samples are queued, not when they have been heard;
        // StillSounding covers the rest.
        if (player->queued >= player->toPlay) {
            player->ended = 1;
            break;
        }
    }
    for (int i = 0; i < filled; ++i) WriteBuffer(player, i);
    if (player->prepared < 2) {
        // A prepared, finished second buffer gives the first refill a free slot.
        player->prepared = 2;
        WAVEHDR* spare = player->headers[1];
        spare->dwFlags = 0;
        spare->dwBufferLength = 0;
        waveOutPrepareHeader(player->device, spare, sizeof(WAVEHDR));
        // Set by hand after preparing, because this empty buffer is not written to the device and
        // nothing else would mark it done.
        spare->dwFlags |= WHDR_DONE;
    }
    player->playing = 1;
    return AudioOk;
}

}  // namespace

// As with the recorder, a player whose setup fails midway is still handed out and has to be closed
// by the caller.
AudioError WaveOutPlayerNew(WaveOutPlayer** out, const AudioFormat* format, WaveOutEndFn endCallback, DWORD_PTR user) {
    *out = nullptr;
    WaveOutPlayer* player = static_cast<WaveOutPlayer*>(AudioCalloc(1, sizeof(WaveOutPlayer)));
    if (!player) return AudioOutOfMemory;
    *out = player;
    AudioError status = WaveFormatFromAudio(format, &player->waveFormat);
    if (status != AudioOk) return status;
    status = WaveQueryResult(waveOutOpen(nullptr, WAVE_MAPPER, &player->waveFormat, 0, 0, WAVE_FORMAT_QUERY));
    if (status != AudioOk) return status;
    if (!WaveAllocateBlocks(player->dataBlocks, player->headerBlocks, player->data, player->headers,
                            WaveOutBufferBytes)) {
        return AudioOutOfMemory;
    }
    // 12288 bytes divide evenly by each sample size from 1 to 4: 2-byte samples give 6144, 3-byte
    // ones 4096.
    player->samplesPerBuffer = WaveOutBufferBytes / SampleBytes(player);
    player->conversion = static_cast<int32_t*>(AudioCalloc(static_cast<size_t>(player->samplesPerBuffer), sizeof(int32_t)));
    if (!player->conversion) return AudioOutOfMemory;
    player->endCallback = endCallback;
    player->user = user;
    player->setUp = 1;
    HWAVEOUT device = nullptr;
    if (waveOutOpen(&device, WAVE_MAPPER, &player->waveFormat, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR || !device) {
        return AudioFileError;
    }
    player->device = device;
    player->open = 1;
    return AudioOk;
}

AudioError WaveOutPlayerPlay(WaveOutPlayer* player, AudioObject* source, int* queued) {
    return WaveOutPlayerPlayRange(player, source, queued, 0.0f, AudioObjectGetSeconds(source));
}

// Start and duration are held to the source: in a source of 10 seconds, start 8 and duration 5
// play the last 2 seconds.
AudioError WaveOutPlayerPlayRange(WaveOutPlayer* player, AudioObject* source, int* queued, float start, float duration) {
    if (!player || !source || !player->setUp || !player->open) return AudioCallerError;
    float seconds = AudioObjectGetSeconds(source);
    if (start < 0.0f) start = 0.0f;
    if (start > seconds) start = seconds;
    if (duration < 0.0f) duration = 0.0f;
    if (duration > seconds - start) duration = seconds - start;

    *queued = 0;
    player->source = source;
    // Samples over all channels: 2 channels * 1.5 seconds * 44100 = 132300.
    player->toPlay = static_cast<int32_t>(static_cast<float>(source->format->channels) * duration * source->format->rate);
    player->queued = 0;
    player->ended = 0;
    AudioObjectSeekSeconds(source, start);
    // An empty stretch ends at once, and the callback runs before this call returns.
    if (player->toPlay <= 0) {
        player->ended = 1;
        TellEnded(player);
        return AudioOk;
    }
    // A running player is not reset: buffers of the earlier stretch play out, and the new samples
    // are queued behind them.
    if (player->playing) return WaveOutPlayerRefill(player, queued);
    return StartPlaying(player, queued);
}

// Fills at most one buffer a call, so it has to be called often enough to keep the device
// supplied. A queued count of 0 with AudioOk means that nothing was added.
AudioError WaveOutPlayerRefill(WaveOutPlayer* player, int* queued) {
    *queued = 0;
    if (!player || !player->setUp || !player->open) return AudioCallerError;
    if (player->ended) {
        if (StillSounding(player)) return AudioOk;
        // Without a callback the return value is the only sign of the end.
        if (!player->endCallback) return AudioEndOfFile;
        // The callback may have set up a new stretch, so the call goes on to look for a buffer. If
        // it did not, FillBuffer finds nothing left to play.
        TellEnded(player);
    }
    int free = -1;
    for (int i = 0; i < player->prepared; ++i) {
        WAVEHDR* header = player->headers[i];
        if (!IsPrepared(header) || !IsDone(header)) continue;
        waveOutUnprepareHeader(player->device, header, sizeof(WAVEHDR));
        header->dwBufferLength = 0;
        if (free < 0) free = i;
    }
    if (free < 0) return AudioOk;

    int count = 0;
    if (FillBuffer(player, free, &count) != AudioOk) return AudioFileError;
    // The source ran out before toPlay was reached; marking the end here lets the next refill
    // report it.
    if (count == 0) {
        player->ended = 1;
        return AudioOk;
    }
    player->queued += count;
    if (player->queued >= player->toPlay) player->ended = 1;
    *queued = count;
    if (player->source->status == AudioInternalError) return AudioInternalError;
    if (PrepareBuffer(player, free, count) != AudioOk) return AudioInternalError;
    WriteBuffer(player, free);
    player->playing = 1;
    return AudioOk;
}

AudioError WaveOutPlayerStop(WaveOutPlayer* player) {
    if (!player || !player->setUp || !player->open) return AudioInternalError;
    // Must be counted before waveOutReset, which marks every pending buffer as done.
    DWORD unplayed = 0;
    for (int i = 1; i < player->prepared; ++i) {
        WAVEHDR* header = player->headers[i];
        if (IsPrepared(header) && !IsDone(header)) unplayed += header->dwBufferLength;
    }
    if (unplayed > 0 && player->source) {
        // Move the source back over what the device had not played yet.
        AudioObject* source = player->source;
        // Three unplayed buffers of 12288 bytes are 18432 two-byte samples, so position 50000 goes
        // back to 31568. With two channels the seek below then goes to frame 15784.
        int32_t position = source->position - static_cast<int32_t>(unplayed / SampleBytes(player));
        if (position < 0) position = 0;
        int channels = source->format->channels > 0 ? source->format->channels : 1;
        AudioObjectSeekFrame(source, position / channels);
    }
    if (waveOutReset(player->device) != MMSYSERR_NOERROR) return AudioHardwareError;
    UnprepareAll(player);
    player->playing = 0;
    return AudioOk;
}

// The queue and the counters stay as they are, so WaveOutPlayerResume carries on from the same
// place.
AudioError WaveOutPlayerPause(WaveOutPlayer* player) {
    if (!player || !player->setUp || !player->open) return AudioInternalError;
    return waveOutPause(player->device) == MMSYSERR_NOERROR ? AudioOk : AudioHardwareError;
}

AudioError WaveOutPlayerResume(WaveOutPlayer* player) {
    if (!player || !player->setUp || !player->open) return AudioInternalError;
    return waveOutRestart(player->device) == MMSYSERR_NOERROR ? AudioOk : AudioHardwareError;
}

AudioError WaveOutPlayerClose(WaveOutPlayer* player) {
    if (!player) return AudioOk;
    if (player->open) {
        // Buffers still in the device's queue cannot be unprepared yet. The close below then
        // reports that it is still playing, and only in that case is the output reset and both
        // steps repeated.
        UnprepareAll(player);
        MMRESULT result = waveOutClose(player->device);
        if (result == WAVERR_STILLPLAYING) {
            waveOutReset(player->device);
            UnprepareAll(player);
            result = waveOutClose(player->device);
        }
        // Nothing is freed while the device may still use the buffers; the player remains valid
        // for another close.
        if (result != MMSYSERR_NOERROR) return AudioHardwareError;
        player->open = 0;
    }
    // Also reached by a player that was not opened, whose arrays may be only partly filled. The
    // source is left to its owner.
    bool released = WaveReleaseBlocks(player->dataBlocks, player->headerBlocks, player->data, player->headers);
    AudioFree(player->conversion);
    AudioFree(player);
    return released ? AudioOk : AudioInternalError;
}
