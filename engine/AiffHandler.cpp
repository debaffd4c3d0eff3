// AIFF files and uncompressed AIFC files (big-endian 8, 16 and 24-bit).
#include <cstring>
#include <new>

#include "engine/HeaderLimits.h"
#include "engine/HeaderRewrite.h"
#include "engine/SoundFormat.h"
#include "engine/SoundHandlers.h"
#include "engine/StreamUtil.h"

namespace {

// Gathered by one WalkChunks pass and local to AiffStartRead. COMM and SSND may come in either
// order, so format and sample count are settled only after the walk; what later writes need is
// copied into AiffSizes.
struct AiffChunks {
    bool aifc = false;
    bool comm = false, mark = false, inst = false;
    int channels = 0;
    int bits = 0;
    double rate = 0;
    bool haveData = false;
    long dataStart = 0;
    uint32_t dataLength = 0;
    uint32_t offset = 0, blockSize = 0;
    long framesAt = -1;    // offset of COMM's frame count
    long ssndSizeAt = -1;  // offset of SSND's length
};

// Where an existing file keeps its sizes, kept in the object's handler area.
struct AiffSizes {
    uint32_t formBytes;
    long framesAt;
    long ssndSizeAt;
    uint32_t dataOffset;  // SSND's offset field
    long fileBytes;       // the file's size when it was opened
    int32_t room;         // samples writable before later chunks (-1: no bound)
};
static_assert(sizeof(AiffSizes) <= AudioHandlerAreaSize, "aiff sizes must fit the handler area");

// Valid only once AiffStartRead has built the record in handlerArea; AiffStartWrite does not build
// one, so callers test object->updating first.
AiffSizes* SizesOf(AudioObject* object) { return std::launder(reinterpret_cast<AiffSizes*>(object->handlerArea)); }

// Moves to the end of a chunk whose body starts at `start`, with the pad
// byte after an odd length.
void EndChunk(AudioObject* object, long start, uint32_t size) {
    // Seeking back to the body's start makes the end position independent of how many bytes the
    // chunk's reader consumed.
    std::fseek(object->stream, start, SEEK_SET);
    uint32_t padded = size + (size & 1);
    // A size of 0xFFFFFFFF is odd and would wrap to 0 when padded; the unpadded size is kept
    // instead.
    if (padded < size) padded = size;
    SkipStreamBytes(object->stream, padded);
}

// Fills channels, bits and rate from the file without judging their range; ApplyComm does that
// after the walk.
AudioError ReadComm(AudioObject* object, AiffChunks* c) {
    uint32_t size = ReadBe32(object);
    long start = std::ftell(object->stream);
    if (c->aifc && size != 18 && size != 38) return AudioMalformedInput;
    c->channels = static_cast<int16_t>(ReadBe16(object));
    c->framesAt = std::ftell(object->stream);
    ReadBe32(object);  // frames: the data chunk decides
    c->bits = static_cast<int16_t>(ReadBe16(object));
    c->rate = ReadIeeeExtended(object);
    // Checked before EndChunk, whose seek would clear the end-of-file flag and hide a truncated
    // chunk.
    if (object->status != AudioOk || std::feof(object->stream)) return AudioMalformedInput;
    if (c->aifc) {
        // The compression name is a counted string: one length byte, 14 characters and a pad byte
        // make 16, so the comparison starts at name + 1.
        unsigned char type[4], name[16];
        if (!ReadStreamBytes(object->stream, type, 4) || !ReadStreamBytes(object->stream, name, 16)) {
            return AudioUnsupportedFormat;
        }
        if (std::memcmp(type, "NONE", 4) != 0 || std::memcmp(name + 1, "not compressed", 14) != 0) {
            return AudioUnsupportedFormat;
        }
    }
    c->comm = true;
    EndChunk(object, start, size);
    return AudioOk;
}

// Records where the sound data lies and steps over it, so chunks behind it are seen too. On a
// truncated header haveData stays false.
void ReadSsnd(AudioObject* object, AiffChunks* c) {
    long sizeAt = std::ftell(object->stream);
    uint32_t size = ReadBe32(object);
    c->offset = ReadBe32(object);
    c->blockSize = ReadBe32(object);
    if (std::feof(object->stream)) return;
    // The chunk length also counts the offset and block size words just read: 1008 means 1000 data
    // bytes. A length below 8 gives 0 rather than wrapping.
    c->dataLength = size >= 8 ? size - 8 : 0;
    c->dataStart = std::ftell(object->stream);
    c->ssndSizeAt = sizeAt;
    c->haveData = true;
    SkipStreamBytes(object->stream, c->dataLength + (c->dataLength & 1));
}

// Markers are read for their layout only; nothing uses them.
void ReadMark(AudioObject* object, AiffChunks* c) {
    uint32_t size = ReadBe32(object);
    long start = std::ftell(object->stream);
    int count = ReadBe16(object);
    // The count comes from the file, so the end-of-file test keeps a false one from looping on.
    for (int i = 0; i < count && !std::feof(object->stream); ++i) {
        ReadBe16(object);  // id
        ReadBe32(object);  // position
        int length = std::fgetc(object->stream);
        if (length == EOF) break;
        // Length byte and text together fill an even number of bytes: length 4 takes 5, so one pad
        // byte is skipped as well; length 5 takes 6 and needs none.
        SkipStreamBytes(object->stream, static_cast<uint32_t>(length + ((length & 1) == 0 ? 1 : 0)));
    }
    c->mark = true;
    EndChunk(object, start, size);
}

void ReadInst(AudioObject* object, AiffChunks* c) {
    uint32_t size = ReadBe32(object);
    long start = std::ftell(object->stream);
    unsigned char body[20];
    ReadStreamBytes(object->stream, body, sizeof body);
    c->inst = true;
    EndChunk(object, start, size);
}

void SkipSized(AudioObject* object) {
    uint32_t size = ReadBe32(object);
    SkipStreamBytes(object->stream, size + (size & 1));
}

// Dispatches on each chunk id until the stream runs out. Only a COMM error stops it early.
AudioError WalkChunks(AudioObject* object, AiffChunks* c) {
    while (!std::feof(object->stream)) {
        char id[4];
        if (!ReadStreamBytes(object->stream, id, 4)) {
            // Failing to read another id is the usual end of a file, accepted only if an SSND
            // chunk with data came before.
            if (c->haveData && c->dataLength > 0) break;
            return AudioMalformedInput;
        }
        if (std::memcmp(id, "COMM", 4) == 0) {
            AudioError status = ReadComm(object, c);
            if (status != AudioOk) return status;
        } else if (std::memcmp(id, "SSND", 4) == 0) {
            ReadSsnd(object, c);
        } else if (std::memcmp(id, "MARK", 4) == 0) {
            ReadMark(object, c);
        } else if (std::memcmp(id, "INST", 4) == 0) {
            ReadInst(object, c);
        } else if (std::memcmp(id, "ALCH", 4) == 0) {
            // ALCH carries an extra 32-bit word ahead of its size, which must be consumed before
            // SkipSized reads the size.
            ReadBe32(object);
            SkipSized(object);
        } else {
            SkipSized(object);
        }
    }
    return AudioOk;
}

AudioError ApplyComm(AudioObject* object, const AiffChunks& c) {
    AudioFormat* format = object->format;
    if (!c.comm) {
        // Without COMM the caller must have supplied the whole format; -1 and AudioStyleUnset mark
        // fields left unset.
        bool callerSet = format->channels != -1 && format->rate != -1.0f && format->style != AudioStyleUnset &&
                         format->size != -1;
        return callerSet ? AudioOk : AudioCallerError;
    }
    if (!PlausibleHeaderShape(c.channels, c.rate)) return AudioMalformedInput;
    format->channels = c.channels;
    format->rate = static_cast<float>(c.rate);
    format->style = AudioStyleSigned;
    switch (c.bits) {
        case 8: format->size = 1; break;
        case 16: format->size = 2; break;
        case 24: format->size = 3; break;
        default: return AudioUnsupportedFormat;
    }
    return AudioOk;
}

}  // namespace

AudioError AiffStartRead(AudioObject* object) {
    object->length = 0;
    char id[4];
    // Built before anything can fail, so SizesOf refers to a real object even after an early error
    // return.
    AiffSizes* sizes = new (object->handlerArea) AiffSizes{};
    sizes->fileBytes = StreamFileSize(object->stream);
    if (!ReadStreamBytes(object->stream, id, 4) || std::memcmp(id, "FORM", 4) != 0) return AudioMalformedInput;
    sizes->formBytes = ReadBe32(object);
    AiffChunks c;
    if (!ReadStreamBytes(object->stream, id, 4)) return AudioMalformedInput;
    if (std::memcmp(id, "AIFC", 4) == 0) {
        c.aifc = true;
    } else if (std::memcmp(id, "AIFF", 4) != 0) {
        return AudioMalformedInput;
    }

    AudioError status = WalkChunks(object, &c);
    if (status != AudioOk) return status;
    if (!c.haveData) return AudioNoSoundData;
    sizes->framesAt = c.framesAt;
    sizes->ssndSizeAt = c.ssndSizeAt;
    sizes->dataOffset = c.offset;
    // The walk ends by running into the end of the file, so the stream's flags are reset before
    // returning to the data.
    std::clearerr(object->stream);
    if (std::fseek(object->stream, c.dataStart, SEEK_SET) != 0) return AudioFileError;
    if (c.blockSize != 0) return AudioFileError;
    // Offset bytes precede the first sample. Refusing an offset beyond the data also keeps
    // dataLength - offset below from wrapping.
    if (c.offset > c.dataLength || !SkipStreamBytes(object->stream, c.offset)) return AudioFileError;

    status = ApplyComm(object, c);
    if (status != AudioOk) return status;
    // Needs format->size, so ApplyComm has to come first. The stream is already at the first
    // sample.
    object->length = DataChunkSamples(object->stream, c.dataLength - c.offset, object->format->size);
    // Computed in 64 bits because start plus length can exceed a 32-bit long; the pad byte belongs
    // to the data's extent.
    const int64_t dataEnd = c.dataStart + static_cast<int64_t>(c.dataLength) + (c.dataLength & 1);
    sizes->room = RoomBeforeLaterChunks(object, dataEnd, sizes->fileBytes);
    object->actualKind = c.aifc ? SoundKindAifc : SoundKindAiff;
    // MARK and INST must both be present or both be absent.
    if (c.mark != c.inst) return AudioMalformedInput;
    // Samples are stored big-endian, so a little-endian machine swaps them.
    object->swap = MachineIsLittleEndian() ? 1 : 0;
    return object->status;
}

int AiffRead(AudioObject* object, int32_t* samples, int count) { return RawRead(object, samples, count); }

AudioError AiffStopRead(AudioObject*) { return AudioOk; }

int AiffWrite(AudioObject* object, const int32_t* samples, int count) {
    // When updating, room limits the samples so that they cannot overwrite chunks behind the data;
    // a new file has no bound.
    return WriteWithinRoom(object, samples, count, object->updating ? SizesOf(object)->room : -1);
}

AudioError AiffStartWrite(AudioObject* object) {
    AudioFormat* format = object->format;
    object->length = 0;
    object->position = 0;
    // The caller's format is changed here: u-law has no place in this header, so samples are
    // written as 16-bit signed instead.
    if (format->style == AudioStyleULaw && format->size == 1) {
        format->size = 2;
        SoundReport("expanding 8-bit u-law to 16 bits");
    }
    format->style = AudioStyleSigned;
    object->swap = MachineIsLittleEndian() ? 1 : 0;
    if (format->size < 1 || format->size > 3 || format->channels < 1) return AudioUnsupportedFormat;
    // The final count is unknown yet, so a large provisional one is written: 16-bit stereo gives
    // 0x7F000000 / 4 = 532676608 frames, keeping the byte lengths below 2^31. AiffStopWrite
    // supplies the real count.
    return AiffWriteHeader(object, 0x7F000000u / static_cast<uint32_t>(format->size * format->channels));
}

// Writes a fixed 54 bytes at the current position, whatever the frame count, so the final header
// exactly covers the provisional one.
AudioError AiffWriteHeader(AudioObject* object, uint32_t frames) {
    const AudioFormat* format = object->format;
    if (format->style != AudioStyleSigned || format->size < 1 || format->size > 3 || format->channels < 1) {
        return AudioUnsupportedFormat;
    }
    uint32_t dataBytes = frames * static_cast<uint32_t>(format->channels) * static_cast<uint32_t>(format->size);
    std::fwrite("FORM", 1, 4, object->stream);
    // FORM's length leaves out its own 8 bytes: 4 for the type, 26 for COMM and 16 for SSND's
    // header and two words make 46.
    WriteBe32(object, 46 + dataBytes);
    std::fwrite("AIFFCOMM", 1, 8, object->stream);
    WriteBe32(object, 18);
    WriteBe16(object, static_cast<uint16_t>(format->channels));
    WriteBe32(object, frames);
    WriteBe16(object, static_cast<uint16_t>(format->size * 8));
    WriteIeeeExtended(object, format->rate);
    std::fwrite("SSND", 1, 4, object->stream);
    // The 8 covers the zero offset and block size that follow, matching the subtraction in
    // ReadSsnd.
    WriteBe32(object, dataBytes + 8);
    WriteBe32(object, 0);
    WriteBe32(object, 0);
    return object->status;
}

namespace {

uint32_t Frames(const AudioObject* object) {
    // object->length counts samples over all channels, so 2000 stereo samples are 1000 frames. An
    // unset channel count is taken as 1 to avoid dividing by zero or a negative.
    int channels = object->format->channels > 0 ? object->format->channels : 1;
    return static_cast<uint32_t>(object->length / channels);
}

AudioError WriteFinalHeader(AudioObject* object) { return AiffWriteHeader(object, Frames(object)); }

// An existing file keeps its chunks: only the frame count and the SSND and
// FORM lengths change.
AudioError PatchSizes(AudioObject* object) {
    const AiffSizes* sizes = SizesOf(object);
    uint32_t dataBytes = static_cast<uint32_t>(object->length) * static_cast<uint32_t>(object->format->size);
    // framesAt is still -1 when the file had no COMM chunk, so there is no count to patch.
    if (sizes->framesAt >= 0) PatchBe32(object, sizes->framesAt, Frames(object));
    // The original offset bytes stay in front of the samples and must be counted: 1000 16-bit
    // samples at offset 0 give 2008.
    PatchBe32(object, sizes->ssndSizeAt, 8 + sizes->dataOffset + dataBytes);
    PatchBe32(object, 4, GrownSize(sizes->formBytes, sizes->fileBytes, StreamFileSize(object->stream)));
    return object->status;
}

}  // namespace

AudioError AiffStopWrite(AudioObject* object) {
    // An updated file gets only its size fields patched, since a fresh header could overwrite
    // chunks laid out differently; a new file gets its whole header again.
    return FinishFileHeader(object, object->updating ? PatchSizes : WriteFinalHeader);
}
