// RIFF WAVE files: PCM (8, 16, 24 and 32-bit), u-law and A-law.
#include <cstring>
#include <new>

#include "engine/HeaderLimits.h"
#include "engine/HeaderRewrite.h"
#include "engine/SoundFormat.h"
#include "engine/SoundHandlers.h"
#include "engine/StreamUtil.h"

namespace {

// Reads and writes RIFF WAVE headers around sample data that other helpers move. Opening for
// reading walks the chunks to fmt and then data, merges the header's form into the object's
// AudioFormat with the caller's settings winning, and notes in the handler area where the sizes
// lie. A new file starts with a header holding a placeholder length, which stopping replaces by
// the real one. A file being updated has just its two length fields patched, so the notes of
// WavStartRead must exist before WavWrite or WavStopWrite runs on it.
const uint32_t kPlaceholderDataBytes = 0x7FFFFFDB;
const uint16_t kTagPcm = 1, kTagALaw = 6, kTagULaw = 7, kTagExtensible = 0xFFFE;

// Where an existing file keeps its sizes, noted while its header is read
// and kept in the object's handler area.
struct WavSizes {
    // The RIFF length as read; PatchSizes grows this value instead of computing a new one.
    uint32_t riffBytes;
    long dataSizeAt;  // offset of the data chunk's length field
    long fileBytes;   // the file's size when it was opened
    int32_t room;     // samples writable before later chunks (-1: no bound)
};
static_assert(sizeof(WavSizes) <= AudioHandlerAreaSize, "wav sizes must fit the handler area");

// Valid only once WavStartRead has constructed the record in the area, so callers check
// object->updating first. The launder is needed because the pointer comes from the raw area, not
// from the placement new.
WavSizes* SizesOf(AudioObject* object) { return std::launder(reinterpret_cast<WavSizes*>(object->handlerArea)); }

struct WavFmt {
    uint16_t tag;
    uint16_t channels;
    uint32_t rate;
    uint16_t bits;
};

bool ReadChunkHeader(AudioObject* object, char id[4], uint32_t* length) {
    if (!ReadStreamBytes(object->stream, id, 4)) return false;
    *length = ReadLe32(object);
    // ReadLe32 reports no failure of its own here, so a header cut off inside its length shows up
    // only as end of file.
    return !std::feof(object->stream);
}

// Skips a chunk body and the pad byte that follows an odd length.
void SkipChunk(AudioObject* object, uint32_t length) {
    // A length of 5 moves 6 bytes on. A body that runs past the end leaves the stream there, and
    // the next ReadChunkHeader fails, which ends the caller's loop.
    if (SkipStreamBytes(object->stream, length) && (length & 1)) SkipStreamBytes(object->stream, 1);
}

// Reads the fmt chunk body; the extensible form names its real tag in the
// first two bytes of its sub-format.
AudioError ReadFmt(AudioObject* object, uint32_t length, WavFmt* fmt) {
    if (length < 16) return AudioFileError;
    fmt->tag = ReadLe16(object);
    fmt->channels = ReadLe16(object);
    fmt->rate = ReadLe32(object);
    ReadLe32(object);  // bytes per second
    ReadLe16(object);  // block align
    fmt->bits = ReadLe16(object);
    uint32_t used = 16;
    // An extensible chunk too short for its sub-format keeps the tag 0xFFFE, which ApplyFmt then
    // refuses.
    if (fmt->tag == kTagExtensible && length >= 40) {
        ReadLe16(object);  // extra size
        ReadLe16(object);  // valid bits
        ReadLe32(object);  // channel mask
        fmt->tag = ReadLe16(object);
        // 16 bytes of common fields, then 2 + 2 + 4 + 2.
        used = 26;
    }
    if (std::feof(object->stream)) return AudioFileError;
    // Cannot wrap, as length is at least 16, or at least 40 when 26 were used. Both used counts
    // are even, so the remainder is odd exactly when the chunk is, and SkipChunk still finds the
    // pad byte.
    SkipChunk(object, length - used);
    // A pad byte was skipped for odd lengths only when the body was whole.
    return AudioOk;
}

// Takes the header's style unless the caller set a different one.
void SettleStyle(AudioFormat* format, int style) {
    if (format->style == AudioStyleUnset || format->style == style) {
        format->style = style;
    } else {
        SoundWarn("User options overiding style read in .wav header");
    }
}

// Each field is taken from the header if the caller left it unset (AudioStyleUnset, -1 or 0.0f); a
// differing caller value stays, with a warning. Fields settled before a later check fails remain
// changed.
AudioError ApplyFmt(AudioObject* object, const WavFmt& fmt) {
    AudioFormat* format = object->format;
    switch (fmt.tag) {
        case kTagPcm:
            // PCM settles no style here because the sign depends on the sample width, which is
            // handled at the end.
            if (format->style != AudioStyleUnset && format->style != AudioStyleUnsigned &&
                format->style != AudioStyleSigned) {
                SoundWarn("User options overiding style read in .wav header");
            }
            break;
        case kTagALaw: SettleStyle(format, AudioStyleALaw); break;
        case kTagULaw: SettleStyle(format, AudioStyleULaw); break;
        default: return AudioUnsupportedFormat;
    }
    if (!PlausibleHeaderShape(fmt.channels, fmt.rate)) return AudioMalformedInput;
    if (format->channels == -1 || format->channels == fmt.channels) {
        format->channels = fmt.channels;
    } else {
        SoundWarn("User options overiding channels read in .wav header");
    }
    if (format->rate == 0.0f || format->rate == static_cast<float>(fmt.rate)) {
        format->rate = static_cast<float>(fmt.rate);
    } else {
        SoundWarn("User options overiding rate read in .wav header");
    }

    // Rounds up to whole bytes: 12 bits give 19 / 8 = 2. A width of 0 or above 32 bits is refused
    // below.
    int bytes = (fmt.bits + 7) / 8;
    if (bytes < 1 || bytes > 4) return AudioFileError;
    if (format->size == -1 || format->size == bytes) {
        format->size = static_cast<int16_t>(bytes);
    } else {
        SoundWarn("User options overiding size read in .wav header");
    }
    // One-byte PCM is unsigned and wider PCM is signed. The width tested is the header's, even
    // where the caller's size was kept.
    if (bytes == 1) {
        if (format->style == AudioStyleUnset || format->style == AudioStyleUnsigned) {
            format->style = AudioStyleUnsigned;
        } else if (format->style != AudioStyleULaw && format->style != AudioStyleALaw) {
            SoundWarn("User options overiding style read in .wav header");
        }
    } else {
        SettleStyle(format, AudioStyleSigned);
    }
    return AudioOk;
}

// Settles size and style for writing; returns the bits per sample declared.
int SettleWriteForm(AudioFormat* format, bool quiet) {
    // The header is built twice for a new file; the quiet second pass keeps the user from seeing
    // the same warnings again.
    auto warn = [quiet](const char* text) {
        if (!quiet) SoundWarn(text);
    };
    switch (format->size) {
        case 1:
            if (format->style == AudioStyleUnset || format->style == AudioStyleUnsigned) {
                format->style = AudioStyleUnsigned;
            } else if (format->style != AudioStyleULaw && format->style != AudioStyleALaw) {
                warn("User options overiding style written to .wav header");
            }
            return 8;
        case 2:
        case 3:
        case 4:
            if (format->style == AudioStyleUnset || format->style == AudioStyleSigned) {
                format->style = AudioStyleSigned;
            } else {
                warn("User options overiding style written to .wav header");
            }
            return format->size * 8;
        default:
            // A size outside 1 to 4 still gets a header, declared as 32-bit.
            if (format->style == AudioStyleUnset) format->style = AudioStyleSigned;
            warn("Warning - writing bad .wav file");
            return 32;
    }
}

// Expects SettleWriteForm to have run, since an unset style would fall through to tag 0. Signed
// and unsigned samples share the PCM tag; readers tell them apart by the bit width.
uint16_t FormatTag(const AudioFormat* format, int bits, bool quiet) {
    auto warn = [quiet](const char* text) {
        if (!quiet) SoundWarn(text);
    };
    switch (format->style) {
        case AudioStyleUnsigned:
            if (bits != 8) warn("Warning - writing bad .wav file using unsigned data and %d bits/sample");
            return kTagPcm;
        case AudioStyleSigned:
            if (bits == 8) warn("Warning - writing bad .wav file using signed data and %d bits/sample");
            return kTagPcm;
        case AudioStyleULaw:
            if (bits != 8) warn("Warning - writing bad .wav file using U-law data and %d bits/sample");
            return kTagULaw;
        case AudioStyleALaw:
            if (bits != 8) warn("Warning - writing bad .wav file using A-law data and %d bits/sample");
            return kTagALaw;
        default:
            return 0;
    }
}

}  // namespace

// On success the stream stands at the first sample. A file without the RIFF mark is reported as an
// unsupported format, while damage after that mark is a file error.
AudioError WavStartRead(AudioObject* object) {
    object->length = 0;
    // WAVE samples are little-endian, so only a big-endian machine has to swap.
    object->swap = MachineIsLittleEndian() ? 0 : 1;

    // Starts the record's lifetime and zeroes it; SizesOf relies on this.
    WavSizes* sizes = new (object->handlerArea) WavSizes{};
    sizes->fileBytes = StreamFileSize(object->stream);
    char id[4];
    if (!ReadStreamBytes(object->stream, id, 4) || std::memcmp(id, "RIFF", 4) != 0) return AudioUnsupportedFormat;
    sizes->riffBytes = ReadLe32(object);
    if (!ReadStreamBytes(object->stream, id, 4) || std::memcmp(id, "WAVE", 4) != 0) return AudioFileError;

    uint32_t length = 0;
    // Ends at fmt or at the end of the file. A data chunk standing before fmt is skipped here like
    // any other and is not found again.
    for (;;) {
        if (!ReadChunkHeader(object, id, &length)) return AudioFileError;
        if (std::memcmp(id, "fmt ", 4) == 0) break;
        SkipChunk(object, length);
    }
    WavFmt fmt = {};
    AudioError status = ReadFmt(object, length, &fmt);
    if (status == AudioOk) status = ApplyFmt(object, fmt);
    if (status != AudioOk) return status;

    for (;;) {
        if (!ReadChunkHeader(object, id, &length)) return AudioFileError;
        if (std::memcmp(id, "data", 4) == 0) break;
        SkipChunk(object, length);
    }
    // The chunk header has just been read, so its length field lies 4 bytes back: with samples
    // from offset 44 it is at 40.
    sizes->dataSizeAt = std::ftell(object->stream) - 4;
    // Must follow ApplyFmt, which settles the size, and come while the stream is at the first
    // sample, because the count is limited by what the file holds from there.
    object->length = DataChunkSamples(object->stream, length, object->format->size);
    // Summed in 64 bits, as a length near 4 GiB would overflow a 32-bit long. With the field at 40
    // and 1001 bytes of data the end is 40 + 4 + 1001 + 1 = 1046.
    const int64_t dataEnd = sizes->dataSizeAt + 4 + static_cast<int64_t>(length) + (length & 1);
    sizes->room = RoomBeforeLaterChunks(object, dataEnd, sizes->fileBytes);
    object->position = 0;
    object->actualKind = SoundKindWav;
    return object->status;
}

int WavRead(AudioObject* object, int32_t* samples, int count) { return RawRead(object, samples, count); }

int WavWrite(AudioObject* object, const int32_t* samples, int count) {
    // Only an updated file can have chunks behind its data that must not be overwritten; -1 lifts
    // the bound for a new one.
    return WriteWithinRoom(object, samples, count, object->updating ? SizesOf(object)->room : -1);
}

AudioError WavStartWrite(AudioObject* object) {
    object->length = 0;
    return WavWriteHeader(object, kPlaceholderDataBytes, false);
}

// The header takes 44 bytes whatever its values, so writing it again over the first one does not
// touch the samples.
AudioError WavWriteHeader(AudioObject* object, uint32_t dataBytes, bool quiet) {
    AudioFormat* format = object->format;
    int bits = SettleWriteForm(format, quiet);
    uint16_t tag = FormatTag(format, bits, quiet);
    uint32_t bytesPerSample = static_cast<uint32_t>(bits + 7) / 8;
    uint32_t channels = static_cast<uint32_t>(format->channels);

    std::fwrite("RIFF", 1, 4, object->stream);
    // 36 is what follows the RIFF length besides the data: 4 for WAVE, 24 for the fmt chunk, 8 for
    // the data chunk's header. The placeholder gives 0x7FFFFFDB + 36 = 0x7FFFFFFF, the largest
    // signed 32-bit value.
    WriteLe32(object, dataBytes + 36);
    std::fwrite("WAVEfmt ", 1, 8, object->stream);
    WriteLe32(object, 16);
    WriteLe16(object, tag);
    WriteLe16(object, static_cast<uint16_t>(channels));
    WriteLe32(object, static_cast<uint32_t>(format->rate));
    // Bytes per second: 44100 * 2 channels * 2 bytes = 176400. The product is formed in double so
    // that it cannot wrap on the way.
    WriteLe32(object, static_cast<uint32_t>(static_cast<double>(format->rate) * channels * bytesPerSample));
    WriteLe16(object, static_cast<uint16_t>(bytesPerSample * channels));
    WriteLe16(object, static_cast<uint16_t>(bits));
    std::fwrite("data", 1, 4, object->stream);
    WriteLe32(object, dataBytes);
    return object->status;
}

namespace {

// The length counts samples over all channels, so channels do not enter. Unsigned arithmetic lets
// 1,200,000,000 two-byte samples give 2,400,000,000, which a signed int could not hold.
uint32_t DataBytes(const AudioObject* object) {
    return static_cast<uint32_t>(object->format->size) * static_cast<uint32_t>(object->length);
}

AudioError WriteFinalHeader(AudioObject* object) { return WavWriteHeader(object, DataBytes(object), true); }

// An existing file keeps its chunks: only the data length and the RIFF
// length (grown by what the file grew) change.
AudioError PatchSizes(AudioObject* object) {
    const WavSizes* sizes = SizesOf(object);
    PatchLe32(object, sizes->dataSizeAt, DataBytes(object));
    // Offset 4 is the RIFF length field, which presumes that the RIFF mark opens the file.
    PatchLe32(object, 4, GrownSize(sizes->riffBytes, sizes->fileBytes, StreamFileSize(object->stream)));
    return object->status;
}

}  // namespace

AudioError WavStopWrite(AudioObject* object) {
    return FinishFileHeader(object, object->updating ? PatchSizes : WriteFinalHeader);
}
