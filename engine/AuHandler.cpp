// Sun/NeXT au files: u-law, A-law, 8 and 16-bit linear, and G.721/G.723
// ADPCM data decoded on reading.
#include <cstring>
#include <new>

#include "common/Saturate.h"
#include "engine/G72x.h"
#include "engine/HeaderLimits.h"
#include "engine/HeaderRewrite.h"
#include "engine/SoundFormat.h"
#include "engine/SoundHandlers.h"
#include "engine/StreamUtil.h"

namespace {

// Values of the encoding word in the file header, so they are fixed by the format. The G721 and
// G723 codes are understood on reading only; AuWriteHeader has no case that writes them.
enum : uint32_t {
    kEncodingULaw = 1,
    kEncodingLinear8 = 2,
    kEncodingLinear16 = 3,
    kEncodingG721 = 23,
    kEncodingG723Rate24 = 25,
    kEncodingG723Rate40 = 26,
    kEncodingALaw = 27,
};

// Stands in the size field while the data length is not yet known. AuStopWrite replaces it in a
// newly written file, while PatchSizes leaves an existing header that carries it alone.
const uint32_t kUnknownDataBytes = 0xFFFFFFFFu;

// Private state kept in the object's handler area.
struct AuState {
    // Not used for the length, which comes from the file size; PatchSizes needs it to tell a
    // stated size from an unknown one.
    uint32_t headerDataBytes;  // the data size an existing file's header gives
    bool littleEndian;         // the file's header words are little-endian
    G72xState codec;
    // Null unless the data is ADPCM; AuRead, AuWrite and PatchSizes all use it as the test for
    // that.
    G72xDecoder decoder;
    int32_t codeWidth;
    uint32_t bitBuffer;  // unconsumed input bits, least significant first
    // Valid bits in bitBuffer. A refill happens only below codeWidth, so with 5-bit codes it peaks
    // at 4 + 8 = 12.
    int32_t bitCount;
};
static_assert(sizeof(AuState) <= AudioHandlerAreaSize, "au state must fit the handler area");

// Valid only once ResetState has built the state in the handler area; launder is needed because
// the pointer is made from the raw storage.
AuState* StateOf(AudioObject* object) { return std::launder(reinterpret_cast<AuState*>(object->handlerArea)); }

// The empty braces zero the fields, so a fresh state has no decoder and no buffered bits.
AuState* ResetState(AudioObject* object) { return new (object->handlerArea) AuState{}; }

// Sets the format for an encoding; false for an encoding this reader does not know.
bool TakeEncoding(AudioObject* object, AuState* state, uint32_t encoding) {
    // Signed 16-bit is the starting point and also what the ADPCM cases keep, since their codes
    // decode to 16-bit values. Only those cases break out of the switch to reach the codec set-up;
    // the others return with the decoder still null.
    AudioFormat* format = object->format;
    format->style = AudioStyleSigned;
    format->size = 2;
    switch (encoding) {
        case kEncodingULaw: format->style = AudioStyleULaw; format->size = 1; return true;
        case kEncodingALaw: format->style = AudioStyleALaw; format->size = 1; return true;
        case kEncodingLinear8: format->size = 1; return true;
        case kEncodingLinear16: return true;
        case kEncodingG721: state->decoder = G721Decode; state->codeWidth = 4; break;
        case kEncodingG723Rate24: state->decoder = G723Decode24; state->codeWidth = 3; break;
        case kEncodingG723Rate40: state->decoder = G723Decode40; state->codeWidth = 5; break;
        default: return false;
    }
    G72xInitState(&state->codec);
    return true;
}

}  // namespace

// The magic must be read first: it settles object->swap, on which the ReadSample32 calls for the
// header words depend.
AudioError AuStartRead(AudioObject* object) {
    unsigned char magic[4];
    if (!ReadStreamBytes(object->stream, magic, 4)) return AudioMalformedInput;
    const bool little = MachineIsLittleEndian();
    if (std::memcmp(magic, ".snd", 4) == 0 || std::memcmp(magic, ".sd\0", 4) == 0) {
        object->swap = little ? 1 : 0;
    } else if (std::memcmp(magic, "dns.", 4) == 0 || std::memcmp(magic, "\0ds.", 4) == 0) {
        object->swap = little ? 0 : 1;
    } else {
        return AudioMalformedInput;
    }
    uint32_t headerSize = ReadSample32(object);
    uint32_t headerDataBytes = ReadSample32(object);  // the file's size decides
    uint32_t encoding = ReadSample32(object);
    uint32_t rate = ReadSample32(object);
    uint32_t channels = ReadSample32(object);
    // One test after the five reads is enough, because the end-of-file flag stays set. The magic
    // and five words take 24 bytes, so a smaller header size contradicts itself, and the
    // subtraction before the skip below cannot wrap.
    if (std::feof(object->stream) || headerSize < 24) return AudioMalformedInput;

    AuState* state = ResetState(object);
    state->headerDataBytes = headerDataBytes;
    state->littleEndian = magic[0] != '.';
    if (!TakeEncoding(object, state, encoding)) return AudioMalformedInput;
    // A channel count beyond the signed 32-bit range is passed as 0, so it cannot turn negative
    // where long has 32 bits.
    if (!PlausibleHeaderShape(static_cast<long>(channels > 0x7FFFFFFF ? 0 : channels), rate)) return AudioMalformedInput;
    object->actualKind = SoundKindAu;
    object->format->rate = static_cast<float>(rate);
    object->format->channels = static_cast<int32_t>(channels);

    // The annotation after the header is read and dropped.
    if (!SkipStreamBytes(object->stream, headerSize - 24)) return AudioMalformedInput;

    long fileSize = StreamFileSize(object->stream);
    if (fileSize < 0) return AudioFileError;
    // A file of 1024 bytes with a 24-byte header has 1000 data bytes; one no longer than its
    // header gives 0 instead of wrapping.
    uint32_t dataBytes = static_cast<unsigned long>(fileSize) > headerSize ? static_cast<uint32_t>(fileSize - headerSize) : 0;
    if (state->decoder) {
        // Each data byte holds 8 / code width codes, one sample each.
        uint64_t codes = static_cast<uint64_t>(dataBytes) * 8 / static_cast<uint32_t>(state->codeWidth);
        // The length counts samples over all channels. With 3-bit codes, 1000 bytes give 8000 / 3
        // = 2666 codes, and the two bits left over are ignored.
        object->length = ClampToInt32(static_cast<int64_t>(codes));
    } else {
        uint32_t samples = dataBytes / static_cast<uint32_t>(object->format->size);
        object->length = ClampToInt32(samples);
    }
    return AudioOk;
}

// Takes the next code from the low end of the bit buffer. Returns -1 at the end of the data, 1
// while bits remain buffered and 0 when the buffer is empty; AuRead stops only on -1.
int AuNextCode(AudioObject* object, unsigned char* code) {
    AuState* state = StateOf(object);
    if (state->bitCount < state->codeWidth) {
        int byte = std::fgetc(object->stream);
        if (byte == EOF) {
            *code = 0;
            return -1;
        }
        // The new byte goes above the bits still waiting. With 3-bit codes, the first byte yields
        // two codes and leaves 2 bits, so the second byte is shifted up by 2 and the third code
        // spans both.
        state->bitBuffer |= static_cast<uint32_t>(byte) << state->bitCount;
        state->bitCount += 8;
    }
    *code = static_cast<unsigned char>(state->bitBuffer & ((1u << state->codeWidth) - 1));
    state->bitBuffer >>= state->codeWidth;
    state->bitCount -= state->codeWidth;
    return state->bitCount > 0 ? 1 : 0;
}

int AuRead(AudioObject* object, int32_t* samples, int count) {
    AuState* state = StateOf(object);
    if (!state->decoder) return RawRead(object, samples, count);
    const int shift = object->leftAlign ? 16 : 0;
    int delivered = 0;
    unsigned char code;
    // The count is tested first, so a full buffer does not consume a code that would then be lost.
    while (delivered < count && AuNextCode(object, &code) != -1) {
        int linear = state->decoder(code, G72xLinear, &state->codec);
        // Shifting as unsigned keeps negative samples well defined: -2 left-aligned becomes
        // -131072.
        samples[delivered++] = static_cast<int32_t>(static_cast<uint32_t>(linear) << shift);
        ++object->position;
    }
    return delivered;
}

// The fresh state has no decoder, which lets AuWrite pass samples to RawWrite. The swap flag is
// set because au data is written big-endian.
AudioError AuStartWrite(AudioObject* object) {
    ResetState(object);
    AudioError status = AuWriteHeader(object, kUnknownDataBytes);
    object->length = 0;
    object->swap = MachineIsLittleEndian() ? 1 : 0;
    return status;
}

int AuWrite(AudioObject* object, const int32_t* samples, int count) {
    // ADPCM data is only decoded: linear samples written into it would
    // make noise of the rest of the file.
    if (StateOf(object)->decoder) {
        object->status = AudioUnsupportedFormat;
        return 0;
    }
    return RawWrite(object, samples, count);
}

namespace {

uint32_t DataBytes(const AudioObject* object) {
    return static_cast<uint32_t>(object->length) * static_cast<uint32_t>(object->format->size);
}

AudioError WriteFinalHeader(AudioObject* object) { return AuWriteHeader(object, DataBytes(object)); }

// An existing file keeps its header and annotation; only a data size the
// header states is brought up to date.
AudioError PatchSizes(AudioObject* object) {
    const AuState* state = StateOf(object);
    // For ADPCM, length times sample size is the decoded size, not the stored one: 1000 bytes of
    // 4-bit codes are 2000 samples, which would come out as 4000 bytes.
    if (state->decoder || state->headerDataBytes == kUnknownDataBytes) return AudioOk;
    if (state->littleEndian) {
        // The data size is the third header word, after the magic and the header size, hence
        // offset 8.
        PatchLe32(object, 8, DataBytes(object));
    } else {
        PatchBe32(object, 8, DataBytes(object));
    }
    return object->status;
}

}  // namespace

AudioError AuStopWrite(AudioObject* object) {
    return FinishFileHeader(object, object->updating ? PatchSizes : WriteFinalHeader);
}

// Runs at the start with an unknown size and again from WriteFinalHeader with the real one. Both
// calls write the same 24 bytes of fields, so the data after them stays in place.
AudioError AuWriteHeader(AudioObject* object, uint32_t dataBytes) {
    AudioFormat* format = object->format;
    uint32_t encoding;
    if (format->style == AudioStyleULaw && format->size == 1) {
        encoding = kEncodingULaw;
    } else if (format->style == AudioStyleSigned && format->size == 1) {
        encoding = kEncodingLinear8;
    } else if (format->style == AudioStyleSigned && format->size == 2) {
        encoding = kEncodingLinear16;
    } else {
        // Any other form is written as u-law at the object's own rate.
        format->style = AudioStyleULaw;
        // The object's own format is changed, not just the header word, so DataBytes later counts
        // one byte per sample.
        format->size = 1;
        encoding = kEncodingULaw;
    }
    std::fwrite(".snd", 1, 4, object->stream);
    WriteBe32(object, 24);
    WriteBe32(object, dataBytes);
    WriteBe32(object, encoding);
    // The header holds a whole number, so any fraction of the rate is dropped.
    WriteBe32(object, static_cast<uint32_t>(format->rate));
    WriteBe32(object, static_cast<uint32_t>(format->channels));
    return object->status;
}
