// Whole-file jobs of the engine.
#include "bench/engine/DspJobs.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "engine/AudioCopy.h"
#include "engine/AudioPosition.h"
#include "engine/DelayBank.h"
#include "engine/OfflineEcho.h"
#include "engine/OfflineFilters.h"
#include "engine/OfflineModDelay.h"
#include "engine/PhaseVocoder.h"
#include "engine/Resampler.h"
#include "engine/SolaStretch.h"

namespace dspjobs {

namespace {

// Owns an audio object; reports a failed construction.
struct Object {
    AudioObject* object = nullptr;
    // Takes ownership. An Object must not be copied, since both copies would close the same audio
    // object; Vocoder therefore keeps its objects behind unique_ptr.
    explicit Object(AudioObject* o) : object(o) {}
    ~Object() { AudioObjectClose(object); }
    // A null object is reported as out of memory, any other failure with the object's own error
    // text. The callers then return AudioFileError whatever the cause.
    bool Ok(const char* what) const {
        if (object && AudioObjectGetError(object) == AudioOk) return true;
        std::fprintf(stderr, "%s: %s\n", what, object ? AudioErrorText(AudioObjectGetError(object)) : "out of memory");
        return false;
    }
};

AudioObject* CreateLike(const AudioObject* in, const char* path, float rate, int channels) {
    // The rate and channel count are set on a clone, so the source's own format stays as it is.
    // The file kind comes from the output path, not from the source.
    AudioFormat* format = AudioFormatClone(AudioObjectGetFormat(in));
    AudioFormatSetRate(format, rate);
    AudioFormatSetChannels(format, static_cast<int16_t>(channels));
    AudioObject* out = AudioObjectCreateFile(format, path, KindForPath(path));
    AudioFormatFree(format);
    return out;
}

// A 16-bit memory object of the given channels over a caller's storage of
// frames values, which never grows or moves.
AudioObject* MemoryObject(const AudioObject* like, int channels, int32_t* storage, int frames) {
    AudioFormat* format = AudioFormatNew();
    AudioFormatSet(format, AudioObjectGetRate(like), 2, 2, channels);
    AudioObject* o = AudioObjectNewMemory(format, storage, frames);
    AudioFormatFree(format);
    return o;
}

AudioError Report(AudioError status) {
    // Prints failures only and hands the status back, so a job can end with return Report(...).
    if (status != AudioOk) std::fprintf(stderr, "failed: %d %s\n", status, AudioErrorText(status));
    return status;
}

bool EndsWithIgnoringCase(const char* text, const char* suffix) {
    const size_t n = std::strlen(text), m = std::strlen(suffix);
    // Must come before the loop: with a suffix longer than the text, n - m would wrap round. For
    // "Take.AIF" and ".aif" the comparison starts at index 4.
    if (m > n) return false;
    for (size_t i = 0; i < m; ++i) {
        // Only the text is lowered, so the suffix has to be given in lower case. The cast matters
        // because tolower is undefined for negative char values.
        if (std::tolower(static_cast<unsigned char>(text[n - m + i])) != suffix[i]) return false;
    }
    return true;
}

}  // namespace

SoundFileKind KindForPath(const char* path) {
    if (EndsWithIgnoringCase(path, ".aif") || EndsWithIgnoringCase(path, ".aiff")) return SoundKindAiff;
    if (EndsWithIgnoringCase(path, ".au")) return SoundKindAu;
    // Every other extension, or none at all, means WAV.
    return SoundKindWav;
}

AudioError Resample(const char* in, const char* out, float rate) {
    Object src(AudioObjectOpenRead(in));
    if (!src.Ok(in)) return AudioFileError;
    Object dst(CreateLike(src.object, out, rate, AudioObjectGetChannels(src.object)));
    if (!dst.Ok(out)) return AudioFileError;
    return Report(AudioObjectResampleTo(src.object, dst.object, rate));
}

AudioError Stretch(const char* in, const char* out, float factor, bool correlation) {
    Object src(AudioObjectOpenRead(in));
    if (!src.Ok(in)) return AudioFileError;
    Object dst(CreateLike(src.object, out, AudioObjectGetRate(src.object), AudioObjectGetChannels(src.object)));
    if (!dst.Ok(out)) return AudioFileError;
    return Report(SolaTimeStretch(src.object, dst.object, factor, correlation ? 1 : 0));
}

AudioError Pitch(const char* in, const char* out, double semitones, int fftLength, int threads) {
    // Twelve semitones double the pitch factor: 12 gives 2.0, 7 about 1.498 and -12 gives 0.5. The
    // time factor of 1.0 asks for an unchanged length.
    return Vocoder(in, out, std::pow(2.0, semitones / 12.0), 1.0, fftLength, threads);
}

namespace {

// Channel c of a stereo source, from its first frame, appended to a mono
// object of the same sample form.
AudioError CopyChannel(AudioObject* stereo, int c, AudioObject* mono) {
    // Both channels are taken from the same source object, so the second pass has to go back to
    // the start.
    AudioError status = AudioObjectSeekFrame(stereo, 0);
    const int kFrames = 4096;
    std::vector<int32_t> frames(2 * kFrames), one(kFrames);
    while (status == AudioOk) {
        int read = 0;
        // The count is in values, two to a frame. 10,000 frames arrive as 8192, 8192 and 3616
        // values, and the short third read ends the loop.
        status = AudioObjectRead(stereo, frames.data(), 2 * kFrames, &read);
        for (int i = 0; i < read / 2; ++i) one[i] = frames[2 * i + c];
        int written = 0;
        // What a read delivered is written before its status is looked at, so the last block is
        // kept when it comes together with the end of the file. That end then counts as success
        // and the write's own status is returned.
        const AudioError wrote = read >= 2 ? AudioObjectWrite(mono, one.data(), read / 2, &written) : AudioOk;
        if (status == AudioEndOfFile || (status == AudioOk && read < 2 * kFrames)) return wrote;
        if (status == AudioOk) status = wrote;
    }
    return status;
}

}  // namespace

AudioError Vocoder(const char* in, const char* out, double pitch, double time, int fftLength, int threads) {
    Object src(AudioObjectOpenRead(in));
    if (!src.Ok(in)) return AudioFileError;
    const int channels = AudioObjectGetChannels(src.object);
    // CopyChannel and the final merge handle pairs only, so other channel counts are refused
    // before the output file is created.
    if (channels != 1 && channels != 2) return Report(AudioUnsupportedFormat);
    Object dst(CreateLike(src.object, out, AudioObjectGetRate(src.object), channels));
    if (!dst.Ok(out)) return AudioFileError;

    // The vocoder reads one stream: a stereo file is vocoded a channel at a
    // time, each taken into a mono input; one input serves both channels in
    // turn unless they run side by side. The inputs and the results are
    // sized beforehand (the output lasts about time times the input: the
    // hops round the factor, by a few per cent at most at these frame
    // lengths), so that no buffer grows, moves and is cleared again while
    // the job runs.
    const bool sideBySide = threads > 1 && channels == 2;
    // The thread count acts as a switch: any value above 1 gives a stereo file one extra thread,
    // and a mono file none.
    const int inputs = sideBySide ? 2 : 1;
    const int frames = AudioObjectGetFrames(src.object);
    // A tenth more than the nominal length, plus a fixed margin that matters most for short files.
    // 441,000 frames at a factor of 2 give 882,000, then about 970,200, then about 1,035,736.
    const int outFrames = static_cast<int>(frames * time * 1.1) + 65536;
    // The engine's blocks: huge pages where the system has them, one fault
    // per 2 MB rather than per 4 KB on first touch.
    struct Free {
        // Memory from AudioMalloc has to go back through AudioFree; the default deleter would use
        // delete[].
        void operator()(int32_t* p) const { AudioFree(p); }
    };
    auto block = [](int values) {  // 16-bit values, two to an element
        // The extra element covers an odd count and keeps the size above zero: 5 values need 10
        // bytes and get 3 elements, 12 bytes.
        return std::unique_ptr<int32_t[], Free>(static_cast<int32_t*>(AudioMalloc(sizeof(int32_t) * (values / 2 + 1))));
    };
    // Declared before shifted, and so destroyed after it: the objects over these blocks are closed
    // before the blocks are freed.
    std::vector<std::unique_ptr<int32_t[], Free>> inputStorage, outputStorage;
    for (int c = 0; c < inputs; ++c) inputStorage.push_back(block(frames));
    for (int c = 0; c < channels; ++c) outputStorage.push_back(block(outFrames));
    // Every block is checked before a memory object is built over it.
    for (const auto& storage : {&inputStorage, &outputStorage}) {
        for (const auto& b : *storage) {
            if (!b) return Report(AudioOutOfMemory);
        }
    }
    std::vector<std::unique_ptr<Object>> shifted;
    for (int c = 0; c < channels; ++c)
        shifted.push_back(std::make_unique<Object>(MemoryObject(src.object, 1, outputStorage[c].get(), outFrames)));

    // Channel c (every channel of a mono file) into a new mono input over
    // its storage.
    auto take = [&](int c, std::unique_ptr<Object>* half) {
        *half = std::make_unique<Object>(MemoryObject(src.object, 1, inputStorage[sideBySide ? c : 0].get(), frames));
        // A mono file is copied as it is, since CopyChannel would take its neighbouring values for
        // stereo pairs.
        return channels == 2 ? CopyChannel(src.object, c, (*half)->object) : AudioObjectCopy(src.object, (*half)->object);
    };
    // The vocoder over a taken input: a written memory object becomes
    // readable as a fixed buffer.
    auto vocode = [&](int c, AudioObject* half) {
        // This second object shares the buffer of half, so half must stay open until the vocoder
        // has finished. Closing readable ends only the view used for this call.
        AudioObject* readable =
            AudioObjectFromBuffer(AudioObjectGetFormat(half), AudioObjectGetBuffer(half), AudioObjectGetFrames(half));
        PhaseVocoderParams params = {readable, shifted[c]->object, pitch, time, fftLength, 2};
        const AudioError status = PhaseVocoder(params);
        AudioObjectClose(readable);
        return status;
    };
    AudioError status = AudioOk;
    if (sideBySide) {
        std::unique_ptr<Object> halves[2];
        // Both inputs are taken on this thread, one after the other, because they seek and read
        // the same source. Only the vocoding runs in parallel, where each channel has its own
        // input and output.
        status = take(0, &halves[0]);
        if (status == AudioOk) status = take(1, &halves[1]);
        if (status == AudioOk) {
            AudioError other = AudioOk;
            std::thread second([&] { other = vocode(1, halves[1]->object); });
            status = vocode(0, halves[0]->object);
            // The join must come before other is read, and before halves, which the second thread
            // uses, goes out of scope. It is reached even when the first channel failed; that
            // channel's error is then the one reported.
            second.join();
            if (status == AudioOk) status = other;
        }
    } else {
        for (int c = 0; c < channels && status == AudioOk; ++c) {
            // Lives for one turn of the loop, so the first channel's input object is closed before
            // the second is made over the same storage.
            std::unique_ptr<Object> half;
            status = take(c, &half);
            if (status == AudioOk) status = vocode(c, half->object);
        }
    }
    if (status == AudioOk) {
        // The results are wrapped for reading in the same way as the vocoder's inputs, and reach
        // the output file only if every channel succeeded.
        std::vector<AudioObject*> readable;
        for (int c = 0; c < channels; ++c) {
            AudioObject* s = shifted[c]->object;
            readable.push_back(AudioObjectFromBuffer(AudioObjectGetFormat(s), AudioObjectGetBuffer(s),
                                                     AudioObjectGetFrames(s)));
        }
        status = channels == 2 ? AudioObjectMergeStereo(readable[0], readable[1], dst.object)
                               : AudioObjectCopy(readable[0], dst.object);
        // Closed only after the merge or copy has read them; the samples themselves still belong
        // to outputStorage.
        for (AudioObject* o : readable) AudioObjectClose(o);
    }
    return Report(status);
}

AudioError Convert(const char* in, const char* out) {
    Object src(AudioObjectOpenRead(in));
    if (!src.Ok(in)) return AudioFileError;
    Object dst(CreateLike(src.object, out, AudioObjectGetRate(src.object), AudioObjectGetChannels(src.object)));
    if (!dst.Ok(out)) return AudioFileError;
    // Rate and channel count match the source, so the job is a plain copy into the container that
    // the output's extension selects.
    return Report(AudioObjectCopy(src.object, dst.object));
}

namespace {

// Opens in and creates out like it, then runs process(src, dst).
template <typename Process>
AudioError Through(const char* in, const char* out, Process process)
{
    Object src(AudioObjectOpenRead(in));
    if (!src.Ok(in)) return AudioFileError;
    Object dst(CreateLike(src.object, out, AudioObjectGetRate(src.object), AudioObjectGetChannels(src.object)));
    if (!dst.Ok(out)) return AudioFileError;
    // The one place where these jobs report, so a process function just returns its status, early
    // or late, without printing.
    return Report(process(src.object, dst.object));
}

}  // namespace

AudioError Filter(const char* in, const char* out, int design, float hz)
{
    return Through(in, out, [&](AudioObject* src, AudioObject* dst) -> AudioError {
        // The design is 0 for low-pass, 1 for band-pass and 2 for high-pass, as velmaro-dsp
        // numbers them.
        return TwoPoleFilterProcess(src, dst, design, hz, 1.0f, 1.0f);
    });
}

AudioError Echo(const char* in, const char* out, float delay, float wet, float feedback)
{
    return Through(in, out, [&](AudioObject* src, AudioObject* dst) -> AudioError {
        EchoLine* line = EchoLineNew(src, delay);
        if (!line) return AudioOutOfMemory;
        // The status is held in a local so that the line is freed on failure as well.
        const AudioError status = EchoProcess(line, src, dst, wet, feedback, 1, 0.03f, 20.0f);
        EchoLineFree(line);
        return status;
    });
}

AudioError EchoPlain(const char* in, const char* out, float delay, float wet, float feedback)
{
    return Through(in, out, [&](AudioObject* src, AudioObject* dst) -> AudioError {
        // This line never processes sound: it only supplies the delay's length in values and the
        // length of the output with its tail. The tail arguments repeat those Echo passes to
        // EchoProcess, so the two must be changed together.
        EchoLine* probe = EchoLineNew(src, delay);
        if (!probe) return AudioOutOfMemory;
        const int32_t total = EchoTailLength(src, probe, feedback, 1, 0.03f, 20.0f);
        const size_t length = static_cast<size_t>(probe->length);
        EchoLineFree(probe);
        const int32_t n = AudioObjectGetLength(src);
        // The engine's allocator, so that both pay the same for first touching the memory.
        int32_t* buffer = static_cast<int32_t*>(AudioCalloc(static_cast<size_t>(total), sizeof(int32_t)));
        int32_t* line = static_cast<int32_t*>(AudioCalloc(length, sizeof(int32_t)));
        int got = 0;
        // The whole source is read in one call, so the job holds the complete output in memory.
        AudioError status = buffer && line ? AudioObjectRead(src, buffer, n, &got) : AudioOutOfMemory;
        if (status == AudioOk) {
            size_t position = 0;
            for (int32_t i = 0; i < total; ++i) {
                // The slot holds what was stored length values ago, so it must be read before it
                // is overwritten. With a length of 2, feedback and wet both 0.5 and a single
                // scaled input of 100, the outputs are 100, 0, 50, 0, 25.
                const int32_t v = line[position];
                // The sum is formed on values scaled down by 256, which leaves room for the echo,
                // and scaled up again on output. The low 8 bits are lost: 1000 becomes 3 and
                // returns as 768.
                const int32_t x = buffer[i] >> 8;
                line[position] = static_cast<int32_t>(x + feedback * v);
                buffer[i] = (x + static_cast<int32_t>(wet * v)) * 256;
                if (++position == length) position = 0;
            }
            int written = 0;
            status = AudioObjectWrite(dst, buffer, total, &written);
        }
        // Reached on every path once the buffers have been requested, also after a failed
        // allocation, read or write.
        AudioObjectFinishWrite(dst);
        AudioFree(buffer);
        AudioFree(line);
        return status;
    });
}

AudioError Flange(const char* in, const char* out)
{
    return Through(in, out, [&](AudioObject* src, AudioObject* dst) -> AudioError {
        // Named once because the line's creation and the processing must be given the same depth
        // and delay.
        const float depth = 0.5f, delay = 0.0012f;
        DelayBuffer* line = DelayBufferNew(src, depth, delay);
        if (!line) return AudioOutOfMemory;
        // The phase is kept by the caller and passed by address; one call handles the whole file,
        // so it starts at zero for each job.
        float phase = 0.0f;
        const AudioError status = FlangerProcess(line, src, dst, 0.33f, depth, delay, 0.5f, &phase, 0, 1);
        DelayBufferFree(line);
        return status;
    });
}

AudioError Reverb(const char* in, const char* out)
{
    return Through(in, out, [&](AudioObject* src, AudioObject* dst) -> AudioError {
        // The bank belongs to this one job: it is made from the opened source and freed before the
        // status is returned, whether or not the processing succeeded.
        DelayBank* bank = DelayBankNewGeometric(src, 5, 0.3f, 0.78f);
        if (!bank) return AudioOutOfMemory;
        const AudioError status = DelayBankProcessGeometric(bank, src, dst, 0.5f, 0.9f, 1.0f, 1, 0.003f, 6.0f, 10000.0f);
        DelayBankFree(bank);
        return status;
    });
}

}  // namespace dspjobs
