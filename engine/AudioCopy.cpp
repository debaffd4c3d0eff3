// Whole-object copies, channel conversion, stereo split and merge, and the
// mono 16-bit reader. Samples move in blocks of whole frames; progress is
// reported every 1000 samples (or frames) as the copy reaches them.
#include "engine/AudioCopy.h"

#include "engine/Resampler.h"
#include "engine/SoundFormat.h"

namespace {

// Frames per block, and so also the step between progress reports; the sample buffers below are
// sized from it.
const int kBlockFrames = 1000;

int Channels(const AudioObject* object) { return object->format->channels; }
float Rate(const AudioObject* object) { return object->format->rate; }
// Whole frames only: 7 stereo samples count as 3 frames. Without channels the result is 0 rather
// than a division by zero.
int32_t Frames(const AudioObject* object) {
    return Channels(object) > 0 ? object->length / Channels(object) : 0;
}

// Lets the format's handler complete the file, as au does with the data size in its header;
// handlers without a stopWrite need nothing.
void FinishWrite(AudioObject* object) {
    if (object->handler && object->handler->stopWrite) object->handler->stopWrite(object);
}

void Progress(AudioObject* destination, long long done, long long total) {
    if (destination->progress && total > 0) {
        destination->progress(static_cast<float>(done) / static_cast<float>(total), 0);
    }
}

// Reads `count` samples into samples; fewer (*got) when the source ends
// (End of file) or fails.
AudioError ReadFull(AudioObject* source, int32_t* samples, int count, int* got) {
    *got = 0;
    // A read may deliver less than asked, so it is repeated from where the last one stopped. A
    // successful read of nothing counts as the end of file, which also keeps the loop from
    // spinning. *got covers only reads that returned AudioOk.
    while (*got < count) {
        int read = 0;
        const AudioError status = AudioObjectRead(source, samples + *got, count - *got, &read);
        if (status != AudioOk) return status;
        if (read == 0) return AudioEndOfFile;
        *got += read;
    }
    return AudioOk;
}

// Moves `frames` frames from source to destination, turning each block of
// source frames into destination frames with `convert` (returns the number
// of output samples). Stops at the first non-zero status or on abort.
template <typename Convert>
AudioError TransferFrames(AudioObject* source, AudioObject* destination, long long frames, int inWidth,
                          Convert convert) {
    // Both buffers hold two samples per frame, so inWidth may be at most 2 and convert may produce
    // at most two samples for each frame.
    int32_t in[kBlockFrames * 2];
    int32_t out[kBlockFrames * 2];
    // Progress is reported before each block: 2500 frames run as 1000, 1000 and 500, reported as
    // 0, 0.4 and 0.8. The final 1.0 is not sent from here.
    for (long long frame = 0; frame < frames; frame += kBlockFrames) {
        Progress(destination, frame, frames);
        const int block = static_cast<int>(frames - frame < kBlockFrames ? frames - frame : kBlockFrames);
        int got = 0;
        const AudioError readStatus = ReadFull(source, in, block * inWidth, &got);
        // Whole frames read before an early end or a failure still go out.
        int written = 0;
        // The division drops half a stereo frame left by an early end: 7 samples at width 2
        // convert as 3 frames.
        const int outCount = convert(in, got / inWidth, out);
        const AudioError status = outCount > 0 ? AudioObjectWrite(destination, out, outCount, &written) : AudioOk;
        // If the read and the write both failed, the read status wins.
        if (readStatus != AudioOk) return readStatus;
        if (status != AudioOk) return status;
        // An abort takes effect after the current block has been written and still returns
        // AudioOk, so callers must look at the flag to tell it from a full copy.
        if (destination->abort) break;
    }
    return AudioOk;
}

// Passes single samples as frames of width 1, which works for any channel count because the order
// is unchanged. A block may end inside a frame, and progress counts samples here.
AudioError CopySameChannels(AudioObject* source, AudioObject* destination) {
    return TransferFrames(source, destination, source->length, 1, [](const int32_t* in, int n, int32_t* out) {
        for (int i = 0; i < n; ++i) out[i] = in[i];
        return n;
    });
}

// Steps 3 to 5 of a copy: resample, copy as is, or convert the channels.
AudioError CopyBody(AudioObject* source, AudioObject* destination) {
    // A rate difference is handled first, since both channel conversions below refuse unequal
    // rates. The clip count is not passed on.
    if (Rate(source) != Rate(destination)) {
        int clips = 0;
        return ResampleAudioObject(source, destination, 1.0f, 1.0f, Rate(destination), 1.0f, &clips);
    }
    if (Channels(source) == Channels(destination)) return CopySameChannels(source, destination);
    // Unsupported pairs are left for the conversions to refuse: 2 to 4 channels goes to the mono
    // conversion and 4 to 2 to the stereo one, and each returns AudioCallerError.
    if (Channels(source) == 2) return AudioObjectStereoToMono(source, destination);
    return AudioObjectMonoToStereo(source, destination);
}

bool SameSampleForm(const AudioObject* a, const AudioObject* b) {
    return a->format->style == b->format->style && a->format->size == b->format->size;
}

}  // namespace

// Once both objects are known to exist, done is 0 during the copy and 1 on each way out, including
// the refusal of objects that cannot seek.
AudioError AudioObjectCopy(AudioObject* source, AudioObject* destination) {
    if (!source || !destination) return AudioCallerError;
    destination->done = 0;
    if (!AudioObjectIsSeekable(source) || !AudioObjectIsSeekable(destination)) {
        destination->done = 1;
        return AudioCallerError;
    }
    AudioObjectSeekFrame(source, 0);
    destination->length = 0;
    AudioError status = CopyBody(source, destination);
    FinishWrite(destination);
    destination->done = 1;
    // Reaching the end before the source's stated length is not an error here; AudioObjectAppend,
    // in contrast, returns it.
    return status == AudioEndOfFile ? AudioOk : status;
}

// The seekable test comes before done is touched, so a refused append leaves the flag as it was.
AudioError AudioObjectAppend(AudioObject* source, AudioObject* destination) {
    if (!source || !destination) return AudioCallerError;
    if (!AudioObjectIsSeekable(source) || !AudioObjectIsSeekable(destination)) return AudioCallerError;
    destination->done = 0;
    AudioObjectSeekFrame(source, 0);
    AudioObjectSeekFrame(destination, Frames(destination));
    const AudioError status = CopyBody(source, destination);
    FinishWrite(destination);
    destination->done = 1;
    return status;
}

// Does not finish the destination; that is left to the caller, as AudioObjectCopy and
// AudioObjectAppend do. The frame count covers the whole source, so starting further in runs out
// early and returns AudioEndOfFile.
AudioError AudioObjectStereoToMono(AudioObject* source, AudioObject* destination) {
    if (!source || !destination) return AudioCallerError;
    if (Channels(source) != 2 || Channels(destination) != 1 || Rate(source) != Rate(destination)) {
        return AudioCallerError;
    }
    return TransferFrames(source, destination, Frames(source), 2, [](const int32_t* in, int n, int32_t* out) {
        for (int i = 0; i < n; ++i) {
            // Average of the two 16-bit parts, arithmetic shifts.
            const int32_t mono = ((in[2 * i] >> 16) + (in[2 * i + 1] >> 16)) >> 1;
            // Puts the 16-bit average back in the upper half. Upper halves 3 and 4 add to 7, halve
            // to 3 and give 0x00030000; the lower 16 bits of the inputs are lost.
            out[i] = static_cast<int32_t>(static_cast<uint32_t>(mono) << 16);
        }
        return n;
    });
}

AudioError AudioObjectMonoToStereo(AudioObject* source, AudioObject* destination) {
    if (!source || !destination) return AudioCallerError;
    if (Channels(source) != 1 || Channels(destination) != 2 || Rate(source) != Rate(destination)) {
        return AudioCallerError;
    }
    return TransferFrames(source, destination, Frames(source), 1, [](const int32_t* in, int n, int32_t* out) {
        // Each sample goes to both channels, so the count returned is in samples, twice the
        // frames: a full block fills all 2000 places of out.
        for (int i = 0; i < n; ++i) out[2 * i] = out[2 * i + 1] = in[i];
        return 2 * n;
    });
}

// Has its own loop because TransferFrames serves one destination. All three objects must agree in
// rate, style and size, so only the channel layout changes.
AudioError AudioObjectSplitStereo(AudioObject* source, AudioObject* left, AudioObject* right) {
    if (!source || !left || !right) return AudioCallerError;
    if (Channels(source) != 2 || Channels(left) != 1 || Channels(right) != 1 || Rate(source) != Rate(left) ||
        Rate(source) != Rate(right) || !SameSampleForm(left, source) || !SameSampleForm(right, source)) {
        return AudioUnsupportedFormat;
    }
    int32_t in[kBlockFrames * 2], l[kBlockFrames], r[kBlockFrames];
    const int32_t frames = Frames(source);
    for (int32_t frame = 0; frame < frames; frame += kBlockFrames) {
        int block = frames - frame < kBlockFrames ? frames - frame : kBlockFrames;
        int got = 0;
        const AudioError readStatus = ReadFull(source, in, 2 * block, &got);
        // An early end is let through so that the frames already read are still written; the loop
        // then breaks after that block and both outputs are finished as usual.
        if (readStatus != AudioOk && readStatus != AudioEndOfFile) return readStatus;
        block = got / 2;  // a source that ends early is split as far as it goes
        for (int i = 0; i < block; ++i) {
            l[i] = in[2 * i];
            r[i] = in[2 * i + 1];
        }
        int written = 0;
        AudioError status = block > 0 ? AudioObjectWrite(left, l, block, &written) : AudioOk;
        if (status == AudioOk && block > 0) status = AudioObjectWrite(right, r, block, &written);
        if (status != AudioOk) return status;
        if (readStatus == AudioEndOfFile) break;
    }
    FinishWrite(left);
    FinishWrite(right);
    return AudioOk;
}

// Equal lengths are required because the loop counts the left side's frames and takes the same
// block from both. Unlike the split, an early end on either side is returned as a status and that
// block is not written.
AudioError AudioObjectMergeStereo(AudioObject* left, AudioObject* right, AudioObject* destination) {
    if (!left || !right || !destination) return AudioCallerError;
    if (Channels(left) != 1 || Channels(right) != 1 || Channels(destination) != 2 ||
        Rate(left) != Rate(destination) || Rate(right) != Rate(destination) || !SameSampleForm(left, destination) ||
        !SameSampleForm(right, destination) || left->length != right->length) {
        return AudioUnsupportedFormat;
    }
    int32_t l[kBlockFrames], r[kBlockFrames], out[kBlockFrames * 2];
    const int32_t frames = Frames(left);
    for (int32_t frame = 0; frame < frames; frame += kBlockFrames) {
        const int block = frames - frame < kBlockFrames ? frames - frame : kBlockFrames;
        int got = 0;
        AudioError status = ReadFull(left, l, block, &got);
        if (status == AudioOk) status = ReadFull(right, r, block, &got);
        if (status != AudioOk) return status;
        for (int i = 0; i < block; ++i) {
            out[2 * i] = l[i];
            out[2 * i + 1] = r[i];
        }
        int written = 0;
        status = AudioObjectWrite(destination, out, 2 * block, &written);
        if (status != AudioOk) return status;
    }
    FinishWrite(destination);
    return AudioOk;
}

// On entry *frames is the room in buffer. Refusals before it is saved leave it untouched; later
// ones report 0.
AudioError AudioObjectReadMono16(AudioObject* object, int16_t* buffer, int* frames) {
    if (!object || !buffer || !frames) return AudioCallerError;
    if (object->type == AudioDeviceInput || object->type == AudioSocketReader) return AudioNotImplemented;
    if (object->type != AudioMemoryRead && object->type != AudioFileRead) return AudioCallerError;
    const int channels = Channels(object);
    const int wanted = *frames;
    *frames = 0;
    if (channels == 4) return AudioNotImplemented;
    if (channels != 1 && channels != 2) return AudioCallerError;
    if (!object->handler || !object->handler->read) return AudioCallerError;

    // Right-aligned values brought to 16 bits whatever the sample width.
    const int size = object->format->size;
    // An 8-bit 0x7F is raised to 0x7F00, a 24-bit 0x123456 is lowered to 0x1234, and 32-bit values
    // drop 16 bits; 16-bit values pass unchanged.
    const int up = size == 1 ? 8 : 0;
    const int down = size == 3 ? 8 : (size == 4 ? 16 : 0);
    // The shifts above assume right-aligned values, so the caller's setting is kept and put back
    // after the loop, which has no return inside it.
    const int oldAlign = AudioObjectSetLeftAlign(object, 0);
    int stored = 0;
    while (stored < wanted) {
        int32_t frame[2] = {0, 0};
        // A short read ends the loop, and an incomplete stereo frame is not stored.
        if (object->handler->read(object, frame, channels) < channels) break;
        for (int c = 0; c < channels; ++c) {
            frame[c] = static_cast<int32_t>(static_cast<uint32_t>(frame[c]) << up) >> down;
        }
        // Halving before adding keeps the sum within 16 bits: twice 32767 gives 32766. The lowest
        // bits are lost, so 3 and 5 give 3.
        const int32_t value = channels == 2 ? (frame[0] >> 1) + (frame[1] >> 1) : frame[0];
        buffer[stored++] = static_cast<int16_t>(value);
    }
    AudioObjectSetLeftAlign(object, oldAlign);
    *frames = stored;
    // Success even when fewer frames than wanted, or none, were stored; the caller learns this
    // from *frames.
    return AudioOk;
}

AudioError AudioObjectWriteMono16(AudioObject*, const int16_t*, int* frames) {
    if (frames) *frames = 0;
    return AudioNotImplemented;
}
